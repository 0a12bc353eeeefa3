/*
 * Runs OGIF paged downloads. A header page opens a Download, data pages are appended in order, and
 * the last page turns the bytes into a ContentFamily program, a StoredFile and a picture slot for
 * the panel. When a store folder is set, the last page also triggers a StoreWriter write, and the
 * final reply carries that write's future. Construction options choose the store folder and the
 * answer mode.
 */
#include "sim/sign/ogif_family.h"

#include <charconv>
#include <iostream>

#include "protocol/words.h"
#include "sim/files/image_decode.h"
#include "sim/files/store_writer.h"

namespace sim {
namespace {

constexpr std::uint16_t kHeaderPage = 0xFEFE;
constexpr std::uint16_t kComplete = 0xFFFF;
// The eight bytes are 2 for the program id, 2 for the page, 2 for T, 1 for the type and 1 for the
// mark or n.
constexpr std::size_t kPageFields = 8;  // program id, page, T, type, mark or n
constexpr std::size_t kHeaderData = 44;
constexpr std::size_t kPageBytes = 248;
// Alias offset and length inside the 44 header-page option bytes.
constexpr std::size_t kAliasAt = 11;
constexpr std::size_t kAliasBytes = 16;

// A picture file's pixels for the panel; nullptr for a file that is no picture it reads.
std::shared_ptr<const display::Picture> DecodePicture(std::span<const std::uint8_t> file)
{
    // OBMP is tried first, then XBMP.
    auto picture = DecodeObmp(file);
    if (!picture) picture = DecodeXbmp(file);
    if (!picture) return nullptr;
    return std::make_shared<const display::Picture>(
        display::Picture{picture->width, picture->height, std::move(picture->rgb)});
}

}  // namespace

OgifFamily::~OgifFamily() = default;

OgifFamily::OgifFamily(const SimOptions& options, ContentFamily& programs) : programs_(programs)
{
    if (const auto it = options.find(kStoreOption); it != options.end()) {
        storeFolder_ = it->second;
        // The writer exists only when a folder is given, so Finish and WaitForStores skip storing
        // without it.
        store_ = std::make_unique<StoreWriter>();
    }
    if (const auto it = options.find(kAnswerOption); it != options.end()) {
        const std::string& kind = it->second;
        long from = 0;
        // Points past "silent:"; it is read only after the prefix and the length have been
        // checked.
        const char* digits = kind.data() + 7;
        if (kind == "same") {
            answer_ = Answer::Same;
        } else if (kind == "done") {
            answer_ = Answer::Done;
        } else if (kind == "skip") {
            answer_ = Answer::Skip;
        } else if (kind.rfind("silent:", 0) == 0 && kind.size() > 7 &&
                   std::from_chars(digits, kind.data() + kind.size(), from).ptr ==
                       kind.data() + kind.size()) {
            answer_ = Answer::Silent;
            silentFrom_ = from;
        } else {
            std::cerr << "signsim: --ogif-answer wants same, done, skip or silent:K, not \"" << kind
                      << "\"\n";
        }
    }
}

Reply OgifFamily::Answered(std::uint8_t status, std::uint16_t programId, std::uint8_t fileType,
                           std::uint16_t page) const
{
    // Both words go high byte first; program id 0x0102 is sent as 01 02.
    return Reply{{status, static_cast<std::uint8_t>(programId >> 8), static_cast<std::uint8_t>(programId),
                  fileType, static_cast<std::uint8_t>(page >> 8), static_cast<std::uint8_t>(page)}};
}

std::optional<Reply> OgifFamily::Handle(const Request& request)
{
    if (request.command != "OGIF") return std::nullopt;
    const std::vector<std::uint8_t>& data = request.data;
    // Too short to hold the page fields, so the reply is a bare status.
    if (data.size() < kPageFields) return Reply{{kStatusRejected}};
    const std::uint16_t programId = protocol::WordAt(data, 0);
    const std::uint16_t page = protocol::WordAt(data, 2);
    const std::uint16_t pages = protocol::WordAt(data, 4);
    const std::uint8_t fileType = data[6];

    if (page == kHeaderPage) {
        // A header page must be exactly 52 bytes with the mark 20 55 at bytes 7 and 8, a nonzero
        // page count and an id below kFileIds. A rejected header leaves any open download
        // untouched.
        if (data.size() != kPageFields + kHeaderData || data[7] != 0x20 || data[8] != 0x55 || pages == 0 ||
            programId >= ContentFamily::kFileIds)
            return Answered(kStatusRejected, programId, fileType, kHeaderPage);
        // A new header page starts the download afresh.
        download_ = Download{programId, pages, fileType, {data.begin() + kPageFields, data.end()}, 0, {}};
        // Normally asks for page 0; "done" answers FFFF instead.
        return Answered(0x00, programId, fileType, answer_ == Answer::Done ? kComplete : 0);
    }

    const std::size_t n = data[7];
    // n is the data byte count at offset 7, and the page must be exactly 8 + n bytes with n at
    // most 248.
    if (data.size() != kPageFields + n || n > kPageBytes)
        return Answered(kStatusRejected, programId, fileType, page);
    // From page K on, pages are dropped before they touch the download, which stays waiting at
    // that page.
    if (answer_ == Answer::Silent && page >= silentFrom_) return Reply{{}, true};
    if (!download_ || download_->programId != programId || download_->pages != pages ||
        download_->fileType != fileType)
        return Answered(kStatusOutOfOrder, programId, fileType, kHeaderPage);
    Download& d = *download_;
    if (page != d.next) return Answered(kStatusOutOfOrder, programId, fileType, d.next);
    // Every page but the last is full.
    if (page + 1 < pages && n != kPageBytes) return Answered(kStatusRejected, programId, fileType, d.next);

    d.bytes.insert(d.bytes.end(), data.begin() + kPageFields, data.end());
    d.next = static_cast<std::uint16_t>(page + 1);
    if (d.next == d.pages) {
        Reply done = Answered(0x00, programId, fileType, answer_ == Answer::Same ? page : kComplete);
        // The store's future goes on the last reply only, so that reply waits until the file is
        // written.
        done.after = Finish(d);
        download_.reset();
        return done;
    }
    // Skips one page: after page 0 the sign expects page 2, so a later page 1 is answered with
    // status 03.
    if (answer_ == Answer::Skip) d.next = static_cast<std::uint16_t>(d.next + 1);
    return Answered(0x00, programId, fileType, answer_ == Answer::Same ? page : d.next);
}

std::shared_future<void> OgifFamily::Finish(Download& download)
{
    ContentFamily::Program program;
    // The mode comes from the second option byte: 1 stays 1 and any other value becomes 0.
    program.type = download.options[1] == 1 ? 1 : 0;
    std::string alias(download.options.begin() + kAliasAt, download.options.begin() + kAliasAt + kAliasBytes);
    // Cut at the first zero, so "LOGO" followed by zero bytes becomes "LOGO".
    alias.resize(alias.find('\0') == std::string::npos ? alias.size() : alias.find('\0'));
    program.alias = alias;
    program.options = download.options;
    program.text = std::move(download.bytes);
    StoredFile& file = files_[download.programId];
    file.fileType = download.fileType;
    file.bytes = program.text;
    // A repeated id replaces the earlier file and picture; the decoder is stored so the slot can
    // decode later.
    pictures_[download.programId] = std::make_shared<PictureSlot>(file.bytes, &DecodePicture);
    programs_.StoreProgram(download.programId, std::move(program));
    // The store works on its own thread; only the answer to this page waits for it,
    // so the file is there once the download is answered, and nobody else waits.
    if (!store_) return {};
    // The file is posted under the folder, named by the program id.
    return store_->Post({storeFolder_ + "/" + std::to_string(download.programId), file.fileType, file.bytes})
        .value_or(std::shared_future<void>());
}

void OgifFamily::Describe(PanelDraft& draft) const
{
    // Hands each picture slot to the panel, in ascending id order because pictures_ is a map.
    for (const auto& [id, picture] : pictures_) draft.pictures.emplace_back(id, picture);
}

void OgifFamily::WaitForStores()
{
    // With no store folder there is nothing to wait for.
    if (store_) store_->WaitIdle();
}

std::string OgifFamily::Extension(std::uint8_t fileType, std::span<const std::uint8_t> bytes)
{
    // Passes the choice to FileExtension, which uses both the type byte and the file's bytes.
    return FileExtension(fileType, bytes);
}

}  // namespace sim
