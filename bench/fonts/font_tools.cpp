/*
 * Plans the work of the local font file tools on the rows of the file list, and assigns, sorts and
 * reports those rows. PassOf and PlanPerRow hold the per-row rules that the rename, U-disk and
 * BoardScribe plans share. Each plan returns ToolStep values for the caller to carry out, and each
 * step carries grid row index+1. FirstRefusal checks the planned Rename and Copy steps against the
 * flash limits before any file is touched, and AssignAddresses applies the same check while it
 * fills the address column.
 */
#include "bench/fonts/font_tools.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "bench/fields/integer_field.h"
#include "bench/fonts/font_flash_range.h"
#include "bench/fonts/font_names.h"
#include "protocol/frame_text.h"

namespace fonts {
namespace {

// Lowercases each cell from the id column to the last one and ends each with '/'. Because '/'
// sorts below every digit and letter, "FT1" (key "ft1/") comes before "FT10" (key "ft10/").
std::string Folded(const FileRow& row)
{
    std::string key;
    for (std::size_t c = kFontId; c < kColumns; ++c) {
        for (const char ch : row[c])
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
        key.push_back('/');
    }
    return key;
}

bool Contains(const std::string& text, std::string_view piece)
{
    return text.find(piece) != std::string::npos;
}

// Rows that are not fonts or have no address pass with their reason; nullopt for the
// rows a tool works on.
std::optional<ToolStep> PassOf(const FileRow& row, int gridRow)
{
    // The font test comes first, so a non-font row without an address is reported as "Not font".
    if (!IsFontRow(row)) return ToolStep{ToolStep::Kind::Pass, gridRow, "Not font: " + row[kFontId], {}, {}};
    if (row[kAddress].empty())
        return ToolStep{ToolStep::Kind::Pass, gridRow, "No address :" + row[kFileName], {}, {}};
    return std::nullopt;
}

// What a tool would make of a font row: the new name, the target (a name in the
// font folder, or a path relative to it), or the error that stops the tool.
struct Planned {
    std::string newName;
    std::string target;
    std::string error;
};

// The checks run in a fixed order: pass, then leave, then stop. A row that would be left is never
// stopped, even when its plan carries an error. Stop ends the loop, so if row 2 of 3 fails, only
// rows 1 and 2 get steps.
template <typename Plan>
std::vector<ToolStep> PlanPerRow(const FileRows& rows, ToolStep::Kind kind, Plan plan)
{
    std::vector<ToolStep> steps;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FileRow& row = rows[i];
        const int gridRow = static_cast<int>(i) + 1;
        if (auto pass = PassOf(row, gridRow)) {
            steps.push_back(*pass);
            continue;
        }
        const Planned planned = plan(row);
        // A file that already has the new name, or whose name is too short to be a
        // font file's, is left as it is.
        if (planned.newName == row[kFileName] || row[kFileName].size() <= 3) {
            steps.push_back({ToolStep::Kind::Leave, gridRow, {}, {}, {}});
            continue;
        }
        if (!planned.error.empty()) {
            steps.push_back({ToolStep::Kind::Stop, gridRow, planned.error, {}, {}});
            break;
        }
        steps.push_back({kind, gridRow, {}, row[kFileName], planned.target});
    }
    return steps;
}

}  // namespace

// Only item 1 gives 0x00010000; every other value, out-of-range ones included, gives 0x00100000.
std::uint32_t FontBase(int item) { return item == 1 ? 0x00010000 : 0x00100000; }

bool IsFontRow(const FileRow& row) { return !Contains(row[kFontId], "@"); }

std::string AssignAddresses(FileRows& rows, std::uint32_t base, const std::string& folder)
{
    // The work happens on a copy, so a refusal part way through leaves the caller's rows
    // unchanged.
    FileRows assigned = rows;
    // 64 bits and the check before each step: a flash cell of gigabytes neither
    // wraps the address nor gives the next font the same one.
    std::uint64_t address = base;
    for (FileRow& row : assigned) {
        if (!IsFontRow(row)) continue;
        // A Flash cell that holds no number adds 0, so the next font gets the same address. With
        // base 0x00010000 and flash sizes 0x1000 then 0x2000, the fonts get 0x00010000 and
        // 0x00011000.
        const std::uint64_t flash = SizeOfCell(row[kFlash]).value_or(0);
        if (std::string refusal = FlashRangeRefusal(folder + row[kFileName], address, flash);
            !refusal.empty())
            return refusal;
        row[kAddress] = protocol::HexText32(static_cast<std::uint32_t>(address));
        address += flash;
    }
    rows = std::move(assigned);
    return {};
}

