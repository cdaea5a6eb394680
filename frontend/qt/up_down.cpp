#include "up_down.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>

namespace mirtel {

namespace {

// Refuses what the model's typing limit refuses but, unlike QLineEdit's own limit, never cuts
// a longer text set from code: a stored 300 must not be shown, and then saved, as 30.
class TTypedLength : public QValidator {
public:
    TTypedLength(const TUpDownModel& model, QObject* parent) : QValidator(parent), Model(model) {}
    State validate(QString& input, int&) const override
    {
        return Model.MayType(input.toStdString()) ? Acceptable : Invalid;
    }

private:
    const TUpDownModel& Model;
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
    connect(Edit, &QLineEdit::textChanged, this, [this](const QString& text) { Model->Typed(text.toStdString()); });
    SetMaxLength(Model->MaxLength());
    Mirror();
}

void TUpDown::Mirror()
{
    if (!Edit)
        return;
    const QSignalBlocker blocker(Edit);
    Edit->setText(QString::fromStdString(Model->Text()));
}

void TUpDown::SetMaxLength(int characters)
{
    Model->SetMaxLength(characters);
    if (!Edit)
        return;
    Edit->setValidator(characters > 0 ? new TTypedLength(*Model, Edit) : nullptr);
}

void TUpDown::SetFieldName(const QString& name)
{
    setAccessibleName(name);
    Up->setAccessibleName(name + QStringLiteral(" 増やす"));
    Down->setAccessibleName(name + QStringLiteral(" 減らす"));
    if (Edit)
        Edit->setAccessibleName(name);
}

std::int16_t TUpDown::Position() const { return Model->Position(); }

void TUpDown::SetPosition(std::int16_t position)
{
    Model->SetPosition(position);
    Mirror();
}

void TUpDown::Left()
{
    Model->Left();
    Mirror();
}

void TUpDown::Step(int delta)
{
    Model->Step(delta);
    Mirror();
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
    // The field's own context menu takes the focus without the user leaving the field. A
    // field that loses the focus because it is being destroyed is a line edit no more.
    if (watched == Edit && event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        Left();
    if (watched == Edit && ArrowKeys && isEnabled() && event->type() == QEvent::KeyPress &&
        StepByKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    Up->setGeometry(0, 0, width(), half);
    Down->setGeometry(0, half, width(), height() - half);
}

}  // namespace mirtel
