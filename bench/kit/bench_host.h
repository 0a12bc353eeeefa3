#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bench/kit/dialogs.h"
#include "bench/kit/settings_source.h"
#include "bench/kit/transfers.h"
#include "bench/links/reply_buffer.h"

namespace kit {

// What a page may ask of the window: show a frame, send its bytes or exchange ready
// wire bytes, read the reply, and the shared controls of the link area, the monitor
// and the status line. The boxes, setup.cfg and long transfers are roles of their own
// that the host takes on, so a part that needs only one of them asks for that one.
// TForm1 implements it; a page holds a reference and never reaches into another
// page's controls. Below this interface a frame is bytes; only the window's manual
// Send reads EditHexData back.
class BenchHost : public Dialogs, public SettingsSource, public Transfers {
public:
    // EditSignEdit's text (a decimal sign id).
    virtual std::string SignIdText() const = 0;
    // Writes EditHexData.
    virtual void SetHexData(const std::string& frameText) = 0;
    // Fills Memo1 from EditHexData with the given layout (0 to 5).
    virtual void ShowFrameLayout(int layout) = 0;
    // Sends a frame given in bytes over the chosen link with the serial panel's port
    // and baud, as the manual Send sends EditHexData: the SEND line shows the bytes as
    // FrameText. The reply count (above 0) or 0 / -1 for no reply.
    virtual int SendFrame(std::span<const std::uint8_t> frame) = 0;
    virtual const links::ReplyBuffer& Reply() const = 0;
    // One exchange of ready wire bytes (escaped, with head and end) over the chosen
    // link, as the font writer sends its pages. With log off the exchange writes no
    // PORT, SEND or RECV lines; the reply goes to Reply(). Result as SendFrame.
    virtual int ExchangeBytes(std::span<const std::uint8_t> wire, bool log) = 0;
    // A monitor line "[" + tag + "]: " + text, with the separator when asked.
    virtual void MonitorLog(const std::string& tag, const std::string& text, bool separator) = 0;
    // Removes every line of MemoOut, as its clear button does. Hosts without a
    // monitor to show keep the default.
    virtual void ClearMonitor() {}
    virtual void SetStatusText(const std::string& text) = 0;  // LabelMsg
};

}  // namespace kit
