#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "display/shared_bytes.h"

namespace display {

// A picture program's pixels: 8-bit red, green, blue, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// A rectangle of the panel; a width or height of 0 reaches to the panel's edge.
struct Area {
    int x = 0;
    int width = 0;
    int y = 0;
    int height = 0;
    bool operator==(const Area&) const = default;
};

struct ProgramView {
    bool hidden = false;
    SharedBytes text;                        // GBK with markup and brace codes
    std::vector<std::uint8_t> options;       // INST data bytes 3 to 30
    std::shared_ptr<const Picture> picture;  // set for a downloaded picture program
    bool operator==(const ProgramView&) const = default;
};

// A play table: its programs in the order they play, how often each runs and for
// how long (loops 0 and seconds 0: one run each, the table over and over).
struct TableView {
    std::vector<std::uint16_t> fileIds;
    int loops = 0;
    int seconds = 0;
    bool operator==(const TableView&) const = default;
};

struct WindowView {
    Area area;
    std::vector<std::uint8_t> options;  // header bytes 7 to 15
    int asciiFont = 256;
    int asianFont = 528;
    std::vector<std::uint8_t> text;
    std::optional<std::uint16_t> linkedFileId;
    bool operator==(const WindowView&) const = default;
};

struct EventView {
    std::optional<std::uint16_t> startFileId;
    std::vector<WindowView> windows;  // the defined ones, in number order
    std::optional<Area> cleared;
    std::optional<Area> flashing;
    struct Move {
        int lines = 0;
        bool black = false;
        bool down = false;
        bool operator==(const Move&) const = default;
    };
    std::optional<Move> moved;
    std::vector<std::uint8_t> directText;
    std::optional<Area> directArea;
    bool operator==(const EventView&) const = default;
};

// The sign's clock: its reading (milliseconds since 1970-01-01 00:00 of its local
// time) at a virtual moment; it runs on from there.
struct SignClock {
    long long epochMs = 0;
    long long atMs = 0;
};

struct CountdownView {
    bool shown = false;  // running or paused
    bool running = false;
    int remainingSeconds = 0;  // at atMs
    long long atMs = 0;
};

// Everything the panel shows, as the sign holds it. Times are virtual milliseconds.
struct PanelState {
    std::map<std::uint16_t, ProgramView> programs;
    std::optional<TableView> ramTable;
    std::optional<TableView> flashTable;
    std::optional<EventView> event;  // set in event mode
    std::array<std::vector<std::uint8_t>, 16> ramVariables;
    std::vector<std::vector<std::uint8_t>> flashVariables;  // 128 strings, each up to its first 00
    SignClock clock;
    CountdownView countdown;
    bool power = true;
    bool autoBrightness = true;
    int brightnessLevel = 7;     // 0 to 7, when not automatic
    std::optional<int> shownId;  // STID: the sign id shown on the whole panel
    long long playStartMs = 0;   // when what plays now began to play
};

}  // namespace display
