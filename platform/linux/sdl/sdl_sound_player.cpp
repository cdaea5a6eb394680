#include "sdl_sound_player.h"

#include <chrono>
#include <cstdlib>

#include "sdl_wav_reader.h"

namespace mirtel {

namespace {

class TSteadyClock : public IClock {
public:
    std::int64_t NowMs() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    std::int64_t BootMs() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace

TSdlSoundPlayer::TSdlSoundPlayer() : TSdlSoundPlayer(std::make_unique<TSteadyClock>(), nullptr, {}) {}

TSdlSoundPlayer::TSdlSoundPlayer(const IClock& clock, TSoundQueue::TBounds bounds)
    : TSdlSoundPlayer(nullptr, &clock, bounds)
{
}

TSdlSoundPlayer::TSdlSoundPlayer(std::unique_ptr<IClock> own, const IClock* clock, TSoundQueue::TBounds bounds)
    : OwnClock(std::move(own)),
      Queue(std::make_unique<TSoundQueue>(Output, std::make_shared<TSdlWavReader>(Output.DeviceFormat()),
                                          OwnClock ? *OwnClock : *clock, bounds))
{
}

TSdlSoundPlayer::~TSdlSoundPlayer()
{
    // The queue's thread is gone first: nothing reads the environment any more.
    Queue.reset();
    if (RoleSet)
        ::unsetenv("PULSE_PROP");
}

// SDL 2.26 gives the stream's role to PipeWire only; PulseAudio takes it from the client's
// properties, which libpulse reads from the environment when SDL connects. Only the window's
// thread changes the environment: it is set before the device is first opened and taken out
// once the device has been opened, so that programs the clock starts later do not inherit
// it; a user's own is kept.
void TSdlSoundPlayer::SetRole()
{
    if (RoleAsked)
        return;
    RoleAsked = true;
    RoleSet = !std::getenv("PULSE_PROP") && ::setenv("PULSE_PROP", "media.role=event", 0) == 0;
}

void TSdlSoundPlayer::UnsetRole() const
{
    if (RoleSet && Output.OpenedOnce()) {
        ::unsetenv("PULSE_PROP");
        RoleSet = false;
    }
}

void TSdlSoundPlayer::Play(const std::string& path, TPlayMode mode)
{
    SetRole();
    Queue->Play(path, mode);
}

bool TSdlSoundPlayer::Playing() const
{
    UnsetRole();
    return Queue->Playing();
}

void TSdlSoundPlayer::ExpectWithin(int seconds)
{
    SetRole();
    Queue->ExpectWithin(seconds);
}

}  // namespace mirtel
