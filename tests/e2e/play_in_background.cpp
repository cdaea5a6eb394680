#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "sdl_sound_player.h"

// Plays a WAV file in the background and keeps the device open until standard input ends, so
// that a script can look at the stream meanwhile. Says "playing" once the device is open.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.wav\n", argv[0]);
        return 2;
    }
    mirtel::TSdlSoundPlayer player;
    player.Play(argv[1], mirtel::TPlayMode::Background);
    // The player opens the file on a thread of its own.
    for (int i = 0; i < 5000 && !player.Settled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::cout << (player.Audible() ? "playing" : "silent") << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
