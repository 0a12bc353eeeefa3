/*
 * Drives the Make XBMP page through its buttons, check boxes and combo boxes, and checks what each
 * of its two converters shows, writes and reports. The OBMP converter is reached through
 * BtnOpenBitmap and BtnSaveObmp, and the XBMP one through BtnOpenBitmap2 and BtnSaveXbmp. Test
 * pictures come from Generated and are saved by Qt, or from WriteGif, since Qt cannot write GIF.
 * Each file dialog takes the next path queued in host.fileAnswers, so a path must be queued before
 * the click that opens the dialog. Message boxes collect in host.boxes and ObmpSaved paths in
 * saved; written files are compared byte for byte with the images:: builders' output.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/images/make_xbmp_page.h"
#include "bench/images/obmp_file.h"
#include "bench/images/seven_colour_preview.h"
#include "bench/images/xbmp_file.h"
#include "tests/support/page_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes so it can be compared exactly with what the builders produce.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A picture with every corner of the colour cube and some mid-tones.
QImage Generated(int w, int h)
{
    // Each channel is a coordinate times a prime, masked to 0..255, so neighbouring pixels differ;
    // for example, pixel (2, 1) gets red 74, green 53 and blue 87.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, ((x + y) * 29) & 0xFF));
    return image;
}

// Qt reads GIF but does not write it: a four-colour GIF whose LZW stream sends a
// clear code before every two pixels, so every code stays three bits wide.
void WriteGif(const std::string& path, int w, int h)
{
    // Width and height each go in twice, low byte first: once in the header and once before the
    // image, so values up to 65535 fit.
    Bytes gif = {'G',
                 'I',
                 'F',
                 '8',
                 '9',
                 'a',
                 static_cast<std::uint8_t>(w),
                 static_cast<std::uint8_t>(w >> 8),
                 static_cast<std::uint8_t>(h),
                 static_cast<std::uint8_t>(h >> 8),
                 0xF1,
                 0,
                 0,
                 0x00,
                 0x00,
                 0x00,
                 0xFF,
                 0x00,
                 0x00,
                 0x00,
                 0xFF,
                 0x00,
                 0xFF,
                 0xFF,
                 0xFF,  // black red green white
                 0x2C,
                 0,
                 0,
                 0,
                 0,
                 static_cast<std::uint8_t>(w),
                 static_cast<std::uint8_t>(w >> 8),
                 static_cast<std::uint8_t>(h),
                 static_cast<std::uint8_t>(h >> 8),
                 0x00,
                 0x02};
    // codes collects the packed bytes, bits holds the bits not yet written out, and count says how
    // many of them there are.
    Bytes codes;
    std::uint32_t bits = 0;
    int count = 0;
    // put places a three-bit code above the pending bits, least significant first, and moves out
    // each full byte; after three codes count reaches 9, one byte is pushed and 1 bit stays
    // pending.
    const auto put = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8) codes.push_back(static_cast<std::uint8_t>(bits));
    };
    // Pixel k sits at x = k % w and y = k / w and gets colour index (x + y) % 4, so the top row
    // runs 0, 1, 2, 3 and each later row starts one index further on.
    for (int k = 0; k < w * h; ++k) {
        if (k % 2 == 0) put(4);
        put((k % w + k / w) % 4);
    }
    // Code 5 follows the last pixel, and any bits left over are flushed as a final, partly filled
    // byte.
    put(5);
    if (count > 0) codes.push_back(static_cast<std::uint8_t>(bits));
    // The packed bytes go out in blocks of at most 255, each led by its length byte; 600 bytes
    // would become blocks of 255, 255 and 90.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        gif.push_back(static_cast<std::uint8_t>(n));
        gif.insert(gif.end(), codes.begin() + static_cast<long>(at),
                   codes.begin() + static_cast<long>(at + n));
    }
    // A zero-length block ends the image data, and the last byte closes the file.
    gif.insert(gif.end(), {0x00, 0x3B});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
}

// The page with its converters driven through their controls; dialogs are answered
// from the host's queue.
class MakeXbmpHandlersTest : public ::testing::Test, protected testsupport::PageDriver {
protected:
    // The connection is made before any test body runs, so every ObmpSaved path the page emits
    // during a test lands in saved.
    MakeXbmpHandlersTest() : PageDriver(page)
    {
        QObject::connect(&page, &MakeXbmpPage::ObmpSaved,
                         [this](const QString& path) { saved.push_back(path.toStdString()); });
    }

    // A null format lets Qt pick the writer from the file suffix; a failed save is reported, but
    // the path is still returned.
    std::string SavePicture(const std::string& name, const QImage& image, const char* format = nullptr)
    {
        const std::string path = home.File(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), format)) << name;
        return path;
    }
    // Reads back the pixmap a named label shows; the label must exist, since the pointer is not
    // checked.
    QImage Shown(const char* label) { return page.findChild<QLabel*>(label)->pixmap().toImage(); }
    // The path is queued first because the click opens the dialog that takes it;
    // CancelledDialogsChangeNothing clicks with the queue empty.
    void OpenObmpPicture(const std::string& path)
    {
        host.fileAnswers.push_back(path);
        Click("BtnOpenBitmap");
    }
    void OpenXbmpPicture(const std::string& path)
    {
        host.fileAnswers.push_back(path);
        Click("BtnOpenBitmap2");
    }

    // Members are built in declaration order: host needs home's path and page needs host, so these
    // three must stay in this order.
    testsupport::TempDir home;
    testsupport::TestBenchHost host{home.Path()};
    MakeXbmpPage page{host};
    // Holds the ObmpSaved paths in the order they were emitted; it is never cleared within a test.
    std::vector<std::string> saved;
};

TEST_F(MakeXbmpHandlersTest, OpensEveryPictureFormatAndShowsTheClippedSize)
{
    struct Case {
        const char* name;
        const char* format;
        int w, h;
        const char* shownW;
        const char* shownH;
    };
    // The size boxes and ImageNow are clipped to 1024 wide and 128 high, while Image1 keeps the
    // full picture: 1500 x 200 shows 1024 and 128, and 12 x 130 shows 12 and 128. The GIF case has
    // no format and is written by WriteGif. e.picture is a PNG under an unknown suffix, so it has
    // to be recognised by its content.
    const Case cases[] = {
        {"a.bmp", "BMP", 30, 20, "30", "20"},  {"b.png", "PNG", 1500, 200, "1024", "128"},
        {"c.jpg", "JPEG", 64, 16, "64", "16"}, {"d.gif", nullptr, 12, 130, "12", "128"},
        {"e.picture", "PNG", 5, 5, "5", "5"},
    };
    for (const Case& c : cases) {
        if (c.format) {
            SavePicture(c.name, Generated(c.w, c.h), c.format);
        } else {
            WriteGif(home.File(c.name), c.w, c.h);
        }
        OpenObmpPicture(home.File(c.name));
        EXPECT_EQ(Text("EditBitmapWidth"), c.shownW) << c.name;
        EXPECT_EQ(Text("EditBitmapHeight"), c.shownH) << c.name;
        EXPECT_EQ(Shown("Image1").size(), QSize(c.w, c.h)) << c.name;
        EXPECT_EQ(Shown("ImageNow").size(), QSize(std::min(c.w, 1024), std::min(c.h, 128))) << c.name;
        if (!c.format) {
            // The GIF's pixels arrive: its top row runs black, red, green, white.
            EXPECT_EQ(Shown("Image1").pixel(1, 0), qRgb(255, 0, 0));
            EXPECT_EQ(Shown("Image1").pixel(3, 0), qRgb(255, 255, 255));
        }
    }
    // The streamed message is evaluated only when the check fails, so front() is reached only when
    // boxes holds something.
    EXPECT_TRUE(host.boxes.empty()) << host.boxes.front();
}

TEST_F(MakeXbmpHandlersTest, PreviewFollowsTheColourBoxes)
{
    // Each channel of 250, 250, 10 shows as fully on or off, giving yellow. After that, each click
    // on a colour box changes the preview: green off leaves red, red off leaves black, and green
    // on again gives green.
    QImage yellow(2, 1, QImage::Format_RGB32);
    yellow.fill(qRgb(250, 250, 10));
    OpenObmpPicture(SavePicture("yellow.png", yellow));
    EXPECT_EQ(Shown("ImageNow").pixel(0, 0), qRgb(255, 255, 0));
    Click("CheckBoxGreen");
    EXPECT_EQ(Shown("ImageNow").pixel(0, 0), qRgb(255, 0, 0));
    Click("CheckBoxRed");
    EXPECT_EQ(Shown("ImageNow").pixel(0, 0), qRgb(0, 0, 0));
    Click("CheckBoxGreen");
    EXPECT_EQ(Shown("ImageNow").pixel(0, 0), qRgb(0, 255, 0));
}

TEST_F(MakeXbmpHandlersTest, AFileThatIsNoPictureChangesNothing)
{
    OpenObmpPicture(SavePicture("first.png", Generated(8, 4)));
    const std::string text = home.File("notes.png");
    std::ofstream(text) << "not a picture";
    OpenObmpPicture(text);
    // The failed open adds exactly one box, and the width and Image1 keep the 8 x 4 picture that
    // was opened before.
    ASSERT_EQ(host.boxes.size(), 1u);
    // rfind from position 0 can only match at the start, so this checks that the box begins with
    // the message and the path.
    EXPECT_EQ(host.boxes[0].rfind("Cannot read the picture " + text, 0), 0u) << host.boxes[0];
    EXPECT_EQ(Text("EditBitmapWidth"), "8");
    EXPECT_EQ(Shown("Image1").size(), QSize(8, 4));

    // The XBMP side refuses the same file with a second box and leaves its file name empty and its
    // width box, Edit6, at 0.
    OpenXbmpPicture(text);
    EXPECT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(Text("EditXbmpFile"), "");
    EXPECT_EQ(Text("Edit6"), "0");
}

TEST_F(MakeXbmpHandlersTest, CancelledDialogsChangeNothing)
{
    // No path is queued, so each dialog ends without a file and every field keeps its start value.
    Click("BtnOpenBitmap");
    Click("BtnOpenBitmap2");
    Click("BtnSaveObmp");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(Text("EditBitmapWidth"), "0");
    EXPECT_EQ(Text("EditXbmpFile"), "");
}

TEST_F(MakeXbmpHandlersTest, SavesTheObmpWithItsOwnExtensionAndHandsThePathOn)
{
    const QImage picture = Generated(100, 9);
    OpenObmpPicture(SavePicture("pic.png", picture));
    Click("CheckBoxBlue");
    // The dialog opens in the home folder named obmp1; the answer's .bmp suffix is replaced by
    // .obmp, so only out.obmp is written, and that path is both emitted and shown as the only box.
    host.fileAnswers.push_back(home.File("out.bmp"));
    Click("BtnSaveObmp");

    EXPECT_EQ(host.lastDialogFolder, home.Path());
    EXPECT_EQ(host.lastDialogName, "obmp1");
    const std::string path = home.File("out.obmp");
    EXPECT_EQ(saved, std::vector<std::string>{path});
    EXPECT_EQ(host.boxes, std::vector<std::string>{path});
    // The file must hold the preview as shown, with the colour boxes applied, together with the
    // picture's own 100 x 9 size.
    const QImage preview = images::SevenColourPreview(picture, {true, true, false});
    EXPECT_EQ(ReadBytes(path), images::BuildObmpFile(preview, {100, 9}));
    EXPECT_FALSE(std::filesystem::exists(home.File("out.bmp")));
}

TEST_F(MakeXbmpHandlersTest, SavingWithoutAPictureSaysSoAndWritesNothing)
{
    // None opened yet, then one that failed to open: no 0 x 0 file is reported as saved.
    const std::string text = home.File("notes.png");
    std::ofstream(text) << "not a picture";
    // saved is not cleared between rounds, so it must stay empty across both. In the second round,
    // the failed open adds its own box before the save's box.
    for (const bool triedToOpen : {false, true}) {
        host.boxes.clear();
        if (triedToOpen) OpenObmpPicture(text);
        // A name is queued so that a dialog, if one is shown, has an answer; even so, no
        // obmp1.obmp may appear.
        host.fileAnswers.push_back(home.File("obmp1"));
        Click("BtnSaveObmp");
        EXPECT_EQ(host.boxes.back(), kNoObmpPictureText);
        EXPECT_EQ(host.boxes.size(), triedToOpen ? 2u : 1u);
        EXPECT_FALSE(std::filesystem::exists(home.File("obmp1.obmp")));
        EXPECT_TRUE(saved.empty());
    }
}

TEST_F(MakeXbmpHandlersTest, APictureCutToTheObmpSizeSaysSoAndToWhat)
{
    struct Case {
        int w, h;
        const char* note;  // after the path; empty when the picture fits
    };
    // The note follows the path after a blank line. It is checked only as a prefix, so the first
    // case pins down the whole text and the others only its start; 1024 x 128 fits exactly and
    // gets the bare path.
    const Case cases[] = {
        {1500, 200,
         "The picture of 1500 x 200 pixels was cut to 1024 x 128: an OBMP file holds at most 1024 x 128 "
         "pixels, the rest is not in the file."},
        {1025, 10, "The picture of 1025 x 10 pixels was cut to 1024 x 10"},
        {20, 129, "The picture of 20 x 129 pixels was cut to 20 x 128"},
        {1024, 128, ""},
    };
    // Each round overwrites big.png and big.obmp, and the dialog answer big gains the .obmp
    // suffix.
    for (const Case& c : cases) {
        host.boxes.clear();
        OpenObmpPicture(SavePicture("big.png", Generated(c.w, c.h)));
        host.fileAnswers.push_back(home.File("big"));
        Click("BtnSaveObmp");
        const std::string path = home.File("big.obmp");
        ASSERT_EQ(host.boxes.size(), 1u) << c.w << " x " << c.h;
        if (*c.note == 0) {
            EXPECT_EQ(host.boxes[0], path);
        } else {
            EXPECT_EQ(host.boxes[0].rfind(path + "\n\n" + c.note, 0), 0u) << host.boxes[0];
        }
        // The file holds the part that was kept.
        const Bytes file = ReadBytes(path);
        // The file must hold at least 32 bytes before its header bytes are read.
        ASSERT_GE(file.size(), 32u);
        // Bytes 4 and 5 hold the width, low byte first, and byte 6 the height; 1500 is cut to
        // 1024, which is stored as 0x00, 0x04.
        EXPECT_EQ(file[4] | file[5] << 8, std::min(c.w, 1024));
        EXPECT_EQ(file[6], std::min(c.h, 128));
    }
}

TEST_F(MakeXbmpHandlersTest, AnObmpThatCannotBeWrittenIsReportedAndNotHandedOn)
{
    OpenObmpPicture(SavePicture("pic.png", Generated(4, 4)));
    // The folder named missing does not exist, so the write fails; the box starts with that path
    // and no ObmpSaved is emitted.
    host.fileAnswers.push_back(home.File("missing/out.obmp"));
    Click("BtnSaveObmp");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].rfind("Cannot write " + home.File("missing/out.obmp"), 0), 0u) << host.boxes[0];
    EXPECT_TRUE(saved.empty());
}

TEST_F(MakeXbmpHandlersTest, SavesTheXbmpNextToThePicture)
{
    const QImage picture = Generated(40, 6);
    const std::string source = SavePicture("shot.png", picture);
    // Opening fills in the file name, the height in Edit3 and the width in Edit6, and Image11
    // shows the whole 40 x 6 picture.
    OpenXbmpPicture(source);
    EXPECT_EQ(Text("EditXbmpFile"), source);
    EXPECT_EQ(Text("Edit3"), "6");
    EXPECT_EQ(Text("Edit6"), "40");
    EXPECT_EQ(Shown("Image11").size(), QSize(40, 6));

    // No dialog is used: the file goes next to the source as shot.XBMP and is overwritten in each
    // round. Its bytes must equal BuildXbmpFile for the stay value 400 and the compress flag, and
    // the box reports the byte count.
    for (const bool compress : {false, true}) {
        host.boxes.clear();
        page.findChild<QComboBox*>("ComboBoxObmpStay")->setCurrentText("400");
        page.findChild<QCheckBox*>("CheckComPress")->setChecked(compress);
        Click("BtnSaveXbmp");
        const std::string path = home.File("shot.XBMP");
        const Bytes file = ReadBytes(path);
        EXPECT_EQ(file, images::BuildXbmpFile(picture, {400, compress}));
        EXPECT_EQ(host.boxes, std::vector<std::string>{"Write " + std::to_string(file.size()) +
                                                       " bytes to XBMP File:\n\n" + path});
    }
}

TEST_F(MakeXbmpHandlersTest, XbmpWithoutItsPictureFileIsNotFound)
{
    // The first click comes before any picture is opened, and the second after the source has been
    // deleted, so the save reads the picture file again rather than using what is shown. Both give
    // the same box.
    Click("BtnSaveXbmp");
    const std::string source = SavePicture("gone.png", Generated(3, 3));
    OpenXbmpPicture(source);
    std::filesystem::remove(source);
    Click("BtnSaveXbmp");
    EXPECT_EQ(host.boxes, (std::vector<std::string>{"File not found!", "File not found!"}));
    EXPECT_FALSE(std::filesystem::exists(home.File("gone.XBMP")));
}

TEST_F(MakeXbmpHandlersTest, XbmpWiderThanTheRowLinkIsRefused)
{
    // A picture 1366 pixels wide is refused with the text from XbmpRefusal and no file is written;
    // 1365 is still written, so 1365 is the widest width accepted.
    OpenXbmpPicture(SavePicture("wide.png", Generated(1366, 2)));
    Click("BtnSaveXbmp");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], images::XbmpRefusal(1366));
    EXPECT_FALSE(std::filesystem::exists(home.File("wide.XBMP")));

    host.boxes.clear();
    OpenXbmpPicture(SavePicture("widest.png", Generated(1365, 2)));
    Click("BtnSaveXbmp");
    EXPECT_TRUE(std::filesystem::exists(home.File("widest.XBMP")));
}

TEST_F(MakeXbmpHandlersTest, XbmpThatCannotBeWrittenIsNotReportedAsWritten)
{
    OpenXbmpPicture(SavePicture("pic.png", Generated(3, 3)));
    std::filesystem::create_directory(home.File("pic.XBMP"));  // the name is taken by a folder
    // The write fails on the folder, and the only box starts with the failure message rather than
    // a byte count.
    Click("BtnSaveXbmp");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].rfind("Cannot write the XBMP file " + home.File("pic.XBMP"), 0), 0u)
        << host.boxes[0];
}

TEST_F(MakeXbmpHandlersTest, FolderButtonOpensThePicturesFolder)
{
    std::filesystem::create_directory(home.File("shots"));
    OpenXbmpPicture(SavePicture("shots/a.png", Generated(2, 2)));
    // The folder comes from the opened picture's path, here the shots subfolder, and is handed to
    // the host to open.
    Click("suiButton22");
    EXPECT_EQ(host.opened, std::vector<std::string>{home.File("shots")});
}

}  // namespace
