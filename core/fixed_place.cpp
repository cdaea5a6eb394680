/*
 * Counts successive sightings of one foreign place to decide whether to send the window back.
 */
#include "fixed_place.h"

namespace mirtel {

void TFixedPlace::Fix(TPoint place)
{
    Place_ = place;
    Foreign.reset();
    Answers = 0;
}

std::optional<TPoint> TFixedPlace::Seen(TPoint at)
{
    if (!Place_)
        return std::nullopt;
    if (at == *Place_) {
        Foreign.reset();
        Answers = 0;
        return std::nullopt;
    }
    // Another foreign place gets three answers of its own; an empty Foreign differs from every
    // place.
    if (Foreign != at) {
        Foreign = at;
        Answers = 0;
    }
    if (Answers >= MaxAnswers)
        return std::nullopt;
    ++Answers;
    return Place_;
}

}  // namespace mirtel
