#pragma once

#include <optional>

namespace mirtel {

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Keeps a window at the place the clock gave it. Every place the window is seen at that is
// not that place is answered with the place to go back to, unless the window manager has put
// the window at the same foreign place again and again in answer: then it insists (it keeps
// windows on screen, say), and going on would only start a loop.
class TFixedPlace {
public:
    // Answers in a row to one and the same foreign place before the clock gives in.
    static constexpr int MaxAnswers = 3;

    void Fix(TPoint place);
    void Release() { Place_.reset(); }
    bool Fixed() const { return Place_.has_value(); }
    // The fixed place, or `current` when nothing is fixed.
    TPoint PlaceOr(TPoint current) const { return Place_.value_or(current); }

    // The window was seen at `at`; returns where to move it back to, if anywhere.
    std::optional<TPoint> Seen(TPoint at);

private:
    std::optional<TPoint> Place_;
    std::optional<TPoint> Foreign;
    int Answers = 0;
};

}  // namespace mirtel
