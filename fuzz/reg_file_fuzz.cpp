#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "reg_file.h"

// Whatever the bytes, parsing ends cleanly; what parses, whatever it had to leave out, writes
// out as a file that parses whole to the same values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto parsed = mirtel::TRegFile::Parse(bytes);
    if (auto* file = std::get_if<mirtel::TRegFile>(&parsed)) {
        const std::string text = file->Serialize();
        auto again = mirtel::TRegFile::Parse(text);
        auto* back = std::get_if<mirtel::TRegFile>(&again);
        if (!back || !back->Unread().empty() || back->Keys().size() != file->Keys().size())
            __builtin_trap();
        for (std::size_t i = 0; i < back->Keys().size(); ++i)
            if (back->Keys()[i].Values != file->Keys()[i].Values)
                __builtin_trap();
    }
    return 0;
}
