/*
 * Plays one sound at a time on a device opened by Start and closed by Stop. Between calls, a
 * non-null Handle means the device is open and Header is prepared and queued; the caller keeps the
 * samples alive until Stop.
 */
#include "win_wave_output.h"

#include <windows.h>
#include <mmsystem.h>

namespace mirtel {

struct TWinWaveOutput::TDevice {
    HWAVEOUT Handle = nullptr;
    WAVEHDR Header{};
};

TWinWaveOutput::TWinWaveOutput() : Device(std::make_unique<TDevice>()) {}

TWinWaveOutput::~TWinWaveOutput() { Stop(); }

bool TWinWaveOutput::Start(const TWaveSound& sound)
{
    Stop();
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(sound.Format.data());
    if (waveOutOpen(&Device->Handle, WAVE_MAPPER, format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        Device->Handle = nullptr;
        return false;
    }
    // Clears the flags of the last sound, whose done mark would otherwise end this one at once.
    Device->Header = WAVEHDR{};
    Device->Header.lpData = reinterpret_cast<LPSTR>(const_cast<std::uint8_t*>(sound.Data.data()));
    Device->Header.dwBufferLength = static_cast<DWORD>(sound.Data.size());
    if (waveOutPrepareHeader(Device->Handle, &Device->Header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        // Closed directly, since Stop would unprepare a header that was never prepared.
        waveOutClose(Device->Handle);
        Device->Handle = nullptr;
        return false;
    }
    if (waveOutWrite(Device->Handle, &Device->Header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        Stop();
        return false;
    }
    return true;
}

bool TWinWaveOutput::Done() const
{
    // The output sets the flag from its own thread.
    return !Device->Handle ||
           (static_cast<const volatile DWORD&>(Device->Header.dwFlags) & WHDR_DONE) != 0;
}

void TWinWaveOutput::Stop()
{
    if (!Device->Handle)
        return;
    // The reset hands the buffer back; while it is still queued, unpreparing and closing both
    // fail.
    waveOutReset(Device->Handle);
    waveOutUnprepareHeader(Device->Handle, &Device->Header, sizeof(WAVEHDR));
    waveOutClose(Device->Handle);
    Device->Handle = nullptr;
}

}  // namespace mirtel
