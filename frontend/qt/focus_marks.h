#pragma once

#include <QObject>

class QWidget;

namespace mirtel {

// Every focused control of the clock's windows draws its focus mark. Qt's styles draw it only
// once the keyboard has moved the focus in that window, so a dialog that opens with the focus
// on its default button, or a control clicked with the mouse, would show nothing to tell the
// user where Enter, Space or the arrows go; and Fusion marks no row of a focused list at all.
class TFocusMarks : public QObject {
    Q_OBJECT

public:
    explicit TFocusMarks(QObject* parent = nullptr);

private:
    void FocusChanged(QWidget* old, QWidget* now);
};

}  // namespace mirtel
