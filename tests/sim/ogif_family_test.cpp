/*
 * Drives OgifFamily with header and data frames built by the bench's image builders, turned back
 * into requests, and reads each reply as a status byte and a page field. Pages must follow a
 * header, in order. The finished file lands in Files() and, through the shared ContentFamily, as a
 * program. Further tests cover the panel's picture slots, the extension chosen from type and
 * content, the answer option's reply patterns, and the store option's files on disk.
 */
#include "sim/sign/ogif_family.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/images/ogif_frames.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/temp_dir.h"

using Bytes = std::vector<std::uint8_t>;
using sim::OgifFamily;

namespace {

constexpr std::uint16_t kComplete = 0xFFFF;

// A family with its program store, fed the frames the bench's builders make.
class OgifFamilyTest : public ::testing::Test {
protected:
    // content is declared before family, so it is already constructed when the family is given it.
    explicit OgifFamilyTest(sim::SimOptions options = {}) : family(options, content) {}

    sim::Reply Send(const std::string& frameText)
    {
        const auto asked = testsupport::RequestOf(frameText);
        const sim::Request request{asked.signId, asked.command, asked.data};
        // Every request here belongs to the family, so a missing reply fails the test and becomes
        // a default Reply.
        const auto reply = family.Handle(request);
        EXPECT_TRUE(reply);
        return reply.value_or(sim::Reply{});
    }
    images::OgifFile Fields(std::size_t size, std::uint8_t type = 0x86, std::uint16_t id = 200) const
    {
        return {0xFEFE, id, static_cast<std::uint16_t>(images::OgifPageCount(size)), type};
    }
    sim::Reply Header(const images::OgifFile& fields, const images::OgifProgram& program = {})
    {
        return Send(images::OgifHeaderFrame(fields, program).Text());
    }
    sim::Reply Page(const images::OgifFile& fields, std::uint16_t page, const Bytes& file)
    {
        // Clamping from to the file size turns a page past the end into an empty slice rather than
        // an out-of-range subspan. The last page gets whatever remains.
        const std::size_t from = std::min(file.size(), std::size_t{page} * images::kOgifPageBytes);
        const std::size_t n = std::min(file.size() - from, images::kOgifPageBytes);
        return Send(images::OgifDataFrame(fields, page, std::span(file).subspan(from, n)).Text());
    }
    // Status and page field of a reply.
    static std::pair<int, int> Answer(const sim::Reply& reply)
    {
        // Returns -1, -1 for a silent reply or one too short for a page field. Otherwise it
        // returns byte 0 as the status and bytes 4 and 5, high byte first, as the page field.
        if (reply.silent || reply.data.size() < 6) return {-1, -1};
        return {reply.data[0], reply.data[4] << 8 | reply.data[5]};
    }
    static Bytes Pattern(std::size_t size)
    {
        Bytes bytes(size);
        // Bytes differ from one position to the next and begin with 0x7D, one of the wire's marker
        // bytes.
        for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(k * 7 + 0x7D);
        return bytes;
    }

