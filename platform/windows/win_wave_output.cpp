/*
 * Plays a sound by copying its chunks into a few buffers that waveOut plays in turn. No callback
 * is used: the device marks a finished buffer in its header, and Room, Write and Done look at that
 * mark. Begin opens the device and sizes the buffers, each Write fills at most one, End says that
 * no more will come, and Done then waits for the queued ones. Buffers are taken back through Reset
 * before they are resized or the device is closed, since it may still be reading them.
 */
#include "win_wave_output.h"

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <cstring>

namespace mirtel {

namespace {

constexpr std::size_t Buffers = 4;

// What the device is made ready with before the sound's own format is known: the format of
// most sounds, so that the same device usually serves.
std::vector<std::uint8_t> CommonFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 44100 * 4;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&format);
    return std::vector<std::uint8_t>(bytes, bytes + sizeof format);
}

}  // namespace

struct TWinWaveOutput::TDevice {
    HWAVEOUT Handle = nullptr;
    std::vector<std::uint8_t> Format;
    std::array<WAVEHDR, Buffers> Headers{};
    std::array<std::vector<std::uint8_t>, Buffers> Samples;
    // Written to the device and not yet known to be played out. Read by Done from any thread.
    std::array<std::atomic<bool>, Buffers> Queued{};
    std::atomic<bool> Sounding{false};
    std::atomic<bool> Ended{false};

    // The output sets the flag from its own thread.
    bool PlayedOut(std::size_t i) const
    {
        // Read as volatile so that the compiler loads the flag afresh at every look.
        return (static_cast<const volatile DWORD&>(Headers[i].dwFlags) & WHDR_DONE) != 0;
    }
    void Reclaim(std::size_t i)
    {
        if (Queued[i] && PlayedOut(i)) {
            waveOutUnprepareHeader(Handle, &Headers[i], sizeof(WAVEHDR));
            Queued[i] = false;
        }
    }
    void Reset()
    {
        Sounding = false;
        if (!Handle)
            return;
        // Stops the sound and marks the pending buffers done; until then they can be neither
        // unprepared nor the device closed.
        waveOutReset(Handle);
        for (std::size_t i = 0; i < Buffers; ++i) {
            if (Queued[i])
                waveOutUnprepareHeader(Handle, &Headers[i], sizeof(WAVEHDR));
            Queued[i] = false;
        }
    }
    void Close()
    {
        Reset();
        if (Handle)
            waveOutClose(Handle);
        Handle = nullptr;
        Format.clear();
    }
};

TWinWaveOutput::TWinWaveOutput() : Device(std::make_unique<TDevice>()) {}

TWinWaveOutput::~TWinWaveOutput() { Device->Close(); }

bool TWinWaveOutput::Open(const std::vector<std::uint8_t>& format)
{
    if (Device->Handle && Device->Format == format)
        return true;
    Device->Close();
    // 18 - 2 = 16 bytes: every field but the trailing size, which PCM can do without.
    if (format.size() < sizeof(WAVEFORMATEX) - 2)
        return false;
    HWAVEOUT handle = nullptr;
    if (waveOutOpen(&handle, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(format.data()), 0, 0,
                    CALLBACK_NULL) != MMSYSERR_NOERROR)
        return false;
    Device->Handle = handle;
    Device->Format = format;
    return true;
}

bool TWinWaveOutput::Prepare() { return Device->Handle || Open(CommonFormat()); }

bool TWinWaveOutput::Begin(const std::vector<std::uint8_t>& format, std::size_t chunkBytes)
{
    Device->Reset();
    if (!Open(format))
        return false;
    for (auto& samples : Device->Samples)
        samples.resize(chunkBytes);
    // Cleared before Sounding is set, so that Done on another thread cannot pair the new sound
    // with the last one's end.
    Device->Ended = false;
    Device->Sounding = true;
    return true;
}

std::size_t TWinWaveOutput::Room() const
{
    std::size_t free = 0;
    // With chunks of 35280 bytes and one of the four buffers still playing, the room is 3 * 35280
    // = 105840. It is a sum over buffers: a single Write must still fit in one.
    for (std::size_t i = 0; i < Buffers; ++i)
        if (!Device->Queued[i] || Device->PlayedOut(i))
            free += Device->Samples[i].size();
    return Device->Sounding ? free : 0;
}

void TWinWaveOutput::Write(const std::uint8_t* samples, std::size_t bytes)
{
    if (!Device->Sounding)
        return;
    for (std::size_t i = 0; i < Buffers; ++i) {
        Device->Reclaim(i);
        if (Device->Queued[i] || bytes > Device->Samples[i].size())
            continue;
        std::memcpy(Device->Samples[i].data(), samples, bytes);
        WAVEHDR& header = Device->Headers[i];
        // Wipes the last use's done mark, which would make the new samples look played out.
        header = WAVEHDR{};
        header.lpData = reinterpret_cast<LPSTR>(Device->Samples[i].data());
        header.dwBufferLength = static_cast<DWORD>(bytes);
        if (waveOutPrepareHeader(Device->Handle, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
            return;
        // Set before the write, so that Done never misses a buffer the device already has; taken
        // back if the device refuses it.
        Device->Queued[i] = true;
        if (waveOutWrite(Device->Handle, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            waveOutUnprepareHeader(Device->Handle, &header, sizeof(WAVEHDR));
            Device->Queued[i] = false;
        }
        return;
    }
}

void TWinWaveOutput::End() { Device->Ended = true; }

bool TWinWaveOutput::Done() const
{
    if (!Device->Sounding)
        return true;
    if (!Device->Ended)
        return false;
    for (std::size_t i = 0; i < Buffers; ++i)
        if (Device->Queued[i] && !Device->PlayedOut(i))
            return false;
    return true;
}

void TWinWaveOutput::Cut() { Device->Reset(); }

void TWinWaveOutput::Release() { Device->Close(); }

}  // namespace mirtel
