#pragma once

#include <functional>

#include "power_requests.h"

namespace mirtel {

// Shut-down, restart and log-off through ExitWindowsEx. Windows refuses to shut down or
// restart for a process whose token has the shut-down privilege disabled, as it is by default,
// so the privilege is enabled first.
class TWinPowerRequests : public IPowerRequests {
public:
    // The call that ends the session, given ExitWindowsEx's flags and reason.
    using TExit = std::function<bool(unsigned flags, unsigned long reason)>;

    TWinPowerRequests();
    explicit TWinPowerRequests(TExit exit);

    void Request(TExitRequest request) override;

    // ExitWindowsEx's flags for a request.
    static unsigned FlagsOf(TExitRequest request);
    // Enables SE_SHUTDOWN_NAME in this process's token; false when the token lacks it.
    static bool EnableShutdownPrivilege();

private:
    TExit Exit;
};

}  // namespace mirtel
