#include "reg_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "text_codec.h"

namespace mirtel {

namespace {

constexpr std::string_view Regedit4 = "REGEDIT4";
constexpr std::string_view Regedit5 = "Windows Registry Editor Version 5.00";

// Folds ASCII letters only. The bytes of multi-byte UTF-8 characters pass unchanged, and the
// locale has no say.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = Lower(c);
    return out;
}

// Must agree with Folded: the indexes look names up by folded text, the linear searches by this
// comparison.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One to eight hex digits and nothing else.
bool ParseHexNumber(std::string_view digits, std::uint32_t& value)
{
    // Eight digits fill 32 bits, so the shift below never pushes one out. "1f" goes through 1 to
    // 31.
    if (digits.empty() || digits.size() > 8)
        return false;
    value = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return true;
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsStringType(TRegType type) { return type == TRegType::String || type == TRegType::ExpandString || type == TRegType::MultiString; }

// Where the quoted text reads back as the same bytes. Line ends go in quotes only as escapes,
// which Wine's registry editor writes and reads but Windows' may not: elsewhere such a string
// is written in hex.
bool Quotable(std::string_view data, bool escapedLineEnds)
{
    // NUL is refused either way, as the parser accepts no text containing one. The explicit
    // lengths keep it in the set, where a plain literal would end at it.
    return data.find_first_of(escapedLineEnds ? std::string_view("\0", 1) : std::string_view("\0\r\n", 3)) ==
           std::string_view::npos;
}

// Quotes and backslashes escaped; line ends too, which only a name, or a file that came with
// such escapes, holds in quotes.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    out += '"';
}

// Comma-separated pairs of hex digits, wrapped as the registry editor wraps them: a line breaks
// after the comma that takes it to 77 characters or more, and goes on indented by two.
void AppendHexBytes(std::string& out, std::string_view bytes, std::size_t column, const char* lineEnd)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Through unsigned char, since a negative char would index outside Digits.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += Digits[b >> 4];
        out += Digits[b & 0xF];
        // Leaves before the comma and the wrap, so the last byte is never followed by a
        // continuation mark.
        if (i + 1 == bytes.size())
            break;
        out += ',';
        // Each byte takes three columns with its comma. After "a"=hex: the column is 8 and the
        // line breaks after 23 bytes, at 77; a continuation starts at 2 and holds 25.
        column += 3;
        if (column >= 77) {
            out += '\\';
            out += lineEnd;
            out += "  ";
            column = 2;
        }
    }
}

// This and the next two turn a string's UTF-8 into the bytes written as hex. False makes Write
// give up on the format.
bool AsciiBytes(std::string_view data, std::string& bytes)
{
    bytes.assign(data);
    return TTextCodec::IsAscii(data);
}

// Only what reads back the same.
bool Cp932Bytes(std::string_view data, std::string& bytes)
{
    bytes.clear();
    return TTextCodec::ToCp932(data, bytes) && TTextCodec::FromCp932(bytes) == data;
}

bool Utf16Bytes(std::string_view data, std::string& bytes)
{
    // Has no failing case, so Serialize can rely on Write when it uses this one.
    bytes = TTextCodec::ToUtf16Le(data);
    return true;
}

}  // namespace

// Parses text that is already UTF-8; `hexStrings` says how the bytes of a string value given
// in hex were encoded when the header says REGEDIT4 (Version 5.00 gives them in UTF-16LE). A
// line that does not parse is noted and left out, and the lines after it are read.
class TRegFileParser {
public:
    enum class THexStrings { AsIs, Cp932 };

    TRegFileParser(std::string_view text, THexStrings hexStrings, std::vector<TRegFile::TParseError> notes)
        : Text(text), HexStrings(hexStrings)
    {
        File.Unread_ = std::move(notes);
    }

