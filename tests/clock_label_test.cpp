#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <map>

#include "window_rig.h"

using namespace mirtel;
using namespace mirtel::test;

namespace {

// Counts the events of one type that each widget of a window receives.
class EventCounter : public QObject {
public:
    EventCounter(QWidget& window, QEvent::Type type) : Type(type)
    {
        window.installEventFilter(this);
        for (QWidget* child : window.findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == Type)
            ++Counts[watched->objectName().isEmpty() ? QStringLiteral("window") : watched->objectName()];
        return false;
    }

    std::map<QString, int> Counts;

private:
    QEvent::Type Type;
};

}  // namespace

class ClockLabelTest : public QObject {
    Q_OBJECT

private slots:
    void textDrawnAsInALabelOfItsOwnSize_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("at");
        QTest::newRow("time, one-digit hour") << QStringLiteral("Label2") << qint64(At(9, 5, 7));
        QTest::newRow("time, two-digit hour") << QStringLiteral("Label2") << qint64(At(23, 59, 59));
        QTest::newRow("time after the hour grew a digit") << QStringLiteral("Label2") << qint64(At(10, 0, 0));
        QTest::newRow("date") << QStringLiteral("Label1") << qint64(At(12, 0, 0));
    }

    // Pixel for pixel, the top of the window shows the text as a label of the text's own size
    // shows it, in the place the label has always had.
    void textDrawnAsInALabelOfItsOwnSize()
    {
        QFETCH(QString, label);
        QFETCH(qint64, at);
        Rig rig;
        rig.Window->show();
        rig.TickAt(At(9, 59, 59));
        rig.TickAt(at);
        QApplication::processEvents();
        auto* shown = rig.Child<QLabel>(label.toLatin1().constData());
        const int buttonsTop = rig.Child<QToolButton>("SpeedButton1")->y();
        QVERIFY2(shown->geometry().bottom() < buttonsTop, "the label reaches under the buttons");

        QLabel own;
        own.setFont(shown->font());
        own.setPalette(rig.Window->palette());
        own.setAutoFillBackground(true);
        own.setAlignment(shown->alignment());
        own.setText(shown->text());
        own.adjustSize();
        QCOMPARE(shown->width(), own.width());
        QCOMPARE(shown->x(), label == QStringLiteral("Label1") ? 0 : rig.Window->width() - own.width());

        const QRect visible(0, 0, own.width(), buttonsTop);
        const QImage expected = own.grab().toImage().copy(visible).convertToFormat(QImage::Format_RGB32);
        const QImage actual =
            rig.Window->grab().toImage().copy(visible.translated(shown->pos())).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(actual, expected);
    }

    // A tick that changes nothing draws nothing; a new second draws the time label alone and
    // asks the window for no new layout.
    void aNewSecondRepaintsTheTimeLabelAlone()
    {
        Rig rig;
        rig.Window->show();
        rig.TickAt(At(9, 0, 0));
        QApplication::processEvents();
        EventCounter paints(*rig.Window, QEvent::Paint);
        EventCounter layouts(*rig.Window, QEvent::LayoutRequest);

        rig.TickAt(At(9, 0, 0, 200));
        QApplication::processEvents();
        QVERIFY(paints.Counts.empty());

        rig.TickAt(At(9, 0, 1));
        QApplication::processEvents();
        QCOMPARE(paints.Counts, (std::map<QString, int>{{QStringLiteral("Label2"), 1}}));
        QVERIFY(layouts.Counts.empty());
    }
};

QTEST_MAIN(ClockLabelTest)
#include "clock_label_test.moc"
