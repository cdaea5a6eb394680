#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirtel {

// The clock keeps text as UTF-8; this is its one converter to and from UTF-16 and code page 932.
// The store keeps a byte that is not part of UTF-8 (a file name in another encoding, a byte that
// code page 932 gives no character) as it is, and a lone UTF-16 surrogate in its three-byte form;
// converted to UTF-16, such a byte b becomes U+DC00 + b and comes back as b, so every string
// survives a trip through a Unicode file. Other callers choose their own rule for such bytes.
class TTextCodec {
public:
    // What a conversion does with a byte that starts no character of UTF-8, and with a lone
    // UTF-16 surrogate.
    enum class TBadBytes {
        // The store's rule: the byte b is U+DC00 + b in UTF-16 and comes back as b; a lone
        // surrogate outside U+DC80..U+DCFF, which stand for such bytes, travels in its
        // three-byte form.
        Keep,
        // The text has no UTF-16 form. A lone surrogate travels in its three-byte form (the
        // WTF-8 form), so every UTF-16 string comes back unchanged, as Windows' file names must.
        Refuse,
        // U+FFFD for each such byte and each lone surrogate: for text that is only shown.
        Replace,
    };

    static bool IsAscii(std::string_view text);
    // Well-formed UTF-8: no stray byte, no surrogate.
    static bool IsUtf8(std::string_view text);

    // False only under Refuse, when the text holds a byte that rule does not take.
    static bool ToUtf16(std::string_view text, TBadBytes rule, std::u16string& units);
    static std::string FromUtf16(std::u16string_view units, TBadBytes rule);
    // Well-formed UTF-8, bad bytes and lone surrogates shown as U+FFFD.
    static std::string Printable(std::string_view text);

    // The UTF-16LE bytes of text, and back, under Keep.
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
