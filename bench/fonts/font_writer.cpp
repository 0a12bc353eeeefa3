#include "bench/fonts/font_writer.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/fonts/font_files.h"
#include "bench/fonts/font_flash_range.h"
#include "bench/fonts/font_folder.h"
#include "bench/fonts/font_names.h"
#include "bench/fonts/sign_font_frames.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/frame_send.h"
#include "bench/kit/transfer_progress.h"
#include "protocol/frame_text.h"

namespace fonts {

namespace fs = std::filesystem;

struct FontWriter::Run {
    std::unique_ptr<kit::TransferProgress> progress;
    std::size_t file = 0;  // 1-based, of files
    std::size_t files = 0;
    long long bytesSent = 0;
    long long bytesTotal = 0;
    bool unfinished = false;  // some pages of the current file went out, not all were answered
};

FontWriter::FontWriter(kit::BenchHost& host, std::uint16_t signId) : host_(host), signId_(signId) {}

FontWriter::Outcome FontWriter::WriteTempFontsToSign(const std::string& tempFolder,
                                                     const std::set<std::string>& made)
{
    const fs::path folder(tempFolder);
    const std::vector<std::string> names = PlainFiles(tempFolder);
    // Only the copies this download made are written; anything else lying in the
    // folder would go to whatever address its name happens to give.
    const auto ours = [&](const std::string& name) {
        return made.count(name) > 0 && IsDownloadFileName(name);
    };
    Run run;
    for (const std::string& name : names) {
        if (!ours(name)) continue;
        std::error_code error;
        const auto size = fs::file_size(folder / name, error);
        if (!error) run.bytesTotal += static_cast<long long>(size);
        ++run.files;
    }
    run.progress = host_.BeginTransfer("Send Font to LED");
    if (!run.progress) return Outcome::Failed;

    int written = 0;
    for (const std::string& name : names) {
        if (!ours(name)) {
            host_.MonitorLog("PASS", "Not made by this download, skip _temp/" + name, false);
            continue;
        }
        ++run.file;
        const std::string tag = DownloadAddressText(name);
        std::error_code error;
        const auto size = fs::file_size(folder / name, error);
        host_.MonitorLog(tag, std::to_string(error ? 0 : size) + " Bytes is writing... :" + tag, false);
        const Outcome outcome = WriteFileToSignMemory(DownloadAddress(name), (folder / name).string(), run);
        if (outcome == Outcome::Failed) host_.MonitorLog(tag, "Error!", false);
        if (outcome != Outcome::Written) {
            if (run.unfinished) EraseUnfinished(DownloadAddress(name));
            return outcome;
        }
        ++written;
    }
    host_.MonitorLog("MWRD", "total " + std::to_string(written), false);
    host_.MonitorLog("MWRD", "[0,0]: 写了" + std::to_string(written) + "个BIN码", false);
    return Outcome::Written;
}

FontWriter::Outcome FontWriter::WriteFileToSignMemory(std::uint32_t address, const std::string& path,
                                                      Run& run)
{
    run.unfinished = false;
    // The file is read once: a file that changes meanwhile is sent as it was.
    const FontFileContent content = ReadFontFile(path);
    std::string refusal = content.error;
    if (refusal.empty()) refusal = FlashRangeRefusal(path, address, content.bytes.size());
    if (!refusal.empty()) {
        host_.MonitorLog("ERROR", refusal, false);
        return Outcome::Failed;
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.bytes.data()),
                                              content.bytes.size());
    const std::size_t size = bytes.size();
    // k counts the pages of this file sent so far, T is the file's page count; an
    // empty file is one empty page.
    const long long pages = PageCount(size);
    host_.MonitorLog("FILE LEN", std::to_string(size), false);
    host_.MonitorLog("TIMES", std::to_string(pages), false);
    host_.SetStatusText("");
    host_.MonitorLog("MWRD", "Mode=0x55,Fast Flash Clear 4K", false);

    for (long long k = 1; k <= pages; ++k) {
        const std::span<const std::uint8_t> page =
            bytes.subspan(static_cast<std::size_t>(k - 1) * kPageBytes);
        const std::size_t n = std::min(page.size(), kPageBytes);
        const std::vector<std::uint8_t> wire = BuildPageWrite(signId_, address, page.first(n));
        run.progress->Show("file " + std::to_string(run.file) + " of " + std::to_string(run.files) +
                               ", page " + std::to_string(k) + " of " + std::to_string(pages),
                           run.bytesSent, run.bytesTotal);
        host_.MonitorLog("SEND", std::to_string(k) + "/" + std::to_string(pages) + ": " + std::to_string(n),
                         false);
        host_.SetHexData("Send binary");
        run.unfinished = true;
        if (host_.ExchangeBytes(wire, false) < 4) return Outcome::Failed;
        if (k == pages) run.unfinished = false;
        run.bytesSent += static_cast<long long>(n);
        if (run.progress->PageAnswered()) {
            host_.MonitorLog("STOP", kit::CancelledText(k, pages), true);
            return Outcome::Cancelled;
        }
        address += kPageBytes;
    }
    return Outcome::Written;
}

void FontWriter::EraseUnfinished(std::uint32_t address)
{
    // The sign lists a font by the FT mark of its first page; the delete frame clears
    // that mark so a font whose last pages never came is not listed.
    const int result = kit::ShowAndExchange(host_, BuildFontDeleteFrame(signId_, address), kit::kKeepView);
    const std::string where = protocol::HexText32(address);
    if (Accepted(host_.Reply().bytes, result)) {
        host_.MonitorLog("ERASE", "Unfinished font at " + where + " erased", false);
    } else {
        host_.MonitorLog("ERASE",
                         "Unfinished font at " + where + " could not be erased: the sign may list it", false);
    }
}

}  // namespace fonts
