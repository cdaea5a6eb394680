#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "registry_backend.h"

namespace mirtel {

// The contents of a registry-export file: keys by full path ("HKEY_CURRENT_USER\..."), each
// with its values in file order. Names compare without regard to ASCII case, as the
// registry's do.
class TRegFile {
public:
    struct TKey {
        std::string Path;
        std::vector<std::pair<std::string, TRegValue>> Values;
    };

    struct TParseError {
        std::size_t Line = 0;  // 0: the file as a whole
        std::string What;
        // The line as the file has it, decoded but not cleaned: it may hold any byte.
        std::string Text;
    };

    // Larger files are refused before they are read.
    static constexpr std::size_t MaxFileSize = 16 * 1024 * 1024;

    // The forms a file comes in; the text inside is UTF-8 whatever the form.
    enum class TFormat {
        // REGEDIT4 in ASCII, or in UTF-8 as earlier versions of the clock wrote it.
        Regedit4,
        // REGEDIT4 in code page 932, as the registry editor of Japanese Windows writes and reads it.
        Regedit4Cp932,
        // "Windows Registry Editor Version 5.00": UTF-16LE with a byte-order mark.
        Regedit5,
    };

    // Reads REGEDIT4 (UTF-8, else code page 932) and "Windows Registry Editor Version 5.00"
    // (UTF-16LE; also without its byte-order mark, and big-endian). A line that does not parse
    // is left out and named in Unread(); only a file that is no registry export at all (no
    // header, too large) is an error.
    static std::variant<TRegFile, TParseError> Parse(std::string_view bytes);
    // What the parse left out, in file order: lines that did not parse, and (Line 0) what was
    // read around in the file as a whole, such as NUL padding at its end. Serialize writes
    // none of it.
    const std::vector<TParseError>& Unread() const { return Unread_; }
    // Writes the form the file was read in, with its line ends, as long as that form can hold
    // the text: REGEDIT4 only ASCII, code page 932 only its own characters. Otherwise the file
    // becomes Version 5.00, which holds any text.
    std::string Serialize() const;
    // As read; a new file is REGEDIT4.
    TFormat Format() const { return Format_; }

    // A key exists when it has a section of its own or below it.
    bool HasKey(const std::string& path) const;
    TKey& CreateKey(const std::string& path);
    TKey* FindKey(const std::string& path);
    const std::vector<TKey>& Keys() const { return Keys_; }

    static const TRegValue* FindValue(const TKey& key, const std::string& name);
    static void SetValue(TKey& key, const std::string& name, const TRegValue& value);

private:
    friend class TRegFileParser;
    // The file as text, string data given by `strings` in the bytes of the target form; false
    // when it cannot hold something.
    using TStringBytes = bool (*)(std::string_view data, std::string& bytes);
    bool Write(const char* header, const char* lineEnd, TStringBytes strings, std::string& text) const;
    bool WriteRegedit4(std::string& bytes) const;
    bool WriteCp932(std::string& bytes) const;

    TFormat Format_ = TFormat::Regedit4;
    bool Crlf = false;
    // The registry editor ends its files with an empty line; earlier versions of the clock did not.
    bool FinalEmptyLine = false;
    // Strings in quotes hold line ends as \n and \r, as Wine's registry editor writes them.
    bool EscapedLineEnds = false;
    std::vector<TParseError> Unread_;
    std::vector<TKey> Keys_;
    // Folded path to its place in Keys_.
    std::unordered_map<std::string, std::size_t> KeyIndex_;
};

}  // namespace mirtel
