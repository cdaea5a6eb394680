#include "win_registry_backend.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "wide_text.h"

namespace mirtel {

namespace {

bool IsString(std::uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// The store's paths start with a backslash, meaning "from the root"; the registry's calls
// want them without it.
std::optional<std::wstring> SubKey(const std::string& path)
{
    return WideFromUtf8(std::string_view(path).substr(std::min(path.find_first_not_of('\\'), path.size())));
}

}  // namespace

TWinRegistryBackend::TWinRegistryBackend(HKEY root) : Root(root) {}

TWinRegistryBackend::~TWinRegistryBackend() { CloseKey(); }

bool TWinRegistryBackend::KeyExists(const std::string& path)
{
    const std::optional<std::wstring> sub = SubKey(path);
    HKEY key = nullptr;
    // Asks only to read: a key the user may read but not write is there all the same, and must
    // not send the clock down the first start's path.
    if (!sub || RegOpenKeyExW(Root, sub->c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

TKeyOpened TWinRegistryBackend::OpenKey(const std::string& path, bool create)
{
    CloseKey();
    const std::optional<std::wstring> sub = SubKey(path);
    if (!sub)
        return TKeyOpened::No;
    if (!create) {
        if (RegOpenKeyExW(Root, sub->c_str(), 0, KEY_ALL_ACCESS, &Key) == ERROR_SUCCESS)
            return TKeyOpened::Existing;
        Key = nullptr;
        return TKeyOpened::No;
    }
    DWORD disposition = 0;
    if (RegCreateKeyExW(Root, sub->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &Key, &disposition) != ERROR_SUCCESS) {
        Key = nullptr;
        return TKeyOpened::No;
    }
    return disposition == REG_CREATED_NEW_KEY ? TKeyOpened::Created : TKeyOpened::Existing;
}

bool TWinRegistryBackend::CloseKey()
{
    if (!Key)
        return true;
    const LSTATUS status = RegCloseKey(Key);
    Key = nullptr;
    return status == ERROR_SUCCESS;
}

std::optional<TRegValue> TWinRegistryBackend::GetValue(const std::string& name)
{
    const std::optional<std::wstring> wideName = WideFromUtf8(name);
    if (!Key || !wideName)
        return std::nullopt;
    // The value may grow between asking its size and reading it: another clock saving.
    std::vector<BYTE> bytes;
    DWORD type = 0;
    LSTATUS status;
    do {
        DWORD size = 0;
        status = RegQueryValueExW(Key, wideName->c_str(), nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        bytes.resize(size);
        status = RegQueryValueExW(Key, wideName->c_str(), nullptr, &type, bytes.data(), &size);
        bytes.resize(size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS)
        return std::nullopt;

    TRegValue value{type, {}};
    if (IsString(type)) {
        // An odd last byte is half a character: dropped.
        std::wstring text(bytes.size() / 2, L'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        value.Data = Utf8FromWide(text);
    } else {
        value.Data.assign(bytes.begin(), bytes.end());
    }
    return value;
}

bool TWinRegistryBackend::SetValue(const std::string& name, const TRegValue& value)
{
    const std::optional<std::wstring> wideName = WideFromUtf8(name);
    if (!Key || !wideName)
        return false;
    const BYTE* data = reinterpret_cast<const BYTE*>(value.Data.data());
    DWORD size = static_cast<DWORD>(value.Data.size());
    std::optional<std::wstring> text;
    if (IsString(value.Type)) {
        // A string that is not UTF-8 is refused rather than stored changed.
        text = WideFromUtf8(value.Data);
        if (!text)
            return false;
        // With its terminating zero: Windows adds it by itself whenever the character after
        // the string happens to be zero, so it is always there but for the empty string,
        // which stays a value of no data.
        data = reinterpret_cast<const BYTE*>(text->c_str());
        size = text->empty() ? 0 : static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t));
    }
    return RegSetValueExW(Key, wideName->c_str(), 0, value.Type, data, size) == ERROR_SUCCESS;
}

std::string TWinRegistryBackend::WhereKept(const std::string& path) const
{
    const std::string below = !path.empty() && path[0] == '\\' ? path : "\\" + path;
    return Root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" + below : below;
}

}  // namespace mirtel
