/*
 * Checks, row by row, when TOpenerAnswer::FoundNoProgram reports that no program was found, given
 * whether the opener started, how it ended and its exit code.
 */
#include <gtest/gtest.h>

#include <string>

#include "opener_answer.h"

namespace mirtel {
namespace {

struct AnswerCase {
    std::string Name;
    bool Started;
    bool ExitedNormally;
    int ExitCode;
    bool NoProgram;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.Name; }

class OpenerAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(OpenerAnswer, OnlyTheOpenersOwnNoProgramIsReported)
{
    const AnswerCase& c = GetParam();
    EXPECT_EQ(TOpenerAnswer::FoundNoProgram(c.Started, c.ExitedNormally, c.ExitCode), c.NoProgram);
}

// Two ways lead to true here: an opener that did not start, and a normal exit with code 3. The
// last row has the same 3 as a signal number, so the code counts only after a normal exit.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenerAnswer,
    ::testing::Values(AnswerCase{"opener could not start", false, false, 0, true},
                      AnswerCase{"shown", true, true, 0, false},
                      AnswerCase{"bad command line", true, true, 1, false},
                      AnswerCase{"file missing", true, true, 2, false},
                      AnswerCase{"no program found", true, true, 3, true},
                      AnswerCase{"the browser ended badly", true, true, 4, false},
                      AnswerCase{"the opener killed on a signal", true, false, 11, false},
                      AnswerCase{"the opener killed on the signal numbered 3", true, false, 3, false}));

}  // namespace
}  // namespace mirtel
