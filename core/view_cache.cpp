/*
 * Compares each text, caption and size change with what was last sent and calls the window only
 * when it differs. The cache is updated before the window is called, and it is right only while
 * these changes all go through it.
 */
#include "view_cache.h"

namespace mirtel {

namespace {

bool Changed(std::string& cached, const std::string& text)
{
    if (cached == text)
        return false;
    cached = text;
    return true;
}

}  // namespace

void TViewCache::SetLabel1Text(const std::string& text)
{
    if (Changed(Label1, text))
        View.SetLabel1Text(text);
}

void TViewCache::SetLabel2Text(const std::string& text)
{
    if (Changed(Label2, text))
        View.SetLabel2Text(text);
}

void TViewCache::SetPanel1Text(const std::string& text)
{
    if (Changed(Panel1, text))
        View.SetPanel1Text(text);
}

void TViewCache::SetPanel2Text(const std::string& text)
{
    if (Changed(Panel2, text))
        View.SetPanel2Text(text);
}

void TViewCache::SetButtonCaption(TButtonId button, const std::string& caption)
{
    // One cached caption serves every button but SpeedButton4, so only the two stopwatch buttons
    // should be given captions.
    std::string& cached = button == SpeedButton4 ? Caption4 : Caption5;
    if (Changed(cached, caption))
        View.SetButtonCaption(button, caption);
}

void TViewCache::Collapse()
{
    // Expanded starts empty, which equals neither true nor false, so the first Collapse or Expand
    // is passed on.
    if (Expanded != false) {
        Expanded = false;
        View.Collapse();
    }
}

void TViewCache::Expand()
{
    if (Expanded != true) {
        Expanded = true;
        View.Expand();
    }
}

}  // namespace mirtel
