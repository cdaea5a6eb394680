#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "power_requests.h"

namespace mirtel {

// Power off and restart through logind on the system bus. Log off through the desktop's
// session manager on the session bus (GNOME and its kin, Plasma, Xfce), or through logind when
// none is there. Each request opens its own connection and closes it again, so the clock
// holds no bus connection while idle, and a bus that is missing costs one failed connect.
// A request goes out on a thread of its own: a slow or hung bus never stops the clock's seconds.
class TDBusPowerRequests : public IPowerRequests {
public:
    // The longest any one question to a bus may hold a request up.
    static constexpr int BusTimeoutMs = 2000;

    TDBusPowerRequests() = default;
    // Waits for the requests still on their way, so that the last is not lost when the clock ends.
    ~TDBusPowerRequests() override;
    TDBusPowerRequests(const TDBusPowerRequests&) = delete;
    TDBusPowerRequests& operator=(const TDBusPowerRequests&) = delete;

    // Returns at once; neither the outcome nor a failure is reported.
    void Request(TExitRequest request) override;
    // Returns when every request made so far has gone to its bus or failed.
    void WaitForRequests();

private:
    std::mutex Lock;
    std::vector<std::thread> Senders;
    std::atomic<unsigned> Made{0};
};

}  // namespace mirtel
