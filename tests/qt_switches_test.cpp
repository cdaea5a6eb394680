#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <optional>

#include "qt_switches.h"

namespace {

constexpr const char* Switch = "QT_XCB_NO_MITSHM";

struct Case {
    const char* Name;
    // What the user set before the clock started; nothing when unset.
    std::optional<const char*> User;
    // What Qt reads while the application is made.
    const char* Read;
};

class QtSwitches : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        if (GetParam().User)
            qputenv(Switch, *GetParam().User);
        else
            qunsetenv(Switch);
    }
    void TearDown() override { qunsetenv(Switch); }
};

// The program's switch is on while Qt starts and gone afterwards; the user's own value is
// never replaced nor removed.
TEST_P(QtSwitches, SetOnlyWhereTheUserDidNotAndOnlyWhileQtStarts)
{
    TQtSwitches switches;
    EXPECT_TRUE(qEnvironmentVariableIsSet(Switch));
    EXPECT_EQ(qgetenv(Switch), QByteArray(GetParam().Read));
    switches.Withdraw();
    EXPECT_EQ(qEnvironmentVariableIsSet(Switch), GetParam().User.has_value());
    if (GetParam().User)
        EXPECT_EQ(qgetenv(Switch), QByteArray(*GetParam().User));
    EXPECT_TRUE(switches.Set().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, QtSwitches,
                         testing::Values(Case{"unset", std::nullopt, "1"}, Case{"user_set_it_off", "0", "0"},
                                         Case{"user_set_it_empty", "", ""}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
