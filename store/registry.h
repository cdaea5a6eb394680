#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "registry_backend.h"

namespace mirtel {

// A failed read or write; what() is the message the user sees.
class TStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that could not be read, with the message that says why.
struct TReadFault {
    std::string Value;
    std::string Message;
    bool operator==(const TReadFault&) const = default;
};

// One access to the registry with its rules of reading and writing: made, used and dropped
// within one store operation. Dropping it closes the key, keeping the writes made so far.
class TRegistry {
public:
    explicit TRegistry(IRegistryBackend& backend) : Backend(backend) {}
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    bool KeyExists(const std::string& path);
    bool OpenKey(const std::string& path, bool create);
    // The last open made the key: nobody had made it before this access.
    bool KeyCreated() const { return Opened == TKeyOpened::Created; }
    void CloseKey();

    std::int32_t ReadInteger(const std::string& name);
    std::string ReadString(const std::string& name);

    // The same reads, each on its own: a value that cannot be read gives nothing, and its fault
    // is kept in Faults() with the message the throwing read would give.
    std::optional<std::int32_t> ReadIntegerOrNote(const std::string& name);
    std::optional<std::string> ReadStringOrNote(const std::string& name);
    const std::vector<TReadFault>& Faults() const { return Faults_; }

    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
    void WriteString(const std::string& name, const std::string& value);

    static std::string ReadFailed(const std::string& name);
    static std::string WrongType(const std::string& name);
    static std::string WriteFailed(const std::string& name);

private:
    // The refusal of `name`, and below it what the backend knows of the cause.
    std::string WriteRefused(const std::string& name);
    void Write(const std::string& name, const TRegValue& value);

    IRegistryBackend& Backend;
    bool Accessing = false;
    TKeyOpened Opened = TKeyOpened::No;
    // The first value written in this access: a write that could not be kept fails there.
    std::string FirstWritten;
    std::vector<TReadFault> Faults_;
};

}  // namespace mirtel
