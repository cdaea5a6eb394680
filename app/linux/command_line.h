#pragma once

#include <optional>
#include <string>
#include <vector>

// The clock's command line, read before Qt is started: the clock's own options, the options
// Qt takes itself (left in place for QApplication), and anything else, which is refused.
class TCommandLine {
public:
    enum class TAction { Run, Help, Version, Refuse };

    // `arguments` without the program's name.
    static TCommandLine Parse(const std::vector<std::string>& arguments);

    // Answers --help, --version and a refused argument on the standard streams and says how
    // the program ends; nothing when the clock should start.
    static std::optional<int> Answer(int argc, char** argv);

    static std::string HelpText();
    static std::string VersionText();

    TAction Action = TAction::Run;
    // One line for standard error when the action is Refuse.
    std::string Refusal;
    // The values of Qt's -display and -platform, empty when not given.
    std::string Display;
    std::string Platform;
};
