/*
 * Splits epoch milliseconds into local date and time and formats them as text. The decoder reuses
 * the broken-down second while readings stay in it and works out only the milliseconds afresh.
 */
#include "clock_time.h"

#include <cstdio>
#include <ctime>

namespace mirtel {

TLocalTime DecodeLocal(std::int64_t epochMs)
{
    const std::int64_t seconds = EpochSecondOf(epochMs);
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&whole, &tm);

    TLocalTime t;
    t.Year = tm.tm_year + 1900;
    t.Month = tm.tm_mon + 1;
    t.Day = tm.tm_mday;
    t.Time.Hour = static_cast<std::uint16_t>(tm.tm_hour);
    t.Time.Min = static_cast<std::uint16_t>(tm.tm_min);
    t.Time.Sec = static_cast<std::uint16_t>(tm.tm_sec);
    // The second is rounded down, so this stays within 0..999 even before 1970: -1 falls in second
    // -1 and gives 999.
    t.Time.MSec = static_cast<std::uint16_t>(epochMs - seconds * 1000);
    return t;
}

TLocalTime TLocalTimeDecoder::Decode(std::int64_t epochMs)
{
    const std::int64_t second = EpochSecondOf(epochMs);
    // CachedSecond starts at INT64_MIN, a second no reading can fall in, so the first call always
    // decodes.
    if (second != CachedSecond) {
        Cached = DecodeLocal(second * 1000);
        CachedSecond = second;
    }
    TLocalTime t = Cached;
    t.Time.MSec = static_cast<std::uint16_t>(epochMs - second * 1000);
    return t;
}

std::string DateText(const TLocalTime& t, bool fourDigitYear)
{
    char text[32];
    // The short year stays within 0..99 even below zero: -1 gives 99.
    if (fourDigitYear)
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.Year, t.Month, t.Day);
    else
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", ((t.Year % 100) + 100) % 100, t.Month,
                      t.Day);
    return text;
}

std::string TimeText(const TLocalTime& t)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", t.Time.Hour, t.Time.Min, t.Time.Sec);
    return text;
}

}  // namespace mirtel
