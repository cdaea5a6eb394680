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

    // The frame's top edge and the caption: what must be seen to move a framed window.
    static constexpr int DesignedTitleBarHeight = 22;

    // A window whose top `mustShow` rows (the title bar; a frameless window's whole height)
    // the screens do not show whole is moved wholly onto the nearest screen, the primary one
    // among equals: it could not be dragged back. Screens are taken not to overlap.
    static TRect PlaceOnScreen(const TRect& window, int mustShow, const std::vector<TRect>& screens,
                               const TRect& primary)
    {
        const TRect needed{window.X, window.Y, window.Width, std::min(mustShow, window.Height)};
        long long shown = 0;
        for (const TRect& screen : screens)
            shown += Overlap(needed, screen);
        if (shown >= static_cast<long long>(needed.Width) * needed.Height)
            return window;
        TRect nearest = primary;
        long long best = Distance(window, primary);
        for (const TRect& screen : screens)
            if (const long long d = Distance(window, screen); d < best) {
                best = d;
                nearest = screen;
            }
        TRect placed = window;
        placed.X = std::clamp(window.X, nearest.X, std::max(nearest.X, nearest.X + nearest.Width - window.Width));
        placed.Y = std::clamp(window.Y, nearest.Y, std::max(nearest.Y, nearest.Y + nearest.Height - window.Height));
        return placed;
    }

private:
    static long long Overlap(const TRect& a, const TRect& b)
    {
        const long long w = std::min(a.X + a.Width, b.X + b.Width) - std::max(a.X, b.X);
        const long long h = std::min(a.Y + a.Height, b.Y + b.Height) - std::max(a.Y, b.Y);
        return w > 0 && h > 0 ? w * h : 0;
    }
    // Squared distance between the nearest points of two rectangles.
    static long long Distance(const TRect& a, const TRect& b)
    {
        const long long dx = std::max({0, b.X - (a.X + a.Width), a.X - (b.X + b.Width)});
        const long long dy = std::max({0, b.Y - (a.Y + a.Height), a.Y - (b.Y + b.Height)});
        return dx * dx + dy * dy;
    }
};

}  // namespace mirtel
