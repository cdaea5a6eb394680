/*
 * Tries the timerfd source if it is compiled in, and falls back when Create returns null.
 */
#include "make_tick_source.h"

#include "timer_tick_source.h"
#ifdef MIRTEL_HAVE_TIMERFD
#include "timerfd_tick_source.h"
#endif

std::unique_ptr<mirtel::ITickSource> MakeTickSource()
{
#ifdef MIRTEL_HAVE_TIMERFD
    if (auto exact = TTimerFdTickSource::Create())
        return exact;
#endif
    return std::make_unique<TTimerTickSource>();
}
