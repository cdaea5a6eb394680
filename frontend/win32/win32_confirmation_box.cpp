#include "win32_confirmation_box.h"

#include <windows.h>

#include "wide_text.h"
#include "win32_store_report.h"

namespace mirtel {

bool TWin32ConfirmationBox::Ask(const std::string& question)
{
    const std::wstring text = WideFromUtf8(question).value_or(L"");
    return TWin32StoreReport::ShowCentred(Owner, text, L"\u78ba\u8a8d", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace mirtel
