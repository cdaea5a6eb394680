/*
 * Resolves a relative UTF-8 path against the folder of the running executable, and gives an empty
 * string when the conversion fails, the executable's path cannot be had or nothing exists there.
 */
#include "win_data_files.h"

#include <windows.h>

#include <string>

#include "wide_text.h"

namespace mirtel {

std::string TWinDataFiles::Find(const std::string& relativePath) const
{
    const std::optional<std::wstring> relative = WideFromUtf8(relativePath);
    if (!relative)
        return {};
    // A long path: the buffer grows until the whole name fits.
    std::wstring exe(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer's size means the name was cut off: 260 from a buffer of 260
        // goes round again with 520.
        if (length < exe.size()) {
            exe.resize(length);
            break;
        }
        exe.resize(exe.size() * 2);
    }
    const std::size_t slash = exe.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    std::wstring path = exe.substr(0, slash + 1) + *relative;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    return Utf8FromWide(path);
}

}  // namespace mirtel