    std::variant<TRegFile, TRegFile::TParseError> Run(TRegFile::TFormat format)
    {
        std::string_view line;
        bool header = false;
        bool empty = false;
        TRegFile::TKey* key = nullptr;
        // A key line that did not parse: the values below it belong to no key that is known.
        bool underBadKey = false;
        std::unordered_map<std::string, std::size_t>* names = nullptr;
        while (NextLine(line)) {
            const std::string_view content = TrimRight(TrimLeft(line));
            empty = content.empty();
            if (!header) {
                if (content.empty())
                    continue;
                if (content == Regedit4)
                    Unicode = false;
                else if (content == Regedit5)
                    Unicode = true;
                else
                    return TRegFile::TParseError{LineNo, "REGEDIT4 の見出しがありません", std::string(line)};
                header = true;
                File.Crlf = !line.empty() && Pos >= 2 && Text[Pos - 2] == '\r';
                continue;
            }
            if (content.empty() || content.front() == ';')
                continue;
            if (content.find('\0') != std::string_view::npos) {
                Note(LineNo, "NUL バイトがあります", line);
                continue;
            }
            if (content.front() == '[') {
                key = nullptr;
                underBadKey = true;
                if (content.size() < 3 || content.back() != ']')
                    Note(LineNo, "キーの行が不正です", line);
                else if (content[1] == '-')
                    Note(LineNo, "キーを削除する行は読み込みません", line);
                else {
                    key = &File.CreateKey(std::string(content.substr(1, content.size() - 2)));
                    names = &ValueIndex[key->Path];
                    underBadKey = false;
                }
                continue;
            }
            const std::size_t first = LineNo;
            const std::string_view firstLine = line;
            if (!ParseValue(content, key, names)) {
                if (underBadKey && ErrorWhat.empty())
                    Note(first, "読めないキーの行の下にあります", firstLine);
                else if (ErrorWhat.empty())
                    Note(first, "キーの前に値があります", firstLine);
                else
                    Note(ErrorLine, ErrorWhat, ErrorText);
                ErrorWhat.clear();
            }
        }
        if (!header)
            return TRegFile::TParseError{0, "REGEDIT4 の見出しがありません", {}};
        File.Format_ = Unicode ? TRegFile::TFormat::Regedit5 : format;
        File.FinalEmptyLine = empty && LineNo > 1;
        return std::move(File);
    }

private:
    void Note(std::size_t line, std::string what, std::string_view text)
    {
        File.Unread_.push_back({line, std::move(what), std::string(text)});
    }

    bool NextLine(std::string_view& line)
    {
        if (Pos >= Text.size())
            return false;
        std::size_t end = Text.find('\n', Pos);
        if (end == std::string_view::npos)
            end = Text.size();
        line = Text.substr(Pos, end - Pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Pos = end + 1;
        ++LineNo;
        Current = line;
        return true;
    }

    bool Fail(std::string what)
    {
        ErrorLine = LineNo;
        ErrorWhat = std::move(what);
        ErrorText = Current;
        return false;
    }

    // A quoted text with the escapes \\, \", \n and \r; leaves `s` after the closing quote. Any
    // other backslash stands for itself, as the registry editor reads it.
    bool Quoted(std::string_view& s, std::string& out)
    {
        if (s.empty() || s.front() != '"')
            return Fail("引用符がありません");
        std::size_t i = 1;
        bool escapedLineEnds = false;
        for (; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                const char next = s[i + 1];
                if (next == '\\' || next == '"') {
                    out += next;
                    ++i;
                    continue;
                }
                if (next == 'n' || next == 'r') {
                    out += next == 'n' ? '\n' : '\r';
                    escapedLineEnds = true;
                    ++i;
                    continue;
                }
            }
            out += s[i];
        }
        if (i >= s.size())
            return Fail("引用符が閉じていません");
        File.EscapedLineEnds = File.EscapedLineEnds || escapedLineEnds;
        s.remove_prefix(i + 1);
        return true;
    }

    // `names` indexes the key's values by folded name, so that a file of many values parses in
    // time linear in its size. Without a key the value is parsed all the same, so that the
    // lines it continues on are passed over with it, and then left out.
    bool ParseValue(std::string_view s, TRegFile::TKey* key, std::unordered_map<std::string, std::size_t>* names)
    {
        std::string name;
        if (s.front() == '@') {
            s.remove_prefix(1);
        } else if (!Quoted(s, name)) {
            return false;
        }
        s = TrimLeft(s);
        if (s.empty() || s.front() != '=')
            return Fail("= がありません");
        s = TrimLeft(s.substr(1));

        TRegValue value;
        if (!s.empty() && s.front() == '"') {
            value.Type = TRegType::String;
            if (!Quoted(s, value.Data))
                return false;
            if (!TrimLeft(s).empty())
                return Fail("文字列の後に余分な文字があります");
        } else if (s.substr(0, 6) == "dword:") {
            std::uint32_t bits = 0;
            if (!ParseHexNumber(s.substr(6), bits))
                return Fail("dword の値が不正です");
            value.Type = TRegType::Dword;
            for (int i = 0; i < 4; ++i)
                value.Data += static_cast<char>((bits >> (8 * i)) & 0xFF);
        } else if (s.substr(0, 3) == "hex") {
            if (!ParseHex(s.substr(3), value))
                return false;
        } else if (s == "-") {
            return Fail("値を削除する行は読み込みません");
        } else {
            return Fail("値の形式が不正です");
        }
        if (!key)
            return false;
        const auto [at, added] = names->try_emplace(Folded(name), key->Values.size());
        if (added)
            key->Values.emplace_back(std::move(name), std::move(value));
        else
            key->Values[at->second].second = std::move(value);
        return true;
    }

