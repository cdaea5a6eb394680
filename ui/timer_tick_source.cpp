/*
 * Turns a due time into a single-shot timer run, so each tick needs a new Aim(); aiming again
 * restarts a pending run.
 */
#include "timer_tick_source.h"

#include "tick_aim.h"

TTimerTickSource::TTimerTickSource(std::function<void()> tick, QObject* parent)
    : QObject(parent), Tick(std::move(tick))
{
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, [this] { Tick(); });
}

void TTimerTickSource::Aim(std::int64_t dueMs, std::int64_t nowMs)
{
    Timer.start(TTickAim::DelayMs(dueMs, nowMs));
}
