#pragma once

#include <cstdint>

namespace mirtel {

// Sizes of the main window derived from its outer size at creation. The constants are those
// of the designed window, whatever its frame.
struct TWindowMetrics {
    static std::uint8_t BaseWidthOf(int outerWidth) { return static_cast<std::uint8_t>(outerWidth); }
    static std::uint8_t BaseHeightOf(int outerHeight)
    {
        auto base = static_cast<std::uint8_t>(outerHeight);
        return base < 60 ? static_cast<std::uint8_t>(base + 5) : base;
    }
    static int CollapsedHeight(std::uint8_t baseHeight) { return baseHeight - 30; }
    static int ExpandedHeight(std::uint8_t baseHeight) { return baseHeight - 5; }
    static int FramedWidth(std::uint8_t baseWidth) { return baseWidth; }
    static int FramelessWidth(std::uint8_t baseWidth) { return baseWidth - 6; }
};

}  // namespace mirtel
