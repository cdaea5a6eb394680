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

    // Far edges in 64 bits: a stored position may be anywhere a 32-bit number reaches.
    long long Right() const { return static_cast<long long>(X) + Width; }
    long long Bottom() const { return static_cast<long long>(Y) + Height; }

    bool Intersects(const TRect& o) const { return X < o.Right() && o.X < Right() && Y < o.Bottom() && o.Y < Bottom(); }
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
        double best = Distance(window, primary);
        for (const TRect& screen : screens)
            if (const double d = Distance(window, screen); d < best) {
                best = d;
                nearest = screen;
            }
        TRect placed = window;
        placed.X = static_cast<int>(std::clamp<long long>(window.X, nearest.X, std::max<long long>(nearest.X, nearest.Right() - window.Width)));
        placed.Y = static_cast<int>(std::clamp<long long>(window.Y, nearest.Y, std::max<long long>(nearest.Y, nearest.Bottom() - window.Height)));
        return placed;
    }

private:
    static long long Overlap(const TRect& a, const TRect& b)
    {
        const long long w = std::min(a.Right(), b.Right()) - std::max(a.X, b.X);
        const long long h = std::min(a.Bottom(), b.Bottom()) - std::max(a.Y, b.Y);
        return w > 0 && h > 0 ? w * h : 0;
    }
    // Squared distance between the nearest points of two rectangles. Each gap may reach 2^32,
    // whose square no 64-bit integer holds; a double is exact for any gap between screens.
    static double Distance(const TRect& a, const TRect& b)
    {
        const auto dx = static_cast<double>(std::max({0LL, b.X - a.Right(), a.X - b.Right()}));
        const auto dy = static_cast<double>(std::max({0LL, b.Y - a.Bottom(), a.Y - b.Bottom()}));
        return dx * dx + dy * dy;
    }
};

}  // namespace mirtel
