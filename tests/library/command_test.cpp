/*
 * Checks how the library turns a named command section into frames with Cmd2Frame, written to
 * FrameInput.dat, and how CmdSet rewrites one parameter in CmdSet.cfg. Each case builds a
 * LibraryFolder whose text becomes CmdSet.cfg, opens it, calls the library through Lib(), then
 * reads the written file back, either comparing it whole or searching for a line. Refusal cases
 * pre-write or keep the file and expect it unchanged, so no refused call may write anything.
 * Command names match their section without regard to case, but type names do not.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/library/library_folder.h"

namespace librarytest {
namespace {

// Writes size bytes where byte i is i % 251 and returns the path. The repeating pattern lets a
// test compute the expected file bytes, as FilePagesCarryTheirAddresses does with (from + i) %
// 251. A size of 0 leaves an empty file.
std::string BinaryFile(const testsupport::TempDir& dir, const std::string& name, std::size_t size)
{
    const std::string path = dir.File(name);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i % 251));
    return path;
}

// One row of the build table; expected is compared with the whole of FrameInput.dat, so every line
// and the FRAMES count must match exactly.
struct BuildCase {
    std::string name;
    std::string section;   // the command's parameters, without its header
    std::string expected;  // FrameInput.dat, whole
};

// STR and HEX with BYTE 0 take their own length: ABCD is 4 bytes, and 1 2345 reads as 01 23 45. A
// nonzero BYTE pads with zeros or cuts. INT text 7 written by hand in 2 bytes becomes 07 00, while
// CmdSet stores INT values as 00 07. For LEN, the value names parameter numbers and the bytes hold
// their total length: 01 03 counts P01 (3 bytes) and P03 (2 bytes), which gives 00 05.
TEST(LibraryCmd2Frame, ParametersBecomeFrameContents)
{
    // In the digit-rule case, G and z still give values by the rule DigitValue checks, (c - 87) &
    // 15: G is 71, so 71 - 87 = -16 and -16 & 15 = 0; z is 122, so 35 & 15 = 3. The tenth
    // parameter is read under P0:, so its P10 keys are ignored.
    const std::vector<BuildCase> cases = {
        {"str and open-ended hex",
         "PARANUMB=2\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=ABCD\nP02_TYPE=HEX\nP02_BYTE=0\nP02_VALU=1 2345\n",
         "[Output]\n0000_LONG=7\n0000_DATA=41 42 43 44 01 23 45 \nFRAMES=1\n"},
        {"hand-written int pads behind", "PARANUMB=1\nP01_TYPE=INT\nP01_BYTE=2\nP01_VALU=7\n",
         "[Output]\n0000_LONG=2\n0000_DATA=07 00 \nFRAMES=1\n"},
        {"str pads with zeros and drops the rest",
         "PARANUMB=2\nP01_TYPE=STR\nP01_BYTE=3\nP01_VALU=AB\nP02_TYPE=STR\nP02_BYTE=2\nP02_VALU=XYZ\n",
         "[Output]\n0000_LONG=5\n0000_DATA=41 42 00 58 59 \nFRAMES=1\n"},
        {"str byte 0 takes the value's length", "PARANUMB=1\nP01_TYPE=STR\nP01_BYTE=0\nP01_VALU=\" a \"\n",
         "[Output]\n0000_LONG=3\n0000_DATA=20 61 20 \nFRAMES=1\n"},
        {"digit rule reads any character", "PARANUMB=1\nP01_TYPE=HEX\nP01_BYTE=3\nP01_VALU=aFG z\n",
         "[Output]\n0000_LONG=3\n0000_DATA=AF 00 03 \nFRAMES=1\n"},
        {"lower-case type contributes nothing",
         "PARANUMB=2\nP01_TYPE=str\nP01_BYTE=4\nP01_VALU=ABCD\nP02_TYPE=STR\nP02_BYTE=1\nP02_VALU=Z\n",
         "[Output]\n0000_LONG=1\n0000_DATA=5A \nFRAMES=1\n"},
        {"tenth parameter is P0:",
         "PARANUMB=10\n"
         "P01_TYPE=X\nP01_BYTE=0\nP01_VALU=0\nP02_TYPE=X\nP02_BYTE=0\nP02_VALU=0\nP03_TYPE=X\nP03_BYTE="
         "0\nP03_VALU=0\n"
         "P04_TYPE=X\nP04_BYTE=0\nP04_VALU=0\nP05_TYPE=X\nP05_BYTE=0\nP05_VALU=0\nP06_TYPE=X\nP06_BYTE="
         "0\nP06_VALU=0\n"
         "P07_TYPE=X\nP07_BYTE=0\nP07_VALU=0\nP08_TYPE=X\nP08_BYTE=0\nP08_VALU=0\nP09_TYPE=X\nP09_BYTE="
         "0\nP09_VALU=0\n"
         "P0:_TYPE=STR\nP0:_BYTE=2\nP0:_VALU=OK\nP10_TYPE=STR\nP10_BYTE=2\nP10_VALU=NO\n",
         "[Output]\n0000_LONG=2\n0000_DATA=4F 4B \nFRAMES=1\n"},
        {"len gives the length of the text after it",
         "PARANUMB=3\nP01_TYPE=STR\nP01_BYTE=1\nP01_VALU=V\nP02_TYPE=LEN\nP02_BYTE=1\nP02_VALU=03\n"
         "P03_TYPE=STR\nP03_BYTE=0\nP03_VALU=Hello\n",
         "[Output]\n0000_LONG=7\n0000_DATA=56 05 48 65 6C 6C 6F \nFRAMES=1\n"},
        {"len of two parameters, two bytes, before and after it",
         "PARANUMB=3\nP01_TYPE=HEX\nP01_BYTE=3\nP01_VALU=01 02 03\nP02_TYPE=LEN\nP02_BYTE=2\nP02_VALU=01 03\n"
         "P03_TYPE=STR\nP03_BYTE=0\nP03_VALU=AB\n",
         "[Output]\n0000_LONG=7\n0000_DATA=01 02 03 00 05 41 42 \nFRAMES=1\n"},
        {"len of an empty text",
         "PARANUMB=2\nP01_TYPE=LEN\nP01_BYTE=1\nP01_VALU=02\nP02_TYPE=STR\nP02_BYTE=0\nP02_VALU=\"\"\n",
         "[Output]\n0000_LONG=1\n0000_DATA=00 \nFRAMES=1\n"},
    };
    for (const BuildCase& c : cases) {
        // The lower-case call name cmd still finds the [CMD] section.
        LibraryFolder folder("[CMD]\n" + c.section);
        folder.Open();
        EXPECT_EQ(folder.Lib().Cmd2Frame("cmd"), 0) << c.name;
        EXPECT_EQ(folder.Read("FrameInput.dat"), c.expected) << c.name;
    }
}

// Every refusal returns 1 and leaves FrameInput.dat byte for byte as it was. The limits shown are
// these: PARANUMB from 1 to 1024; TYPE, BYTE and VALU present for each counted parameter; BYTE not
// negative; HEAD at most 4; content at most 20480 bytes (20000 + 481 = 20481 is over); and at most
// 10000 frames (a 10001-byte file at 1 byte a frame). A LEN is refused when it names no parameter,
// has 0 or 5 bytes, counts more than its bytes hold (256 in one byte) or counts a file.
TEST(LibraryCmd2Frame, RefusalsLeaveFrameInputAsItWas)
{
    testsupport::TempDir files;
    const std::string small = BinaryFile(files, "small.bin", 10);
    const std::string big = BinaryFile(files, "big.bin", 10001);
    const std::string fifo = files.File("fifo");
    // Reading a FIFO that no process opens for writing blocks, and /dev/zero below never ends, so
    // these cases finish only if the library refuses such paths without waiting on them. The
    // ASSERT stops the test if the FIFO cannot be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no PARANUMB", "P01_TYPE=STR\nP01_BYTE=1\nP01_VALU=A\n"},
        {"PARANUMB 0", "PARANUMB=0\n"},
        {"PARANUMB over 1024", "PARANUMB=1025\nP01_TYPE=STR\nP01_BYTE=1\nP01_VALU=A\n"},
        {"type absent", "PARANUMB=1\nP01_BYTE=1\nP01_VALU=A\n"},
        {"byte absent", "PARANUMB=1\nP01_TYPE=STR\nP01_VALU=A\n"},
        {"value absent", "PARANUMB=1\nP01_TYPE=STR\nP01_BYTE=1\n"},
        {"value @", "PARANUMB=1\nP01_TYPE=STR\nP01_BYTE=1\nP01_VALU=@\n"},
        {"second parameter incomplete", "PARANUMB=2\nP01_TYPE=STR\nP01_BYTE=1\nP01_VALU=A\nP02_TYPE=STR\n"},
        {"negative byte count", "PARANUMB=1\nP01_TYPE=STR\nP01_BYTE=-4\nP01_VALU=A\n"},
        {"missing file",
         "PARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=4\nP01_VALU=" + files.File("absent.bin") + "\n"},
        {"a folder for a file", "PARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=4\nP01_VALU=" + files.Path() + "\n"},
        {"a FIFO nobody writes to", "PARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=4\nP01_VALU=" + fifo + "\n"},
        {"a device that never ends", "PARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=4\nP01_VALU=/dev/zero\n"},
        {"a device that is empty", "PARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=4\nP01_VALU=/dev/null\n"},
        {"head over 4", "PARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=4\nP01_HEAD=5\nP01_VALU=" + small + "\n"},
        {"content over 20480",
         "PARANUMB=2\nP01_TYPE=STR\nP01_BYTE=20000\nP01_VALU=A\nP02_TYPE=STR\nP02_BYTE=481\nP02_VALU=B\n"},
        {"more than 10000 frames", "PARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=1\nP01_VALU=" + big + "\n"},
        {"a file over 20480 in one frame", "PARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=99999999999\nP01_VALU=" +
                                               BinaryFile(files, "over.bin", 20481) + "\n"},
        {"a str over 20480", "PARANUMB=1\nP01_TYPE=STR\nP01_BYTE=99999999999\nP01_VALU=A\n"},
        {"an int over 20480", "PARANUMB=1\nP01_TYPE=INT\nP01_BYTE=20481\nP01_VALU=1\n"},
        {"len naming no parameter", "PARANUMB=1\nP01_TYPE=LEN\nP01_BYTE=1\nP01_VALU=02\n"},
        {"len naming nothing", "PARANUMB=1\nP01_TYPE=LEN\nP01_BYTE=1\nP01_VALU=\" \"\n"},
        {"len of 0 bytes", "PARANUMB=1\nP01_TYPE=LEN\nP01_BYTE=0\nP01_VALU=01\n"},
        {"len of 5 bytes", "PARANUMB=1\nP01_TYPE=LEN\nP01_BYTE=5\nP01_VALU=01\n"},
        {"len over what its bytes hold",
         "PARANUMB=2\nP01_TYPE=LEN\nP01_BYTE=1\nP01_VALU=02\nP02_TYPE=STR\nP02_BYTE=256\nP02_VALU=A\n"},
        {"len of a file",
         "PARANUMB=2\nP01_TYPE=LEN\nP01_BYTE=1\nP01_VALU=02\nP02_TYPE=FILE\nP02_BYTE=4\nP02_VALU=" + small +
             "\n"},
    };
    for (const auto& [name, section] : cases) {
        LibraryFolder folder("[CMD]\n" + section);
        // FRAMES=0 is written first, so any write made by a refused call shows up as a changed
        // file.
        folder.Write("FrameInput.dat", "[Output]\nFRAMES=0\n");
        folder.Open();
        EXPECT_EQ(folder.Lib().Cmd2Frame("CMD"), 1) << name;
        EXPECT_EQ(folder.Read("FrameInput.dat"), "[Output]\nFRAMES=0\n") << name;
    }
    // A command name that has no section is refused with the same code.
    LibraryFolder folder("[CMD]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=1\nP01_VALU=A\n");
    folder.Open();
    EXPECT_EQ(folder.Lib().Cmd2Frame("OTHER"), 1) << "an absent command";
}

// Both limits are inclusive: a 10000-byte file at 1 byte a frame gives exactly 10000 frames, and a
// 20480-byte STR gives one frame of that length. The two commands share one folder, and the second
// call replaces the first call's output.
TEST(LibraryCmd2Frame, ExactlyTenThousandFramesAndTwentyKilobytesAreAccepted)
{
    testsupport::TempDir files;
    const std::string file = BinaryFile(files, "exact.bin", 10000);
    LibraryFolder folder("[A]\nPARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=1\nP01_VALU=" + file +
                         "\n[B]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=20480\nP01_VALU=A\n");
    folder.Open();
    EXPECT_EQ(folder.Lib().Cmd2Frame("A"), 0);
    EXPECT_NE(folder.Read("FrameInput.dat").find("\nFRAMES=10000\n"), std::string::npos);
    EXPECT_EQ(folder.Lib().Cmd2Frame("B"), 0);
    EXPECT_NE(folder.Read("FrameInput.dat").find("0000_LONG=20480\n"), std::string::npos);
}

TEST(LibraryCmd2Frame, ALargeByteCountAloneIsNoRefusal)
{
    // A FILE's BYTE is its share per frame; a file shorter than that is complete in
    // one frame. A type that contributes nothing has no size at all.
    testsupport::TempDir files;
    const std::string file = BinaryFile(files, "three.bin", 3);
    LibraryFolder folder("[F]\nPARANUMB=1\nP01_TYPE=FILE\nP01_BYTE=30000\nP01_VALU=" + file +
                         "\n[X]\nPARANUMB=2\nP01_TYPE=BITS\nP01_BYTE=99999\nP01_VALU=1\nP02_TYPE=STR\n"
                         "P02_BYTE=1\nP02_VALU=Z\n");
    folder.Open();
    ASSERT_EQ(folder.Lib().Cmd2Frame("F"), 0);
    // The three pattern bytes 00 01 02 fit in one frame, even though BYTE is 30000.
    EXPECT_EQ(folder.Read("FrameInput.dat"), "[Output]\n0000_LONG=3\n0000_DATA=00 01 02 \nFRAMES=1\n");
    ASSERT_EQ(folder.Lib().Cmd2Frame("X"), 0);
    EXPECT_EQ(folder.Read("FrameInput.dat"), "[Output]\n0000_LONG=1\n0000_DATA=5A \nFRAMES=1\n");
}

// BYTE 100 splits a 250-byte file into pieces of 100, 100 and 50 bytes. HEAD=2 with INIT 10 00
// puts a 2-byte address before each piece; it starts at 0x1000 and grows by the bytes already
// sent, giving 0x1000, 0x1064 and 0x10C8. The leading MWRD repeats in every frame, but the
// trailing EE is left out of the last one, so the lengths are 4 + 2 + 100 + 1 = 107 and 4 + 2 + 50
// = 56.
TEST(LibraryCmd2Frame, FilePagesCarryTheirAddresses)
{
    testsupport::TempDir files;
    const std::string file = BinaryFile(files, "page.bin", 250);
    LibraryFolder folder(
        "[MWRD]\nPARANUMB=3\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=MWRD\nP02_TYPE=FILE\nP02_BYTE=100\n"
        "P02_HEAD=2\nP02_INIT=10 00@5\nP02_VALU=" +
        file + "\nP03_TYPE=HEX\nP03_BYTE=1\nP03_VALU=EE\n");
    folder.Open();
    ASSERT_EQ(folder.Lib().Cmd2Frame("MWRD"), 0);
    const std::string text = folder.Read("FrameInput.dat");
    std::vector<std::uint8_t> page(100);
    // Builds one expected frame: MWRD, the two address bytes, count pattern bytes starting at file
    // offset from, and EE when tail is set.
    auto expected = [&](std::uint8_t high, std::uint8_t low, std::size_t from, std::size_t count, bool tail) {
        std::vector<std::uint8_t> bytes{'M', 'W', 'R', 'D', high, low};
        for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>((from + i) % 251));
        if (tail) bytes.push_back(0xEE);
        return bytes;
    };
    const auto frame0 = expected(0x10, 0x00, 0, 100, true);
    const auto frame1 = expected(0x10, 0x64, 100, 100, true);
    const auto frame2 = expected(0x10, 0xC8, 200, 50, false);
    EXPECT_NE(text.find("0000_LONG=107\n0000_DATA=" + Hex(frame0) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0001_LONG=107\n0001_DATA=" + Hex(frame1) + "\n"), std::string::npos);
    EXPECT_NE(text.find("0002_LONG=56\n0002_DATA=" + Hex(frame2) + "\nFRAMES=3\n"), std::string::npos);
}

// The frame count is the file size divided by BYTE, rounded up, so 201 / 100 gives 3. An empty
// file still gives one frame, and so does BYTE 0.
TEST(LibraryCmd2Frame, FileFrameCounts)
{
    struct Case {
        std::size_t size;
        int chunk;
        int frames;
    };
    testsupport::TempDir files;
    for (const Case& c : {Case{200, 100, 2}, Case{201, 100, 3}, Case{0, 100, 1}, Case{99, 100, 1},
                          Case{100, 100, 1}, Case{5, 0, 1}}) {
        const std::string file = BinaryFile(files, "f" + std::to_string(c.size) + ".bin", c.size);
        LibraryFolder folder("[F]\nPARANUMB=1\nP01_TYPE=FILE\nP01_HEAD=4\nP01_BYTE=" +
                             std::to_string(c.chunk) + "\nP01_VALU=" + file + "\n");
        folder.Open();
        ASSERT_EQ(folder.Lib().Cmd2Frame("F"), 0);
        EXPECT_NE(folder.Read("FrameInput.dat").find("FRAMES=" + std::to_string(c.frames) + "\n"),
                  std::string::npos)
            << c.size << "/" << c.chunk;
    }
}

// Only the [Output] section is replaced: its old keys, such as 0007_LONG and FRAMES=8, are gone,
// and [Note] stays in front of it. The frame bytes 4E 4F 4E 45 are NONE in ASCII.
TEST(LibraryCmd2Frame, OtherSectionsOfFrameInputAreKept)
{
    LibraryFolder folder(LettersCommand("NONE", "NONE"));
    folder.Write("FrameInput.dat", "[Note]\nby=hand\n[Output]\n0007_LONG=1\nFRAMES=8\n");
    folder.Open();
    ASSERT_EQ(folder.Lib().Cmd2Frame("none"), 0);
    EXPECT_EQ(folder.Read("FrameInput.dat"),
              "[Note]\nby=hand\n[Output]\n0000_LONG=4\n0000_DATA=4E 4F 4E 45 \nFRAMES=1\n");
}

TEST(LibraryCmd2Frame, AnUnwritableFrameInputGivesTheWriteCode)
{
    LibraryFolder folder(LettersCommand("NONE", "NONE"));
    // Making FrameInput.dat a directory makes the write fail, and the call then returns
    // SF_ERR_FILE_WRITE rather than the refusal code 1.
    std::filesystem::create_directory(folder.File("FrameInput.dat"));
    folder.Open();
    EXPECT_EQ(folder.Lib().Cmd2Frame("NONE"), SF_ERR_FILE_WRITE);
}

std::string ParamSection(const std::string& type, const std::string& bytes, const std::string& value)
{
    return "[CMD]\nPARANUMB=1\nP01_TYPE=" + type + "\nP01_BYTE=" + bytes + "\nP01_VALU=" + value + "\n";
}

// CmdSet rewrites one line as byte text chosen by type. INT 123456 in 2 bytes keeps the last two
// bytes, 34 56, and in 0 bytes keeps all three. INT 7 in 2 bytes is padded in front to 00 07. HEX
// a b in 3 bytes becomes 00 0A 0B. STR is stored in quotes, so its leading blank survives. FILE
// text is stored as given, in INIT instead of VALU when isAddress is 1.
TEST(LibraryCmdSet, StoresValuesByType)
{
    struct Case {
        std::string type;
        std::string bytes;
        std::string value;
        int isAddress;
        std::string storedLine;
    };
    const std::vector<Case> cases = {
        {"INT", "2", "123456", 0, "P01_VALU=34 56 \n"},
        {"INT", "0", "123456", 0, "P01_VALU=12 34 56 \n"},
        {"HEX", "0", "123", 0, "P01_VALU=01 23 \n"},
        {"INT", "2", "7", 0, "P01_VALU=00 07 \n"},
        {"HEX", "3", "a b", 0, "P01_VALU=00 0A 0B \n"},
        {"STR", "0", " lead", 0, "P01_VALU=\" lead\"\n"},
        {"FILE", "16", "/tmp/x.bin", 0, "P01_VALU=/tmp/x.bin\n"},
        {"FILE", "16", "8000", 1, "P01_INIT=8000\n"},
        {"FILE", "16", "8000", 0x100, "P01_VALU=8000\n"},  // only the low byte of isAddress counts
    };
    for (const Case& c : cases) {
        LibraryFolder folder(ParamSection(c.type, c.bytes, "old"));
        folder.Open();
        // The arguments are the command name, the parameter number counted from 1, the value text
        // and the address flag; 0 means success.
        EXPECT_EQ(folder.Lib().CmdSet("cmd", 1, c.value.c_str(), c.isAddress), 0) << c.type << " " << c.value;
        EXPECT_NE(folder.Read("CmdSet.cfg").find(c.storedLine), std::string::npos)
            << c.type << " " << c.value << "\n"
            << folder.Read("CmdSet.cfg");
    }
}

// Set through CmdSet, INT 7 reaches the frame as 00 07, most significant byte first. The same text
// written by hand into the section gives 07 00.
TEST(LibraryCmdSet, ValueSetForIntIsBigEndianInTheFrame)
{
    LibraryFolder folder(ParamSection("INT", "2", "7"));
    folder.Open();
    ASSERT_EQ(folder.Lib().CmdSet("CMD", 1, "7", 0), 0);
    ASSERT_EQ(folder.Lib().Cmd2Frame("CMD"), 0);
    EXPECT_NE(folder.Read("FrameInput.dat").find("0000_DATA=00 07 \n"), std::string::npos);
}

// The quotes CmdSet adds keep both blanks, so the frame holds the 3 bytes 20 41 20.
TEST(LibraryCmdSet, StrKeepsItsBlanksThroughCmd2Frame)
{
    LibraryFolder folder(ParamSection("STR", "0", "x"));
    folder.Open();
    ASSERT_EQ(folder.Lib().CmdSet("CMD", 1, " A ", 0), 0);
    ASSERT_EQ(folder.Lib().Cmd2Frame("CMD"), 0);
    EXPECT_NE(folder.Read("FrameInput.dat").find("0000_LONG=3\n0000_DATA=20 41 20 \n"), std::string::npos);
}

// Each refusal returns its code and leaves CmdSet.cfg exactly as the folder was built. 1012 comes
// for value text INT cannot take (12G4) and for parameter numbers 100 and -1. 1011 comes for a
// missing TYPE, BYTE or VALU, for BYTE 1024 or -1, and for a number that has no parameter. A value
// holding a newline gives SF_ERR_BAD_ARGUMENT.
TEST(LibraryCmdSet, RefusalsLeaveCmdSetAsItWas)
{
    struct Case {
        std::string file;
        int number;
        std::string value;
        int expected;
    };
    const std::vector<Case> cases = {
        {ParamSection("INT", "2", "1"), 1, "12G4", 1012},
        {ParamSection("INT", "2", "1"), 100, "1", 1012},
        {ParamSection("INT", "2", "1"), -1, "1", 1012},
        {"[CMD]\nP01_TYPE=INT\nP01_VALU=1\n", 1, "1", 1011},
        {ParamSection("INT", "1024", "1"), 1, "1", 1011},
        {ParamSection("INT", "-1", "1"), 1, "1", 1011},
        {"[CMD]\nP01_TYPE=INT\nP01_BYTE=1\n", 1, "1", 1011},
        {"[CMD]\nP01_BYTE=1\nP01_VALU=1\n", 1, "1", 1011},
        {ParamSection("STR", "0", "1"), 2, "1", 1011},
        {ParamSection("STR", "0", "1"), 1, "two\nlines", SF_ERR_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        LibraryFolder folder(c.file);
        folder.Open();
        EXPECT_EQ(folder.Lib().CmdSet("CMD", c.number, c.value.c_str(), 0), c.expected) << c.file << c.value;
        EXPECT_EQ(folder.Read("CmdSet.cfg"), c.file);
    }
}

// CmdSet addresses the tenth parameter by the decimal key P10, while Cmd2Frame reads P0:. The
// search text keeps P0:_VALU=1, which shows that only P10_VALU changed, and AB is stored with a
// trailing blank.
TEST(LibraryCmdSet, TenthParameterIsAddressedAsP10)
{
    LibraryFolder folder(
        "[CMD]\nP0:_TYPE=INT\nP0:_BYTE=1\nP0:_VALU=1\nP10_TYPE=INT\nP10_BYTE=1\nP10_VALU=1\n");
    folder.Open();
    ASSERT_EQ(folder.Lib().CmdSet("CMD", 10, "AB", 0), 0);
    EXPECT_NE(folder.Read("CmdSet.cfg").find("P0:_VALU=1\nP10_TYPE=INT\nP10_BYTE=1\nP10_VALU=AB \n"),
              std::string::npos);
}

// A type CmdSet does not convert, here BITS, returns 0 and still leaves the file unchanged.
TEST(LibraryCmdSet, OtherTypesWriteNothing)
{
    const std::string file = ParamSection("BITS", "1", "1");
    LibraryFolder folder(file);
    folder.Open();
    EXPECT_EQ(folder.Lib().CmdSet("CMD", 1, "zz", 0), 0);
    EXPECT_EQ(folder.Read("CmdSet.cfg"), file);
}

}  // namespace
}  // namespace librarytest
