#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirtel {

// The store keeps text as UTF-8. A byte that is not part of UTF-8 (a file name in another
// encoding, a byte that code page 932 gives no character) is kept as it is, and a lone UTF-16
// surrogate in its three-byte form; converted to UTF-16, such a byte b becomes U+DC00 + b and
// comes back as b, so every string survives a trip through a Unicode file.
class TTextCodec {
public:
    static bool IsAscii(std::string_view text);
    // Well-formed UTF-8: no stray byte, no surrogate.
    static bool IsUtf8(std::string_view text);

    static std::string ToUtf16Le(std::string_view text);
    // False only on an odd number of bytes.
    static bool FromUtf16Le(std::string_view bytes, std::string& text);

    // A byte that starts no character of code page 932 is kept as it is.
    static std::string FromCp932(std::string_view bytes);
    // False when a character has no code in code page 932. Kept bytes are written back as
    // they are.
    static bool ToCp932(std::string_view text, std::string& bytes);

    // The UTF-8 bytes of one code point.
    static void AppendUtf8(std::string& out, std::uint32_t codePoint);
};

}  // namespace mirtel
