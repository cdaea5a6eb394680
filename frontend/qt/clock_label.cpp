#include "clock_label.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace mirtel {

void TClockLabel::Attach(QLabel* label, TEdge edge, int coveredFrom)
{
    Label = label;
    Edge = edge;
    CoveredFrom = coveredFrom;
    const QFontMetrics metrics(label->font());
    TabularDigits = true;
    for (char16_t d = u'1'; d <= u'9'; ++d)
        TabularDigits = TabularDigits && metrics.horizontalAdvance(QChar(d)) == metrics.horizontalAdvance(QChar(u'0'));
    // Drawn over the window's own background in the same colour, so that the window need not
    // draw itself beneath the label first.
    label->setAutoFillBackground(true);
    // The text is centred in the height the label would take for itself. The rows below the
    // buttons' top stay outside the label, and a negative margin keeps the text's box as tall
    // as that height, so that every pixel lands where it did. Margins are taken as they stand
    // only when they are not made to cover a safe area, which has none below zero.
    label->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    const QString text = label->text();
    label->setText(QStringLiteral("0"));
    const int natural = label->sizeHint().height();
    label->setText(text);
    label->setContentsMargins(0, 0, 0, -std::max(0, natural - coveredFrom));
    label->setFixedSize(label->width(), std::min(natural, coveredFrom));
}

void TClockLabel::SetText(const QString& text, int rightEnd)
{
    const QString before = Label->text();
    if (text != before) {
        Label->setText(text);
        // A fixed size keeps the text change from asking the window to lay itself out again.
        if (!SameWidth(before, text))
            Label->setFixedSize(Label->sizeHint().width(), Label->height());
    }
    const int x = Edge == TEdge::Left ? 0 : rightEnd - Label->width();
    if (Label->x() != x)
        Label->move(x, 0);
}

bool TClockLabel::SameWidth(const QString& a, const QString& b) const
{
    if (!TabularDigits || a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        if (a[i] != b[i] && !(digit(a[i]) && digit(b[i])))
            return false;
    }
    return true;
}

}  // namespace mirtel
