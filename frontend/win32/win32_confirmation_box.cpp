#include "win32_confirmation_box.h"

#include <windows.h>

#include "user_texts.h"
#include "wide_text.h"

namespace mirtel {

bool TWin32ConfirmationBox::Ask(const std::string& question)
{
    const std::wstring text = WideFromUtf8(question).value_or(L"");
    const std::wstring caption = WideFromUtf8(TUserTexts::ConfirmationCaption).value_or(L"");
    // The system's own Yes and No, in the system's language.
    return MessageBoxW(Owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace mirtel
