#pragma once

class QWidget;

namespace mirtel {

// Places a window in the middle of the work area of its owner's screen, or of the primary
// screen when it has no owner. Before the window is shown its frame is not known, and its
// client area stands in.
void CentreOnOwnersScreen(QWidget& window);

}  // namespace mirtel
