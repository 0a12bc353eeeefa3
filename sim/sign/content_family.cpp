/*
 * Implements the sign's content commands. Handle matches the four command letters and passes the
 * data to one handler per command; each handler checks the length and the fields, then answers
 * with a status byte (0x00, kStatusRejected or kStatusNotFound) or with a record. Programs sit in
 * a map from file id to Program held by a shared pointer, and ChangePrograms replaces that pointer
 * on every change, so a map given to the panel stays as it was. The play tables, the listing
 * position and the RAM variables live in the family itself; flash variables and raw memory go
 * through the shared SignMemory. Describe copies all this into a panel draft.
 */
#include "sim/sign/content_family.h"

#include <algorithm>

#include "protocol/content/inst_options.h"
#include "protocol/words.h"

namespace sim {
namespace {

// INST's fixed option bytes, which come before the alias and the program text.
constexpr std::size_t kInstHeader = protocol::content::kInstOptionBytes;
constexpr std::size_t kAliasBytes = 16;

// A reply whose data is the status byte alone, at reply offset 10.
Reply Status(std::uint8_t status) { return Reply{{status}}; }

}  // namespace

// `ramVariables_` starts as kRamVariables empty strings, so VRAM, MRED and RamVariable can index 0
// to 15 directly.
ContentFamily::ContentFamily(std::shared_ptr<SignMemory> memory)
    : ramVariables_(kRamVariables), memory_(std::move(memory))
{
}

std::optional<Reply> ContentFamily::Handle(const Request& request)
{
    const std::string& c = request.command;
    const std::vector<std::uint8_t>& data = request.data;
    // The counter rises before the handler runs, so rejected requests count too; ChangePrograms
    // adds one more when the programs actually change.
    if (c == "INST" || c == "DELP" || c == "DALL" || c == "PRAM" || c == "PLAY") ++playChanges_;
    if (c == "INST") return Inst(data);
    if (c == "ALAS") return Alas(data);
    if (c == "GETX") return Getx(data);
    if (c == "DELP") return Delp(data);
    if (c == "DALL") {
        ChangePrograms([](ProgramMap& programs) { programs.clear(); });
        // Forgets the listing position, so the next continued ALAS listing starts from the first
        // program.
        lastListed_.reset();
        return Status(0x00);
    }
    if (c == "PRAM") return Pram(data);
    if (c == "PLAY") return Play(data);
    if (c == "VRAM") return Variable(data, false);
    if (c == "VROM") return Variable(data, true);
    if (c == "MRED") return Mred(data);
    if (c == "MWRD") return Mwrd(data);
    return std::nullopt;
}

Reply ContentFamily::Inst(const std::vector<std::uint8_t>& data)
{
    // Short data is refused before ReadInstOptions reads the header.
    if (data.size() < kInstHeader) return Status(kStatusRejected);
    const protocol::content::InstOptions options = protocol::content::ReadInstOptions(data);
    const std::uint8_t type = options.programType;
    const std::uint16_t fileId = options.startFileId;
    const std::size_t m = options.aliasLength;
    const std::size_t total = options.textLength;
    // Type is 0, 1 or 2, and `textLength` covers the alias and the text together, so it must match
    // the bytes exactly: with aliasLength 3 and textLength 10 the data are kInstHeader + 10 bytes,
    // 3 of alias and 7 of text.
    if (type > 2 || fileId >= kFileIds || m > kAliasBytes || total < m || data.size() != kInstHeader + total)
        return Status(kStatusRejected);
    const std::string alias(data.begin() + kInstHeader, data.begin() + static_cast<long>(kInstHeader + m));
    const std::vector<std::uint8_t> text(data.begin() + static_cast<long>(kInstHeader + m), data.end());
    // Type 2 appends to a stored program and keeps its alias, type and options; when no program
    // has that id, the request falls through and stores a new program of type 0.
    if (type == 2 && programs_->count(fileId)) {
        // Append: the new text goes on after the stored one.
        ChangePrograms([&](ProgramMap& programs) {
            Program& program = programs.at(fileId);
            program.text = program.text.Joined(text);
        });
        return Status(0x00);
    }
    Program program;
    program.type = type == 1 ? 1 : 0;
    program.alias = alias;
    program.text = text;
    program.options.assign(data.begin() + protocol::content::kInstKeptFrom,
                           data.begin() + protocol::content::kInstKeptEnd);
    ChangePrograms([&](ProgramMap& programs) { programs[fileId] = std::move(program); });
    return Status(0x00);
}

// The record is status 00, file id high byte then low byte, the type, the alias cut or zero-padded
// to 16 bytes, then 01 when hidden. For id 0x0102, type 1 and alias "AB" that is 00 01 02 01 'A'
// 'B', 14 zeros, 01: 21 bytes.
Reply ContentFamily::AliasRecord(std::uint16_t fileId) const
{
    // std::map::at throws for an absent id; every caller passes an id it found in the map.
    const Program& program = programs_->at(fileId);
    Reply reply{
        {0x00, static_cast<std::uint8_t>(fileId >> 8), static_cast<std::uint8_t>(fileId), program.type}};
    std::string name = program.alias.substr(0, kAliasBytes);
    name.resize(kAliasBytes, '\0');
    reply.data.insert(reply.data.end(), name.begin(), name.end());
    reply.data.push_back(program.Hidden() ? 0x01 : 0x00);
    return reply;
}

Reply ContentFamily::Alas(const std::vector<std::uint8_t>& data)
{
    if (data.size() != 4) return Status(kStatusRejected);
    const std::uint8_t query = data[0];
    // Query 0x20 reports the running program; bytes 1 to 3 are not read in that case.
    if (query == 0x20) {
        const auto running = RunningFileId();
        return running ? AliasRecord(*running) : Status(kStatusNotFound);
    }
    if (query != 0x00 && query != 0x10) return Status(kStatusRejected);
    std::map<std::uint16_t, Program>::const_iterator next;
    // 0x55 lists from the id in bytes 2 and 3. With 0x00, query 0x00 starts again at the first
    // program and query 0x10 goes on after the last one listed: with programs 3, 5 and 9 and 5
    // last listed, the next is 9, then not found, which leaves `lastListed_` at 9.
    if (data[1] == 0x55) {
        next = programs_->lower_bound(protocol::WordAt(data, 2));  // the first at or after the start id
    } else if (data[1] == 0x00) {
        next = (query == 0x00 || !lastListed_) ? programs_->begin() : programs_->upper_bound(*lastListed_);
    } else {
        return Status(kStatusRejected);
    }
    if (next == programs_->end()) return Status(kStatusNotFound);
    lastListed_ = next->first;
    return AliasRecord(next->first);
}

Reply ContentFamily::Getx(const std::vector<std::uint8_t>& data)
{
    // Byte 0 is how many free ids in a row are wanted, bytes 2 and 3 the start, and bytes 4 and 5
    // an end that is not included, capped at kFileIds.
    if (data.size() != 6 || data[0] == 0) return Status(kStatusRejected);
    const int scale = data[0];
    const int end = std::min<int>(protocol::WordAt(data, 4), kFileIds);
    // The first id from the start with `scale` free ids in a row before the end.
    for (int id = protocol::WordAt(data, 2); id + scale <= end; ++id) {
        const auto taken = programs_->lower_bound(static_cast<std::uint16_t>(id));
        if (taken == programs_->end() || taken->first >= id + scale)
            return Reply{{0x00, 0x00, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)}};
        // The loop's ++id then moves past the taken id. With scale 2, start 0 and programs at 1
        // and 2: id 0 meets 1 and goes on at 2, meets 2 and goes on at 3, finds nothing taken and
        // answers 3.
        id = taken->first;  // continue after the taken id
    }
    // A failed search keeps the four-byte shape, with zeros in the id.
    return Reply{{kStatusNotFound, 0x00, 0x00, 0x00}};
}

