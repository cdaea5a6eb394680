#pragma once

#include "power_requests.h"

namespace mirtel {

// Power off and restart through logind on the system bus. Log off through the desktop's
// session manager on the session bus (GNOME and its kin, Plasma, Xfce), or through logind when
// none is there. Each request opens its own connection and closes it again, so the clock
// holds no bus connection while idle, and a bus that is missing costs one failed connect.
class TDBusPowerRequests : public IPowerRequests {
public:
    // The longest any one question to a bus may hold the clock up.
    static constexpr int BusTimeoutMs = 2000;

    void Request(TExitRequest request) override;
};

}  // namespace mirtel
