// Reads what SDL's disk audio driver wrote (16-bit stereo at 44.1 kHz) and tells how many
// separate sounds it holds: runs of sound parted by at least 50 ms of silence.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: raw_bursts FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::int16_t> s;
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        s.push_back(static_cast<std::int16_t>(std::abs(frame[0]) > std::abs(frame[1]) ? frame[0] : frame[1]));

    constexpr std::size_t Gap = 44100 / 20;
    int bursts = 0;
    std::size_t start = 0, last = 0, longest = 0, first = 0;
    bool in_burst = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) <= 64)
            continue;
        if (!in_burst || i - last > Gap) {
            if (in_burst)
                longest = std::max(longest, last - start + 1);
            if (bursts == 0)
                first = i;
            ++bursts;
            start = i;
            in_burst = true;
        }
        last = i;
    }
    if (in_burst)
        longest = std::max(longest, last - start + 1);
    std::printf("bursts=%d longest_ms=%zu first_ms=%zu\n", bursts, longest * 1000 / 44100, first * 1000 / 44100);
    return 0;
}
