/*
 * Opens a file by its UTF-8 path and hands the WAV code a function that reads it at any offset.
 * That function shares ownership of the handle, so the file stays open as long as the stream that
 * keeps it, and is closed on the early returns too.
 */
#include "win_wave_reader.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "wave_file.h"
#include "wide_text.h"

namespace mirtel {

namespace {

// The file, closed when the last reader of it goes.
struct TFile {
    explicit TFile(HANDLE handle) : Handle(handle) {}
    ~TFile() { CloseHandle(Handle); }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    HANDLE Handle;
};

}  // namespace

std::unique_ptr<ISoundStream> TWinWaveReader::Open(const std::string& path) const
{
    const std::optional<std::wstring> wide = WideFromUtf8(path);
    if (!wide || wide->empty())
        return nullptr;
    const HANDLE handle = CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    const auto file = std::make_shared<TFile>(handle);
    LARGE_INTEGER size{};
    // Pipes and devices such as the console open as files too, but have no fixed size to read
    // within.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size) || size.QuadPart <= 0)
        return nullptr;
    // Each read says where it reads, so that none depends on where the last one left off.
    const auto readAt = [file](std::uint64_t offset, std::uint8_t* out, std::size_t bytes) -> std::size_t {
        std::size_t got = 0;
        while (got < bytes) {
            OVERLAPPED at{};
            // The offset goes in as two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
            at.Offset = static_cast<DWORD>((offset + got) & 0xFFFFFFFF);
            at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
            DWORD read = 0;
            // At most 16 MiB a call, so the count fits a DWORD: 40 MiB takes 16, 16 and 8.
            if (!ReadFile(file->Handle, out + got, static_cast<DWORD>(std::min<std::size_t>(bytes - got, 1u << 24)),
                          &read, &at) ||
                read == 0)
                break;
            got += read;
        }
        return got;
    };
    return TWaveFile::Stream(readAt, static_cast<std::uint64_t>(size.QuadPart));
}

}  // namespace mirtel
