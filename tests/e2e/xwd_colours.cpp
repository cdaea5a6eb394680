// Reads a window dump written by xwd (ZPixmap, 24 or 32 bits a pixel) and tells which colours
// a rectangle of it holds, the commonest first: "colours=N" and then "RRGGBB count" lines.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The caller makes sure that four bytes are there. The top bytes are widened to unsigned before
// the shift, so a byte of 0x80 or more cannot overflow an int. The bytes 00 00 01 02 give 258.
std::uint32_t BigEndian(const std::vector<unsigned char>& d, std::size_t at)
{
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const char* why)
{
    std::fprintf(stderr, "xwd_colours: %s\n", why);
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 6)
        return Fail("usage: xwd_colours FILE X Y WIDTH HEIGHT");
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed part of the header is 25 words of 4 bytes. The last field read below ends at byte
    // 79.
    if (d.size() < 100)
        return Fail("not a window dump");
    const std::uint32_t headerSize = BigEndian(d, 0);
    const std::uint32_t format = BigEndian(d, 8);
    const std::uint32_t width = BigEndian(d, 16);
    const std::uint32_t height = BigEndian(d, 20);
    const std::uint32_t byteOrder = BigEndian(d, 28);
    const std::uint32_t bitsPerPixel = BigEndian(d, 44);
    const std::uint32_t bytesPerLine = BigEndian(d, 48);
    const std::uint32_t colours = BigEndian(d, 76);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24))
        return Fail("only true-colour ZPixmap dumps are read");
    // The pixels follow the header, whose size includes the window's name, and 12 bytes for each
    // colour entry: 107 bytes and 256 entries put them at 107 + 3072 = 3179.
    const std::size_t pixels = std::size_t{headerSize} + std::size_t{colours} * 12;
    if (pixels + std::size_t{bytesPerLine} * height > d.size())
        return Fail("the dump is cut short");

    const long x0 = std::strtol(argv[2], nullptr, 10), y0 = std::strtol(argv[3], nullptr, 10);
    const long w = std::strtol(argv[4], nullptr, 10), h = std::strtol(argv[5], nullptr, 10);
    // strtol gives 0 for text that is no number, so such a width or height is refused here, while
    // such an X or Y counts as 0.
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > long(width) || y0 + h > long(height))
        return Fail("the rectangle is not inside the window");

    std::map<std::uint32_t, long> counts;
    const std::size_t step = bitsPerPixel / 8;
    for (long y = y0; y < y0 + h; ++y)
        for (long x = x0; x < x0 + w; ++x) {
            // Rows are bytesPerLine apart, which can be more than width * step because of padding.
            // In a big-endian pixel of 4 bytes, counting back from step skips the unused first
            // byte.
            const unsigned char* p = &d[pixels + std::size_t(y) * bytesPerLine + std::size_t(x) * step];
            // Little-endian pixels hold blue, green, red; big-endian ones the reverse.
            const std::uint32_t rgb = byteOrder == 0 ? (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]
                                                     : (std::uint32_t{p[step - 3]} << 16) |
                                                           (std::uint32_t{p[step - 2]} << 8) | p[step - 1];
            ++counts[rgb];
        }
    std::vector<std::pair<std::uint32_t, long>> sorted(counts.begin(), counts.end());
    // The map hands over the colours in ascending order and the stable sort keeps that order among
    // equal counts, so the output is repeatable.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::printf("colours=%zu\n", sorted.size());
    for (const auto& [rgb, count] : sorted)
        std::printf("%06X %ld\n", static_cast<unsigned>(rgb), count);
    return 0;
}
