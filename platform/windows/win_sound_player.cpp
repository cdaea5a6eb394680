/*
 * Builds the sound queue that does the playing, with the Windows file reader and the queue's
 * default bounds unless the caller gives others.
 */
#include "win_sound_player.h"

#include "win_wave_reader.h"

namespace mirtel {

TWinSoundPlayer::TWinSoundPlayer(ISoundOutput& output, const IClock& clock)
    : TWinSoundPlayer(output, clock, std::make_shared<TWinWaveReader>(), TSoundQueue::TBounds{})
{
}

TWinSoundPlayer::TWinSoundPlayer(ISoundOutput& output, const IClock& clock, std::shared_ptr<const ISoundReader> reader,
                                 TSoundQueue::TBounds bounds)
    : Queue(output, std::move(reader), clock, bounds)
{
}

}  // namespace mirtel
