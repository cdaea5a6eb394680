/*
 * Checks that a data file's name is resolved to the full path of a file or folder beside the
 * running program, and to an empty string when there is none. Each positive case really creates
 * its entry in the test program's own folder and removes it when the test ends.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "wide_text.h"
#include "win_data_files.h"

namespace mirtel::test {
namespace {

std::wstring ExecutableFolder()
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    // The last separator is kept, so a relative name can be appended directly.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// A file or folder beside the test program for the length of a test.
class TBeside {
public:
    TBeside(const std::wstring& relative, bool folder) : Path(ExecutableFolder() + relative), Folder(folder)
    {
        const std::size_t slash = Path.find_last_of(L'\\');
        Parent = Path.substr(0, slash);
        // Creation fails when the folder is already there, as the program's own folder is.
        // MadeParent then stays false and the destructor leaves that folder alone.
        MadeParent = CreateDirectoryW(Parent.c_str(), nullptr) != 0;
        if (folder)
            CreateDirectoryW(Path.c_str(), nullptr);
        else
            CloseHandle(CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    ~TBeside()
    {
        if (Folder)
            RemoveDirectoryW(Path.c_str());
        else
            DeleteFileW(Path.c_str());
        // The parent goes last because RemoveDirectoryW removes only an empty folder.
        if (MadeParent)
            RemoveDirectoryW(Parent.c_str());
    }
    const std::wstring Path;

private:
    const bool Folder;
    std::wstring Parent;
    bool MadeParent = false;
};

struct Found {
    const char* Name;
    std::wstring Made;
    bool Folder;
    std::string Asked;
};

class WinDataFilesFinds : public ::testing::TestWithParam<Found> {};

TEST_P(WinDataFilesFinds, WhatLiesBesideTheProgram)
{
    // The object needs a name: a temporary would delete its file before Find looks for it.
    const TBeside beside(GetParam().Made, GetParam().Folder);
    // The expected path has backslashes throughout, so the "ForwardSlashes" case also checks that
    // the separator is converted.
    EXPECT_EQ(TWinDataFiles().Find(GetParam().Asked), Utf8FromWide(beside.Path));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WinDataFilesFinds,
    ::testing::Values(Found{"Manual", L"mirtel-test-manual.html", false, "mirtel-test-manual.html"},
                      Found{"SoundsFolder", L"mirtel-test-sounds", true, "mirtel-test-sounds"},
                      // 時報.wav
                      Found{"JapaneseName", L"\u6642\u5831.wav", false, "\xe6\x99\x82\xe5\xa0\xb1.wav"},
                      Found{"ForwardSlashes", L"mirtel-test-sounds\\chime.wav", false, "mirtel-test-sounds/chime.wav"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WinDataFiles, WhatIsNotThereIsNotFound)
{
    EXPECT_EQ(TWinDataFiles().Find("mirtel-no-such-manual.html"), "");
}

TEST(WinDataFiles, ANameWithoutUtf16FormIsNotFound)
{
    // The byte 0xFF occurs nowhere in UTF-8, so there is no wide path to look for.
    EXPECT_EQ(TWinDataFiles().Find("\xff.wav"), "");
}

}  // namespace
}  // namespace mirtel::test
