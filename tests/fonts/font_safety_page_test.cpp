#include <gtest/gtest.h>

#include <QRadioButton>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fonts/page_fixture.h"

// The font tools refuse what the sign's flash cannot hold, never break a link, keep
// header bytes out of file names and say when a copy failed: through the page and
// its boxes, in a temporary home. Nothing here reaches a sign.
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr char kLimit[] = "0x01000000 (16 MB";

class FontSafetyPageTest : public fontstest::FontPageFixture {
protected:
    // A font whose size is `size` bytes: its header, then a hole (no disk space taken).
    void MakeSparseFont(const std::string& name, std::uintmax_t size)
    {
        MakeFont(name, {.size = 32});
        fs::resize_file(FontFile(name), size);
    }
    // Gives the row of the file the address, as "Set font address" does.
    void SetAddress(const std::string& name, const std::string& address)
    {
        const Strings names = Column("StringGridWriteFont", 8);
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        SelectRow("StringGridWriteFont", static_cast<int>(at - names.begin()) + 1);
        Find<QLineEdit>("Edit7").setText(QString::fromStdString(address));
        Click("Button6");
    }
    bool Named(const std::string& box, const std::string& piece) const
    {
        return box.find(piece) != std::string::npos;
    }
};

TEST_F(FontSafetyPageTest, FontsBeyondTheFlashAreRefusedByEveryTool)
{
    struct Case {
        const char* label;
        const char* address;
        std::uintmax_t size;
        const char* addressText;  // how the box names the address; empty for a file too large
    };
    const Case cases[] = {
        {"0xFFFF00 + 512 bytes", "00FFFF00", 512, "at address 0x00FFFF00 with 512 bytes"},
        {"0x1000000", "01000000", 300, "at address 0x01000000"},
        {"2 GB + 1 byte", "00100000", (std::uintmax_t{1} << 31) + 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const std::string& name : FilesIn(FontFolder())) fs::remove_all(FontFile(name));
        fs::remove_all(home.File("_temp"));
        host.boxes.clear();
        if (c.size > 4096) {
            MakeSparseFont("big.bin", c.size);
        } else {
            MakeFont("big.bin", {.size = c.size});
        }
        OpenFolder("big.bin");
        SetAddress("big.bin", c.address);

        for (const char* tool : {"suiButton21", "BtnChangeFontName", "BtnCreateUdiskFile"}) {
            host.boxes.clear();
            Click(tool);
            ASSERT_EQ(host.boxes.size(), 1u) << tool;
            const std::string& box = host.boxes[0];
            EXPECT_TRUE(Named(box, FontFile("big.bin"))) << tool << ": " << box;
            EXPECT_TRUE(Named(box, kLimit)) << tool << ": " << box;
            if (*c.addressText) {
                EXPECT_TRUE(Named(box, c.addressText)) << tool << ": " << box;
            } else {
                EXPECT_TRUE(Named(box, "is 2147483649 bytes")) << tool << ": " << box;
            }
        }
        EXPECT_EQ(FilesIn(FontFolder()), Strings{"big.bin"});  // nothing renamed, no _VelaMem copy
        EXPECT_TRUE(FilesIn(home.File("_temp")).empty());
        EXPECT_TRUE(host.SentFrames().empty());
        EXPECT_TRUE(host.exchanged.empty());
    }
    // A file too large for the flash is not packed for BoardScribe either.
    host.boxes.clear();
    Click("BtnCreateBoardScribe");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(Named(host.boxes[0], FontFile("big.bin"))) << host.boxes[0];
    EXPECT_FALSE(fs::exists(FontFile("_ASIAN")));
}

TEST_F(FontSafetyPageTest, AFontThatFitsToTheLastByteIsNotRefused)
{
    MakeFont("last.bin", {.size = 256});
    OpenFolder("last.bin");
    SetAddress("last.bin", "00FFFF00");
    Click("BtnCreateUdiskFile");
    EXPECT_TRUE(host.boxes.empty()) << host.boxes.front();
    EXPECT_EQ(FilesIn(FontFile("_VelaMem")), Strings{"_0FFFF00.bin"});
}

TEST_F(FontSafetyPageTest, AddressAutomaticStopsAtTheFlashAndNeverRepeatsAnAddress)
{
    // A font over 2 GB first: the font after it must not get the same address.
    MakeSparseFont("a_big.bin", (std::uintmax_t{1} << 31) + 1);
    MakeFont("b_small.bin", {.id = 0x0201});
    OpenFolder("a_big.bin");
    Click("Button2");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(Named(host.boxes[0], FontFile("a_big.bin"))) << host.boxes[0];
    EXPECT_TRUE(Named(host.boxes[0], kLimit)) << host.boxes[0];
    EXPECT_EQ(Column("StringGridWriteFont", 9), (Strings{"", ""}));

    // Fonts that fill the flash from 1 MB: 15 MB fits, 4 KB more does not.
    fs::remove(FontFile("a_big.bin"));
    MakeSparseFont("a_big.bin", 15 * 1024 * 1024);
    ASSERT_TRUE(QMetaObject::invokeMethod(&page, "ScanFontDirectory"));
    host.boxes.clear();
    Click("Button2");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(Named(host.boxes[0], FontFile("b_small.bin") + " at address 0x01000000")) << host.boxes[0];
    EXPECT_EQ(Column("StringGridWriteFont", 9), (Strings{"", ""}));

    fs::remove(FontFile("a_big.bin"));
    MakeSparseFont("a_big.bin", 15 * 1024 * 1024 - 4096);
    ASSERT_TRUE(QMetaObject::invokeMethod(&page, "ScanFontDirectory"));
    host.boxes.clear();
    Click("Button2");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(Column("StringGridWriteFont", 9), (Strings{"00100000", "00FFF000"}));
}

