#pragma once

#include <climits>
#include <cstdint>
#include <string>

namespace mirtel {

struct TClockTime {
    std::uint16_t Hour = 0;
    std::uint16_t Min = 0;
    std::uint16_t Sec = 0;
    std::uint16_t MSec = 0;
    bool operator==(const TClockTime&) const = default;
};

// A reading of the clock broken down in the local time zone of the C library (TZ applies).
struct TLocalTime {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    TClockTime Time;
};

TLocalTime DecodeLocal(std::int64_t epochMs);

// Decodes readings that mostly fall in the same second as the one before: five runs a second
// read the clock three times each, and the time zone rules need be consulted once a second.
class TLocalTimeDecoder {
public:
    TLocalTime Decode(std::int64_t epochMs);

private:
    std::int64_t CachedSecond = INT64_MIN;
    TLocalTime Cached;
};

// Whole seconds of a count of milliseconds, rounded down also below zero.
constexpr std::int64_t WholeSeconds(std::int64_t ms)
{
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// The second of the wall clock that a reading falls in.
constexpr std::int64_t EpochSecondOf(std::int64_t epochMs) { return WholeSeconds(epochMs); }

// The first fifth of a wall-clock second after `epochMs`.
constexpr std::int64_t NextFifthMs(std::int64_t epochMs)
{
    constexpr std::int64_t Fifth = 200;
    const std::int64_t periods = epochMs >= 0 ? epochMs / Fifth : -((-epochMs + Fifth - 1) / Fifth);
    return (periods + 1) * Fifth;
}

// "2024/03/05" or "24/03/05", whatever the locale.
std::string DateText(const TLocalTime& t, bool fourDigitYear);
// "9:05:07": hour without a leading zero.
std::string TimeText(const TLocalTime& t);

}  // namespace mirtel
