/*
 * Both directions pass through a char16_t string, copied unit by unit, because wchar_t is a type
 * of its own even where it is as wide.
 */
#include "wide_text.h"

#include "text_codec.h"

namespace mirtel {

std::optional<std::wstring> WideFromUtf8(std::string_view text)
{
    std::u16string units;
    if (!TTextCodec::ToUtf16(text, TTextCodec::TBadBytes::Refuse, units))
        return std::nullopt;
    return std::wstring(units.begin(), units.end());
}

std::string Utf8FromWide(std::wstring_view text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t unit : text)
        units += static_cast<char16_t>(unit);
    return TTextCodec::FromUtf16(units, TTextCodec::TBadBytes::Refuse);
}

}  // namespace mirtel
