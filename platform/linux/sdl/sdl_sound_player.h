#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdl_wave_output.h"
#include "sound_player.h"
#include "sound_queue.h"

namespace mirtel {

// WAV playback through one SDL audio device, by the rules of the sound queue: every play
// returns at once, and the device is opened and fed from the queue's own threads.
class TSdlSoundPlayer : public ISoundPlayer {
public:
    // The boot clock measures how long a sound may take and how long a file may keep it
    // waiting; the default is the system's.
    TSdlSoundPlayer();
    TSdlSoundPlayer(const IClock& clock, TSoundQueue::TBounds bounds);
    ~TSdlSoundPlayer() override;
    TSdlSoundPlayer(const TSdlSoundPlayer&) = delete;
    TSdlSoundPlayer& operator=(const TSdlSoundPlayer&) = delete;

    void Play(const std::string& path, TPlayMode mode) override;
    bool Playing() const override;
    void ExpectWithin(int seconds) override;

    bool Audible() const { return Queue->Audible(); }
    bool Settled() const { return Queue->Settled(); }
    std::uint64_t FramesPlayed() const { return Output.FramesPlayed(); }

private:
    TSdlSoundPlayer(std::unique_ptr<IClock> own, const IClock* clock, TSoundQueue::TBounds bounds);
    void SetRole();
    void UnsetRole() const;

    std::unique_ptr<IClock> OwnClock;
    TSdlWaveOutput Output;
    std::unique_ptr<TSoundQueue> Queue;
    // Whether this player put the stream's role into the environment, and has yet to take
    // it out.
    bool RoleAsked = false;
    mutable bool RoleSet = false;
};

}  // namespace mirtel
