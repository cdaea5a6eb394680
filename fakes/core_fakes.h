#pragma once

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "clock.h"
#include "clock_view.h"
#include "data_file_lookup.h"
#include "power_requests.h"
#include "sound_player.h"
#include "tick_source.h"

namespace mirtel::test {

#ifdef _WIN32
// The C library of Windows reads TZ only in the POSIX form and then applies old rules of
// daylight saving time; without TZ it follows the system's zone. Wine takes the system's zone
// from the host's TZ, so the Windows test programs are started with TZ=America/New_York and
// that zone is pinned by removing TZ from the program's own environment. A zone without
// daylight saving time is given in the POSIX form.
inline void SetZone(const std::string& zone)
{
    if (zone == "America/New_York") {
        DYNAMIC_TIME_ZONE_INFORMATION info{};
        if (GetDynamicTimeZoneInformation(&info) == TIME_ZONE_ID_INVALID ||
            std::wstring(info.TimeZoneKeyName) != L"Eastern Standard Time")
            throw std::runtime_error("the system's time zone must be America/New_York");
        _putenv_s("TZ", "");
    } else {
        _putenv_s("TZ", zone == "Asia/Tokyo" ? "JST-9" : zone.c_str());
    }
}
inline void UnsetZone() { _putenv_s("TZ", ""); }
inline std::time_t UtcToTime(std::tm* tm) { return _mkgmtime(tm); }
#else
inline void SetZone(const std::string& zone) { setenv("TZ", zone.c_str(), 1); }
inline void UnsetZone() { unsetenv("TZ"); }
inline std::time_t UtcToTime(std::tm* tm) { return timegm(tm); }
#endif

// Pins the time zone for one test and restores the one before.
class TzGuard {
public:
    explicit TzGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            Old = old;
        SetZone(zone);
        tzset();
    }
    ~TzGuard()
    {
        if (Old)
            SetZone(*Old);
        else
            UnsetZone();
        tzset();
    }
    TzGuard(const TzGuard&) = delete;
    TzGuard& operator=(const TzGuard&) = delete;

private:
    std::optional<std::string> Old;
};

inline std::tm BrokenDown(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return tm;
}

// Milliseconds since the epoch of a local wall time in the zone in force.
inline std::int64_t LocalMs(int year, int month, int day, int hour, int minute, int second,
                            int ms = 0)
{
    std::tm tm = BrokenDown(year, month, day, hour, minute, second);
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000 + ms;
}

inline std::int64_t UtcMs(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    std::tm tm = BrokenDown(year, month, day, hour, minute, second);
    return static_cast<std::int64_t>(UtcToTime(&tm)) * 1000 + ms;
}

// The wall clock and the boot clock. Setting `Now` moves both, as time passing does; Step()
// and Suspend() part them as a clock set by hand and a machine asleep do.
class FakeClock : public IClock {
public:
    std::int64_t NowMs() const override { return Now; }
    std::int64_t BootMs() const override { return Now + BootOffset; }
    // The wall clock set forward (or back, when negative) while no time passes.
    void Step(std::int64_t ms)
    {
        Now += ms;
        BootOffset -= ms;
    }
    // Asleep for `ms`: the boot clock runs on, and so does the wall clock.
    void Suspend(std::int64_t ms) { Now += ms; }

    std::int64_t Now = 0;
    std::int64_t BootOffset = 0;
};

// Records each sound that starts, with the time it began. A sound lasts its LengthMs on the
// boot clock (none given: it is over at once), and the player's rules about which sound may
// cut which are those of the real one.
class FakeSound : public ISoundPlayer {
public:
    struct Play_ {
        std::string Path;
        TPlayMode Mode;
        std::int64_t AtMs;
    };

    explicit FakeSound(FakeClock& clock) : Clock(clock) {}

    void Play(const std::string& path, TPlayMode mode) override
    {
        if (Playing()) {
            ++Refused;
            return;
        }
        if (Heard(TPlayMode::Background))
            ++Cut;
        Plays.push_back({path, mode, Clock.Now});
        auto it = LengthMs.find(path);
        Current = {mode, Clock.BootMs() + (it == LengthMs.end() ? 0 : it->second)};
    }

    bool Playing() const override { return Heard(TPlayMode::Waiting); }
    void ExpectWithin(int seconds) override { Expected.push_back({Clock.Now, seconds}); }

    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const auto& p : Plays)
            paths.push_back(p.Path);
        return paths;
    }

    FakeClock& Clock;
    std::map<std::string, std::int64_t> LengthMs;
    std::vector<Play_> Plays;
    // Plays refused because a sound of the waiting mode was heard.
    int Refused = 0;
    // Background sounds cut short by a later play.
    int Cut = 0;
    // When the player was told a sound may come, and within how many seconds.
    std::vector<std::pair<std::int64_t, int>> Expected;

private:
    bool Heard(TPlayMode mode) const { return Current.Mode == mode && Clock.BootMs() < Current.EndBootMs; }

    struct {
        TPlayMode Mode = TPlayMode::Waiting;
        std::int64_t EndBootMs = INT64_MIN;
    } Current;
};

class FakeView : public IClockView {
public:
    void SetLabel1Text(const std::string& text) override { Label1 = text; }
    void SetLabel2Text(const std::string& text) override { Label2 = text; }
    void SetPanel1Text(const std::string& text) override { Panel1 = text; }
    void SetPanel2Text(const std::string& text) override { Panel2 = text; }
    void SetButtonCaption(TButtonId button, const std::string& caption) override
    {
        (button == SpeedButton4 ? Caption4 : Caption5) = caption;
    }
    void SetButtonDown(TButtonId button, bool down) override { Down[button] = down; }
    void Collapse() override { Calls.push_back("collapse"); Expanded = false; }
    void Expand() override { Calls.push_back("expand"); Expanded = true; }
    bool Visible() const override { return IsVisible; }
    void Hide() override { Calls.push_back("hide"); IsVisible = false; }
    void Reappear() override { Calls.push_back("reappear"); IsVisible = true; }

    std::string Label1, Label2, Panel1, Panel2 = "00:00:00";
    std::string Caption4 = "start", Caption5 = "reset";
    bool Down[ButtonCount] = {};
    std::optional<bool> Expanded;
    bool IsVisible = true;
    std::vector<std::string> Calls;
};

// A tick source that records where each tick was aimed and runs the tick only when told.
class FakeTickSource : public ITickSource {
public:
    struct TAim {
        std::int64_t DueMs;
        std::int64_t NowMs;
        bool operator==(const TAim&) const = default;
    };
    void SetTick(std::function<void()> tick) override { Tick = std::move(tick); }
    void Aim(std::int64_t dueMs, std::int64_t nowMs) override { Aims.push_back({dueMs, nowMs}); }
    // The aimed tick falls now.
    void Fire()
    {
        if (Tick)
            Tick();
    }
    std::vector<TAim> Aims;
    std::function<void()> Tick;
};

// Counts the session's end requests and passes none on.
class CountingPower : public IPowerRequests {
public:
    void Request(TExitRequest) override { ++Requests; }
    int Requests = 0;
};

// No data file is installed.
class NoDataFiles : public IDataFiles {
public:
    std::string Find(const std::string&) const override { return {}; }
};

}  // namespace mirtel::test
