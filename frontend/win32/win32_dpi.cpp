/*
 * Wraps user32's per-monitor DPI functions, each looked up by name once and kept in a
 * function-local static. Where a lookup gives null, most wrappers fall back to the older call,
 * which knows only the system's DPI, and the dialog setting is skipped.
 */
#include "win32_dpi.h"

#include <windows.h>

namespace mirtel {

namespace {

// T must repeat the export's exact signature and WINAPI, as the casts switch off all type
// checking.
template <typename T>
T User32(const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int SystemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : TWin32Dpi::Designed;
}

}  // namespace

int TWin32Dpi::ForWindow(HWND window)
{
    static const auto forWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    // A null window, or a result of 0 for an invalid one, falls through to the system's DPI.
    if (forWindow && window)
        if (const UINT dpi = forWindow(window))
            return static_cast<int>(dpi);
    return SystemDpi();
}

// MulDiv rounds to the nearest: 33 at 144 DPI is 49.5 and gives 50.
int TWin32Dpi::Scale(int designed, int dpi) { return MulDiv(designed, dpi, Designed); }

void TWin32Dpi::AdjustWindowRect(RECT& rect, unsigned long style, unsigned long exStyle, int dpi)
{
    static const auto forDpi = User32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (!forDpi || !forDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

int TWin32Dpi::SystemMetric(int index, int dpi)
{
    static const auto forDpi = User32<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

bool TWin32Dpi::NonClientMetrics(NONCLIENTMETRICSW& metrics, int dpi)
{
    static const auto forDpi = User32<BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT)>("SystemParametersInfoForDpi");
    metrics = {};
    metrics.cbSize = sizeof metrics;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
        return true;
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0;
}

void TWin32Dpi::LayOutDialogItself(HWND dialog)
{
    // DDC_DISABLE_ALL: the dialog manager's own scaling would resize the dialog from its
    // template and change the controls' fonts behind the dialog's back.
    static const auto behaviour = User32<BOOL(WINAPI*)(HWND, int, int)>("SetDialogDpiChangeBehavior");
    // The first 1 is the mask of the flags to change, the second their new value.
    if (behaviour)
        behaviour(dialog, 1, 1);
}

}  // namespace mirtel
