/*
 * Handles EVEN requests by keeping event-mode state: up to seven windows, each holding either a
 * text or a linked file id, plus the last screen operation of each kind. Handle checks the
 * sub-command and payload length, then changes windows_ or screen_ directly or passes header
 * sub-commands to Header. Describe passes this state to the panel only while event mode is on.
 * Every EVEN request adds to playChanges_, which Mark reports.
 */
#include "sim/sign/event_family.h"

#include "protocol/content/window_header.h"
#include "protocol/words.h"

namespace sim {
namespace {

// The payload length each sub-command takes; 06 is the header plus its text.
constexpr std::size_t kHeaderBytes = protocol::content::kWindowHeaderBytes;
// Values 0 to 1023 name a start file; this value, one above that range, means no start program.
constexpr std::uint16_t kInitialStatus = 0x0400;  // "01" with 04 00: no start program

}  // namespace

// Unpacks the window area that begins at offset at in the payload into this family's own Area.
EventFamily::Area EventFamily::AreaAt(const std::vector<std::uint8_t>& payload, std::size_t at)
{
    const protocol::content::WindowArea area =
        protocol::content::ReadWindowArea(std::span(payload).subspan(at));
    return {area.x, area.width, area.y, area.height};
}

std::optional<Reply> EventFamily::Handle(const Request& request)
{
    if (request.command != "EVEN") return std::nullopt;
    // Counted before validation, so rejected requests add to PlayChanges too.
    ++playChanges_;
    const std::vector<std::uint8_t>& data = request.data;
    // Sub-command, m, then exactly m payload bytes.
    if (data.size() < 2 || data[1] != data.size() - 2) return Ack(kStatusRejected);
    const std::uint8_t sub = data[0];
    const std::vector<std::uint8_t> payload(data.begin() + 2, data.end());
    const std::size_t m = payload.size();

    switch (sub) {
        case 0x00:
            if (m != 0) return Ack(kStatusRejected);
            // Leaving event mode stops every window but keeps its contents; Describe then shows
            // nothing.
            eventMode_ = false;
            for (Window& window : windows_) window.started = false;
            return Ack();
        case 0x01: {
            if (m != 2) return Ack(kStatusRejected);
            const std::uint16_t value = protocol::WordAt(payload, 0);
            // For example, value 5 is accepted as start file 5, value 0x0400 as no start file, and
            // 1024 with any other value above it is rejected.
            if (value != kInitialStatus && value > 1023) return Ack(kStatusRejected);
            eventMode_ = true;
            // Entering event mode drops every window and every earlier screen operation.
            windows_ = {};
            screen_ = {};
            startFileId_ = value == kInitialStatus ? std::nullopt : std::optional<std::uint16_t>(value);
            return Ack();
        }
        case 0x02:
            if (m != 7 || payload[6] > 2) return Ack(kStatusRejected);
            // The area is read from the start of the payload and the memory from byte 6: 0 for A,
            // 1 for B, 2 for both.
            screen_.cleared = {{AreaAt(payload, 0), payload[6]}};
            return Ack();
        case 0x03:
            if (m != 8) return Ack(kStatusRejected);
            screen_.action = {{AreaAt(payload, 0), payload[7]}};
            return Ack();
        case 0x04:
            if (m != 3 || payload[1] > 1 || payload[2] > 1) return Ack(kStatusRejected);
            // Lines, black and down; black and down must each be 0 or 1.
            screen_.moved = std::array<int, 3>{payload[0], payload[1], payload[2]};
            return Ack();
        case 0x05:
            if (m != 8 || payload[7] > 1) return Ack(kStatusRejected);
            screen_.flash = {{AreaAt(payload, 0), payload[7] == 1}};
            return Ack();
        case 0x06:
        case 0x09:
            return Header(sub, payload);
        case 0x07:
        case 0x08: {
            // Sub-command 07 takes two payload bytes and 08 takes one; only byte 0 is read as a
            // window mask.
            if (m != (sub == 0x07 ? 2u : 1u)) return Ack(kStatusRejected);
            for (std::size_t i = 0; i < kWindows; ++i) {
                // Bit i selects window i+1; for example, mask 0x05 selects windows 1 and 3.
                if (!(payload[0] & (1u << i))) continue;
                if (sub == 0x07) {
                    windows_[i].started = true;
                } else {
                    // Clearing removes the text and the link but keeps the window defined,
                    // together with its area and options.
                    windows_[i].text.clear();
                    windows_[i].linkedFileId.reset();
                }
            }
            return Ack();
        }
        default:
            return Ack(kStatusRejected);
    }
}

// Sub-command 06 is a window header followed by its text; 09 is a header alone whose word16 names
// a linked file.
Reply EventFamily::Header(std::uint8_t sub, const std::vector<std::uint8_t>& payload)
{
    if (payload.size() < kHeaderBytes || (sub == 0x09 && payload.size() != kHeaderBytes))
        return Ack(kStatusRejected);
    const protocol::content::WindowHeader header = protocol::content::ReadWindowHeader(payload);
    const std::uint8_t number = header.window;
    // Window 0 is allowed and means RAM directory mode; 1 to 7 are the windows.
    if (number > kWindows) return Ack(kStatusRejected);
    const std::vector<std::uint8_t> text(payload.begin() + kHeaderBytes, payload.end());
    if (number == 0) {
        // RAM directory mode: written straight into the chosen memory.
        screen_.directArea = {header.area.x, header.area.width, header.area.y, header.area.height};
        screen_.directText = text;
        return Ack();
    }
    Window& window = windows_[number - 1];
    window.defined = true;
    window.area = {header.area.x, header.area.width, header.area.y, header.area.height};
    // Only the header bytes from kWindowKeptFrom to kWindowKeptEnd are kept as the window's
    // options.
    window.options.assign(payload.begin() + protocol::content::kWindowKeptFrom,
                          payload.begin() + protocol::content::kWindowKeptEnd);
    if (sub == 0x06) {
        window.asciiFont = header.word16;
        window.asianFont = header.word18;
        window.text = text;
        // A window holds either a text or a link, never both, so setting one clears the other.
        window.linkedFileId.reset();
    } else {
        window.linkedFileId = header.word16;
        window.text.clear();
    }
    return Ack();
}

}  // namespace sim

namespace sim {
namespace {

// Converts to the display's area type, field for field.
display::Area AreaOf(const EventFamily::Area& area) { return {area.x, area.width, area.y, area.height}; }

}  // namespace

// Builds the event view from defined windows only, in window order. A flash is shown only while
// its flag is set, and the move's black and down values become booleans.
void EventFamily::Describe(PanelDraft& draft) const
{
    if (!eventMode_) return;
    display::EventView view;
    view.startFileId = startFileId_;
    for (const Window& w : windows_) {
        if (!w.defined) continue;
        view.windows.push_back({AreaOf(w.area), w.options, w.asciiFont, w.asianFont, w.text, w.linkedFileId});
    }
    if (screen_.cleared) view.cleared = AreaOf(screen_.cleared->first);
    if (screen_.flash && screen_.flash->second) view.flashing = AreaOf(screen_.flash->first);
    if (screen_.moved)
        view.moved =
            display::EventView::Move{(*screen_.moved)[0], (*screen_.moved)[1] == 1, (*screen_.moved)[2] == 1};
    view.directText = screen_.directText;
    if (screen_.directArea) view.directArea = AreaOf(*screen_.directArea);
    draft.state.event = std::move(view);
}

}  // namespace sim
