#include "win_registry_backend.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "wide_text.h"

namespace mirtel {

namespace {

bool IsString(TRegType type) { return type == TRegType::String || type == TRegType::ExpandString; }

// The store's paths start with a backslash, meaning "from the root"; the registry's calls
// want them without it.
std::optional<std::wstring> SubKey(const std::string& path)
{
    return WideFromUtf8(std::string_view(path).substr(std::min(path.find_first_not_of('\\'), path.size())));
}

// The system's words for an error, and its number.
std::string SystemText(LSTATUS status)
{
    wchar_t* text = nullptr;
    std::string out;
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr) &&
        text) {
        out = Utf8FromWide(text);
        LocalFree(text);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
            out.pop_back();
        out += " ";
    }
    return out + "エラー " + std::to_string(status);
}

}  // namespace

TRegistryOpenCalls TRegistryOpenCalls::System()
{
    return {[](HKEY parent, const wchar_t* sub, REGSAM access, HKEY* key) {
                return RegOpenKeyExW(parent, sub, 0, access, key);
            },
            [](HKEY parent, const wchar_t* sub, REGSAM access, HKEY* key, DWORD* disposition) {
                return RegCreateKeyExW(parent, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key,
                                       disposition);
            }};
}

TWinRegistryBackend::TWinRegistryBackend(HKEY root, TRegistryOpenCalls calls) : Root(root), Calls(std::move(calls))
{
}

std::string TWinRegistryBackend::TakeFailure() { return std::exchange(Failure, {}); }

void TWinRegistryBackend::Refused(const std::string& why)
{
    Failure = why + "この値とこれより後の値は保存されていません。";
}

TWinRegistryBackend::~TWinRegistryBackend() { CloseKey(); }

std::string TWinRegistryBackend::CannotOpen(LSTATUS status) const
{
    const std::string key = "レジストリ キー '" + OpenPath + "' ";
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_KEY_DELETED)
        return key + "がないため保存できません。何も保存されていません。キーは次に時計を起動したときに初期設定で作られます。";
    if (status == ERROR_ACCESS_DENIED)
        return key + "を開くことが許されていないため保存できません。何も保存されていません。";
    return key + "を開けないため保存できません（" + SystemText(status) + "）。何も保存されていません。";
}

bool TWinRegistryBackend::ReadyToWrite()
{
    if (Writable)
        return true;
    // An empty name opens the same key again, with the access now asked for; the handle read
    // through stays open until the new one is there.
    HKEY writable = nullptr;
    const LSTATUS status = Calls.Open(Key, L"", KEY_READ | KEY_SET_VALUE, &writable);
    if (status == ERROR_ACCESS_DENIED) {
        Failure = "レジストリ キー '" + OpenPath +
                  "' は読むことだけが許されていて、書き込めないため保存できません。何も保存されていません。キーの値は前のままです。";
        return false;
    }
    if (status != ERROR_SUCCESS) {
        Failure = CannotOpen(status);
        return false;
    }
    RegCloseKey(Key);
    Key = writable;
    Writable = true;
    return true;
}

bool TWinRegistryBackend::KeyExists(const std::string& path)
{
    const std::optional<std::wstring> sub = SubKey(path);
    HKEY key = nullptr;
    // Asks only to read: a key the user may read but not write is there all the same, and must
    // not send the clock down the first start's path.
    if (!sub || Calls.Open(Root, sub->c_str(), KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

TKeyOpened TWinRegistryBackend::OpenKey(const std::string& path, bool create)
{
    CloseKey();
    Failure.clear();
    OpenPath = (Root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "") + path;
    const std::optional<std::wstring> sub = SubKey(path);
    OpenStatus = ERROR_INVALID_NAME;
    if (!sub)
        return TKeyOpened::No;
    // Asking for no more than is needed: all access would be refused where the user may read
    // and write values but not, say, change the key's permissions.
    if (!create) {
        OpenStatus = Calls.Open(Root, sub->c_str(), KEY_READ, &Key);
        if (OpenStatus == ERROR_SUCCESS)
            return TKeyOpened::Existing;
        Key = nullptr;
        return TKeyOpened::No;
    }
    DWORD disposition = 0;
    OpenStatus = Calls.Create(Root, sub->c_str(), KEY_READ | KEY_WRITE, &Key, &disposition);
    if (OpenStatus != ERROR_SUCCESS) {
        Key = nullptr;
        return TKeyOpened::No;
    }
    Writable = true;
    return disposition == REG_CREATED_NEW_KEY ? TKeyOpened::Created : TKeyOpened::Existing;
}

bool TWinRegistryBackend::CloseKey()
{
    if (!Key)
        return true;
    const LSTATUS status = RegCloseKey(Key);
    Key = nullptr;
    Writable = false;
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

    TRegValue value{static_cast<TRegType>(type), {}};
    if (IsString(value.Type)) {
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
    if (!Key) {
        Failure = CannotOpen(OpenStatus);
        return false;
    }
    if (!ReadyToWrite())
        return false;
    const std::optional<std::wstring> wideName = WideFromUtf8(name);
    if (!wideName)
        return false;
    const BYTE* data = reinterpret_cast<const BYTE*>(value.Data.data());
    DWORD size = static_cast<DWORD>(value.Data.size());
    std::optional<std::wstring> text;
    if (IsString(value.Type)) {
        // A string that is not UTF-8 is refused rather than stored changed.
        text = WideFromUtf8(value.Data);
        if (!text) {
            Refused("文字列に UTF-8 でないバイトがあり、変えずには保存できません。");
            return false;
        }
        // With its terminating zero: Windows adds it by itself whenever the character after
        // the string happens to be zero, so it is always there but for the empty string,
        // which stays a value of no data.
        data = reinterpret_cast<const BYTE*>(text->c_str());
        size = text->empty() ? 0 : static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t));
    }
    const LSTATUS status = RegSetValueExW(Key, wideName->c_str(), 0, static_cast<DWORD>(value.Type), data, size);
    if (status != ERROR_SUCCESS)
        Refused("レジストリが書き込みを拒みました（" + SystemText(status) + "）。");
    return status == ERROR_SUCCESS;
}

std::string TWinRegistryBackend::WhereKept(const std::string& path) const
{
    const std::string below = !path.empty() && path[0] == '\\' ? path : "\\" + path;
    return Root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" + below : below;
}

}  // namespace mirtel
