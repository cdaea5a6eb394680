#pragma once

struct HWND__;
struct tagRECT;
struct tagNONCLIENTMETRICSW;

namespace mirtel {

// The per-monitor DPI calls of user32, looked up when first wanted: Windows 10 1607 has the
// first three and 1703 the dialog's, and where one is missing the system's DPI stands in, as
// it did before a window could have one of its own.
class TWin32Dpi {
public:
    static constexpr int Designed = 96;

    // The DPI of the monitor the window is on.
    static int ForWindow(HWND__* window);
    // A designed 96-DPI size at the given DPI.
    static int Scale(int designed, int dpi);
    // The outer rectangle round a client rectangle, with the frame of that DPI.
    static void AdjustWindowRect(tagRECT& rect, unsigned long style, unsigned long exStyle, int dpi);
    // A system metric, GetSystemMetrics's index, at that DPI.
    static int SystemMetric(int index, int dpi);
    // The system's fonts and sizes of window parts at that DPI.
    static bool NonClientMetrics(tagNONCLIENTMETRICSW& metrics, int dpi);
    // A dialog that lays itself out on a change of DPI: the dialog manager leaves its size and
    // its controls' fonts alone.
    static void LayOutDialogItself(HWND__* dialog);
};

}  // namespace mirtel
