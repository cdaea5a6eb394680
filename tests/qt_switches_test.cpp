#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "qt_switches.h"

namespace mirtel::test {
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
            setenv(Switch, *GetParam().User, 1);
        else
            unsetenv(Switch);
    }
    void TearDown() override { unsetenv(Switch); }
};

// The program's switch is on while Qt starts and gone afterwards; the user's own value is
// never replaced nor removed.
TEST_P(QtSwitches, SetOnlyWhereTheUserDidNotAndOnlyWhileQtStarts)
{
    TQtSwitches switches;
    ASSERT_NE(std::getenv(Switch), nullptr);
    EXPECT_EQ(std::string(std::getenv(Switch)), GetParam().Read);
    switches.Withdraw();
    EXPECT_EQ(std::getenv(Switch) != nullptr, GetParam().User.has_value());
    if (GetParam().User)
        EXPECT_EQ(std::string(std::getenv(Switch)), *GetParam().User);
    EXPECT_TRUE(switches.Set().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, QtSwitches,
                         testing::Values(Case{"unset", std::nullopt, "1"}, Case{"user_set_it_off", "0", "0"},
                                         Case{"user_set_it_empty", "", ""}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mirtel::test
