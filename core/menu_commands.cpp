/*
 * Holds the menu table and turns a command into a question and, once agreed to, a power request.
 */
#include "menu_commands.h"

#include <stdexcept>

namespace mirtel {

const std::array<TMenuCommands::TItem, 5>& TMenuCommands::Items()
{
    // Two items share the caption "終了": the one in the submenu powers off, the other quits. Only
    // Command tells them apart.
    static const std::array<TItem, 5> Menu{{
        {TMenuCommand::Settings, "設定", "", false},
        {TMenuCommand::PowerOff, "終了", "syuryou", true},
        {TMenuCommand::Reboot, "再起動", "reset", true},
        {TMenuCommand::LogOff, "ログオフ", "logoff", true},
        {TMenuCommand::Quit, "終了", "", false},
    }};
    return Menu;
}

TExitRequest TMenuCommands::RequestOf(TMenuCommand command)
{
    switch (command) {
    case TMenuCommand::PowerOff: return TExitRequest::PowerOff;
    case TMenuCommand::Reboot: return TExitRequest::Reboot;
    case TMenuCommand::LogOff: return TExitRequest::LogOff;
    // Settings and Quit end up here, having no request.
    default: throw std::invalid_argument("not a Windows command");
    }
}

const char* TMenuCommands::QuestionOf(TMenuCommand command)
{
    switch (command) {
    case TMenuCommand::PowerOff: return "終了しますか？";
    case TMenuCommand::Reboot: return "再起動しますか？";
    case TMenuCommand::LogOff: return "ログオフしますか？";
    default: throw std::invalid_argument("not a Windows command");
    }
}

bool TMenuCommands::ExitWindows(TMenuCommand command, const TClockSettings& settings)
{
    // Mapped before the question is asked, so a command without a request throws before the user
    // sees anything.
    const TExitRequest request = RequestOf(command);
    // With NoExitConfirmation set, Ask is not called at all; a "no" returns before Power is
    // reached.
    if (!settings.NoExitConfirmation && !Confirmation.Ask(QuestionOf(command)))
        return false;
    Power.Request(request);
    return true;
}

}  // namespace mirtel
