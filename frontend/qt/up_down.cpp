#include "up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

namespace {

// Refuses typing beyond a number of characters but, unlike QLineEdit's own limit, never cuts
// a longer text set from code: a stored 300 must not be shown, and then saved, as 30.
class TTypedLength : public QValidator {
public:
    TTypedLength(int limit, QObject* parent) : QValidator(parent), Limit(limit) {}
    State validate(QString& input, int&) const override
    {
        return input.size() <= Limit ? Acceptable : Invalid;
    }

private:
    int Limit;
};

}  // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), Up(new QToolButton(this)), Down(new QToolButton(this))
{
    // The keys belong to the edit field: the arrows are no Tab stop of their own.
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton* b : {Up, Down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    Up->setArrowType(Qt::UpArrow);
    Down->setArrowType(Qt::DownArrow);
    connect(Up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(Down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TUpDown::Associate(QLineEdit* edit)
{
    Edit = edit;
    Edit->installEventFilter(this);
    Edit->setText(QString::number(Last));
}

void TUpDown::SetRange(std::int16_t min, std::int16_t max)
{
    Minimum = min;
    Maximum = max;
}

void TUpDown::SetMaxLength(int characters)
{
    if (!Edit)
        return;
    Edit->setValidator(characters > 0 ? new TTypedLength(characters, Edit) : nullptr);
}

void TUpDown::SetFieldName(const QString& name)
{
    setAccessibleName(name);
    Up->setAccessibleName(name + QStringLiteral(" 増やす"));
    Down->setAccessibleName(name + QStringLiteral(" 減らす"));
    if (Edit)
        Edit->setAccessibleName(name);
}

std::int16_t TUpDown::Position() const
{
    if (Edit) {
        bool whole = false;
        const int typed = Edit->text().toInt(&whole, 10);
        if (whole && typed >= Minimum && typed <= Maximum)
            return static_cast<std::int16_t>(typed);
    }
    return Last;
}

void TUpDown::SetPosition(std::int16_t position)
{
    Last = position;
    if (Edit)
        Edit->setText(QString::number(position));
}

void TUpDown::Step(int delta)
{
    int next = Position() + delta;
    if (delta > 0 && next > Maximum)
        next = Wrap ? Minimum : Maximum;
    else if (delta < 0 && next < Minimum)
        next = Wrap ? Maximum : Minimum;
    // A stored value outside the range steps back into it.
    SetPosition(static_cast<std::int16_t>(std::clamp<int>(next, Minimum, Maximum)));
}

bool TUpDown::StepByKey(int key)
{
    if (key == Qt::Key_Up)
        Step(1);
    else if (key == Qt::Key_Down)
        Step(-1);
    else
        return false;
    return true;
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit && ArrowKeys && isEnabled() && event->type() == QEvent::KeyPress &&
        StepByKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TUpDown::keyPressEvent(QKeyEvent* event)
{
    if (!StepByKey(event->key()))
        QWidget::keyPressEvent(event);
}

void TUpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    Up->setGeometry(0, 0, width(), half);
    Down->setGeometry(0, half, width(), height() - half);
}
