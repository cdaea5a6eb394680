/*
 * Lets a test get past modal message boxes, which hold up the code that opened them until someone
 * answers. The constructor starts a timer whose ticks run Check inside the box's own event loop;
 * Check records the first box, hands it to the test's callback and then sends the chosen click,
 * key or close. Create the object before the code that opens the box, and read Boxes and First
 * once that code has returned.
 */
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace mirtel::test {

enum class TAnswer { YesButton, Enter, NoButton, Escape, CloseBox };

// Answers every message box that opens while it lives, and keeps what the first one showed.
// It looks for boxes on the event loop, which runs inside the box while it is open.
class BoxAnswerer {
public:
    // Holds copies, because the box itself may be gone by the time the test looks.
    struct TSeen {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QStringList Buttons;
        QList<QMessageBox::ButtonRole> Roles;
        QString Default;
        QString Escape;
        QRect Geometry;
        QRect Screen;
        bool Modal = false;
    };

    // whileOpen runs for the first box only, after First is filled in and before the answer is
    // sent.
    explicit BoxAnswerer(TAnswer answer, std::function<void(QMessageBox&)> whileOpen = {})
        : Answer(answer), WhileOpen(std::move(whileOpen))
    {
        Poll.setInterval(5);
        QObject::connect(&Poll, &QTimer::timeout, [this] { Check(); });
        Poll.start();
    }

    int Boxes = 0;
    TSeen First;

private:
    void Check()
    {
        // Null when no modal widget is open or when it is some other kind of dialog; the next tick
        // tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == Answered)
            return;
        // Set before the callback and the answer: if either runs the event loop, a tick re-enters
        // Check and must not answer this box twice.
        Answered = box;
        if (Boxes++ == 0) {
            First.Title = box->windowTitle();
            First.Text = box->text();
            First.Icon = box->icon();
            for (QAbstractButton* b : box->buttons()) {
                First.Buttons << b->text();
                First.Roles << box->buttonRole(b);
            }
            First.Default = box->defaultButton() ? box->defaultButton()->text() : QString();
            First.Escape = box->escapeButton() ? box->escapeButton()->text() : QString();
            First.Geometry = box->frameGeometry();
            First.Screen = box->screen()->availableGeometry();
            First.Modal = box->isModal();
            if (WhileOpen)
                WhileOpen(*box);
        }
        switch (Answer) {
        case TAnswer::YesButton: QTest::mouseClick(Button(*box, QMessageBox::YesRole), Qt::LeftButton); break;
        case TAnswer::NoButton: QTest::mouseClick(Button(*box, QMessageBox::NoRole), Qt::LeftButton); break;
        case TAnswer::Enter: QTest::keyClick(box, Qt::Key_Return); break;
        case TAnswer::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
        case TAnswer::CloseBox: box->close(); break;
        }
    }

    // The first button with the role, or null when the box has none.
    static QAbstractButton* Button(QMessageBox& box, QMessageBox::ButtonRole role)
    {
        for (QAbstractButton* b : box.buttons())
            if (box.buttonRole(b) == role)
                return b;
        return nullptr;
    }

    TAnswer Answer;
    std::function<void(QMessageBox&)> WhileOpen;
    QTimer Poll;
    // Boxes live on the stack, so a later box may take the address of an earlier one.
    QPointer<QMessageBox> Answered;
};

}  // namespace mirtel::test
