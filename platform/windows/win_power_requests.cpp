#include "win_power_requests.h"

#include <windows.h>

namespace mirtel {

TWinPowerRequests::TWinPowerRequests()
    : TWinPowerRequests([](unsigned flags, unsigned long reason) { return ExitWindowsEx(flags, reason) != 0; })
{
}

TWinPowerRequests::TWinPowerRequests(TExit exit) : Exit(std::move(exit)) {}

unsigned TWinPowerRequests::FlagsOf(TExitRequest request)
{
    switch (request) {
    case TExitRequest::PowerOff:
        return EWX_SHUTDOWN | EWX_POWEROFF;
    case TExitRequest::Reboot:
        return EWX_REBOOT;
    case TExitRequest::LogOff:
        break;
    }
    return EWX_LOGOFF;
}

bool TWinPowerRequests::EnableShutdownPrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled = LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
                   AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                   // Succeeds also when the token has no such privilege to enable.
                   GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return enabled;
}

void TWinPowerRequests::Request(TExitRequest request)
{
    // Logging off needs no privilege.
    if (request != TExitRequest::LogOff)
        EnableShutdownPrivilege();
    // A planned shut-down of no particular kind, for the system's event log.
    Exit(FlagsOf(request), SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED);
}

}  // namespace mirtel
