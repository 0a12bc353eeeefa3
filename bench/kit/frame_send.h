#pragma once

#include "bench/kit/bench_host.h"
#include "protocol/frame_build.h"

// Inline: the pure folders that drive a BenchHost (the image download, the font
// writer) use it without linking the kit's widgets.
namespace kit {

// The protocol view's layout for a frame, or kKeepView to leave the view as it is.
inline constexpr int kKeepView = -1;

namespace detail {

inline bool ShowFrame(BenchHost& host, const protocol::FrameBuild& frame, int layout)
{
    if (!frame.ok()) {
        host.MonitorLog("ERROR", frame.error, true);
        return false;
    }
    host.SetHexData(frame.Text());
    if (layout != kKeepView) host.ShowFrameLayout(layout);
    return true;
}

}  // namespace detail

// The one way a page sends a built frame: its FrameText goes into EditHexData, the
// protocol view shows it with the layout, and the bytes go through the link session
// with LabelMsg emptied first, as the common send does. A refused build logs its
// reason as an ERROR line and sends nothing; false then.
inline bool ShowAndSend(BenchHost& host, const protocol::FrameBuild& frame, int layout)
{
    if (!detail::ShowFrame(host, frame, layout)) return false;
    host.SetStatusText("");
    host.SendFrame(frame.bytes);
    return true;
}

// The same, exchanged for the reply: the reply count (above 0), or 0 when nothing was
// sent or nothing came back. LabelMsg stays as it is.
inline int ShowAndExchange(BenchHost& host, const protocol::FrameBuild& frame, int layout)
{
    if (!detail::ShowFrame(host, frame, layout)) return 0;
    const int result = host.SendFrame(frame.bytes);
    return result > 0 ? result : 0;
}

}  // namespace kit
