/*
 * Works out a window's client rectangle inside a screen's free area: the designed size, cut to fit
 * the area less the frame but never below the minimum, then centred.
 */
#include "bench/shell/window_placement.h"

#include <algorithm>

namespace shell {

QRect WindowPlacement(const QSize& designed, const QSize& minimum, const QRect& available,
                      const QMargins& frame)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int width = std::max(minimum.width(), std::min(designed.width(), available.width() - frameWidth));
    const int height =
        std::max(minimum.height(), std::min(designed.height(), available.height() - frameHeight));
    // Centred; a window larger than the area (its minimum) starts at the area's corner.
    const int x = available.x() + std::max(0, (available.width() - width - frameWidth) / 2) + frame.left();
    const int y = available.y() + std::max(0, (available.height() - height - frameHeight) / 2) + frame.top();
    return QRect(x, y, width, height);
}

}  // namespace shell
