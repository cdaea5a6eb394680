/*
 * Checks which flags and reason each exit request passes on, and whether the shut-down privilege
 * is enabled at the moment of the call. A recording function takes the place of the system call,
 * while the privilege is switched and read on the real process token. That token is shared by all
 * tests in the process, so each one disables the privilege first.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "win_power_requests.h"

namespace mirtel::test {
namespace {

// Whether this process's token has the shut-down privilege enabled now.
bool ShutdownPrivilegeEnabled()
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    // A privilege's numeric ID can differ from one start of the system to the next, so it is
    // looked up by name.
    LUID shutdown;
    LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &shutdown);
    DWORD size = 0;
    // This call has no buffer and is expected to fail; it only reports how many bytes the second
    // call needs.
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    bool enabled = false;
    if (GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        // A token that does not list the privilege at all leaves `enabled` false.
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i)
            if (privileges->Privileges[i].Luid.LowPart == shutdown.LowPart &&
                privileges->Privileges[i].Luid.HighPart == shutdown.HighPart)
                enabled = (privileges->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    CloseHandle(token);
    return enabled;
}

// Must return void for ASSERT_TRUE to be usable. A failure leaves only this function, so the
// caller checks the privilege again before relying on it.
void DisableShutdownPrivilege()
{
    HANDLE token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges{};
    // The attributes stay 0 from the initializer, which disables the privilege but does not remove
    // it, so it can be enabled again.
    privileges.PrivilegeCount = 1;
    LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid);
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

struct Case {
    const char* Name;
    TExitRequest Request;
    unsigned Flags;
    bool NeedsPrivilege;
};

class WinPowerRequests : public ::testing::TestWithParam<Case> {};

// The session must go on, so ExitWindowsEx itself is replaced; the token is the real one.
TEST_P(WinPowerRequests, CallsExitWindowsExWithItsFlagsAfterEnablingThePrivilege)
{
    DisableShutdownPrivilege();
    ASSERT_FALSE(ShutdownPrivilegeEnabled());
    struct Call {
        unsigned Flags;
        unsigned long Reason;
        bool Privileged;
    };
    // Declared before `power`, whose function refers to it, so it also outlives it.
    std::vector<Call> calls;
    TWinPowerRequests power([&](unsigned flags, unsigned long reason) {
        // The privilege is read during the call, since enabling it afterwards would be too late
        // for the real function.
        calls.push_back({flags, reason, ShutdownPrivilegeEnabled()});
        return false;
    });
    power.Request(GetParam().Request);
    // Stops the test unless there was exactly one call, which also keeps calls[0] valid and shows
    // that the false result leads to no second try.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Flags, GetParam().Flags);
    EXPECT_EQ(calls[0].Reason, static_cast<unsigned long>(SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER |
                                                          SHTDN_REASON_FLAG_PLANNED));
    EXPECT_EQ(calls[0].Privileged, GetParam().NeedsPrivilege);
}

// The flags are those of ExitWindowsEx: 9 is EWX_SHUTDOWN (1) with EWX_POWEROFF (8), 2 is
// EWX_REBOOT and 0 is EWX_LOGOFF. Logging off needs no privilege and must leave it disabled.
INSTANTIATE_TEST_SUITE_P(Requests, WinPowerRequests,
                         ::testing::Values(Case{"PowerOff", TExitRequest::PowerOff, 9u, true},
                                           Case{"Reboot", TExitRequest::Reboot, 2u, true},
                                           Case{"LogOff", TExitRequest::LogOff, 0u, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WinShutdownPrivilege, IsEnabledInTheProcessToken)
{
    DisableShutdownPrivilege();
    EXPECT_TRUE(TWinPowerRequests::EnableShutdownPrivilege());
    EXPECT_TRUE(ShutdownPrivilegeEnabled());
}

}  // namespace
}  // namespace mirtel::test
