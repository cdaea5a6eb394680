#pragma once

namespace mirtel {

// What the desktop's opener (xdg-open) said when asked to show the manual. Its manual gives
// four ways to fail: 1 a bad command line, 2 a missing file, 3 "a required tool could not be
// found" (no program to show the file), 4 "the action failed" (a program was found and ran,
// and did not end well: a browser that crashed or was killed, say).
struct TOpenerAnswer {
    static constexpr int NoProgram = 3;

    // Whether the user is to be told that nothing can show the manual: the opener could not
    // be started, or it ended by itself saying it found no program. A browser that was found
    // and ended badly later is no news for the clock, and neither is an opener killed from
    // outside.
    static bool FoundNoProgram(bool started, bool exitedNormally, int exitCode)
    {
        return !started || (exitedNormally && exitCode == NoProgram);
    }
};

}  // namespace mirtel
