/*
 * Turns each aimed instant into one wait of a precise single-shot timer; after a tick nothing
 * fires until Aim is called again.
 */
#include "timer_tick_source.h"

#include "tick_aim.h"

namespace mirtel {

TTimerTickSource::TTimerTickSource(QObject* parent) : QObject(parent)
{
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, [this] {
        if (Tick)
            Tick();
    });
}

void TTimerTickSource::Aim(std::int64_t dueMs, std::int64_t nowMs)
{
    Timer.start(TTickAim::DelayMs(dueMs, nowMs));
}

}  // namespace mirtel