TEST_F(FontSafetyPageTest, RenameRefusesToBreakASymbolicLink)
{
    MakeFont("real.bin", {.id = 0x0200});
    fs::create_symlink("real.bin", FontFile("alias.bin"));
    fs::create_directory(home.File("elsewhere"));
    MakeFont("../elsewhere/far.bin", {.id = 0x0300});
    fs::create_symlink("../elsewhere/far.bin", FontFile("far.bin"));
    OpenFolder("real.bin");
    Click("Button2");
    ASSERT_EQ(Column("StringGridWriteFont", 8), (Strings{"alias.bin", "far.bin", "real.bin"}));

    Click("BtnChangeFontName");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], "Font file " + FontFile("alias.bin") +
                                 " is a symbolic link to real.bin: fonts are not renamed through links, so "
                                 "nothing was renamed.");
    EXPECT_EQ(FilesIn(FontFolder()), (Strings{"alias.bin", "far.bin", "real.bin"}));

    // Without the link to it, real.bin would still be named by one: refused too.
    fs::remove(FontFile("alias.bin"));
    fs::remove(FontFile("far.bin"));
    fs::create_symlink("real.bin", FontFile("x"));  // a short name the tool leaves as it is
    ASSERT_TRUE(QMetaObject::invokeMethod(&page, "ScanFontDirectory"));
    Click("Button2");
    host.boxes.clear();
    Click("BtnChangeFontName");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(Named(host.boxes[0], "Font file " + FontFile("real.bin") + " is named by the symbolic link " +
                                         FontFile("x")))
        << host.boxes[0];
    EXPECT_EQ(FilesIn(FontFolder()), (Strings{"real.bin", "x"}));
    EXPECT_TRUE(fs::exists(FontFile("x")));  // the link still leads to its font
}

TEST_F(FontSafetyPageTest, HeaderBytesUnfitForANameAreReplacedInTheNewName)
{
    MakeFont("slash.bin", {.name = "A/B:C"});
    OpenFolder("slash.bin");
    Click("Button2");
    Click("BtnChangeFontName");
    EXPECT_EQ(FilesIn(FontFolder()), Strings{"[00100000]_FT0200_A_B_C_16x8.bin"});
    EXPECT_TRUE(Lines("ERROR").empty());
    Click("BtnCreateBoardScribe");
    EXPECT_EQ(FilesIn(FontFile("_ASIAN")), Strings{"[FT0200] A_B_C 16 x 8"});
}

TEST_F(FontSafetyPageTest, AFailedCopyIntoTempEndsWithAnErrorBox)
{
    MakeFont("a.bin", {});
    OpenFolder("a.bin");
    Click("Button2");
    // A folder holds the copy's name, so the copy cannot be made.
    fs::create_directories(home.File("_temp/_00100000.bin"));
    Click("suiButton21");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].rfind("Cannot copy " + FontFile("a.bin") + " to _temp/: ", 0), 0u)
        << host.boxes[0];
    EXPECT_EQ(Lines("ERROR").size(), 1u);
    EXPECT_TRUE(host.SentFrames().empty());  // no question, nothing sent
    EXPECT_TRUE(host.exchanged.empty());
}

TEST_F(FontSafetyPageTest, CopiesAreWholeFiles)
{
    MakeFont("a.bin", {.size = 70000});
    OpenFolder("a.bin");
    Click("Button2");
    Click("BtnCreateUdiskFile");
    Click("Button2");  // the rescan after the copy took the addresses
    Click("BtnCreateBoardScribe");
    EXPECT_EQ(fontstest::ReadFile(FontFile("_VelaMem/_0100000.bin")), fontstest::ReadFile(FontFile("a.bin")));
    EXPECT_EQ(fontstest::ReadFile(FontFile("_ASIAN/[FT0200] ARIAL 16 x 8")),
              fontstest::ReadFile(FontFile("a.bin")));
    // No temporary file of the replace is left beside them.
    EXPECT_EQ(FilesIn(FontFile("_VelaMem")), Strings{"_0100000.bin"});
    EXPECT_EQ(FilesIn(FontFile("_ASIAN")), Strings{"[FT0200] ARIAL 16 x 8"});
}

}  // namespace
