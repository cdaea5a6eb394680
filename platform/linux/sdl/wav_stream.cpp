/*
 * Turns a WAV source into whole frames in the device's format. Open reads the header and the first
 * run; after that Read copies out of Pending and calls Refill whenever it is used up. Refill takes
 * output from Converter, or straight from what DecodeRun left in Pending when the formats already
 * match, and decodes further runs until there is something to give. SourceDone, then Flushed when
 * there is a converter, then Finished are set in that order and never cleared. Nothing here locks,
 * so one stream must not be used by two threads at once.
 */
#include "wav_stream.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "wav_header.h"

namespace mirtel {

namespace {

void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Whole blocks of the file decoded at once: about a twentieth of a second, at most this.
constexpr std::size_t MaxRunBytes = 1 << 20;
// Converted samples taken from the converter at once.
constexpr std::size_t MaxTakeBytes = 256 << 10;

}  // namespace

std::unique_ptr<TWavStream> TWavStream::Open(SDL_RWops* source, const SDL_AudioSpec& device)
{
    if (!source)
        return nullptr;
    std::unique_ptr<TWavStream> stream(new TWavStream(source, device));
    // From here the stream owns the source, so a refusal closes it through the destructor.
    if (!stream->ReadHeader() || !stream->Refill())
        return nullptr;
    return stream;
}

TWavStream::~TWavStream()
{
    if (Converter)
        SDL_FreeAudioStream(Converter);
    SDL_RWclose(Source);
}

// Judges the sound by its header before SDL decodes anything, and by the data the file holds,
// the smaller of what its header declares and what is there: a recorder writing to a pipe
// cannot know the size and declares 0x7FFFFFFF.
bool TWavStream::ReadHeader()
{
    const Sint64 size = SDL_RWsize(Source);
    // SDL gives a negative size when it cannot tell the length.
    if (size <= 0)
        return false;
    const auto readAt = [&](std::uint64_t offset, std::uint8_t* out, std::size_t bytes) -> std::size_t {
        if (SDL_RWseek(Source, static_cast<Sint64>(offset), RW_SEEK_SET) < 0)
            return 0;
        return SDL_RWread(Source, out, 1, bytes);
    };
    const std::optional<TWavHeader> header = TWavHeader::Read(readAt, static_cast<std::uint64_t>(size));
    if (!header)
        return false;
    const std::vector<std::uint8_t>& format = header->Format;
    const std::uint32_t rate = header->Rate;
    const std::uint16_t blockAlign = header->BlockAlign;
    const std::uint16_t framesPerBlock = std::max<std::uint16_t>(header->FramesPerBlock, 1);
    const std::uint64_t dataBytes = header->DataBytes;
    const Sint64 dataAt = static_cast<Sint64>(header->DataAt);
    DeclaredSeconds = static_cast<double>(header->LengthMs) / 1000;

    const std::uint64_t blocks = std::max<std::uint64_t>(1, rate / 20 / framesPerBlock);
    // A run is about 50 ms in whole blocks, and at least one. At 44100 Hz with one frame and 4
    // bytes per block that is 2205 blocks, 8820 bytes; at 22050 Hz with 505 frames per block it is
    // 1102 / 505 = 2 blocks.
    RunBytes = static_cast<std::size_t>(
        std::max<std::uint64_t>(blockAlign, std::min<std::uint64_t>(blocks, MaxRunBytes / blockAlign) * blockAlign));
    DataLeft = dataBytes;

    Run.clear();
    const auto put = [&](const void* p, std::size_t n) {
        Run.insert(Run.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
    };
    std::uint8_t size32[4];
    PutLe32(size32, static_cast<std::uint32_t>(format.size()));
    // The header is built once and reused for each run, with both sizes left zero for DecodeRun to
    // fill in. With a 16-byte format chunk HeaderBytes is 12 + 8 + 16 + 8 = 44.
    put("RIFF\0\0\0\0WAVEfmt ", 16);
    put(size32, 4);
    put(format.data(), format.size());
    // RIFF chunks start at even offsets; the padding byte is not counted in the chunk's size.
    if (format.size() & 1)
        Run.push_back(0);
    put("data\0\0\0\0", 8);
    HeaderBytes = Run.size();
    Run.resize(HeaderBytes + RunBytes);
    // Reading the header moved the source about, and DecodeRun reads on from wherever it stands.
    return SDL_RWseek(Source, dataAt, RW_SEEK_SET) == dataAt;
}

bool TWavStream::DecodeRun()
{
    if (DataLeft == 0)
        return false;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(RunBytes, DataLeft));
    const std::size_t got = SDL_RWread(Source, Run.data() + HeaderBytes, 1, wanted);
    // A file shorter than its header says plays what it holds.
    DataLeft = got < wanted ? 0 : DataLeft - got;
    if (got == 0)
        return false;
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 + 8820 = 8856. The data size is the
    // last 4 bytes of the header.
    PutLe32(Run.data() + 4, static_cast<std::uint32_t>(HeaderBytes - 8 + got));
    PutLe32(Run.data() + HeaderBytes - 4, static_cast<std::uint32_t>(got));

    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(Run.data(), static_cast<int>(HeaderBytes + got)), 1, &spec, &samples,
                        &length)) {
        // A run that cannot be decoded ends the sound; what was decoded before it still plays.
        DataLeft = 0;
        return false;
    }
    // A zero rate in Decoded means no run has been decoded yet. The first one fixes the format and
    // the converter for the whole sound.
    const bool first = Decoded.freq == 0;
    if (first) {
        Decoded = spec;
        if (spec.format != Device.format || spec.channels != Device.channels || spec.freq != Device.freq) {
            Converter = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, Device.format, Device.channels,
                                           Device.freq);
            Resampled = spec.freq != Device.freq;
        }
    }
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const bool asDevice = spec.format == Device.format && spec.channels == Device.channels && spec.freq == Device.freq;
    // Later runs must match the first, since the converter was made for that format. Without a
    // converter only samples already in the device's format may pass.
    const bool usable = frameBytes > 0 && spec.format == Decoded.format && spec.channels == Decoded.channels &&
                        spec.freq == Decoded.freq && (Converter || asDevice);
    if (!usable) {
        SDL_FreeWAV(samples);
        DataLeft = 0;
        return false;
    }
    // Cut to whole frames, so that FramesIn counts exactly what is passed on.
    length -= static_cast<Uint32>(length % frameBytes);
    FramesIn += length / frameBytes;
    bool fine = true;
    if (Converter) {
        fine = length == 0 || SDL_AudioStreamPut(Converter, samples, static_cast<int>(length)) == 0;
    } else {
        Pending.assign(samples, samples + length);
        PendingAt = 0;
    }
    SDL_FreeWAV(samples);
    if (!fine)
        DataLeft = 0;
    return fine;
}

