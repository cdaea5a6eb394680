#include "sdl_wav_reader.h"

#include "wav_loader.h"
#include "wav_stream.h"

namespace mirtel {

std::unique_ptr<ISoundStream> TSdlWavReader::Open(const std::string& path) const
{
    return TWavStream::Open(TWavLoader::OpenFile(path.c_str()), Device);
}

// SDL keeps the text of its last error in storage of the thread that met it.
void TSdlWavReader::ThreadEnding() const { SDL_TLSCleanup(); }

}  // namespace mirtel
