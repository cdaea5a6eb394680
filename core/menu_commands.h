#pragma once

#include <array>
#include <string>

#include "clock_settings.h"
#include "power_requests.h"
#include "user_texts.h"

namespace mirtel {

// Asks the user a question that only "yes" answers; every other way out says no.
class IConfirmation {
public:
    virtual ~IConfirmation() = default;
    virtual bool Ask(const std::string& question) = 0;
};

enum class TMenuCommand { Settings, PowerOff, Reboot, LogOff, Quit };

// The main window's popup menu: its items, and the "Windows" commands with their confirmation.
class TMenuCommands {
public:
    struct TItem {
        TMenuCommand Command;
        // UTF-8.
        const char* Caption;
        // The name the item goes by, empty for none.
        const char* Name;
        // In the "Windows" submenu rather than in the menu itself.
        bool InWindowsMenu;
    };
    static constexpr const char* WindowsMenuCaption = TUserTexts::MenuWindows;
    static constexpr const char* WindowsMenuName = "windows";

    // In the order they are shown: "設定", the submenu "Windows" ("終了", "再起動", "ログオフ"), "終了".
    static const std::array<TItem, 5>& Items();

    TMenuCommands(IConfirmation& confirmation, IPowerRequests& power) : Confirmation(confirmation), Power(power) {}

    // One of the "Windows" commands: asked first unless the settings say not to; nothing is
    // saved. True when the request went out.
    bool EndSession(TMenuCommand command, const TClockSettings& settings);

    // The request and the question of a "Windows" command.
    static TExitRequest RequestOf(TMenuCommand command);
    static const char* QuestionOf(TMenuCommand command);

private:
    IConfirmation& Confirmation;
    IPowerRequests& Power;
};

}  // namespace mirtel
