#pragma once

#include <memory>
#include <string>

#include "clock.h"
#include "sound_output.h"
#include "sound_player.h"
#include "sound_queue.h"
#include "sound_reader.h"

namespace mirtel {

// The clock's sounds through the system's wave output, by the rules of the sound queue:
// every play returns at once, and the file is read and the output opened and fed from the
// queue's own threads, never from the window's.
class TWinSoundPlayer : public ISoundPlayer {
public:
    // The boot clock measures how long a sound may take and how long a file may keep it
    // waiting.
    TWinSoundPlayer(ISoundOutput& output, const IClock& clock);
    TWinSoundPlayer(ISoundOutput& output, const IClock& clock, std::shared_ptr<const ISoundReader> reader,
                    TSoundQueue::TBounds bounds);

    void Play(const std::string& path, TPlayMode mode) override { Queue.Play(path, mode); }
    bool Playing() const override { return Queue.Playing(); }
    void ExpectWithin(int seconds) override { Queue.ExpectWithin(seconds); }

    bool Audible() const { return Queue.Audible(); }
    bool Settled() const { return Queue.Settled(); }

private:
    TSoundQueue Queue;
};

}  // namespace mirtel
