#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace shell {

// Where a window of the designed size opens on a screen whose free area is
// `available`: no wider or taller than that area with its frame (title bar, borders)
// around it, never below `minimum`, and centred in the area. The result is the
// window's inner geometry, without the frame.
QRect WindowPlacement(const QSize& designed, const QSize& minimum, const QRect& available,
                      const QMargins& frame);

}  // namespace shell
