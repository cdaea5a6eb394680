/*
 * Supplies the popup menu's items and carries out the commands that end the session. EndSession
 * looks up the request, asks the matching question unless NoExitConfirmation is set, and hands the
 * request to Power only after a yes or a skipped question. RequestOf and QuestionOf accept
 * PowerOff, Reboot and LogOff; Settings and Quit make them throw std::invalid_argument.
 */
#include "menu_commands.h"

#include <stdexcept>

#include "user_texts.h"

namespace mirtel {

const std::array<TMenuCommands::TItem, 5>& TMenuCommands::Items()
{
    static const std::array<TItem, 5> Menu{{
        {TMenuCommand::Settings, TUserTexts::MenuSettings, "", false},
        {TMenuCommand::PowerOff, TUserTexts::MenuPowerOff, "syuryou", true},
        {TMenuCommand::Reboot, TUserTexts::MenuReboot, "reset", true},
        {TMenuCommand::LogOff, TUserTexts::MenuLogOff, "logoff", true},
        {TMenuCommand::Quit, TUserTexts::MenuQuit, "", false},
    }};
    return Menu;
}

TExitRequest TMenuCommands::RequestOf(TMenuCommand command)
{
    switch (command) {
    case TMenuCommand::PowerOff: return TExitRequest::PowerOff;
    case TMenuCommand::Reboot: return TExitRequest::Reboot;
    case TMenuCommand::LogOff: return TExitRequest::LogOff;
    default: throw std::invalid_argument("not a Windows command");
    }
}

const char* TMenuCommands::QuestionOf(TMenuCommand command)
{
    switch (command) {
    case TMenuCommand::PowerOff: return TUserTexts::QuestionPowerOff;
    case TMenuCommand::Reboot: return TUserTexts::QuestionReboot;
    case TMenuCommand::LogOff: return TUserTexts::QuestionLogOff;
    default: throw std::invalid_argument("not a Windows command");
    }
}

bool TMenuCommands::EndSession(TMenuCommand command, const TClockSettings& settings)
{
    // Looked up before the question, so that a command such as Quit throws before the user is
    // asked or anything is sent.
    const TExitRequest request = RequestOf(command);
    if (!settings.NoExitConfirmation && !Confirmation.Ask(QuestionOf(command)))
        return false;
    Power.Request(request);
    return true;
}

}  // namespace mirtel
