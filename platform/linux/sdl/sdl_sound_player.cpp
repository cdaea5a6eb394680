#include "sdl_sound_player.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "wav_loader.h"
#include "wav_stream.h"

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
    {
        std::lock_guard lock(Mutex);
        Stopping = true;
    }
    Wake.notify_all();
    if (Worker.joinable())
        Worker.join();
    if (Device)
        SDL_CloseAudioDevice(Device);
    Stream.reset();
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
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &Format, &obtained, 0);
    if (!device)
        return false;
    {
        std::lock_guard lock(Mutex);
        Format.silence = obtained.silence;
        Device = device;
    }
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

bool TSdlSoundPlayer::WaitingSoundHeard() const
{
    return SoundPlaying && SoundMode == TPlayMode::Waiting && std::chrono::steady_clock::now() < SoundDeadline;
}

bool TSdlSoundPlayer::Playing() const
{
    std::lock_guard lock(Mutex);
    return WaitingRequested || WaitingSoundHeard();
}

bool TSdlSoundPlayer::Audible() const
{
    std::lock_guard lock(Mutex);
    return SoundPlaying;
}

bool TSdlSoundPlayer::Settled() const
{
    std::lock_guard lock(Mutex);
    return Requests.empty() && !Working;
}

void TSdlSoundPlayer::Play(const std::string& path, TPlayMode mode)
{
    // The clock's own sounds are never cut: not by another, nor by a sound to try out.
    if (Playing())
        return;
    // The device is opened here, once: SDL reads the environment, which only this thread sets.
    if (!OpenDevice())
        return;
    std::lock_guard lock(Mutex);
    if (Ring.empty()) {
        Ring.resize(static_cast<std::size_t>(Format.freq) * FrameBytes());
        Scratch.resize(Ring.size() / 4);
    }
    // Only the latest sound to try out is worth opening.
    if (mode == TPlayMode::Background && !Requests.empty() && Requests.back().Mode == TPlayMode::Background)
        Requests.back().Path = path;
    else
        Requests.push_back({path, mode});
    if (mode == TPlayMode::Waiting)
        WaitingRequested = true;
    if (!Worker.joinable())
        Worker = std::thread(&TSdlSoundPlayer::Work, this);
    Wake.notify_one();
}

void TSdlSoundPlayer::Work()
{
    std::unique_lock lock(Mutex);
    for (;;) {
        Wake.wait(lock, [&] { return Stopping || !Requests.empty() || (Stream && RingFree() >= Ring.size() / 4); });
        if (Stopping)
            break;
        if (!Requests.empty()) {
            const TRequest request = std::move(Requests.front());
            Requests.pop_front();
            Working = true;
            Start(lock, request);
            Working = false;
            if (request.Mode == TPlayMode::Waiting)
                WaitingRequested = false;
            continue;
        }
        // Decoded without the lock: the device takes what is there meanwhile.
        const std::size_t wanted = std::min(RingFree(), Scratch.size());
        lock.unlock();
        const std::size_t got = Stream->Read(Scratch.data(), wanted);
        const bool ended = got < wanted || Stream->Ended();
        lock.lock();
        for (std::size_t done = 0; done < got;) {
            const std::size_t at = (RingRead + RingFill) % Ring.size();
            const std::size_t n = std::min(got - done, Ring.size() - at);
            std::memcpy(Ring.data() + at, Scratch.data() + done, n);
            RingFill += n;
            done += n;
        }
        if (ended) {
            StreamEnded = true;
            if (RingFill == 0)
                TailLeft = TailBuffers;
            std::unique_ptr<TWavStream> done = std::move(Stream);
            lock.unlock();
            done.reset();
            lock.lock();
        }
    }
    // SDL keeps the text of its last error in storage of the thread that met it, and gives it
    // back by itself only for threads that it started.
    SDL_TLSCleanup();
}

void TSdlSoundPlayer::Start(std::unique_lock<std::mutex>& lock, const TRequest& request)
{
    if (WaitingSoundHeard())
        return;
    lock.unlock();
    std::unique_ptr<TWavStream> stream = TWavStream::Open(TWavLoader::OpenFile(request.Path.c_str()), Format);
    const std::size_t got = stream ? stream->Read(Scratch.data(), Scratch.size()) : 0;
    lock.lock();
    std::unique_ptr<TWavStream> old;
    // A background sound gives way to any play; to one of the clock's only if it has
    // something to play.
    if (request.Mode == TPlayMode::Background || got > 0) {
        StopSound();
        old = std::move(Stream);
    }
    if (got > 0) {
        std::memcpy(Ring.data(), Scratch.data(), got);
        RingRead = 0;
        RingFill = got;
        SoundPlaying = true;
        SoundMode = request.Mode;
        SoundDeadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long long>(stream->Seconds() * 1000) + 2000);
        if (stream->Ended())
            StreamEnded = true;
        else
            Stream = std::move(stream);
    }
    lock.unlock();
    old.reset();
    stream.reset();
    lock.lock();
}

void TSdlSoundPlayer::StopSound()
{
    SoundPlaying = false;
    StreamEnded = false;
    RingRead = 0;
    RingFill = 0;
    TailLeft = 0;
}

void TSdlSoundPlayer::Feed(void* self, Uint8* stream, int length)
{
    static_cast<TSdlSoundPlayer*>(self)->Fill(stream, length);
}

void TSdlSoundPlayer::Fill(Uint8* stream, int length)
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
        if (!StreamEnded && RingFree() >= Ring.size() / 4)
            Wake.notify_one();
    } else if (SoundPlaying && StreamEnded && --TailLeft <= 0) {
        SoundPlaying = false;
        StreamEnded = false;
    }
    std::memset(stream + handed, Format.silence, static_cast<std::size_t>(length) - handed);
}

}  // namespace mirtel
