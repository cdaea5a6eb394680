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
    };

    // Larger files are refused before they are read.
    static constexpr std::size_t MaxFileSize = 16 * 1024 * 1024;

    // Reads REGEDIT4 and "Windows Registry Editor Version 5.00" (UTF-16LE) files.
    static std::variant<TRegFile, TParseError> Parse(std::string_view bytes);
    // Always writes REGEDIT4.
    std::string Serialize() const;

    // A key exists when it has a section of its own or below it.
    bool HasKey(const std::string& path) const;
    TKey& CreateKey(const std::string& path);
    TKey* FindKey(const std::string& path);
    const std::vector<TKey>& Keys() const { return Keys_; }

    static const TRegValue* FindValue(const TKey& key, const std::string& name);
    static void SetValue(TKey& key, const std::string& name, const TRegValue& value);

private:
    std::vector<TKey> Keys_;
    // Folded path to its place in Keys_.
    std::unordered_map<std::string, std::size_t> KeyIndex_;
};

}  // namespace mirtel
