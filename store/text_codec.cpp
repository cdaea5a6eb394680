/*
 * Converts text between UTF-8, UTF-16 and code page 932, and tests what form a text has. UTF-8 is
 * read one step at a time: Sequence recognises the bytes, Decode applies the caller's rule to
 * surrogates, and the length they hand back moves the caller's loop on. Both directions of code
 * page 932 rest on one table, indexed directly for reading and inverted once, on first use, for
 * writing.
 */
#include "text_codec.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace mirtel {

namespace {

// U+DC00 + b stands for a byte b kept as it is.
constexpr std::uint32_t Kept = 0xDC00;

constexpr std::uint16_t Cp932Table[] = {
#include "cp932_table.inc"
};
// Each lead byte owns a row of 189 cells (0xFC - 0x40 + 1); a cell of 0 means the pair has no
// character.
constexpr unsigned FirstTrail = 0x40, LastTrail = 0xFC, Trails = LastTrail - FirstTrail + 1;

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Closes the gap between the two lead ranges: 0x9F gives row 30, 0xE0 row 31. The byte must have
// passed IsLead; for 0xA0 the unsigned subtraction would wrap to a huge index.
std::size_t Row(unsigned char lead) { return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + 0x1Fu; }

bool IsSurrogate(std::uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
bool IsLowSurrogate(std::uint32_t cp) { return cp >= 0xDC00 && cp <= 0xDFFF; }

using TBadBytes = TTextCodec::TBadBytes;

bool IsHighSurrogate(std::uint32_t cp) { return cp >= 0xD800 && cp <= 0xDBFF; }
// Starts at 0x80 because an ASCII byte is a character itself and never needs keeping.
bool IsKeptByte(std::uint32_t cp) { return cp >= Kept + 0x80 && cp <= Kept + 0xFF; }

// The well-formed sequence of UTF-8 at s[i], surrogates included, and its length; nothing for a
// byte that starts none.
std::optional<std::uint32_t> Sequence(std::string_view s, std::size_t i, std::size_t& length)
{
    const auto b = static_cast<unsigned char>(s[i]);
    // Stays 1 on every failure, so a caller steps over just the bad byte and tries the next. The
    // index i must be below s.size().
    length = 1;
    if (b < 0x80)
        return b;
    std::size_t n = 0;
    std::uint32_t cp = 0, least = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards lies beyond U+10FFFF, so
    // none of them starts a sequence.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, cp = b & 0x1Fu, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, cp = b & 0x0Fu, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, cp = b & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (s.size() - i < n)
        return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return std::nullopt;
        cp = cp << 6 | (c & 0x3Fu);
    }
    // Refuses a character spelled with too many bytes: E0 80 80 passes the bit tests but yields 0,
    // below the 0x800 where three bytes begin.
    if (cp < least || cp > 0x10FFFF)
        return std::nullopt;
    length = n;
    return cp;
}

// The code point at s[i] and its length in bytes; nothing for a byte the rule counts as bad.
// A high surrogate is bad under every rule where its UTF-16 would be followed by a low one (a
// low surrogate, or a byte kept as U+DC00 + b): the two would read back as one character.
std::optional<std::uint32_t> Decode(std::string_view s, std::size_t i, std::size_t& length, TBadBytes rule)
{
    const std::optional<std::uint32_t> cp = Sequence(s, i, length);
    if (!cp || !IsSurrogate(*cp))
        return cp;
    std::size_t nextLength = 0;
    // A surrogate takes three bytes, so the next character is at i + 3. ED A0 BD ED B8 80 is
    // U+D83D then U+DE00, which UTF-16 would merge into U+1F600 and give back as F0 9F 98 80.
    const bool beforeLow = IsHighSurrogate(*cp) && i + 3 < s.size() && [&] {
        const std::optional<std::uint32_t> next = Sequence(s, i + 3, nextLength);
        return !next || IsLowSurrogate(*next);
    }();
    // Under Keep, ED B2 80 spells U+DC80, which would come back as the single byte 80; taken as
    // three bad bytes it comes back whole.
    if (rule == TBadBytes::Replace || beforeLow || (rule == TBadBytes::Keep && IsKeptByte(*cp))) {
        // Sequence had set 3. Only the first byte is given up here; the other two then fail on
        // their own as stray continuation bytes.
        length = 1;
        return std::nullopt;
    }
    return cp;
}

// Under Keep, the code point that stands for the byte at s[i] when it starts no character.
std::uint32_t DecodeKeeping(std::string_view s, std::size_t i, std::size_t& length)
{
    const std::optional<std::uint32_t> cp = Decode(s, i, length, TBadBytes::Keep);
    return cp ? *cp : Kept + static_cast<unsigned char>(s[i]);
}

void AppendUnit(std::string& out, std::uint32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

// Code page 932's one-byte characters above ASCII; 0 for a lead byte or none.
std::uint32_t SingleByte(unsigned char b)
{
    // Half-width katakana run parallel to their bytes: 0xB1 gives U+FF71. ToCp932 undoes each
    // range of this function by hand, so a change here needs its counterpart there.
    if (b >= 0xA1 && b <= 0xDF)
        return 0xFF61 + (b - 0xA1u);
    if (b == 0x80)
        return 0x80;
    if (b == 0xA0)
        return 0xF8F0;
    if (b >= 0xFD)
        return 0xF8F1 + (b - 0xFDu);
    return 0;
}

// Unicode to two-byte code. Some characters have two or three codes; Windows and glibc write
// the lowest, except that the NEC-selected rows 0xed and 0xee give way to IBM's 0xfa-0xfc.
const std::vector<std::uint16_t>& ReverseCp932()
{
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> reverse(0x10000, 0);
        for (std::size_t at = 0; at < std::size(Cp932Table); ++at) {
            const std::uint16_t cp = Cp932Table[at];
            if (cp == 0)
                continue;
            // Undoes Row: cell 189 is row 1, trail 0x40, hence code 0x8240.
            const std::size_t row = at / Trails;
            const unsigned lead = row < 0x1F ? 0x81 + row : 0xE0 + (row - 0x1F);
            const auto code = static_cast<std::uint16_t>(lead << 8 | (FirstTrail + at % Trails));
            const std::uint16_t held = reverse[cp];
            // Codes come in ascending order, so the first one held is the lowest and stays, unless
            // it lies in the 0xED and 0xEE rows and a later one does not: 0xED40 would yield to
            // 0xFA5C.
            if (held == 0 || (held >= 0xED40 && held <= 0xEEFC && (code < 0xED40 || code > 0xEEFC)))
                reverse[cp] = code;
        }
        return reverse;
    }();
    return table;
}

}  // namespace

