/*
 * Runs the command line handling through two tables of cases. The first hands bare argument lists
 * to the parser and compares each field of the result. The second goes through the full answer as
 * a program's main would, with an argv that starts with the program name, and a lambda in place of
 * the display check that records what it was asked and returns the case's problem. It then
 * compares the exit code, the recorded question and, where the check had a problem to report, the
 * error output.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "command_line.h"

namespace mirtel::test {
namespace {

using TAction = TCommandLine::TAction;

// Arguments come without the program name. The three strings are compared in every case, so an
// empty one is a demand that the field stays empty, not a value left open.
struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TAction Action;
    std::string Refusal;
    std::string Display;
    std::string Platform;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TCase.
// Without it a failure would print the case as raw bytes.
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

// The last argument turns Name into the end of the test's name, so names must be unique within the
// table and hold only letters, digits and underscores.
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

struct TAnswerCase {
    const char* Name;
    std::vector<std::string> Arguments;
    // What the display check finds; empty for nothing.
    std::string Problem;
    // Nothing means the clock is to start; otherwise 0 after help or version, 1 when the check
    // found a problem, 2 for a refused argument.
    std::optional<int> ExitCode;
    // The platform and display the check was asked about; nothing when it was not asked.
    std::optional<std::pair<std::string, std::string>> Asked;
};

void PrintTo(const TAnswerCase& c, std::ostream* out) { *out << c.Name; }

class CommandLineAnswer : public testing::TestWithParam<TAnswerCase> {};

// The display is checked only when the clock is to start, with the command line's values.
TEST_P(CommandLineAnswer, ChecksTheDisplayOnlyBeforeStarting)
{
    const TAnswerCase& c = GetParam();
    std::vector<std::string> arguments{"mirtel"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    // The pointers lead into the strings of arguments, which must not grow or change from here
    // until Answer has returned.
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    // Stays empty unless the check runs, which keeps "not asked" apart from "asked with two empty
    // strings", as the case Starts expects.
    std::optional<std::pair<std::string, std::string>> asked;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<int> exitCode =
        TCommandLine::Answer(static_cast<int>(argv.size()), argv.data(),
                             [&](const std::string& platform, const std::string& display) {
                                 asked = std::make_pair(platform, display);
                                 return c.Problem;
                             });
    // Ends the capture and drops the text: what help and version print is not compared here.
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, c.ExitCode);
    EXPECT_EQ(asked, c.Asked);
    // HelpWithoutDisplay carries a problem too, but its check is never asked, so there is no
    // message to expect.
    if (!c.Problem.empty() && c.Asked)
        EXPECT_EQ(errors, c.Problem + "\n");
}

using TAsked = std::pair<std::string, std::string>;
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineAnswer,
    testing::Values(TAnswerCase{"Starts", {}, "", std::nullopt, TAsked{"", ""}},
                    TAnswerCase{"StartsOnTheGivenDisplay", {"-display", ":3", "-platform", "xcb"}, "", std::nullopt,
                                TAsked{"xcb", ":3"}},
                    TAnswerCase{"NoDisplay", {}, "mirtel: no display", 1, TAsked{"", ""}},
                    TAnswerCase{"HelpWithoutDisplay", {"--help"}, "mirtel: no display", 0, std::nullopt},
                    TAnswerCase{"VersionWithoutDisplay", {"--version"}, "mirtel: no display", 0, std::nullopt},
                    TAnswerCase{"RefusedWithoutAsking", {"--bogus"}, "", 2, std::nullopt}),
    [](const testing::TestParamInfo<TAnswerCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mirtel::test
