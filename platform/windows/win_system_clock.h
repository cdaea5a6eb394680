#pragma once

#include "clock.h"

namespace mirtel {

// The system's wall clock and its millisecond count since start, which runs on through sleep.
class TWinSystemClock : public IClock {
public:
    std::int64_t NowMs() const override;
    std::int64_t BootMs() const override;
};

}  // namespace mirtel
