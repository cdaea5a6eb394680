/*
 * Asks through a modal box; anything but Yes, a box that failed to open included, means no.
 */
#include "win32_confirmation_box.h"

#include <windows.h>

#include "wide_text.h"

namespace mirtel {

bool TWin32ConfirmationBox::Ask(const std::string& question)
{
    const std::wstring text = WideFromUtf8(question).value_or(L"");
    return MessageBoxW(Owner, text.c_str(), L"\u78ba\u8a8d", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace mirtel
