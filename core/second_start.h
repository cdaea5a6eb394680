#pragma once

#include <optional>
#include <string>

namespace mirtel {

// What a start of the clock does when it finds another clock of the session, whatever the
// platform uses to find it.
class TSecondStart {
public:
    enum class TFound {
        // No other clock: this one runs.
        None,
        // Another clock was asked to come forward and said so; this start ends.
        Answered,
        // Another program holds the clock's name but did not answer in time.
        NotAnswering,
    };

    // The exit status of this start, or nothing when it runs as the clock.
    static std::optional<int> ExitCode(TFound found);
    // The line said on the error output when the clock's name is held by one that does not
    // answer: the name, the seconds waited and what the platform said.
    static std::string NotAnsweringLine(const std::string& name, int waitedSeconds, const std::string& problem);
};

}  // namespace mirtel
