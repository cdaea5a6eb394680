#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

using TAction = TCommandLine::TAction;

struct TCase {
    std::vector<std::string> Arguments;
    TAction Action;
    std::string Refusal;
    std::string Display;
    std::string Platform;
};

class CommandLineTest : public testing::TestWithParam<TCase> {};

TEST_P(CommandLineTest, Parse)
{
    const TCase& c = GetParam();
    const TCommandLine line = TCommandLine::Parse(c.Arguments);
    EXPECT_EQ(line.Action, c.Action);
    EXPECT_EQ(line.Refusal, c.Refusal);
    EXPECT_EQ(line.Display, c.Display);
    EXPECT_EQ(line.Platform, c.Platform);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(
        TCase{{}, TAction::Run, "", "", ""},
        TCase{{"--help"}, TAction::Help, "", "", ""},
        TCase{{"-h"}, TAction::Help, "", "", ""},
        TCase{{"--version"}, TAction::Version, "", "", ""},
        // The first of the clock's own options decides, wherever it stands.
        TCase{{"-display", ":3", "--version", "--bogus"}, TAction::Version, "", "", ""},
        TCase{{"-display", ":3", "-platform", "offscreen"}, TAction::Run, "", ":3", "offscreen"},
        TCase{{"--display", ":4", "-reverse", "-style", "Fusion"}, TAction::Run, "", ":4", ""},
        TCase{{"-display"}, TAction::Refuse, "mirtel: option '-display' needs a value (see mirtel --help)", "", ""},
        TCase{{"--bogus"}, TAction::Refuse, "mirtel: unknown argument '--bogus' (see mirtel --help)", "", ""},
        TCase{{"alarm.wav"}, TAction::Refuse, "mirtel: unknown argument 'alarm.wav' (see mirtel --help)", "", ""},
        TCase{{"-"}, TAction::Refuse, "mirtel: unknown argument '-' (see mirtel --help)", "", ""},
        TCase{{"-platform", "xcb", "-x"}, TAction::Refuse, "mirtel: unknown argument '-x' (see mirtel --help)", "", ""}));

}  // namespace
