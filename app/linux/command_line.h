#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirtel {

// The clock's command line, read before Qt is started: the clock's own options, the options
// Qt takes itself (left in place for QApplication), and anything else, which is refused.
class TCommandLine {
public:
    enum class TAction { Run, Help, Version, Refuse };

    // `arguments` without the program's name.
    static TCommandLine Parse(const std::vector<std::string>& arguments);

    // What keeps the clock from showing on the display the command line names (its platform
    // and display values, empty when not given); empty when nothing does.
    using TDisplayProblem = std::function<std::string(const std::string& platform, const std::string& display)>;

    // Answers --help, --version, a refused argument and a display that cannot be used on the
    // standard streams and says how the program ends; nothing when the clock should start.
    static std::optional<int> Answer(int argc, char** argv, const TDisplayProblem& displayProblem);

    static std::string HelpText();
    static std::string VersionText();

    TAction Action = TAction::Run;
    // One line for standard error when the action is Refuse.
    std::string Refusal;
    // The values of Qt's -display and -platform, empty when not given.
    std::string Display;
    std::string Platform;
};

}  // namespace mirtel
