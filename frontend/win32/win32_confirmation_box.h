#pragma once

#include <string>

#include "menu_commands.h"

struct HWND__;

namespace mirtel {

// The confirmation box: captioned "確認", the question icon, the question, and the buttons
// "はい(&Y)" (the default, Enter) and "いいえ(&N)". いいえ is the box's cancel button, so that
// Escape and the close box answer no as well. The system's Yes/No message box cannot be used:
// it has no cancel button (Escape does nothing, the close box is greyed) and its buttons speak
// the system's language.
class TWin32ConfirmationBox : public IConfirmation {
public:
    // The box's controls, as a tool that reads it finds them.
    static constexpr int YesId = 6;       // IDYES
    static constexpr int NoId = 2;        // IDCANCEL
    static constexpr int QuestionId = 100;
    static constexpr int IconId = 101;

    explicit TWin32ConfirmationBox(HWND__* owner) : Owner(owner) {}
    // The question is UTF-8; true for はい only.
    bool Ask(const std::string& question) override;

private:
    HWND__* Owner;
};

}  // namespace mirtel
