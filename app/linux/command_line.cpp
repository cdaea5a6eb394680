/*
 * Turns the program's arguments into an exit status or a go-ahead to start. Parse walks the
 * arguments once and yields an action plus the platform and display values, with Refused building
 * the result for a bad one. Answer prints the help, version or refusal text, and asks the caller's
 * display check only when the action is still Run. Qt's options are only looked at here: argv
 * stays unchanged for QApplication.
 */
#include "command_line.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace mirtel {

namespace {

// The options QGuiApplication and QApplication take from the command line, with one or two
// dashes, as Qt 6 documents them.
constexpr std::array QtOptionsWithValue{
    "display", "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "style", "stylesheet", "session", "name",
};
// Names that Parse accepts without taking the next argument; a name from the list above consumes
// the one after it.
constexpr std::array QtFlags{"reverse", "nograb", "dograb", "sync", "widgetcount", "qmljsdebugger"};

// "display" for "-display" and "--display"; empty for anything not spelt as an option.
std::string_view OptionName(std::string_view argument)
{
    if (argument.size() < 2 || argument[0] != '-')
        return {};
    // A lone "-" was too short to get here. "--" leaves an empty name, which is in neither list,
    // so Parse refuses both.
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

template <std::size_t N>
bool OneOf(std::string_view name, const std::array<const char*, N>& names)
{
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

TCommandLine Refused(std::string line)
{
    TCommandLine refused;
    refused.Action = TCommandLine::TAction::Refuse;
    refused.Refusal = "mirtel: " + line + " (see mirtel --help)";
    return refused;
}

}  // namespace

// The first help, version or bad argument decides: "--help --bogus" gives Help, "--bogus --help"
// gives Refuse. A repeated -display or -platform keeps its last value.
TCommandLine TCommandLine::Parse(const std::vector<std::string>& arguments)
{
    TCommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.Action = TAction::Help;
            return line;
        }
        if (argument == "--version") {
            line.Action = TAction::Version;
            return line;
        }
        const std::string_view name = OptionName(argument);
        if (OneOf(name, QtOptionsWithValue)) {
            if (i + 1 == arguments.size())
                return Refused("option '" + argument + "' needs a value");
            // Steps past the value so that the loop does not read it as an option: in "-display
            // --help" the second word is the display. The check above keeps the index in range.
            const std::string& value = arguments[++i];
            if (name == "display")
                line.Display = value;
            else if (name == "platform")
                line.Platform = value;
        } else if (!OneOf(name, QtFlags)) {
            return Refused("unknown argument '" + argument + "'");
        }
    }
    return line;
}

std::string TCommandLine::HelpText()
{
    return "Usage: mirtel [OPTION]...\n"
           "A small desktop clock: date and time, chimes, three daily alarms, three countdowns\n"
           "and a stopwatch. Right-click the clock for its settings and to quit.\n"
           "\n"
           "  -h, --help          show this help and exit\n"
           "      --version       show the version and exit\n"
           "  -display DISPLAY    the X display to show the clock on (default: $DISPLAY)\n"
           "  -platform NAME      Qt's platform plugin (default: xcb)\n"
           "\n"
           "Qt's other standard options are accepted as well. Settings are kept in\n"
           "${XDG_CONFIG_HOME:-~/.config}/mirtel/registry.reg. Starting the clock while it\n"
           "runs in the same desktop session shows the running clock instead.\n";
}

std::string TCommandLine::VersionText() { return "mirtel " MIRTEL_VERSION "\n"; }

std::optional<int> TCommandLine::Answer(int argc, char** argv, const TDisplayProblem& displayProblem)
{
    // With an argc of zero there is no program name to skip, and adding one would put the start of
    // the range past its end.
    const TCommandLine line = Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (line.Action) {
    case TAction::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case TAction::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case TAction::Refuse:
        std::fprintf(stderr, "%s\n", line.Refusal.c_str());
        return 2;
    case TAction::Run:
        break;
    }
    if (const std::string problem = displayProblem(line.Platform, line.Display); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    return std::nullopt;
}

}  // namespace mirtel
