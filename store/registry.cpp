#include "registry.h"

namespace mirtel {

std::string TRegistry::ReadFailed(const std::string& name) { return "'" + name + "' の取得に失敗しました"; }

std::string TRegistry::WrongType(const std::string& name) { return "'" + name + "' のﾃﾞｰﾀ型が不正です"; }

std::string TRegistry::WriteFailed(const std::string& name) { return "'" + name + "' の設定に失敗しました"; }

std::string TRegistry::WriteRefused(const std::string& name)
{
    const std::string why = Backend.TakeFailure();
    return why.empty() ? WriteFailed(name) : WriteFailed(name) + "\n" + why;
}

TRegistry::~TRegistry()
{
    // Goes to the backend directly and ignores the result, because an exception leaving a
    // destructor would end the program.
    if (Accessing)
        Backend.CloseKey();
}

bool TRegistry::KeyExists(const std::string& path) { return Backend.KeyExists(path); }

bool TRegistry::OpenKey(const std::string& path, bool create)
{
    if (Accessing)
        CloseKey();
    // Set before the outcome is known: the backend needs its close even when no key was opened.
    Accessing = true;
    FirstWritten.clear();
    Opened = Backend.OpenKey(path, create);
    return Opened != TKeyOpened::No;
}

void TRegistry::CloseKey()
{
    if (!Accessing)
        return;
    Accessing = false;
    // Nothing of this access was kept, not only its first value: the backend's account, which
    // says so and what stays, is the message when there is one.
    if (!Backend.CloseKey() && !FirstWritten.empty()) {
        const std::string why = Backend.TakeFailure();
        throw TStoreError(why.empty() ? WriteFailed(FirstWritten) : why);
    }
}

std::int32_t TRegistry::ReadInteger(const std::string& name)
{
    const std::optional<TRegValue> value = Backend.GetValue(name);
    if (!value || value->Data.size() > 4)
        throw TStoreError(ReadFailed(name));
    if (value->Type != TRegType::Dword)
        throw TStoreError(WrongType(name));
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < value->Data.size(); ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value->Data[i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

std::string TRegistry::ReadString(const std::string& name)
{
    const std::optional<TRegValue> value = Backend.GetValue(name);
    if (!value || value->Data.empty())
        return {};
    if (value->Type != TRegType::String && value->Type != TRegType::ExpandString)
        throw TStoreError(WrongType(name));
    return value->Data.substr(0, value->Data.find('\0'));
}

std::optional<std::int32_t> TRegistry::ReadIntegerOrNote(const std::string& name)
{
    try {
        return ReadInteger(name);
    } catch (const TStoreError& e) {
        Faults_.push_back({name, e.what()});
        return std::nullopt;
    }
}

std::optional<std::string> TRegistry::ReadStringOrNote(const std::string& name)
{
    try {
        return ReadString(name);
    } catch (const TStoreError& e) {
        Faults_.push_back({name, e.what()});
        return std::nullopt;
    }
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    Write(name, {TRegType::Dword, data});
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    Write(name, {TRegType::String, value});
}

void TRegistry::Write(const std::string& name, const TRegValue& value)
{
    if (!Backend.SetValue(name, value))
        throw TStoreError(WriteRefused(name));
    if (FirstWritten.empty())
        FirstWritten = name;
}

}  // namespace mirtel
