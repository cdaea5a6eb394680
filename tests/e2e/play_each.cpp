#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include "win_sound_player.h"
#include "win_system_clock.h"
#include "win_wave_output.h"
#else
#include "sdl_sound_player.h"
#endif

// Plays each file named on the command line through the platform's real player, one after
// the other, and says of each on its own line whether it was refused or played, so that a
// script can tell which file a player died on. Ends with "done". Given "-", it takes the
// names from its input instead, one a line, each once the one before has been heard, so that
// a script can change the world between two sounds.
namespace {

template <typename F>
bool Within(int ms, F condition)
{
    for (int i = 0; i < ms && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

#ifdef _WIN32
// A fault ends the program at once with a status of its own, rather than in a debugger
// waiting for someone to answer it.
LONG WINAPI EndOnFault(EXCEPTION_POINTERS* fault)
{
    std::fprintf(stdout, "fault %08lx\n", fault->ExceptionRecord->ExceptionCode);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}
#endif

template <typename Player>
bool PlayOne(Player& player, const std::string& name, bool cut)
{
    player.Play(name, mirtel::TPlayMode::Background);
    if (!Within(5000, [&] { return player.Settled(); })) {
        std::printf("unsettled %s\n", name.c_str());
        std::fflush(stdout);
        return false;
    }
    const bool played = player.Audible();
    // Heard to its end, or for 300 ms: the reading runs two chunks ahead of the output, so by
    // then it has reached the end of a file of half a second, and the next play cuts the rest.
    if (played)
        Within(cut ? 300 : 1000, [&] { return !player.Audible(); });
    std::printf("%s %s\n", played ? "played" : "refused", name.c_str());
    std::fflush(stdout);
    return true;
}

template <typename Player>
int PlayEach(Player& player, int count, char** names)
{
    if (count == 1 && std::string(names[0]) == "-") {
        std::string name;
        while (std::getline(std::cin, name))
            if (!PlayOne(player, name, false))
                return 1;
    }
    else
        for (int i = 0; i < count; ++i)
            if (!PlayOne(player, names[i], true))
                return 1;
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.wav... | -\n", argv[0]);
        return 2;
    }
#ifdef _WIN32
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(EndOnFault);
    mirtel::TWinSystemClock clock;
    mirtel::TWinWaveOutput output;
    mirtel::TWinSoundPlayer player(output, clock);
#else
    mirtel::TSdlSoundPlayer player;
#endif
    return PlayEach(player, argc - 1, argv + 1);
}
