#include "reg_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace mirtel {

namespace {

constexpr std::string_view Regedit4 = "REGEDIT4";
constexpr std::string_view Regedit5 = "Windows Registry Editor Version 5.00";

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = Lower(c);
    return out;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

void AppendUtf8(std::string& out, std::uint32_t cp)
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

// False on an odd length or a broken surrogate pair.
bool Utf16LeToUtf8(std::string_view in, std::string& out)
{
    if (in.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < in.size(); i += 2) {
        std::uint32_t unit = static_cast<unsigned char>(in[i]) | (static_cast<unsigned char>(in[i + 1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= in.size())
                return false;
            const std::uint32_t low =
                static_cast<unsigned char>(in[i + 2]) | (static_cast<unsigned char>(in[i + 3]) << 8);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
        AppendUtf8(out, unit);
    }
    return true;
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

class Parser {
public:
    explicit Parser(std::string_view text) : Text(text) {}

    std::variant<TRegFile, TRegFile::TParseError> Run()
    {
        if (Text.find('\0') != std::string_view::npos)
            return Error(0, "NUL バイトがあります");
        std::string_view line;
        bool header = false;
        TRegFile::TKey* key = nullptr;
        std::unordered_map<std::string, std::size_t>* names = nullptr;
        while (NextLine(line)) {
            const std::string_view content = TrimRight(TrimLeft(line));
            if (!header) {
                if (content.empty())
                    continue;
                if (content == Regedit4)
                    Unicode = false;
                else if (content == Regedit5)
                    Unicode = true;
                else
                    return Error(LineNo, "REGEDIT4 の見出しがありません");
                header = true;
                continue;
            }
            if (content.empty() || content.front() == ';')
                continue;
            if (content.front() == '[') {
                if (content.size() < 3 || content.back() != ']' || content[1] == '-')
                    return Error(LineNo, "キーの行が不正です");
                key = &File.CreateKey(std::string(content.substr(1, content.size() - 2)));
                names = &ValueIndex[key->Path];
                continue;
            }
            if (!key)
                return Error(LineNo, "キーの前に値があります");
            if (!ParseValue(content, *key, *names))
                return Error(ErrorLine, ErrorWhat);
        }
        if (!header)
            return Error(0, "REGEDIT4 の見出しがありません");
        return std::move(File);
    }

private:
    static TRegFile::TParseError Error(std::size_t line, std::string what) { return {line, std::move(what)}; }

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
        return true;
    }

    bool Fail(std::string what)
    {
        ErrorLine = LineNo;
        ErrorWhat = std::move(what);
        return false;
    }

    // A quoted text with the escapes \\ and \"; leaves `s` after the closing quote. Any other
    // backslash stands for itself, as the registry editor reads it: in code page 932 it is the
    // second byte of characters such as 表 and ソ, which exports leave unescaped.
    bool Quoted(std::string_view& s, std::string& out)
    {
        if (s.empty() || s.front() != '"')
            return Fail("引用符がありません");
        std::size_t i = 1;
        for (; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"'))
                ++i;
            out += s[i];
        }
        if (i >= s.size())
            return Fail("引用符が閉じていません");
        s.remove_prefix(i + 1);
        return true;
    }

    // `names` indexes the key's values by folded name, so that a file of many values parses in
    // time linear in its size.
    bool ParseValue(std::string_view s, TRegFile::TKey& key, std::unordered_map<std::string, std::size_t>& names)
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
            value.Type = REG_SZ;
            if (!Quoted(s, value.Data))
                return false;
            if (!TrimLeft(s).empty())
                return Fail("文字列の後に余分な文字があります");
        } else if (s.substr(0, 6) == "dword:") {
            const std::string_view digits = s.substr(6);
            if (digits.empty() || digits.size() > 8)
                return Fail("dword の値が不正です");
            std::uint32_t bits = 0;
            for (char c : digits) {
                const int d = HexDigit(c);
                if (d < 0)
                    return Fail("dword の値が不正です");
                bits = bits << 4 | static_cast<std::uint32_t>(d);
            }
            value.Type = REG_DWORD;
            for (int i = 0; i < 4; ++i)
                value.Data += static_cast<char>((bits >> (8 * i)) & 0xFF);
        } else if (s.substr(0, 3) == "hex") {
            if (!ParseHex(s.substr(3), value))
                return false;
        } else {
            return Fail("値の形式が不正です");
        }
        const auto [at, added] = names.try_emplace(Folded(name), key.Values.size());
        if (added)
            key.Values.emplace_back(std::move(name), std::move(value));
        else
            key.Values[at->second].second = std::move(value);
        return true;
    }

    bool ParseHex(std::string_view s, TRegValue& value)
    {
        value.Type = REG_BINARY;
        if (!s.empty() && s.front() == '(') {
            const std::size_t close = s.find(')');
            if (close == std::string_view::npos || close == 1 || close > 9)
                return Fail("hex の型が不正です");
            std::uint32_t type = 0;
            for (char c : s.substr(1, close - 1)) {
                const int d = HexDigit(c);
                if (d < 0)
                    return Fail("hex の型が不正です");
                type = type << 4 | static_cast<std::uint32_t>(d);
            }
            value.Type = type;
            s.remove_prefix(close + 1);
        }
        if (s.empty() || s.front() != ':')
            return Fail("hex の後に : がありません");
        s.remove_prefix(1);

        std::string bytes;
        const std::size_t firstLine = LineNo;
        for (;;) {
            s = TrimRight(s);
            const bool more = !s.empty() && s.back() == '\\';
            if (more)
                s.remove_suffix(1);
            if (!HexBytes(s, bytes, more))
                return false;
            if (!more)
                break;
            std::string_view next;
            if (!NextLine(next))
                return Fail("続きの行がありません");
            s = TrimLeft(next);
        }
        const bool utf16 = Unicode && (value.Type == REG_SZ || value.Type == REG_EXPAND_SZ || value.Type == 7);
        if (utf16) {
            if (!Utf16LeToUtf8(bytes, value.Data)) {
                ErrorLine = firstLine;
                ErrorWhat = "UTF-16 の文字列が不正です";
                return false;
            }
        } else {
            value.Data = std::move(bytes);
        }
        return true;
    }

    // Comma-separated pairs of hex digits; a line that continues ends with a comma.
    bool HexBytes(std::string_view s, std::string& bytes, bool continues)
    {
        s = TrimLeft(s);
        while (!s.empty()) {
            if (s.size() < 2 || HexDigit(s[0]) < 0 || HexDigit(s[1]) < 0)
                return Fail("16 進数のバイトが不正です");
            bytes += static_cast<char>(HexDigit(s[0]) << 4 | HexDigit(s[1]));
            s = TrimLeft(s.substr(2));
            if (s.empty())
                break;
            if (s.front() != ',')
                return Fail("16 進数のバイトが不正です");
            s = TrimLeft(s.substr(1));
            if (s.empty() && !continues)
                return Fail("16 進数のバイトが不正です");
        }
        return true;
    }

    std::string_view Text;
    std::size_t Pos = 0;
    std::size_t LineNo = 0;
    bool Unicode = false;
    TRegFile File;
    // By the key's path as the file first spelt it: CreateKey gives every spelling that one path.
    std::unordered_map<std::string, std::unordered_map<std::string, std::size_t>> ValueIndex;
    std::size_t ErrorLine = 0;
    std::string ErrorWhat;
};

void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

// A string goes in quotes only when it reads back the same: no control bytes, not empty
// (an empty quoted string means one zero byte to the registry editor).
bool Quotable(const std::string& data)
{
    return !data.empty() && std::none_of(data.begin(), data.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

}  // namespace

std::variant<TRegFile, TRegFile::TParseError> TRegFile::Parse(std::string_view bytes)
{
    if (bytes.size() > MaxFileSize)
        return TParseError{0, "ファイルが大きすぎます"};
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::string text;
        if (!Utf16LeToUtf8(bytes.substr(2), text))
            return TParseError{0, "UTF-16 の文字列が不正です"};
        return Parser(text).Run();
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return Parser(bytes).Run();
}

std::string TRegFile::Serialize() const
{
    std::string out = "REGEDIT4\n";
    for (const TKey& key : Keys_) {
        out += "\n[" + key.Path + "]\n";
        for (const auto& [name, value] : key.Values) {
            if (name.empty())
                out += '@';
            else
                AppendQuoted(out, name);
            out += '=';
            if (value.Type == REG_DWORD && value.Data.size() == 4) {
                std::uint32_t bits = 0;
                for (int i = 0; i < 4; ++i)
                    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.Data[i])) << (8 * i);
                char text[16];
                std::snprintf(text, sizeof text, "dword:%08x", bits);
                out += text;
            } else if (value.Type == REG_SZ && Quotable(value.Data)) {
                AppendQuoted(out, value.Data);
            } else {
                char head[24];
                if (value.Type == REG_BINARY)
                    std::snprintf(head, sizeof head, "hex:");
                else
                    std::snprintf(head, sizeof head, "hex(%x):", value.Type);
                out += head;
                for (std::size_t i = 0; i < value.Data.size(); ++i) {
                    char byte[4];
                    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(value.Data[i]));
                    out += byte;
                    if (i + 1 < value.Data.size()) {
                        out += ',';
                        if ((i + 1) % 24 == 0)
                            out += "\\\n  ";
                    }
                }
            }
            out += '\n';
        }
    }
    return out;
}

bool TRegFile::HasKey(const std::string& path) const
{
    for (const TKey& key : Keys_) {
        if (SameName(key.Path, path))
            return true;
        if (key.Path.size() > path.size() && key.Path[path.size()] == '\\' &&
            SameName(std::string_view(key.Path).substr(0, path.size()), path))
            return true;
    }
    return false;
}

TRegFile::TKey* TRegFile::FindKey(const std::string& path)
{
    const auto at = KeyIndex_.find(Folded(path));
    return at == KeyIndex_.end() ? nullptr : &Keys_[at->second];
}

TRegFile::TKey& TRegFile::CreateKey(const std::string& path)
{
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
    for (auto& [n, v] : key.Values)
        if (SameName(n, name)) {
            v = value;
            return;
        }
    key.Values.emplace_back(name, value);
}

}  // namespace mirtel