    sim::ContentFamily content;
    OgifFamily family;
};

TEST_F(OgifFamilyTest, TakesPagesInOrderAndKeepsTheFileAsAProgram)
{
    // A file of 3 * 248 + 5 bytes takes four pages. Each reply names the next page wanted, and the
    // fourth page's reply gives kComplete.
    const Bytes file = Pattern(3 * 248 + 5);
    const auto fields = Fields(file.size());
    images::OgifProgram program;
    program.alias = "Logo";
    program.mode = 1;
    program.totalSeconds = 30;
    EXPECT_EQ(Answer(Header(fields, program)), std::make_pair(0, 0));
    EXPECT_EQ(Answer(Page(fields, 0, file)), std::make_pair(0, 1));
    EXPECT_EQ(Answer(Page(fields, 1, file)), std::make_pair(0, 2));
    EXPECT_EQ(Answer(Page(fields, 2, file)), std::make_pair(0, 3));
    EXPECT_EQ(Answer(Page(fields, 3, file)), std::make_pair(0, int{kComplete}));

    ASSERT_EQ(family.Files().count(200), 1u);
    EXPECT_EQ(family.Files().at(200).bytes, file);
    const auto& stored = content.Programs().at(200);
    EXPECT_EQ(stored.alias, "Logo");
    // The stored program is hidden, keeps the header's option bytes and holds the whole file as
    // its text.
    EXPECT_TRUE(stored.Hidden());
    EXPECT_EQ(stored.options, images::OgifHeaderData(program));
    EXPECT_EQ(stored.text, file);
}

TEST_F(OgifFamilyTest, EmptyFileIsOneEmptyPage)
{
    const auto fields = Fields(0);
    EXPECT_EQ(Answer(Header(fields)), std::make_pair(0, 0));
    // A zero-length file still needs page 0, sent empty. Without an alias, the program is named
    // Program.
    EXPECT_EQ(Answer(Page(fields, 0, {})), std::make_pair(0, int{kComplete}));
    EXPECT_TRUE(family.Files().at(200).bytes.empty());
    EXPECT_EQ(content.Programs().at(200).alias, "Program");
}

TEST_F(OgifFamilyTest, PagesOutOfOrderOrWithoutHeaderAreRefused)
{
    const Bytes file = Pattern(600);
    const auto fields = Fields(file.size());
    // Refusals carry status 0x03. The page field then names the page still wanted, or 0xFEFE when
    // no header matches the frame's id, as with id 205 below, which leaves the transfer for 200
    // intact.
    EXPECT_EQ(Answer(Page(fields, 0, file)), std::make_pair(0x03, 0xFEFE));  // no header page yet
    Header(fields);
    EXPECT_EQ(Answer(Page(fields, 1, file)), std::make_pair(0x03, 0));
    EXPECT_EQ(Answer(Page(fields, 0, file)), std::make_pair(0, 1));
    EXPECT_EQ(Answer(Page(fields, 0, file)), std::make_pair(0x03, 1));  // sent again
    EXPECT_EQ(Answer(Page(Fields(file.size(), 0x86, 205), 1, file)), std::make_pair(0x03, 0xFEFE));
    EXPECT_EQ(Answer(Page(fields, 1, file)), std::make_pair(0, 2));
    EXPECT_EQ(Answer(Page(fields, 2, file)), std::make_pair(0, int{kComplete}));
    EXPECT_EQ(family.Files().at(200).bytes, file);
}

TEST_F(OgifFamilyTest, ShortPagesBeforeTheLastAreRejected)
{
    const auto fields = Fields(600);
    Header(fields);
    // A short page while more pages should follow is refused, and nothing is stored.
    EXPECT_EQ(Answer(Page(fields, 0, Pattern(10))).first, OgifFamily::kStatusRejected);
    EXPECT_TRUE(family.Files().empty());
}

TEST_F(OgifFamilyTest, ANewHeaderPageStartsAgain)
{
    const Bytes first = Pattern(300);
    const Bytes second = Pattern(20);
    Header(Fields(first.size()));
    Page(Fields(first.size()), 0, first);
    // A header in mid-transfer discards the page already received and starts over, so the finished
    // file is the second one.
    EXPECT_EQ(Answer(Header(Fields(second.size()))), std::make_pair(0, 0));
    EXPECT_EQ(Answer(Page(Fields(second.size()), 0, second)), std::make_pair(0, int{kComplete}));
    EXPECT_EQ(family.Files().at(200).bytes, second);
}

// The panel's picture of a file is kept with the file: every look at the panel
// shares it (decoded once), and a file downloaded anew under the id brings its own.
TEST_F(OgifFamilyTest, ThePanelSharesOnePictureSlotPerDownloadedFile)
{
    const auto download = [&](const Bytes& file) {
        Header(Fields(file.size()));
        for (std::uint16_t page = 0; page < images::OgifPageCount(file.size()); ++page)
            Page(Fields(file.size()), page, file);
    };
    // The family and the content store each add to the draft; the deferred fills then run on the
    // draft's state.
    const auto describe = [&] {
        sim::PanelDraft draft;
        family.Describe(draft);
        content.Describe(draft);
        for (const auto& fill : draft.afterwards) fill(draft.state);
        return draft;
    };
    EXPECT_EQ(family.Panel(), &family);
    download(Pattern(300));
    const sim::PanelDraft first = describe();
    ASSERT_EQ(first.pictures.size(), 1u);
    EXPECT_EQ(first.pictures[0].first, 200);
    // The slot's file and the stored program's text share one buffer, and a second look returns
    // the same slot pointer.
    EXPECT_TRUE(first.state.programs.at(200).text.SameBuffer(first.pictures[0].second->File()));
    EXPECT_EQ(describe().pictures[0].second, first.pictures[0].second);
    EXPECT_EQ(first.pictures[0].second->Picture(), nullptr);  // a pattern is no picture

    download(Pattern(20));
    const sim::PanelDraft again = describe();
    ASSERT_EQ(again.pictures.size(), 1u);
    EXPECT_NE(again.pictures[0].second, first.pictures[0].second);
    EXPECT_TRUE(again.state.programs.at(200).text.SameBuffer(again.pictures[0].second->File()));
}

TEST_F(OgifFamilyTest, ExtensionByTypeAndContent)
{
    const Bytes obmp = {0x86, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA7, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0xCC, 0x00, 0x10, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const Bytes xbmp = {0x85, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x17, 0x01, 0x01, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0xD0, 0x00, 0x00, 0x03, 0x10, 0x20, 0x30};
    // Type 0x86 gives obmp only when the content decodes as one, and ogif otherwise. 0x85 chooses
    // between xbmp and xgif the same way, and 0x87 gives xgif for a pattern.
    EXPECT_EQ(OgifFamily::Extension({0x86, obmp}), "obmp");
    EXPECT_EQ(OgifFamily::Extension({0x86, Pattern(40)}), "ogif");
    EXPECT_EQ(OgifFamily::Extension({0x85, xbmp}), "xbmp");
    EXPECT_EQ(OgifFamily::Extension({0x85, Pattern(40)}), "xgif");
    EXPECT_EQ(OgifFamily::Extension({0x87, Pattern(40)}), "xgif");
}

struct AnswerCase {
    const char* option;
    std::vector<std::pair<int, int>> answers;  // header, page 0, page 1, page 2
};

class OgifAnswerTest : public OgifFamilyTest, public ::testing::WithParamInterface<AnswerCase> {
protected:
    OgifAnswerTest() : OgifFamilyTest({{OgifFamily::kAnswerOption, GetParam().option}}) {}
};

TEST_P(OgifAnswerTest, AnswersAsAsked)
{
    const Bytes file = Pattern(3 * 248);
    const auto fields = Fields(file.size());
    std::vector<std::pair<int, int>> answers = {Answer(Header(fields))};
    for (std::uint16_t p = 0; p < 3; ++p) answers.push_back(Answer(Page(fields, p, file)));
    EXPECT_EQ(answers, GetParam().answers);
}

// Replies to the header and pages 0 to 2 of a three-page file. With same, the field echoes the
// page just received. With done, the header and the last page get kComplete. With skip, page 0
// gets 2 and page 1 is refused. With silent:1, pages 1 and 2 go unanswered.
INSTANTIATE_TEST_SUITE_P(Options, OgifAnswerTest,
                         ::testing::Values(AnswerCase{"same", {{0, 0}, {0, 0}, {0, 1}, {0, 2}}},
                                           AnswerCase{"done", {{0, 0xFFFF}, {0, 1}, {0, 2}, {0, 0xFFFF}}},
                                           AnswerCase{"skip", {{0, 0}, {0, 2}, {3, 2}, {0, 0xFFFF}}},
                                           AnswerCase{"silent:1", {{0, 0}, {0, 1}, {-1, -1}, {-1, -1}}}));

// The folder exists before the family that stores into it.
struct StoreFolder {
    testsupport::TempDir folder;
};

// Bases are constructed in the order listed, so the TempDir exists when the family gets its path,
// and it is destroyed only after the family is gone.
class OgifStoreTest : public StoreFolder, public OgifFamilyTest {
protected:
    OgifStoreTest() : OgifFamilyTest({{OgifFamily::kStoreOption, folder.Path()}}) {}
    static Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(OgifStoreTest, WritesTheFileAndThePictureOfAnXbmp)
{
    const Bytes xbmp = {0x85, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x17, 0x01, 0x01, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0xD0, 0x00, 0x00, 0x03, 0x10, 0x20, 0x30};
    const auto fields = Fields(xbmp.size(), 0x85, 15);
    Header(fields);
    Page(fields, 0, xbmp);
    // WaitForStores comes before any read of the folder.
    family.WaitForStores();
    // Files are named by id and extension. An xbmp also gets a PNG of its picture, checked here by
    // its eight-byte signature.
    EXPECT_EQ(Read(folder.File("15.xbmp")), xbmp);
    const Bytes png = Read(folder.File("15.png"));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
}

TEST_F(OgifStoreTest, AnimationFilesHaveNoPicture)
{
    const Bytes gif = Pattern(260);
    const auto fields = Fields(gif.size(), 0x87, 30);
    Header(fields);
    Page(fields, 0, gif);
    Page(fields, 1, gif);
    family.WaitForStores();
    // Type 0x87 is stored as xgif, and no PNG is written.
    EXPECT_EQ(Read(folder.File("30.xgif")), gif);
    EXPECT_FALSE(std::filesystem::exists(folder.File("30.png")));
}

}  // namespace