    // A fault in a value that goes on over more lines: its remaining lines are passed over.
    bool FailOverLines(std::string what, bool more)
    {
        Fail(std::move(what));
        std::string_view next;
        while (more && NextLine(next)) {
            next = TrimRight(next);
            more = !next.empty() && next.back() == '\\';
        }
        return false;
    }

    bool ParseHex(std::string_view s, TRegValue& value)
    {
        value.Type = TRegType::Binary;
        const std::string_view whole = TrimRight(s);
        const bool continued = !whole.empty() && whole.back() == '\\';
        if (!s.empty() && s.front() == '(') {
            const std::size_t close = s.find(')');
            std::uint32_t type = 0;
            if (close == std::string_view::npos || !ParseHexNumber(s.substr(1, close - 1), type))
                return FailOverLines("hex の型が不正です", continued);
            value.Type = static_cast<TRegType>(type);
            s.remove_prefix(close + 1);
        }
        if (s.empty() || s.front() != ':')
            return FailOverLines("hex の後に : がありません", continued);
        s.remove_prefix(1);

        std::string bytes;
        const std::size_t firstLine = LineNo;
        const std::string_view firstText = Current;
        for (;;) {
            s = TrimRight(s);
            const bool more = !s.empty() && s.back() == '\\';
            if (more)
                s.remove_suffix(1);
            if (!HexBytes(s, bytes, more))
                return FailOverLines(std::move(ErrorWhat), more);
            if (!more)
                break;
            std::string_view next;
            if (!NextLine(next))
                return Fail("続きの行がありません");
            s = TrimLeft(next);
        }
        if (!IsStringType(value.Type)) {
            value.Data = std::move(bytes);
        } else if (Unicode) {
            if (!TTextCodec::FromUtf16Le(bytes, value.Data)) {
                ErrorLine = firstLine;
                ErrorWhat = "UTF-16 の文字列のバイト数が奇数です";
                ErrorText = firstText;
                return false;
            }
        } else if (HexStrings == THexStrings::Cp932) {
            value.Data = TTextCodec::FromCp932(bytes);
        } else {
            value.Data = std::move(bytes);
        }
        return true;
    }

    // Comma-separated pairs of hex digits; a line that continues ends with a comma.
    bool HexBytes(std::string_view s, std::string& bytes, bool continues)
    {
        // Blanks may stand around bytes and commas but not inside a pair. No text at all is valid
        // and adds no bytes.
        s = TrimLeft(s);
        while (!s.empty()) {
            std::uint32_t byte = 0;
            if (s.size() < 2 || !ParseHexNumber(s.substr(0, 2), byte))
                return Fail("16 進数のバイトが不正です");
            bytes += static_cast<char>(byte);
            s = TrimLeft(s.substr(2));
            if (s.empty())
                break;
            if (s.front() != ',')
                return Fail("16 進数のバイトが不正です");
            s = TrimLeft(s.substr(1));
            // "01,02," is accepted when a backslash followed it and refused on the value's last
            // line.
            if (s.empty() && !continues)
                return Fail("16 進数のバイトが不正です");
        }
        return true;
    }

    std::string_view Text;
    THexStrings HexStrings;
    std::size_t Pos = 0;
    std::size_t LineNo = 0;
    std::string_view Current;
    bool Unicode = false;
    TRegFile File;
    // By the key's path as the file first spelt it: CreateKey gives every spelling that one path.
    std::unordered_map<std::string, std::unordered_map<std::string, std::size_t>> ValueIndex;
    std::size_t ErrorLine = 0;
    std::string ErrorWhat;
    std::string_view ErrorText;
};

