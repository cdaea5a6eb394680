#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

#include "tick_source.h"

namespace mirtel {

// Wakes on the wall clock's own instant: a timerfd on CLOCK_REALTIME set to an absolute time
// fires within tens of microseconds of it, where a millisecond timer is late by up to two. It
// also fires at once when the wall clock is set, so that a step shows on the next tick.
class TTimerFdTickSource : public QObject, public ITickSource {
    Q_OBJECT

public:
    // Null where the system has no such timer (then a millisecond timer stands in).
    static std::unique_ptr<TTimerFdTickSource> Create(QObject* parent = nullptr);
    ~TTimerFdTickSource() override;

    void SetTick(std::function<void()> tick) override { Tick = std::move(tick); }
    void Aim(std::int64_t dueMs, std::int64_t nowMs) override;

private:
    TTimerFdTickSource(int fd, QObject* parent);
    void Fired();

    int Fd = -1;
    std::function<void()> Tick;
    QSocketNotifier Notifier;
};

}  // namespace mirtel