Reply ContentFamily::Delp(const std::vector<std::uint8_t>& data)
{
    // The record is built before the erase because AliasRecord reads the map; the reply is the
    // deleted program's alias record.
    if (data.size() != 4 || data[0] != 0 || data[1] != 0) return Status(kStatusRejected);
    const std::uint16_t fileId = protocol::WordAt(data, 2);
    if (!programs_->count(fileId)) return Status(kStatusNotFound);
    Reply record = AliasRecord(fileId);
    ChangePrograms([&](ProgramMap& programs) { programs.erase(fileId); });
    return record;
}

Reply ContentFamily::Pram(const std::vector<std::uint8_t>& data)
{
    // Every form is 11 bytes long. 0x00 and 0x11 clear the RAM table, so the flash table or the
    // first visible program runs again; 0x01 sets a file id range with a group letter A to Z; 0x10
    // sets program numbers 1 to 9, which may come in either order. Loops are in byte 8 and seconds
    // in byte 10.
    if (data.size() != 11) return Status(kStatusRejected);
    switch (data[0]) {
        case 0x00:
        case 0x11:
            ramTable_.reset();
            return Status(0x00);
        case 0x01: {
            const Selection range{false, protocol::WordAt(data, 3), protocol::WordAt(data, 5), data[7]};
            if (range.last >= kFileIds || range.first > range.last || range.group < 'A' || range.group > 'Z')
                return Status(kStatusRejected);
            ramTable_ = range;
            ramTiming_ = {data[8], data[10]};
            return Status(0x00);
        }
        case 0x10: {
            const Selection numbers{true, protocol::WordAt(data, 3), protocol::WordAt(data, 5), 0};
            if (numbers.first < 1 || numbers.first > 9 || numbers.last < 1 || numbers.last > 9)
                return Status(kStatusRejected);
            ramTable_ = numbers;
            ramTiming_ = {data[8], data[10]};
            return Status(0x00);
        }
        default:
            return Status(kStatusRejected);
    }
}