std::string FirstRefusal(const FileRows& rows, const std::vector<ToolStep>& steps, const std::string& folder,
                         bool needAddress)
{
    for (const ToolStep& step : steps) {
        if (step.kind != ToolStep::Kind::Rename && step.kind != ToolStep::Kind::Copy) continue;
        // Steps whose row lies outside the list are skipped rather than refused.
        if (step.row < 1 || step.row > static_cast<int>(rows.size())) continue;
        const FileRow& row = rows[static_cast<std::size_t>(step.row - 1)];
        // The size comes from the Bytes column, not the Flash column that AssignAddresses uses;
        // text that is not a number counts as 0.
        const std::uint64_t size = SizeOfCell(row[kBytes]).value_or(0);
        const std::string path = folder + row[kFileName];
        std::string refusal =
            needAddress ? FlashRangeRefusal(path, row[kAddress], size) : FontSizeRefusal(path, size);
        if (!refusal.empty()) return refusal;
    }
    return {};
}

void SortById(FileRows& rows)
{
    // Each key is computed once per row. The stable sort keeps rows with equal keys in their old
    // order.
    std::vector<std::pair<std::string, FileRow>> keyed;
    keyed.reserve(rows.size());
    for (const FileRow& row : rows) keyed.emplace_back(Folded(row), row);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Column kNo is restored by position, so the numbering stays in grid order after the rows
        // move.
        const std::string number = rows[i][kNo];
        rows[i] = keyed[i].second;
        rows[i][kNo] = number;
    }
}

std::vector<ToolStep> PlanRename(const FileRows& rows)
{
    return PlanPerRow(rows, ToolStep::Kind::Rename, [](const FileRow& row) {
        const std::string name = FontFileName(row);
        // A rename keeps the file in the font folder, so its new name and its target are the same.
        return Planned{name, name, {}};
    });
}

std::vector<ToolStep> PlanUdiskCopies(const FileRows& rows)
{
    return PlanPerRow(rows, ToolStep::Kind::Copy, [](const FileRow& row) {
        const std::string name = UdiskFileName(row);
        // The target is relative to the font folder and sits inside kUdiskFolder.
        return Planned{name, std::string(kUdiskFolder) + "/" + name, {}};
    });
}

std::vector<ToolStep> PlanBoardScribeCopies(const FileRows& rows)
{
    return PlanPerRow(rows, ToolStep::Kind::Copy, [](const FileRow& row) {
        const std::string name = BoardScribeFileName(row);
        // The id's characters after "FT" (at most ten) as a decimal number.
        const std::string digits = row[kFontId].size() > 2 ? row[kFontId].substr(2, 10) : std::string();
        const fields::IntegerField id = fields::ParseIntegerField(digits);
        // This error stops the tool only when PlanPerRow has not already left the row.
        if (!id.value) return Planned{name, {}, id.error};
        const char* folder = *id.value < 200 ? kAsciiFolder : kAsianFolder;
        return Planned{name, std::string(folder) + "/" + name, {}};
    });
}

std::vector<ToolStep> PlanDownloadCopies(const FileRows& rows, const std::vector<int>& gridRows)
{
    std::vector<ToolStep> steps;
    // Only the listed grid rows are planned, in the order given. Rows out of range are skipped
    // silently, and a repeated row gives a repeated step.
    for (const int gridRow : gridRows) {
        if (gridRow < 1 || gridRow > static_cast<int>(rows.size())) continue;
        const FileRow& row = rows[static_cast<std::size_t>(gridRow - 1)];
        // "FT" may appear anywhere in the id, not only at its start.
        if (!Contains(row[kFontId], "FT")) {
            steps.push_back({ToolStep::Kind::Pass,
                             gridRow,
                             "FT not found, can't copy " + row[kFontId] + " to _temp/",
                             {},
                             {}});
            continue;
        }
        if (row[kAddress].size() < 2) {
            steps.push_back({ToolStep::Kind::Pass,
                             gridRow,
                             "Address len<2, can't copy " + row[kFileName] + " to _temp/" + row[kAddress],
                             {},
                             {}});
            continue;
        }
        steps.push_back({ToolStep::Kind::Copy, gridRow, {}, row[kFileName], DownloadFileName(row[kAddress])});
    }
    return steps;
}

std::vector<ReportLine> FontReport(const FileRows& rows)
{
    std::vector<ReportLine> lines;
    for (const FileRow& row : rows) {
        // Example line: "a.bin  ----  FT01_Arial_16x8_4096 bytes".
        if (Contains(row[kFontId], "FT")) {
            lines.push_back({"FONT", row[kFileName] + "  ----  " + row[kFontId] + "_" + row[kFontName] + "_" +
                                         row[kHeight] + "x" + row[kWidth] + "_" + row[kBytes] + " bytes"});
        } else {
            lines.push_back({"FILE", row[kFileName]});
        }
    }
    return lines;
}

}  // namespace fonts
