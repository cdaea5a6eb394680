#include "sdl_wave_output.h"

#include <cstring>

namespace mirtel {

TSdlWaveOutput::TSdlWaveOutput()
{
    // The device format; SDL converts to whatever the hardware wants.
    Format.freq = 44100;
    Format.format = AUDIO_S16SYS;
    Format.channels = 2;
    // 512 frames: about 12 ms from a play to its first sample.
    Format.samples = 512;
    Format.callback = &TSdlWaveOutput::Feed;
    Format.userdata = this;
}

TSdlWaveOutput::~TSdlWaveOutput()
{
    CloseDevice();
    if (AudioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TSdlWaveOutput::OpenDevice()
{
    // A device the sound server took away reports itself stopped: it is closed, and the
    // driver chosen again, since the server that comes back may be another.
    if (Device && SDL_GetAudioDeviceStatus(Device) == SDL_AUDIO_STOPPED) {
        CloseDevice();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioInitialised = false;
    }
    if (Device)
        return true;
    if (!AudioInitialised) {
        // The window toolkit owns the process's signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // How the desktop's volume mixer shows the clock: by its name, among the alert sounds.
        SDL_SetHint(SDL_HINT_APP_NAME, "MIRTEL");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "MIRTEL");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "MIRTEL");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "event");
        AudioInitialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = AudioInitialised ? SDL_OpenAudioDevice(nullptr, 0, &Format, &obtained, 0) : 0;
    if (!device) {
        // With no server SDL falls back on another driver; the next try chooses again.
        if (AudioInitialised)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioInitialised = false;
        return false;
    }
    {
        std::lock_guard lock(Mutex);
        Format.silence = obtained.silence;
        if (Ring.empty())
            Ring.resize(static_cast<std::size_t>(Format.freq) * FrameBytes());
    }
    Device = device;
    SDL_PauseAudioDevice(Device, 0);
    Opened = true;
    return true;
}

void TSdlWaveOutput::CloseDevice()
{
    if (!Device)
        return;
    SDL_CloseAudioDevice(Device);
    Device = 0;
    std::lock_guard lock(Mutex);
    SoundPlaying = false;
}

// SDL keeps the text of its last error in storage of the thread that met it, and gives it
// back by itself only for threads that it started.
void TSdlWaveOutput::ThreadEnding() { SDL_TLSCleanup(); }

bool TSdlWaveOutput::Prepare() { return OpenDevice(); }

bool TSdlWaveOutput::Begin(const std::vector<std::uint8_t>&, std::size_t)
{
    if (!OpenDevice())
        return false;
    std::lock_guard lock(Mutex);
    RingRead = 0;
    RingFill = 0;
    StreamEnded = false;
    TailLeft = 0;
    SoundPlaying = true;
    return true;
}

std::size_t TSdlWaveOutput::Room() const
{
    std::lock_guard lock(Mutex);
    return Ring.size() - RingFill;
}

void TSdlWaveOutput::Write(const std::uint8_t* samples, std::size_t bytes)
{
    std::lock_guard lock(Mutex);
    bytes = std::min(bytes, Ring.size() - RingFill);
    for (std::size_t done = 0; done < bytes;) {
        const std::size_t at = (RingRead + RingFill) % Ring.size();
        const std::size_t n = std::min(bytes - done, Ring.size() - at);
        std::memcpy(Ring.data() + at, samples + done, n);
        RingFill += n;
        done += n;
    }
}

void TSdlWaveOutput::End()
{
    std::lock_guard lock(Mutex);
    StreamEnded = true;
    if (RingFill == 0)
        TailLeft = TailBuffers;
}

void TSdlWaveOutput::Cut()
{
    std::lock_guard lock(Mutex);
    SoundPlaying = false;
    StreamEnded = false;
    RingRead = 0;
    RingFill = 0;
    TailLeft = 0;
}

void TSdlWaveOutput::Feed(void* self, Uint8* stream, int length)
{
    static_cast<TSdlWaveOutput*>(self)->Fill(stream, length);
}

void TSdlWaveOutput::Fill(Uint8* stream, int length)
{
    std::lock_guard lock(Mutex);
    std::size_t handed = 0;
    if (SoundPlaying && RingFill > 0) {
        handed = std::min(static_cast<std::size_t>(length), RingFill);
        for (std::size_t done = 0; done < handed;) {
            const std::size_t n = std::min(handed - done, Ring.size() - RingRead);
            std::memcpy(stream + done, Ring.data() + RingRead, n);
            RingRead = (RingRead + n) % Ring.size();
            done += n;
        }
        RingFill -= handed;
        FramesHanded += handed / FrameBytes();
        if (RingFill == 0 && StreamEnded)
            TailLeft = TailBuffers;
    } else if (SoundPlaying && StreamEnded && --TailLeft <= 0) {
        SoundPlaying = false;
        StreamEnded = false;
    }
    std::memset(stream + handed, Format.silence, static_cast<std::size_t>(length) - handed);
}

}  // namespace mirtel
