/*
 * Prefers the timerfd source where the build includes it, and falls back to the millisecond timer
 * when that gives null.
 */
#include "tick_source.h"

#include "timer_tick_source.h"
#ifdef MIRTEL_HAVE_TIMERFD
#include "timerfd_tick_source.h"
#endif

std::unique_ptr<ITickSource> MakeTickSource(std::function<void()> tick, QObject* parent)
{
#ifdef MIRTEL_HAVE_TIMERFD
    if (auto exact = TTimerFdTickSource::Create(tick, parent))
        return exact;
#endif
    return std::make_unique<TTimerTickSource>(std::move(tick), parent);
}
