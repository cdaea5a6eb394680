#pragma once

namespace mirtel {

enum class TExitRequest {
    // Shut the computer down and switch the power off.
    PowerOff,
    Reboot,
    // End the user's desktop session.
    LogOff,
};

// Asks the operating system to shut down, restart or log the user off. The request is sent
// and forgotten: nobody waits for the outcome and a refusal is never shown. On Windows the
// shut-down privilege must be enabled in the process token before ExitWindowsEx will shut
// down or restart; here the request allows interactive authorisation instead, so that the
// system's policy may ask the user rather than refuse.
class IPowerRequests {
public:
    virtual ~IPowerRequests() = default;
    virtual void Request(TExitRequest request) = 0;
};

}  // namespace mirtel
