#pragma once

#include <optional>
#include <string>

#include "clock_view.h"
#include "user_texts.h"

namespace mirtel {

// Stands between the core and the window: passes on only what changed, so that five runs a
// second repaint nothing when the second has not moved, and answers what the core reads back.
class TViewCache : public IClockView {
public:
    explicit TViewCache(IClockView& view) : View(view) {}

    void SetLabel1Text(const std::string& text) override;
    void SetLabel2Text(const std::string& text) override;
    void SetPanel1Text(const std::string& text) override;
    void SetPanel2Text(const std::string& text) override;
    void SetButtonCaption(TButtonId button, const std::string& caption) override;
    void SetButtonDown(TButtonId button, bool down) override { View.SetButtonDown(button, down); }
    void Collapse() override;
    void Expand() override;
    bool Visible() const override { return View.Visible(); }
    void Hide() override { View.Hide(); }
    void Reappear() override { View.Reappear(); }

    const std::string& Panel2Text() const { return Panel2; }

private:
    IClockView& View;
    // The window's texts as designed.
    std::string Label1;
    std::string Label2;
    std::string Panel1;
    std::string Panel2 = TUserTexts::Panel2Idle;
    std::string Caption4 = TUserTexts::SpeedButtonCaptions[SpeedButton4];
    std::string Caption5 = TUserTexts::SpeedButtonCaptions[SpeedButton5];
    std::optional<bool> Expanded;
};

}  // namespace mirtel
