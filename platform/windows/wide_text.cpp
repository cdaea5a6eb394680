/*
 * Converts text between UTF-8 and UTF-16. Towards UTF-16 the input is decoded one code point at a
 * time, and a single bad sequence rejects the whole string. Towards UTF-8 nothing is rejected:
 * surrogate pairs are joined first, and a surrogate without a partner is passed on by itself.
 */
#include "wide_text.h"

#include <cstdint>

#include "text_codec.h"

namespace mirtel {

namespace {

bool IsLead(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsTrail(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at text[i], advancing i; nothing for a malformed or overlong sequence.
std::optional<std::uint32_t> NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t first = byte(i);
    std::size_t length;
    std::uint32_t cp;
    // The smallest code point that needs this many bytes; anything below it is an overlong
    // spelling.
    std::uint32_t least;
    if (first < 0x80) {
        ++i;
        return first;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, cp = first & 0x1F, least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, cp = first & 0x0F, least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, cp = first & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - i < length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 AF decodes to 0x2F, below 0x800, and is refused. On failure i has not moved.
    if (cp < least || cp > 0x10FFFF)
        return std::nullopt;
    i += length;
    return cp;
}

}  // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<std::uint32_t> cp = NextCodePoint(text, i);
        if (!cp)
            return std::nullopt;
        if (*cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: the top ten bits give D83D and the low ten DE00.
            out += static_cast<wchar_t>(0xD800 + ((*cp - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF));
            continue;
        }
        // A pair written as two lone surrogates has a shorter form: only that form is taken,
        // so that each UTF-16 string has one spelling.
        if (IsTrail(*cp) && !out.empty() && IsLead(static_cast<std::uint32_t>(out.back())))
            return std::nullopt;
        out += static_cast<wchar_t>(*cp);
    }
    return out;
}

std::string Utf8FromWide(std::wstring_view text)
{
    std::string out;
    // Three bytes a unit is the most needed, as a pair takes four for two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<std::uint32_t>(static_cast<std::uint16_t>(text[i]));
        if (IsLead(unit) && i + 1 < text.size()) {
            const auto next = static_cast<std::uint32_t>(static_cast<std::uint16_t>(text[i + 1]));
            if (IsTrail(next)) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step of i skips
                // the trail unit already used.
                TTextCodec::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        TTextCodec::AppendUtf8(out, unit);
    }
    return out;
}

}  // namespace mirtel
