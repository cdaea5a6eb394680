#pragma once

#include <climits>
#include <cstdint>

#include "clock.h"

namespace mirtel {

// The machine's clocks. The wall time is decoded by the C library in the zone of the moment:
// once a second the library is asked to look again at the system's zone, which costs a stat
// of /etc/localtime and a read only when it changed, so that a change of zone shows within a
// second.
class TSystemClock : public IClock {
public:
    std::int64_t NowMs() const override;
    std::int64_t BootMs() const override;

private:
    mutable std::int64_t ZoneCheckedSecond = INT64_MIN;
};

}  // namespace mirtel