bool TTextCodec::IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool TTextCodec::IsUtf8(std::string_view text)
{
    for (std::size_t i = 0, length = 0; i < text.size(); i += length)
        if (!Decode(text, i, length, TBadBytes::Replace))
            return false;
    return true;
}

bool TTextCodec::ToUtf16(std::string_view text, TBadBytes rule, std::u16string& units)
{
    units.clear();
    units.reserve(text.size());
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        std::optional<std::uint32_t> cp = Decode(text, i, length, rule);
        if (!cp) {
            // The units converted before the bad byte stay in the output.
            if (rule == TBadBytes::Refuse)
                return false;
            // Each bad byte gets its own unit: a text cut off after E3 81 ends in two U+FFFD under
            // Replace.
            cp = rule == TBadBytes::Keep ? Kept + static_cast<unsigned char>(text[i]) : 0xFFFD;
        }
        if (*cp >= 0x10000) {
            // For U+1F600 the remainder is 0xF600: its top ten bits, 0x3D, give 0xD83D and its low
            // ten, 0x200, give 0xDE00.
            units += static_cast<char16_t>(0xD800 + ((*cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(*cp);
        }
    }
    return true;
}

std::string TTextCodec::FromUtf16(std::u16string_view units, TBadBytes rule)
{
    std::string text;
    text.reserve(units.size() * 3);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        // Pairs are tested first, so the branches for surrogates below meet only lone ones.
        if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            AppendUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (!IsSurrogate(u)) {
            AppendUtf8(text, u);
        } else if (rule == TBadBytes::Replace) {
            AppendUtf8(text, 0xFFFD);
        } else if (rule == TBadBytes::Keep && IsKeptByte(u)) {
            text += static_cast<char>(u - Kept);
        } else {
            AppendUtf8(text, u);
        }
    }
    return text;
}

std::string TTextCodec::Printable(std::string_view text)
{
    std::u16string units;
    // Replace never refuses, so the result needs no check.
    ToUtf16(text, TBadBytes::Replace, units);
    return FromUtf16(units, TBadBytes::Replace);
}

std::string TTextCodec::ToUtf16Le(std::string_view text)
{
    std::u16string units;
    ToUtf16(text, TBadBytes::Keep, units);
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t unit : units)
        AppendUnit(out, unit);
    return out;
}