namespace {

enum class TUtf16 { No, LittleEndian, BigEndian };

// Text in UTF-16 without a byte-order mark shows itself by its first characters, which are
// ASCII in any registry export: a zero byte after each, or before each.
TUtf16 Utf16WithoutMark(std::string_view bytes)
{
    if (bytes.size() < 4)
        return TUtf16::No;
    const auto zero = [&](std::size_t i) { return bytes[i] == '\0'; };
    if (!zero(0) && zero(1) && !zero(2) && zero(3))
        return TUtf16::LittleEndian;
    if (zero(0) && !zero(1) && zero(2) && !zero(3))
        return TUtf16::BigEndian;
    return TUtf16::No;
}

}  // namespace

std::variant<TRegFile, TRegFile::TParseError> TRegFile::Parse(std::string_view bytes)
{
    using THexStrings = TRegFileParser::THexStrings;
    if (bytes.size() > MaxFileSize)
        return TParseError{0, "ファイルが大きすぎます", {}};
    std::vector<TParseError> notes;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    TUtf16 utf16 = TUtf16::No;
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        utf16 = TUtf16::LittleEndian;
        bytes.remove_prefix(2);
    } else if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        utf16 = TUtf16::BigEndian;
        bytes.remove_prefix(2);
        notes.push_back({0, "ビッグエンディアンの UTF-16 です（読み込みました。保存するとリトルエンディアンで書きます）", {}});
    } else if ((utf16 = Utf16WithoutMark(bytes)) != TUtf16::No) {
        notes.push_back({0, "バイト順マーク (BOM) のない UTF-16 です（読み込みました。保存すると BOM を付けて書きます）", {}});
    }

    // Zero bytes at the end, as a crash or a full disk leaves them, hold nothing of the file.
    std::size_t padding = 0;
    const std::size_t unit = utf16 != TUtf16::No ? 2 : 1;
    if (utf16 != TUtf16::No && bytes.size() % 2 != 0 && bytes.back() == '\0') {
        bytes.remove_suffix(1);
        ++padding;
    }
    while (bytes.size() >= unit && bytes.substr(bytes.size() - unit).find_first_not_of('\0') == std::string_view::npos) {
        bytes.remove_suffix(unit);
        padding += unit;
    }
    if (padding > 0 && bytes.empty())
        return TParseError{0, "NUL バイトしかありません", {}};
    if (padding > 0)
        notes.push_back({0, "ファイルの末尾に NUL バイトが " + std::to_string(padding) + " 個あります（読み飛ばしました）", {}});

    if (utf16 != TUtf16::No) {
        if (bytes.size() % 2 != 0) {
            bytes.remove_suffix(1);
            notes.push_back({0, "UTF-16 のファイルのバイト数が奇数です（最後の 1 バイトを読み飛ばしました）", {}});
        }
        std::string little(bytes);
        if (utf16 == TUtf16::BigEndian)
            for (std::size_t i = 0; i + 1 < little.size(); i += 2)
                std::swap(little[i], little[i + 1]);
        std::string text;
        TTextCodec::FromUtf16Le(little, text);
        return TRegFileParser(text, THexStrings::AsIs, std::move(notes)).Run(TFormat::Regedit5);
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // Text that is UTF-8 was written on Linux; Japanese Windows writes code page 932, in which
    // Japanese text is hardly ever well-formed UTF-8.
    if (TTextCodec::IsUtf8(bytes))
        return TRegFileParser(bytes, THexStrings::AsIs, std::move(notes)).Run(TFormat::Regedit4);
    const std::string text = TTextCodec::FromCp932(bytes);
    return TRegFileParser(text, THexStrings::Cp932, std::move(notes)).Run(TFormat::Regedit4Cp932);
}

