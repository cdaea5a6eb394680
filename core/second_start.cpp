/*
 * Turns what a start found into its exit status and words the error line for a clock that stays
 * silent.
 */
#include "second_start.h"

namespace mirtel {

std::optional<int> TSecondStart::ExitCode(TFound found)
{
    switch (found) {
    case TFound::None: return std::nullopt;
    case TFound::Answered: return 0;
    case TFound::NotAnswering: return 1;
    }
    // Reached only by a value outside the enumerators, which counts as None.
    return std::nullopt;
}

std::string TSecondStart::NotAnsweringLine(const std::string& name, int waitedSeconds, const std::string& problem)
{
    return "mirtel: " + name + " is held by a running clock, but it did not answer within " +
           std::to_string(waitedSeconds) + " s: " + problem + "\n";
}

}  // namespace mirtel
