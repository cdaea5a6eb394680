#pragma once

#include <string>

struct HWND__;

namespace mirtel {

// The system's message box asking Yes or No, with the question icon, captioned "確認".
class TWin32ConfirmationBox {
public:
    // The question is UTF-8; true for Yes.
    static bool Ask(HWND__* owner, const std::string& question);
};

}  // namespace mirtel
