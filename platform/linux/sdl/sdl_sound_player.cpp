#include "sdl_sound_player.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "wav_loader.h"

namespace mirtel {

namespace {

// SDL 2.26 gives the stream's role to PipeWire only; PulseAudio takes it from the client's
// properties, which libpulse reads from the environment when SDL connects. Set only for that
// moment, so that programs the clock starts later do not inherit it; a user's own is kept.
class TPulseRole {
public:
    TPulseRole() : Set(!std::getenv("PULSE_PROP") && ::setenv("PULSE_PROP", "media.role=event", 0) == 0) {}
    ~TPulseRole()
    {
        if (Set)
            ::unsetenv("PULSE_PROP");
    }
    TPulseRole(const TPulseRole&) = delete;
    TPulseRole& operator=(const TPulseRole&) = delete;

private:
    bool Set;
};

}  // namespace

TSdlSoundPlayer::TSdlSoundPlayer()
{
    // The device format; SDL converts to whatever the hardware wants.
    Format.freq = 44100;
    Format.format = AUDIO_S16SYS;
    Format.channels = 2;
    // 512 frames: about 12 ms from a play to its first sample.
    Format.samples = 512;
    Format.callback = &TSdlSoundPlayer::Feed;
    Format.userdata = this;
}

TSdlSoundPlayer::~TSdlSoundPlayer()
{
    if (Device)
        SDL_CloseAudioDevice(Device);
    if (AudioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TSdlSoundPlayer::OpenDevice()
{
    if (Device)
        return true;
    const TPulseRole role;
    if (!AudioInitialised) {
        // The window toolkit owns the process's signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // How the desktop's volume mixer shows the clock: by its name, among the alert sounds.
        SDL_SetHint(SDL_HINT_APP_NAME, "MIRTEL");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "MIRTEL");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "MIRTEL");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "event");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        AudioInitialised = true;
    }
    SDL_AudioSpec obtained{};
    Device = SDL_OpenAudioDevice(nullptr, 0, &Format, &obtained, 0);
    if (!Device)
        return false;
    Format.silence = obtained.silence;
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

bool TSdlSoundPlayer::Playing() const
{
    std::lock_guard lock(Mutex);
    return SoundPlaying && SoundMode == TPlayMode::Waiting &&
           std::chrono::steady_clock::now() < SoundDeadline;
}

bool TSdlSoundPlayer::Audible() const
{
    std::lock_guard lock(Mutex);
    return SoundPlaying;
}

void TSdlSoundPlayer::Play(const std::string& path, TPlayMode mode)
{
    // The clock's own sounds are never cut: not by another, nor by a sound to try out.
    if (Playing())
        return;
    if (!OpenDevice())
        return;

    std::optional<std::vector<std::uint8_t>> pcm = TWavLoader(Format).LoadFile(path.c_str());

    std::lock_guard lock(Mutex);
    // A background sound gives way to any play; to one of the clock's only if it has
    // something to play.
    if (mode == TPlayMode::Background || pcm) {
        SoundPlaying = false;
        std::vector<std::uint8_t>().swap(Sound);
        Position = 0;
    }
    if (!pcm)
        return;

    const double seconds = static_cast<double>(pcm->size()) / FrameBytes() / Format.freq;
    Sound = std::move(*pcm);
    Position = 0;
    SoundPlaying = true;
    SoundMode = mode;
    SoundDeadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<long long>(seconds * 1000) + 2000);
}

void TSdlSoundPlayer::Feed(void* self, Uint8* stream, int length)
{
    static_cast<TSdlSoundPlayer*>(self)->Fill(stream, length);
}

void TSdlSoundPlayer::Fill(Uint8* stream, int length)
{
    std::lock_guard lock(Mutex);
    std::size_t handed = 0;
    if (SoundPlaying && Position < Sound.size()) {
        handed = std::min(static_cast<std::size_t>(length), Sound.size() - Position);
        std::memcpy(stream, Sound.data() + Position, handed);
        Position += handed;
        FramesHanded += handed / FrameBytes();
        if (Position == Sound.size())
            TailLeft = TailBuffers;
    } else if (SoundPlaying && --TailLeft <= 0) {
        // Nobody waits for the end to free the sound, which may be large; only silence
        // follows, so the time this takes is not heard.
        SoundPlaying = false;
        std::vector<std::uint8_t>().swap(Sound);
        Position = 0;
    }
    std::memset(stream + handed, Format.silence, static_cast<std::size_t>(length) - handed);
}

}  // namespace mirtel
