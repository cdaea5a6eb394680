#include "timerfd_tick_source.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

#include "tick_aim.h"

namespace mirtel {

namespace {

std::int64_t SystemNowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool Arm(int fd, std::int64_t expiryNs)
{
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(expiryNs / 1000000000);
    when.it_value.tv_nsec = static_cast<long>(expiryNs % 1000000000);
    // A zero expiry would disarm the timer instead of firing it.
    if (when.it_value.tv_sec <= 0 && when.it_value.tv_nsec <= 0)
        when.it_value.tv_nsec = 1;
    return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

}  // namespace

std::unique_ptr<TTimerFdTickSource> TTimerFdTickSource::Create(QObject* parent)
{
    const int fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Without the cancel-on-set flag (kernels before 3.0) a clock set back would stop the
    // tick until the old instant came round again.
    if (!Arm(fd, SystemNowNs() + 3600 * std::int64_t{1000000000})) {
        close(fd);
        return nullptr;
    }
    const itimerspec off{};
    timerfd_settime(fd, 0, &off, nullptr);
    return std::unique_ptr<TTimerFdTickSource>(new TTimerFdTickSource(fd, parent));
}

TTimerFdTickSource::TTimerFdTickSource(int fd, QObject* parent)
    : QObject(parent), Fd(fd), Notifier(fd, QSocketNotifier::Read)
{
    connect(&Notifier, &QSocketNotifier::activated, this, &TTimerFdTickSource::Fired);
}

TTimerFdTickSource::~TTimerFdTickSource()
{
    Notifier.setEnabled(false);
    close(Fd);
}

void TTimerFdTickSource::Aim(std::int64_t dueMs, std::int64_t nowMs)
{
    if (!Arm(Fd, TTickAim::ExpiryNs(dueMs, nowMs, SystemNowNs())))
        qWarning("The clock's timer could not be set (error %d)", errno);
}

void TTimerFdTickSource::Fired()
{
    std::uint64_t expirations = 0;
    // ECANCELED: the wall clock was set; the tick runs now and aims again from the new time.
    // EAGAIN: nothing to read after all (the timer was set again meanwhile); no tick.
    if (read(Fd, &expirations, sizeof expirations) < 0 && errno != ECANCELED)
        return;
    if (Tick)
        Tick();
}

}  // namespace mirtel