bool TWavStream::Refill()
{
    Pending.clear();
    PendingAt = 0;
    const std::size_t frameBytes = DeviceFrameBytes();
    while (!Finished) {
        if (Converter) {
            std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(Converter))),
                                                     MaxTakeBytes);
            // The resampler holds back its last samples until flushed, and then gives more than
            // the sound's length: what it was fed after the end is silence to drop.
            if (Flushed && Resampled) {
                // The silence fed in before the flush is not in FramesIn. With 1000 frames in at
                // 22050 Hz and a 44100 Hz device, 2000 are expected; after 1900 have gone out, at
                // most 100 more are taken.
                const std::uint64_t expected = FramesIn * static_cast<std::uint64_t>(Device.freq) /
                                               static_cast<std::uint64_t>(Decoded.freq);
                const std::uint64_t left = expected > FramesOut ? expected - FramesOut : 0;
                take = static_cast<std::size_t>(std::min<std::uint64_t>(take / frameBytes, left)) * frameBytes;
            }
            if (take > 0) {
                Pending.resize(take);
                const int got = SDL_AudioStreamGet(Converter, Pending.data(), static_cast<int>(take));
                Pending.resize(got > 0 ? static_cast<std::size_t>(got) - static_cast<std::size_t>(got) % frameBytes : 0);
                FramesOut += Pending.size() / frameBytes;
                if (!Pending.empty())
                    return true;
            }
            // After the flush no more input can come, so an empty take means the end.
            if (Flushed) {
                Finished = true;
                break;
            }
        } else if (!Pending.empty()) {
            return true;
        }
        // Each run goes back to the top to look for output, because the converter may give nothing
        // yet; the flush waits until the source is done and the converter has been drained.
        if (!SourceDone) {
            SourceDone = !DecodeRun();
            continue;
        }
        if (!Converter) {
            Finished = true;
            break;
        }
        if (Resampled) {
            // Enough silence to push the last samples through the resampler's window.
            const std::size_t padFrames = static_cast<std::size_t>(Decoded.freq / 20 + 4096);
            // Unsigned 8-bit samples are silent at 0x80, the other formats at zero. At 22050 Hz
            // the padding is 1102 + 4096 = 5198 frames.
            std::vector<std::uint8_t> pad(padFrames * (SDL_AUDIO_BITSIZE(Decoded.format) / 8) * Decoded.channels,
                                          Decoded.format == AUDIO_U8 ? 0x80 : 0);
            SDL_AudioStreamPut(Converter, pad.data(), static_cast<int>(pad.size()));
        }
        SDL_AudioStreamFlush(Converter);
        Flushed = true;
    }
    return false;
}

std::size_t TWavStream::ChunkBytes() const
{
    // A fifth of a second in whole frames: 8820 frames of 4 bytes, 35280 bytes, at 44100 Hz in
    // 16-bit stereo.
    return static_cast<std::size_t>(Device.freq / 5) * DeviceFrameBytes();
}

std::size_t TWavStream::Read(std::uint8_t* out, std::size_t bytes)
{
    // A request is rounded down to whole frames: 10 bytes become 8 with 4-byte frames, and less
    // than one frame reads nothing.
    bytes -= bytes % DeviceFrameBytes();
    std::size_t done = 0;
    while (done < bytes) {
        // When Refill returns true, Pending is not empty and PendingAt is zero, so each pass
        // copies something and the loop ends.
        if (PendingAt == Pending.size() && !Refill())
            break;
        const std::size_t n = std::min(bytes - done, Pending.size() - PendingAt);
        std::memcpy(out + done, Pending.data() + PendingAt, n);
        PendingAt += n;
        done += n;
    }
    return done;
}

}  // namespace mirtel
