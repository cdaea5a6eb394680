#pragma once

#include <string>

namespace mirtel {

// Finds the files that come with the clock (the manual, its sounds).
class IDataFiles {
public:
    virtual ~IDataFiles() = default;
    // The absolute path of the file or folder, or an empty string when it is nowhere.
    virtual std::string Find(const std::string& relativePath) const = 0;
};

}  // namespace mirtel
