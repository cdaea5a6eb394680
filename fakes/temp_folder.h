/*
 * Creates a uniquely named directory under the base folder and deletes it with its contents on
 * destruction. Copying is barred, since two owners would remove the same folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace mirtel::test {

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path())
    {
#ifdef _WIN32
        std::random_device seed;
        std::error_code ec;
        // A name already taken gives false without an error, and only then is another drawn.
        do
            Path = base / ("mirtel-test-" + std::to_string(seed()));
        while (!std::filesystem::create_directory(Path, ec) && !ec);
#else
        std::string pattern = (base / "mirtel-test-XXXXXX").string();
        Path = mkdtemp(pattern.data());
#endif
    }
    ~TempFolder()
    {
        // With an error code, a failed removal does not throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path Path;
};

}  // namespace mirtel::test
