// What a Qt Widgets window costs before any of the clock's own work: one label and five
// buttons in the clock's faces, and a timer that writes the time five times a second. The
// memory figures of the clock are read beside this one's.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {

QFont Face(const QStringList& families, int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFont(Face({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}, 12));
    window.setFixedSize(153, 32);

    QLabel label(&window);
    label.setFont(Face({QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans Mono")}, 16, true));
    label.setGeometry(0, 0, 153, 16);

    const QStringList mincho{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")};
    const struct {
        const char* Caption;
        int Left;
        int Width;
        int Pixels;
    } buttons[] = {{"1", 0, 25, 15}, {"2", 24, 25, 15}, {"3", 48, 25, 15}, {"start", 72, 41, 13}, {"reset", 112, 41, 13}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(&window);
        button->setText(QString::fromLatin1(b.Caption));
        button->setCheckable(true);
        button->setFont(Face(mincho, b.Pixels));
        button->setGeometry(b.Left, 16, b.Width, 17);
    }

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label,
                     [&label] { label.setText(QTime::currentTime().toString(QStringLiteral("H:mm:ss"))); });
    timer.start(200);

    window.show();
    return app.exec();
}
