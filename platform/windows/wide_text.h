#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirtel {

// The clock's strings are UTF-8; Windows' are UTF-16. A Windows file name may hold a lone
// surrogate, which UTF-8 cannot carry, so such a surrogate is written as the three bytes UTF-8
// would give its code point (the WTF-8 form): every UTF-16 string comes back unchanged.
// Bytes that are not UTF-8 in that sense have no UTF-16 form.
std::optional<std::wstring> WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace mirtel
