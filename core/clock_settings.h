#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mirtel {

// Compared as a raw byte: a stored value above 3 still counts as "at least 2".
enum TChimeMode : std::uint8_t {
    cmNone = 0,
    cmHourly = 1,
    cmHalfHourly = 2,
    cmQuarterHourly = 3,
};

struct TDailyAlarm {
    std::uint8_t Hour = 0;
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    bool Enabled = false;
    bool operator==(const TDailyAlarm&) const = default;
};

struct TCountdownPreset {
    std::uint8_t Minutes = 0;
    std::uint8_t Seconds = 0;
    bool operator==(const TCountdownPreset&) const = default;
};

enum TSoundSlot : int {
    ssChime00 = 0,
    ssChime15,
    ssChime30,
    ssChime45,
    ssTimer1,
    ssTimer2,
    ssTimer3,
    ssCountdown,
};

inline constexpr int SoundSlotCount = 8;

// Paths are the file system's bytes, kept exactly as stored; empty means "not set".
using TSoundPaths = std::array<std::string, SoundSlotCount>;

struct TClockSettings {
    std::uint8_t ChimeMode = cmNone;
    std::array<TDailyAlarm, 3> Alarms{};
    std::array<TCountdownPreset, 3> Countdowns{};
    std::uint8_t HideSeconds = 0;
    bool StayOnTop = false;
    bool FixedPosition = false;
    bool NoExitConfirmation = false;
    bool HideOnClick = false;
    bool FourDigitYear = false;
    TSoundPaths Sounds{};
    bool operator==(const TClockSettings&) const = default;
};

TClockSettings MakeFirstRunDefaults();

inline const TClockSettings FirstRunDefaults = MakeFirstRunDefaults();

// The store keeps 32-bit signed integers; the record keeps their low byte, unclamped.
constexpr std::uint8_t NarrowToByte(std::int32_t stored)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(stored) & 0xFFu);
}

constexpr bool NarrowToFlag(std::int32_t stored) { return stored != 0; }

}  // namespace mirtel
