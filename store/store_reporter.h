#pragma once

#include <functional>
#include <string>
#include <vector>

#include "registry.h"
#include "settings_store.h"

namespace mirtel {

// What a window tells the user after one store operation, whatever draws the box.
struct TStoreMessage {
    enum TKind { Warning, Error };
    TKind Kind;
    // UTF-8.
    std::string Text;
    bool operator==(const TStoreMessage&) const = default;
};

// Runs a store operation for a window and says what the user must be told of it: one warning
// that gathers the values the user has not been told of yet and what the store had to say (a
// settings file it could not read whole), then the error that ended the operation, if any.
class TStoreReporter {
public:
    struct TOutcome {
        bool Succeeded = true;
        std::vector<TStoreMessage> Messages;
    };

    static TOutcome Run(TSettingsStore& store, const std::function<void()>& operation);

    // The warning: each value's fault, the store's notices, where the settings are, what the
    // clock uses instead and how to write the shown values back.
    static std::string Warning(const std::vector<TReadFault>& faults, const std::vector<std::string>& notices,
                               const std::string& where);
};

}  // namespace mirtel
