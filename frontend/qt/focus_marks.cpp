#include "focus_marks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWidget>

namespace mirtel {

namespace {

// Draws the rows as the style does, and a dotted frame inside the current row while the list
// has the focus, in the colour of the row's text.
class TFocusedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        painter->save();
        const QPalette::ColorRole role =
            (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        painter->setPen(QPen(option.palette.color(role), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

}  // namespace

TFocusMarks::TFocusMarks(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &TFocusMarks::FocusChanged);
}

void TFocusMarks::FocusChanged(QWidget*, QWidget* now)
{
    if (!now)
        return;
    // Only a list that draws its rows the style's way is given the mark; one with a delegate
    // of its own draws what it means to.
    if (auto* view = qobject_cast<QAbstractItemView*>(now);
        view && view->itemDelegate() && view->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject) {
        view->setItemDelegate(new TFocusedRowDelegate(view));
        view->viewport()->update();
    }
    // Qt has just set or cleared the window's flag for this change of focus; the widget
    // paints later, with the flag as it is left here.
    if (now->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    now->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    now->update();
}

}  // namespace mirtel
