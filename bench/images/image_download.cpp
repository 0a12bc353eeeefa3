#include "bench/images/image_download.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "bench/images/byte_file.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/frame_send.h"

namespace images {
namespace {

// Layout 0 of the protocol view: the plain frame.
constexpr int kFrameLayout = 0;

std::string PageText(std::uint64_t page, std::uint64_t pages)
{
    return "page " + std::to_string(page) + " of " + std::to_string(pages);
}

}  // namespace

DownloadResult DownloadImageFile(kit::BenchHost& host, const DownloadOptions& options)
{
    DownloadResult result;
    std::error_code error;
    if (!std::filesystem::is_regular_file(options.path, error)) {
        host.Warn("Cannot open " + options.path + ": " + (error ? error.message() : "not a file"));
        return result;
    }
    // The file is read once, before the first page: a file that changes while it is
    // sent still goes out as it was, with the page count that fits it. A file that is
    // too long, or grows too long before it is read, is refused without reading it all.
    constexpr std::uint64_t kMostBytes = kOgifMaxPages * kOgifPageBytes;
    const auto tooLong = [&](const std::string& size) {
        host.Warn("The file " + options.path + " is " + size + " bytes long; at most " +
                  std::to_string(kMostBytes) + " bytes can be sent.");
        return result;
    };
    if (const std::uintmax_t stated = std::filesystem::file_size(options.path, error);
        !error && stated > kMostBytes)
        return tooLong(std::to_string(stated));
    const FileBytes read = ReadByteFile(options.path, kMostBytes);
    if (!read.error.empty()) {
        host.Warn("Cannot open " + options.path + ": " + read.error);
        return result;
    }
    if (read.bytes.size() > kMostBytes) return tooLong("more than " + std::to_string(kMostBytes));
    const std::span<const std::uint8_t> content(read.bytes);
    const std::uint64_t size = content.size();
    const std::uint64_t dataPages = OgifPageCount(size);

    const OgifFile file{options.signId, options.programId, static_cast<std::uint16_t>(dataPages),
                        options.fileType};
    // k counts the pages sent, the header page as page 1; the total is T + 1.
    result.pagesTotal = dataPages + 1;
    const auto progress = host.BeginTransfer(kDownloadTitle);
    if (!progress) return result;
    std::uint64_t bytesSent = 0;
    for (std::int64_t p = -1; p < static_cast<std::int64_t>(dataPages); ++p) {
        progress->Show(PageText(result.pagesSent + 1, result.pagesTotal), static_cast<long long>(bytesSent),
                       static_cast<long long>(size));
        std::size_t n = 0;
        protocol::FrameBuild frame;
        if (p < 0) {
            frame = OgifHeaderFrame(file, options.program);
        } else {
            const std::span<const std::uint8_t> rest = content.subspan(bytesSent);
            n = std::min<std::size_t>(rest.size(), kOgifPageBytes);
            frame = OgifDataFrame(file, static_cast<std::uint16_t>(p), rest.first(n));
        }
        const int count = kit::ShowAndExchange(host, frame, kFrameLayout);
        ++result.pagesSent;
        bytesSent += n;

        const OgifAnswer answer = ReadOgifAnswer(host.Reply().bytes, count);
        if (!answer.replied) {
            result.end = DownloadEnd::NoReply;
            return result;
        }
        if (!answer.accepted) {
            host.Inform(kRejectedText);
            result.end = DownloadEnd::Rejected;
            return result;
        }
        if (answer.page == kOgifComplete) {
            result.end = DownloadEnd::Complete;
            return result;
        }
        if (p >= 0 && answer.page == static_cast<std::uint16_t>(p)) {
            host.Inform(kSamePageText);
            result.end = DownloadEnd::SamePage;
            return result;
        }
        // Cancel takes effect once the page in flight is answered, before the next.
        const bool more = p + 1 < static_cast<std::int64_t>(dataPages);
        if (more && progress->PageAnswered()) {
            host.MonitorLog("STOP",
                            kit::CancelledText(static_cast<long long>(result.pagesSent),
                                               static_cast<long long>(result.pagesTotal)),
                            true);
            result.end = DownloadEnd::Cancelled;
            return result;
        }
    }
    result.end = DownloadEnd::AllSent;
    return result;
}

}  // namespace images