bool TRegFile::Write(const char* header, const char* lineEnd, TStringBytes strings, std::string& text) const
{
    text = header;
    text += lineEnd;
    std::string line;
    std::string bytes;
    for (const TKey& key : Keys_) {
        text += lineEnd;
        text += '[' + key.Path + ']';
        text += lineEnd;
        for (const auto& [name, value] : key.Values) {
            line.clear();
            if (name.empty())
                line += '@';
            else
                AppendQuoted(line, name);
            line += '=';
            if (value.Type == TRegType::Dword && value.Data.size() == 4) {
                std::uint32_t bits = 0;
                for (int i = 0; i < 4; ++i)
                    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.Data[i])) << (8 * i);
                char digits[16];
                std::snprintf(digits, sizeof digits, "dword:%08x", bits);
                line += digits;
            } else if (value.Type == TRegType::String && Quotable(value.Data, EscapedLineEnds)) {
                AppendQuoted(line, value.Data);
            } else {
                if (value.Type == TRegType::Binary) {
                    line += "hex:";
                } else {
                    char head[24];
                    std::snprintf(head, sizeof head, "hex(%x):", static_cast<unsigned>(value.Type));
                    line += head;
                }
                if (!IsStringType(value.Type))
                    bytes = value.Data;
                else if (!strings(value.Data, bytes))
                    return false;
                AppendHexBytes(line, bytes, TTextCodec::ToUtf16Le(line).size() / 2, lineEnd);
            }
            text += line;
            text += lineEnd;
        }
    }
    if (FinalEmptyLine)
        text += lineEnd;
    return true;
}

bool TRegFile::WriteRegedit4(std::string& bytes) const
{
    // The converter checks only strings written in hex; the second test catches key paths, names
    // and quoted text that are not ASCII.
    return Write(Regedit4.data(), Crlf ? "\r\n" : "\n", AsciiBytes, bytes) && TTextCodec::IsAscii(bytes);
}

// Only a file that reads back as the same text, and as code page 932. A file all in ASCII reads
// back as UTF-8, which gives the bytes of a string in hex as they are: such a file is written
// as that.
bool TRegFile::WriteCp932(std::string& bytes) const
{
    std::string text;
    if (!Write(Regedit4.data(), Crlf ? "\r\n" : "\n", Cp932Bytes, text) || !TTextCodec::ToCp932(text, bytes))
        return false;
    if (TTextCodec::IsAscii(bytes))
        return WriteRegedit4(bytes);
    return TTextCodec::FromCp932(bytes) == text && !TTextCodec::IsUtf8(bytes);
}

std::string TRegFile::Serialize() const
{
    std::string bytes;
    if (Format_ == TFormat::Regedit4 && WriteRegedit4(bytes))
        return bytes;
    if (Format_ == TFormat::Regedit4Cp932 && WriteCp932(bytes))
        return bytes;
    // The fallback for every format. It writes CRLF whatever Crlf says, and starts with the mark
    // by which Parse recognises UTF-16.
    std::string text;
    Write(Regedit5.data(), "\r\n", Utf16Bytes, text);
    return "\xFF\xFE" + TTextCodec::ToUtf16Le(text);
}

bool TRegFile::HasKey(const std::string& path) const
{
    for (const TKey& key : Keys_) {
        if (SameName(key.Path, path))
            return true;
        // A parent exists if a key lies below it, even with no line of its own: \A\B makes \A
        // exist. The backslash test keeps \Al from matching \Alpha.
        if (key.Path.size() > path.size() && key.Path[path.size()] == '\\' &&
            SameName(std::string_view(key.Path).substr(0, path.size()), path))
            return true;
    }
    return false;
}

TRegFile::TKey* TRegFile::FindKey(const std::string& path)
{
    // Finds only keys with an entry of their own; for a parent that HasKey infers from a longer
    // path this gives null.
    const auto at = KeyIndex_.find(Folded(path));
    return at == KeyIndex_.end() ? nullptr : &Keys_[at->second];
}

TRegFile::TKey& TRegFile::CreateKey(const std::string& path)
{
    // The size before the push is the new key's position. An existing key keeps its first
    // spelling.
    const auto [at, added] = KeyIndex_.try_emplace(Folded(path), Keys_.size());
    if (added)
        Keys_.push_back({path, {}});
    return Keys_[at->second];
}

const TRegValue* TRegFile::FindValue(const TKey& key, const std::string& name)
{
    for (const auto& [n, v] : key.Values)
        if (SameName(n, name))
            return &v;
    return nullptr;
}

void TRegFile::SetValue(TKey& key, const std::string& name, const TRegValue& value)
{
    // An existing value is replaced in place, so its position and spelling in the written file
    // stay; a new one goes to the end of the key.
    for (auto& [n, v] : key.Values)
        if (SameName(n, name)) {
            v = value;
            return;
        }
    key.Values.emplace_back(name, value);
}

}  // namespace mirtel