bool TTextCodec::FromUtf16Le(std::string_view bytes, std::string& text)
{
    // Checked before anything is appended, so a refusal leaves text as it was.
    if (bytes.size() % 2 != 0)
        return false;
    std::u16string units(bytes.size() / 2, u'\0');
    // Without the casts to unsigned char, a byte of 0x80 or more could sign-extend over the other
    // half. Bytes 42 30 give U+3042.
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    text += FromUtf16(units, TBadBytes::Keep);
    return true;
}

std::string TTextCodec::FromCp932(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            text += static_cast<char>(b);
        } else if (const std::uint32_t single = SingleByte(b)) {
            AppendUtf8(text, single);
        } else {
            // A lead byte at the very end gets trail 0, which is below FirstTrail, so it is kept
            // as it is.
            const auto trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
            const std::uint16_t cp =
                IsLead(b) && trail >= FirstTrail && trail <= LastTrail ? Cp932Table[Row(b) * Trails + trail - FirstTrail] : 0;
            if (cp != 0) {
                AppendUtf8(text, cp);
                ++i;
            } else {
                // Only this byte is used up: in 82 30 the 82 is kept and the 30 is read next as
                // the digit 0.
                text += static_cast<char>(b);
            }
        }
    }
    return text;
}

bool TTextCodec::ToCp932(std::string_view text, std::string& bytes)
{
    const std::vector<std::uint16_t>& reverse = ReverseCp932();
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const std::uint32_t cp = DecodeKeeping(text, i, length);
        if (cp < 0x80 || cp == 0x80) {
            bytes += static_cast<char>(cp);
        } else if (cp >= Kept + 0x80 && cp <= Kept + 0xFF) {
            bytes += static_cast<char>(cp - Kept);
        } else if (cp >= 0xFF61 && cp <= 0xFF9F) {
            bytes += static_cast<char>(0xA1 + (cp - 0xFF61));
        } else if (cp == 0xF8F0) {
            bytes += '\xA0';
        } else if (cp >= 0xF8F1 && cp <= 0xF8F3) {
            bytes += static_cast<char>(0xFD + (cp - 0xF8F1));
        } else if (cp < 0x10000 && reverse[cp] != 0) {
            bytes += static_cast<char>(reverse[cp] >> 8);
            bytes += static_cast<char>(reverse[cp] & 0xFF);
        } else {
            // The codes of the characters before this one have already been appended to bytes and
            // stay there.
            return false;
        }
    }
    return true;
}

// Surrogates are not refused, which FromUtf16 relies on for their three-byte form. The code point
// must not exceed U+10FFFF. U+3042 gives E3 81 82.
void TTextCodec::AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace mirtel
