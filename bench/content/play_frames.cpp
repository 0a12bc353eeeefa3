/*
 * Builds the play-table and program-select frames for the file id page, and the fixed entry lists
 * for their drop-down boxes. Each builder packs its options struct into a data block and wraps it
 * with protocol::BenchFrame: PLAY for the flash play table, PRAM for the RAM table and program
 * select. A box without a choice reports position -1, which Position sends as 0xFF.
 */
#include "bench/content/play_frames.h"

#include "protocol/wire_frame.h"
#include "protocol/words.h"

namespace content {

namespace {

// -1 (no choice in the box) becomes 0xFF; any other position is cast to its low byte.
std::uint8_t Position(int position) { return position < 0 ? 0xFF : static_cast<std::uint8_t>(position); }

// Numbered(1, 3, "Loop ", " Times") gives "Loop 1 Times", "Loop 2 Times" and "Loop 3 Times"; first
// > last gives no entries.
std::vector<std::string> Numbered(int first, int last, const std::string& prefix, const std::string& suffix)
{
    std::vector<std::string> entries;
    for (int i = first; i <= last; ++i) entries.push_back(prefix + std::to_string(i) + suffix);
    return entries;
}

}  // namespace

FrameBuild BuildPlayTableFrame(const PlayTableOptions& o)
{
    std::vector<std::uint8_t> data;
    const std::uint8_t brk = o.breakRunning ? 0x01 : 0x00;
    // The flash table leads with the enter byte, the break byte and the group, then start and end
    // as words, and goes out as PLAY.
    if (o.flash) {
        data = {static_cast<std::uint8_t>(o.enter ? 0x5A : 0x50), brk, 0x00, 0x06, o.group, 0x01};
        protocol::PushWord(data, o.start);
        protocol::PushWord(data, o.end);
        return {*protocol::BenchFrame(o.signId, "PLAY", data), {}};
    }
    // The RAM table gives enter, break, a zero byte, start and end words, the group, then the loop
    // and seconds positions with a zero byte between them, as PRAM.
    data = {static_cast<std::uint8_t>(o.enter ? 0x01 : 0x00), brk, 0x00};
    protocol::PushWord(data, o.start);
    protocol::PushWord(data, o.end);
    data.push_back(o.group);
    data.push_back(Position(o.loops));
    data.push_back(0x00);
    data.push_back(Position(o.seconds));
    return {*protocol::BenchFrame(o.signId, "PRAM", data), {}};
}

// The protocol view layout that matches the frame built with the same flash flag.
int PlayTableLayout(bool flash) { return flash ? kLayoutFlashPlayTable : kLayoutRamPlayTable; }

FrameBuild BuildProgramSelectFrame(const ProgramSelectOptions& o)
{
    // first and last are single bytes here, so program numbers above 255 keep only their low byte;
    // select chooses between the two command bytes.
    const std::uint8_t data[] = {static_cast<std::uint8_t>(o.select ? 0x10 : 0x11),
                                 0x01,
                                 0x00,
                                 0x00,
                                 static_cast<std::uint8_t>(o.first),
                                 0x00,
                                 static_cast<std::uint8_t>(o.last),
                                 0x00,
                                 Position(o.loops),
                                 0x00,
                                 Position(o.seconds)};
    return {*protocol::BenchFrame(o.signId, "PRAM", data), {}};
}

std::vector<std::string> GroupEntries()
{
    std::vector<std::string> entries;
    // One entry per letter A to Z; the file id page sends the first character of the chosen entry
    // as the group byte.
    for (char c = 'A'; c <= 'Z'; ++c) entries.emplace_back(1, c);
    return entries;
}

std::vector<std::string> FileIdEntries() { return Numbered(0, 1023, "", ""); }

std::vector<std::string> LoopEntries()
{
    // Position 0 is the endless entry and position n reads "Loop n Times", so the box position
    // itself is the count that is sent.
    std::vector<std::string> entries{"Loop Allways"};
    for (const std::string& e : Numbered(1, 6, "Loop ", " Times")) entries.push_back(e);
    return entries;
}

std::vector<std::string> SecondEntries()
{
    // Likewise, position 0 is "All Time" and position n is n seconds.
    std::vector<std::string> entries{"All Time"};
    for (const std::string& e : Numbered(1, 10, "", " Seconds")) entries.push_back(e);
    return entries;
}

std::vector<std::string> ProgramNumberEntries() { return Numbered(1, 9, "", ""); }
std::vector<std::string> TimesEntries() { return Numbered(0, 6, "", ""); }
std::vector<std::string> ShortSecondEntries() { return Numbered(0, 10, "", " S"); }

}  // namespace content
