#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "clock_settings.h"
#include "core_fakes.h"
#include "settings_store.h"
#include "store_fakes.h"
#include "user_cases.h"

namespace mirtel::user_cases {

struct TOutcome {
    enum TKind { Done, NotYet, Failed };
    TKind Kind = Done;
    std::string Why;
};

inline TOutcome Done() { return {TOutcome::Done, {}}; }
// What the step needs has not come about yet (a menu or a box is still to open or close).
inline TOutcome NotYet() { return {TOutcome::NotYet, {}}; }
inline TOutcome Fail(const std::string& why) { return {TOutcome::Failed, why}; }

// A key as a first start leaves it, for values to be changed in before the clock starts.
inline void FirstStartsKey(test::RecordingRegistry& registry)
{
    if (registry.KeyPresent)
        return;
    TClockSettings settings;
    test::FakeWindow position;
    TSettingsStore(registry).LoadAtStartup(settings, position);
}

inline std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

inline std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text.empty() ? "-" : text;
}

// What the key holds, and what was played, are the same to see from either side.
inline TOutcome StoredOutcome(const test::RecordingRegistry& registry, const TStep& step)
{
    if (!registry.Values.count(step.Name))
        return Fail("not stored");
    const int held = registry.Int(step.Name);
    return held == step.Number ? Done() : Fail("holds " + std::to_string(held));
}

inline TOutcome SoundsOutcome(const test::FakeSound& sound, const TStep& step)
{
    const std::string heard = Joined(sound.Paths());
    return heard == step.Text ? Done() : Fail("heard " + heard);
}

// One front end acting the steps out. A step that may open a modal window (the menu, a box,
// the dialog) is only started by Do and returns at once: the modal's loop then runs the
// following steps from the driver's timer, which calls Poll.
class IUserDriver {
public:
    virtual ~IUserDriver() = default;
    virtual TOutcome Do(const TStep& step) = 0;
};

inline const char* ActName(TAct act)
{
    switch (act) {
    case TAct::Store: return "Store";
    case TAct::StoreText: return "StoreText";
    case TAct::RefuseWrites: return "RefuseWrites";
    case TAct::Zone: return "Zone";
    case TAct::Start: return "Start";
    case TAct::Tick: return "Tick";
    case TAct::At: return "At";
    case TAct::LeftClick: return "LeftClick";
    case TAct::RightRelease: return "RightRelease";
    case TAct::Key: return "Key";
    case TAct::Move: return "Move";
    case TAct::SecondStart: return "SecondStart";
    case TAct::ExpectMenuOpens: return "ExpectMenuOpens";
    case TAct::Choose: return "Choose";
    case TAct::ExpectBox: return "ExpectBox";
    case TAct::Answer: return "Answer";
    case TAct::ExpectExitRequests: return "ExpectExitRequests";
    case TAct::ExpectDialog: return "ExpectDialog";
    case TAct::Page: return "Page";
    case TAct::ExpectPage: return "ExpectPage";
    case TAct::Press: return "Press";
    case TAct::CloseDialog: return "CloseDialog";
    case TAct::Check: return "Check";
    case TAct::Type: return "Type";
    case TAct::ExpectTabOrder: return "ExpectTabOrder";
    case TAct::ExpectFieldShows: return "ExpectFieldShows";
    case TAct::ExpectText: return "ExpectText";
    case TAct::ExpectDown: return "ExpectDown";
    case TAct::ExpectExpanded: return "ExpectExpanded";
    case TAct::ExpectVisible: return "ExpectVisible";
    case TAct::ExpectOnTop: return "ExpectOnTop";
    case TAct::ExpectFrameless: return "ExpectFrameless";
    case TAct::ExpectPosition: return "ExpectPosition";
    case TAct::ExpectStored: return "ExpectStored";
    case TAct::ExpectNoError: return "ExpectNoError";
    case TAct::ExpectError: return "ExpectError";
    case TAct::ExpectEnded: return "ExpectEnded";
    case TAct::ExpectSounds: return "ExpectSounds";
    }
    return "?";
}

inline std::string Describe(const TStep& step)
{
    std::ostringstream text;
    text << ActName(step.Act);
    if (!step.Name.empty())
        text << ' ' << step.Name;
    if (!step.Text.empty())
        text << " \"" << step.Text << '"';
    if (step.Act == TAct::Tick || step.Act == TAct::At)
        text << ' ' << step.Hour << ':' << step.Minute << ':' << step.Second << '.' << step.Ms;
    else
        text << ' ' << step.Number;
    return text.str();
}

// Walks one case's steps, as far as they can go at each call. The first failure ends the case.
class TCaseRun {
public:
    // How many calls a step may wait for what it needs; the drivers call every few milliseconds.
    static constexpr int WaitLimit = 1000;

    TCaseRun(const TUserCase& userCase, IUserDriver& driver) : Case(userCase), Driver(driver) {}

    void Poll()
    {
        if (Over || Polling)
            return;
        Polling = true;
        while (Next < Case.Steps.size()) {
            const TStep& step = Case.Steps[Next];
            const TOutcome outcome = Driver.Do(step);
            if (outcome.Kind == TOutcome::NotYet) {
                if (++Waits > WaitLimit)
                    Finish("step " + std::to_string(Next + 1) + " (" + Describe(step) + ") waited in vain");
                Polling = false;
                return;
            }
            Waits = 0;
            if (outcome.Kind == TOutcome::Failed) {
                Finish("step " + std::to_string(Next + 1) + " (" + Describe(step) + "): " + outcome.Why);
                Polling = false;
                return;
            }
            ++Next;
        }
        Over = true;
        Polling = false;
    }

    bool IsOver() const { return Over; }
    const std::string& Failure() const { return Failure_; }

private:
    void Finish(const std::string& failure)
    {
        Failure_ = failure;
        Over = true;
    }

    const TUserCase& Case;
    IUserDriver& Driver;
    std::size_t Next = 0;
    int Waits = 0;
    bool Over = false;
    bool Polling = false;
    std::string Failure_;
};

}  // namespace mirtel::user_cases