Reply ContentFamily::Play(const std::vector<std::uint8_t>& data)
{
    // Bytes 2 and 3 must be 6 and byte 5 must be 1. 0x50 clears the flash table; 0x5A sets a range
    // from bytes 6 to 9 with the group in byte 4.
    if (data.size() != 10 || protocol::WordAt(data, 2) != 6 || data[5] != 1) return Status(kStatusRejected);
    if (data[0] == 0x50) {
        flashTable_.reset();
        return Status(0x00);
    }
    const Selection range{false, protocol::WordAt(data, 6), protocol::WordAt(data, 8), data[4]};
    if (data[0] != 0x5A || range.last >= kFileIds || range.first > range.last || range.group < 'A' ||
        range.group > 'Z')
        return Status(kStatusRejected);
    flashTable_ = range;
    return Status(0x00);
}

// By number, the smaller of the pair counts stored programs from 1 in id order: with programs 4, 7
// and 9 and the pair (3, 2), number 2 gives id 7. A number past the last program gives nullopt,
// and Pram keeps number 0 out.
std::optional<std::uint16_t> ContentFamily::FirstIn(const Selection& selection) const
{
    if (selection.byNumber) {
        // Program numbers count the stored programs in file id order; a reversed
        // pair runs from the smaller.
        const std::size_t number = std::min(selection.first, selection.last);
        if (number > programs_->size()) return std::nullopt;
        return std::next(programs_->begin(), static_cast<long>(number - 1))->first;
    }
    // By range, the answer is the first stored id at or after `first`, provided it is not past
    // `last`.
    const auto it = programs_->lower_bound(selection.first);
    if (it == programs_->end() || it->first > selection.last) return std::nullopt;
    return it->first;
}

// Numbers past the stored count are dropped, and ids with no program are skipped, so the list may
// be short or empty.
std::vector<std::uint16_t> ContentFamily::ProgramsIn(const Selection& selection) const
{
    std::vector<std::uint16_t> ids;
    if (selection.byNumber) {
        const std::size_t first = std::min(selection.first, selection.last);
        const std::size_t last = std::max(selection.first, selection.last);
        for (std::size_t number = first; number <= last && number <= programs_->size(); ++number)
            ids.push_back(std::next(programs_->begin(), static_cast<long>(number - 1))->first);
        return ids;
    }
    for (auto it = programs_->lower_bound(selection.first);
         it != programs_->end() && it->first <= selection.last; ++it)
        ids.push_back(it->first);
    return ids;
}

// A set table that selects no stored program gives nullopt; the code does not then try the other
// table or the visible programs.
std::optional<std::uint16_t> ContentFamily::RunningFileId() const
{
    if (ramTable_) return FirstIn(*ramTable_);
    if (flashTable_) return FirstIn(*flashTable_);
    for (const auto& [id, program] : *programs_) {
        if (!program.Hidden()) return id;
    }
    return std::nullopt;
}

Reply ContentFamily::Variable(const std::vector<std::uint8_t>& data, bool flash)
{
    // Byte 0 is the variable's number, and byte 1 its length, which must equal the bytes that
    // follow.
    if (data.size() < 2 || data[1] != data.size() - 2) return Status(kStatusRejected);
    const std::size_t number = data[0];
    const std::vector<std::uint8_t> text(data.begin() + 2, data.end());
    if (flash) {
        // The string must be shorter than its slot, leaving room for at least one terminating 00.
        if (number >= kFlashVariables || text.size() >= kFlashVariableBytes) return Status(kStatusRejected);
        std::vector<std::uint8_t> slot = text;
        slot.resize(kFlashVariableBytes, 0x00);
        // The slot is padded with zeros and written at base + 32 × number: variable 3 lies at
        // 0xA060.
        memory_->Write(kFlashVariableBase + static_cast<std::uint32_t>(kFlashVariableBytes * number), slot);
    } else {
        if (number >= kRamVariables || text.size() >= kRamVariableBytes) return Status(kStatusRejected);
        ramVariables_[number] = text;
    }
    return Status(0x00);
}

std::vector<std::uint8_t> ContentFamily::RamVariable(int number) const
{
    // std::vector::at throws for a number outside 0 to 15.
    return ramVariables_.at(static_cast<std::size_t>(number));
}

