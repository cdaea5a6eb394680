/*
 * Tests ending the session from a menu command and the contents of the menu table, with fakes in
 * place of the question and of the power request. Each row of the table gives EndSession one
 * command and one setting, then compares what the two fakes recorded with what the row expects. A
 * second test pins the order, captions and names of the items.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_commands.h"

namespace mirtel {
namespace {

class AnsweringConfirmation : public IConfirmation {
public:
    explicit AnsweringConfirmation(bool yes) : Yes(yes) {}
    bool Ask(const std::string& question) override
    {
        Questions.push_back(question);
        return Yes;
    }
    bool Yes;
    std::vector<std::string> Questions;
};

class RecordingPowerRequests : public IPowerRequests {
public:
    void Request(TExitRequest request) override { Requests.push_back(request); }
    std::vector<TExitRequest> Requests;
};

// Empty Questions means nothing may be asked; empty Requests means nothing may be sent, and
// EndSession must then return false.
struct TExitCase {
    const char* Name;
    TMenuCommand Command;
    bool NoConfirmation;
    bool Yes;
    std::vector<std::string> Questions;
    std::vector<TExitRequest> Requests;
};

void PrintTo(const TExitCase& c, std::ostream* out) { *out << c.Name; }

class ExitWindows : public testing::TestWithParam<TExitCase> {};

TEST_P(ExitWindows, AsksUnlessToldNotToAndSendsOnYes)
{
    const TExitCase& c = GetParam();
    AnsweringConfirmation confirmation(c.Yes);
    RecordingPowerRequests power;
    TClockSettings settings;
    settings.NoExitConfirmation = c.NoConfirmation;
    const bool sent = TMenuCommands(confirmation, power).EndSession(c.Command, settings);
    EXPECT_EQ(confirmation.Questions, c.Questions);
    EXPECT_EQ(power.Requests, c.Requests);
    EXPECT_EQ(sent, !c.Requests.empty());
}

using R = TExitRequest;
// In the Unasked rows Yes is false, so a command that asked all the same would get a no, send
// nothing and fail on both lists.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitWindows,
    testing::Values(TExitCase{"ShutDownYes", TMenuCommand::PowerOff, false, true, {"終了しますか？"}, {R::PowerOff}},
                    TExitCase{"ShutDownNo", TMenuCommand::PowerOff, false, false, {"終了しますか？"}, {}},
                    TExitCase{"RestartYes", TMenuCommand::Reboot, false, true, {"再起動しますか？"}, {R::Reboot}},
                    TExitCase{"RestartNo", TMenuCommand::Reboot, false, false, {"再起動しますか？"}, {}},
                    TExitCase{"LogOffYes", TMenuCommand::LogOff, false, true, {"ログオフしますか？"}, {R::LogOff}},
                    TExitCase{"LogOffNo", TMenuCommand::LogOff, false, false, {"ログオフしますか？"}, {}},
                    TExitCase{"ShutDownUnasked", TMenuCommand::PowerOff, true, false, {}, {R::PowerOff}},
                    TExitCase{"RestartUnasked", TMenuCommand::Reboot, true, false, {}, {R::Reboot}},
                    TExitCase{"LogOffUnasked", TMenuCommand::LogOff, true, false, {}, {R::LogOff}}),
    [](const testing::TestParamInfo<TExitCase>& info) { return std::string(info.param.Name); });

TEST(MenuCommands, MenuInItsOrder)
{
    const auto& items = TMenuCommands::Items();
    const std::vector<std::string> captions(
        {items[0].Caption, items[1].Caption, items[2].Caption, items[3].Caption, items[4].Caption});
    EXPECT_EQ(captions, (std::vector<std::string>{"設定", "終了", "再起動", "ログオフ", "終了"}));
    // Items 1 and 4 share the caption 終了, so the command is what tells quitting the clock from
    // shutting down.
    EXPECT_EQ(items[0].Command, TMenuCommand::Settings);
    EXPECT_EQ(items[4].Command, TMenuCommand::Quit);
    // Items 1 to 3 end the Windows session; settings (0) and quit (4) must stay out of that menu.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(items[i].InWindowsMenu, i >= 1 && i <= 3) << i;
    EXPECT_STREQ(items[1].Name, "syuryou");
    EXPECT_STREQ(items[2].Name, "reset");
    EXPECT_STREQ(items[3].Name, "logoff");
}

}  // namespace
}  // namespace mirtel
