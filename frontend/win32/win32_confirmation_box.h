#pragma once

#include <string>

#include "menu_commands.h"

struct HWND__;

namespace mirtel {

// The system's message box asking Yes or No, with the question icon, captioned "確認".
class TWin32ConfirmationBox : public IConfirmation {
public:
    explicit TWin32ConfirmationBox(HWND__* owner) : Owner(owner) {}
    // The question is UTF-8; true for Yes.
    bool Ask(const std::string& question) override;

private:
    HWND__* Owner;
};

}  // namespace mirtel