std::vector<std::uint8_t> ContentFamily::FlashVariable(int number) const
{
    std::vector<std::uint8_t> bytes;
    memory_->Read(kFlashVariableBase +
                      static_cast<std::uint32_t>(kFlashVariableBytes) * static_cast<std::uint32_t>(number),
                  kFlashVariableBytes, bytes);
    // A slot never written reads as erased flash (FF).
    return {bytes.begin(),
            std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0x00 || b == 0xFF; })};
}

// Byte 0 selects the memory, bytes 1 to 3 hold a 24-bit big-endian address, and bytes 4 and 5 a
// count of at most 256; the reply echoes the address after the status.
Reply ContentFamily::Mred(const std::vector<std::uint8_t>& data)
{
    if (data.size() != 6) return Status(kStatusRejected);
    const std::uint8_t memory = data[0];
    const std::uint32_t address = static_cast<std::uint32_t>(data[1] << 16 | data[2] << 8 | data[3]);
    const std::size_t count = protocol::WordAt(data, 4);
    if (count > kMaxRead) return Status(kStatusRejected);
    std::vector<std::uint8_t> bytes;
    if (memory == 0x00) {
        if (!memory_->Read(address, count, bytes)) return Status(kStatusRejected);
    } else if (memory >= 0x10 && memory < 0x10 + kRamVariables) {
        // A RAM variable reads as its string followed by zeros, whatever the address.
        bytes = ramVariables_[memory - 0x10];
        // The resize also cuts: a count below the string's length returns part of it, and a count
        // of 0 returns nothing.
        bytes.resize(count, 0x00);
    } else {
        return Status(kStatusRejected);  // the serial ports' buffers are not kept
    }
    Reply reply{{0x00, data[1], data[2], data[3]}};
    reply.data.insert(reply.data.end(), bytes.begin(), bytes.end());
    return reply;
}

// Byte 0 is the mode, bytes 1 to 3 a big-endian address, and the rest are the bytes to write.
Reply ContentFamily::Mwrd(const std::vector<std::uint8_t>& data)
{
    if (data.size() < 4) return Status(kStatusRejected);
    const std::uint32_t address = static_cast<std::uint32_t>(data[1] << 16 | data[2] << 8 | data[3]);
    const std::span<const std::uint8_t> bytes(data.begin() + 4, data.end());
    if (data[0] == 0x55) {
        // A page of a file: each 4 KB sector the page starts is erased first.
        if (bytes.size() > kMaxRead || address + bytes.size() > SignMemory::kSize)
            return Status(kStatusRejected);
        const std::uint32_t step = SignMemory::kSectorSize;
        // Starts at the first sector boundary at or after the address and erases each boundary
        // inside the written span; `sector == address` catches a write that begins on a boundary,
        // even an empty one. At 0x1000 with 0x1800 bytes, 0x1000 and 0x2000 are erased; at 0x1800
        // with 0x100 bytes, none is.
        for (std::uint32_t sector = (address + step - 1) / step * step;
             sector == address || sector < address + bytes.size(); sector += step)
            memory_->EraseSector(sector);
        return Status(memory_->Write(address, bytes) ? 0x00 : kStatusRejected);
    }
    // A plain write at a 32-bit address below 16 MB (the fill, a font's delete mark).
    if (data[0] != 0x00 || bytes.empty() || bytes.size() > kMaxRead) return Status(kStatusRejected);
    return Status(memory_->Write(address, bytes) ? 0x00 : kStatusRejected);
}

}  // namespace sim

namespace sim {

// Tables and variables are filled in at once. The program list is left to a callback in
// `afterwards` that holds the current map pointer; the flash table carries no timing, so it gets 0
// loops and 0 seconds.
void ContentFamily::Describe(PanelDraft& draft) const
{
    display::PanelState& state = draft.state;
    const auto table = [&](const std::optional<Selection>& selection, int loops, int seconds) {
        return selection ? std::optional(display::TableView{ProgramsIn(*selection), loops, seconds})
                         : std::nullopt;
    };
    state.ramTable = table(ramTable_, ramTiming_.loops, ramTiming_.seconds);
    state.flashTable = table(flashTable_, 0, 0);
    for (int i = 0; i < kRamVariables; ++i) state.ramVariables[static_cast<std::size_t>(i)] = RamVariable(i);
    for (int i = 0; i < kFlashVariables; ++i) state.flashVariables.push_back(FlashVariable(i));
    // The programs are shared, not copied: the sign waits for none of them.
    draft.afterwards.push_back([programs = programs_](display::PanelState& s) {
        for (const auto& [id, program] : *programs)
            s.programs.emplace_hint(
                s.programs.end(), id,
                display::ProgramView{program.Hidden(), program.text, program.options, nullptr});
    });
}

}  // namespace sim
