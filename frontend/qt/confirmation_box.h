#pragma once

#include <QMessageBox>

class QPushButton;

namespace mirtel {

// The question asked before the computer is shut down, restarted or the user logged off: a
// modal confirmation box, centred on the screen, answered yes only by "はい(&Y)".
class TConfirmationBox : public QMessageBox {
    Q_OBJECT

public:
    TConfirmationBox(QWidget* owner, const QString& question);

    // Shows the box and waits; the owner's timers go on meanwhile. True only for "はい(&Y)":
    // "いいえ(&N)", Escape and the close box all say no.
    static bool Ask(QWidget* owner, const QString& question);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* Yes = nullptr;
};

}  // namespace mirtel
