/*
 * Tries the timerfd source first and falls back to the timer source when Create yields nothing.
 */
#include "make_tick_source.h"

#include "timer_tick_source.h"
#include "timerfd_tick_source.h"

namespace mirtel {

std::unique_ptr<ITickSource> MakeTickSource()
{
    if (auto exact = TTimerFdTickSource::Create())
        return exact;
    return std::make_unique<TTimerTickSource>();
}

}  // namespace mirtel
