#pragma once

#include <QObject>

class QWidget;

namespace mirtel {

// Enter presses the push button that has the focus, as in the system's own dialogs (Space
// already does). The buttons stay no default buttons, so Enter in an edit field presses none.
class TEnterPressesButton : public QObject {
    Q_OBJECT

public:
    // Watches every push button that window holds now.
    static void Install(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace mirtel
