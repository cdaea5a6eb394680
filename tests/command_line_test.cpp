#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

using TAction = TCommandLine::TAction;

struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TAction Action;
    std::string Refusal;
    std::string Display;
    std::string Platform;
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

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
        TCase{"Nothing", {}, TAction::Run, "", "", ""},
        TCase{"Help", {"--help"}, TAction::Help, "", "", ""},
        TCase{"HelpShort", {"-h"}, TAction::Help, "", "", ""},
        TCase{"Version", {"--version"}, TAction::Version, "", "", ""},
        // The first of the clock's own options decides, wherever it stands.
        TCase{"FirstOwnOptionDecides", {"-display", ":3", "--version", "--bogus"}, TAction::Version, "", ":3", ""},
        TCase{"QtDisplayAndPlatform", {"-display", ":3", "-platform", "offscreen"}, TAction::Run, "", ":3", "offscreen"},
        TCase{"QtOptionsWithTwoDashes", {"--display", ":4", "-reverse", "-style", "Fusion"}, TAction::Run, "", ":4", ""},
        TCase{"QtOptionWithoutValue", {"-display"}, TAction::Refuse, "mirtel: option '-display' needs a value (see mirtel --help)", "", ""},
        TCase{"UnknownOption", {"--bogus"}, TAction::Refuse, "mirtel: unknown argument '--bogus' (see mirtel --help)", "", ""},
        TCase{"FileName", {"alarm.wav"}, TAction::Refuse, "mirtel: unknown argument 'alarm.wav' (see mirtel --help)", "", ""},
        TCase{"LoneDash", {"-"}, TAction::Refuse, "mirtel: unknown argument '-' (see mirtel --help)", "", ""},
        TCase{"UnknownAfterQtOptions", {"-platform", "xcb", "-x"}, TAction::Refuse, "mirtel: unknown argument '-x' (see mirtel --help)", "", ""}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

}  // namespace
