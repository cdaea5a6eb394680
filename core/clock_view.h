#pragma once

#include <string>

namespace mirtel {

enum TButtonId : int {
    SpeedButton1 = 0,
    SpeedButton2,
    SpeedButton3,
    SpeedButton4,
    SpeedButton5,
};

inline constexpr int ButtonCount = 5;

// What the core asks of the main window. The window only mirrors what it is told.
class IClockView {
public:
    virtual ~IClockView() = default;
    virtual void SetLabel1Text(const std::string& text) = 0;
    virtual void SetLabel2Text(const std::string& text) = 0;
    virtual void SetPanel1Text(const std::string& text) = 0;
    virtual void SetPanel2Text(const std::string& text) = 0;
    virtual void SetButtonCaption(TButtonId button, const std::string& caption) = 0;
    virtual void SetButtonDown(TButtonId button, bool down) = 0;
    virtual void Collapse() = 0;
    virtual void Expand() = 0;
    virtual bool Visible() const = 0;
    virtual void Hide() = 0;
    // Visible, then Enabled.
    virtual void Reappear() = 0;
};

}  // namespace mirtel
