#pragma once

#include <QString>

class QLabel;

namespace mirtel {

// The date or the time along the top of the window, set once or five times a second. A new
// second repaints the label and nothing else: the label is opaque, so nothing beneath it is
// drawn again; it ends where the buttons below begin, so they are not drawn again either; and
// its text is laid out again only when the new one may differ in width.
class TClockLabel {
public:
    enum class TEdge { Left, Right };

    // The label's text keeps the place it had in a label of its own height; rows from
    // coveredFrom down are under the buttons and not the label's to draw.
    void Attach(QLabel* label, TEdge edge, int coveredFrom);
    // The edge stands at x = 0 for the left one, and at the last column before rightEnd for the
    // right one, which grows to the left.
    void SetText(const QString& text, int rightEnd);

private:
    bool SameWidth(const QString& a, const QString& b) const;

    QLabel* Label = nullptr;
    TEdge Edge = TEdge::Left;
    int CoveredFrom = 0;
    // All ten digits have one advance, so that a digit for a digit keeps the width.
    bool TabularDigits = false;
};

}  // namespace mirtel
