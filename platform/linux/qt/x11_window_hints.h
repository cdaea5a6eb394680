#pragma once

#include "window_hints.h"

namespace mirtel {

// EWMH and Motif hints over xcb. Does nothing on other platforms (offscreen, Wayland proper).
class TX11WindowHints : public IWindowHints {
public:
    void SkipTaskbar(QWidget& window) override;
    void ForbidMove(QWidget& window) override;
    void SetCaptionButtons(QWidget& window, TCaptionButtons buttons) override;
    void WithdrawAttention(QWidget& window) override;
};

}  // namespace mirtel
