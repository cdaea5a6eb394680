#pragma once

#include <QObject>

#include "window_hints.h"

namespace mirtel {

// Every dialog of a fixed size (the settings dialog, the confirmation box, the message boxes)
// gets a caption bar with a close box only, whatever the window manager would draw by itself.
// Watches the whole application: install it on the application object.
class TDialogCaptions : public QObject {
    Q_OBJECT

public:
    explicit TDialogCaptions(IWindowHints& hints, QObject* parent = nullptr) : QObject(parent), Hints(hints) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IWindowHints& Hints;
};

}  // namespace mirtel
