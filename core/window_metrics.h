#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mirtel {

struct TRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool Intersects(const TRect& o) const
    {
        return X < o.X + o.Width && o.X < X + Width && Y < o.Y + o.Height && o.Y < Y + Height;
    }
    bool operator==(const TRect&) const = default;
};

// Sizes of the main window derived from its outer size at creation. The constants are those
// of the designed window, whatever its frame.
struct TWindowMetrics {
    // The designed window: a 153 x 32 client area in a 3-pixel dialog frame under a 19-pixel
    // caption. Fed to the arithmetic below in place of what a window manager happens to draw,
    // so that the client area comes out the same under every one.
    static constexpr int DesignedOuterWidth = 159;
    static constexpr int DesignedOuterHeight = 57;
    static constexpr int DesignedFrameWidth = 6;
    static constexpr int DesignedClientWidth = DesignedOuterWidth - DesignedFrameWidth;
    // Where the window stands until the stored position says otherwise.
    static constexpr int DesignedLeft = 243;
    static constexpr int DesignedTop = 481;

    static std::uint8_t BaseWidthOf(int outerWidth) { return static_cast<std::uint8_t>(outerWidth); }
    static std::uint8_t BaseHeightOf(int outerHeight)
    {
        const auto base = static_cast<std::uint8_t>(outerHeight);
        return base < 60 ? static_cast<std::uint8_t>(base + 5) : base;
    }
    static int CollapsedHeight(std::uint8_t baseHeight) { return baseHeight - 30; }
    static int ExpandedHeight(std::uint8_t baseHeight) { return baseHeight - 5; }
    static int FramedWidth(std::uint8_t baseWidth) { return baseWidth; }
    static int FramelessWidth(std::uint8_t baseWidth) { return baseWidth - 6; }

    // A window that no screen shows at all (a monitor was unplugged) comes back at the nearest
    // place wholly on the primary screen; one that any screen shows even in part stays.
    static TRect PlaceOnScreen(const TRect& window, const std::vector<TRect>& screens, const TRect& primary)
    {
        for (const TRect& screen : screens)
            if (window.Intersects(screen))
                return window;
        TRect placed = window;
        placed.X = std::clamp(window.X, primary.X, std::max(primary.X, primary.X + primary.Width - window.Width));
        placed.Y = std::clamp(window.Y, primary.Y, std::max(primary.Y, primary.Y + primary.Height - window.Height));
        return placed;
    }
};

}  // namespace mirtel
