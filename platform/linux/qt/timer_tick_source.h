#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

#include "tick_source.h"

namespace mirtel {

// A millisecond timer aimed a little past each instant, for systems without a timer on the
// wall clock's own instants.
class TTimerTickSource : public QObject, public ITickSource {
    Q_OBJECT

public:
    explicit TTimerTickSource(QObject* parent = nullptr);

    void SetTick(std::function<void()> tick) override { Tick = std::move(tick); }
    void Aim(std::int64_t dueMs, std::int64_t nowMs) override;

private:
    std::function<void()> Tick;
    QTimer Timer;
};

}  // namespace mirtel
