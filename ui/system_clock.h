/*
 * Gives the system clock's time in whole milliseconds since its epoch, which can jump when the
 * machine's time is set.
 */
#pragma once

#include <chrono>

#include "clock.h"

// The wall clock of the machine.
class TSystemClock : public mirtel::IClock {
public:
    std::int64_t NowMs() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};
