/*
 * Checks Profile, the reader and writer of bracketed settings files, and the line grammar under
 * it. Reads look up sections and keys without regard to case or surrounding blanks and fall back
 * to the given default. Writes change or add only the lines they must, keep every other line, the
 * line ends and the file's permissions, and refuse text that would change how the file reads. Each
 * call works on the file as it is on disk, so a Profile object sees a file rewritten between its
 * calls. The grammar tests pin ReadProfileLine and TakeLine directly.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/profile_text.h"
#include "tests/support/profile_sample.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Profile;
using testsupport::ReadTextFile;
using testsupport::TempDir;
using testsupport::WriteTextFile;

class ProfileTest : public ::testing::Test {
protected:
    // Writes the text first, so the returned Profile opens a file that already exists.
    Profile WithText(const std::string& text)
    {
        WriteTextFile(path_, text);
        return Profile(path_);
    }
    std::string Text() const { return ReadTextFile(path_); }

    TempDir dir_;
    std::string path_ = dir_.File("setup.cfg");
};

struct ReadCase {
    const char* section;
    const char* key;
    const char* text;  // nullptr: absent (the fallback "dflt")
    long long number;  // with fallback -1
};

// The bench's flavour; the library reads the same file by its own rules (tests/library).
TEST_F(ProfileTest, ReadsTheBenchsFlavour)
{
    Profile profile = WithText(testsupport::kProfileSample);
    const ReadCase cases[] = {
        {"PORT", "baud", "9600", 9600},  // names without regard to case; first section wins
        {"Port", "Hex", "0x1F", 31},     // hex only in the bench's flavour
        {"Port", "HexUpper", "0XfF", 255},
        {"Port", "Negative", "-12", -12},
        {"Port", "Word", "fast", -1},
        {"Port", "Partly", "12ab", -1},
        {"Port", "Spaced", "  7  ", 7},
        {"Port", "Empty", "", -1},
        {"Argv", "Quoted", "  \"192.168.1.250\"  ", -1},
        {"Argv", "At", "@", -1},
        {"Argv", "QuotedAt", "\"@\"", -1},
        {"Argv", "Inner", "a \"b\" c", -1},
        {"Argv", "Missing", nullptr, -1},
        {"Nowhere", "Baud", nullptr, -1},
        {"", "Orphan", nullptr, -1},  // keys before any section belong to none
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // ReadText returns the raw value with blanks and quotes kept, as the Spaced and Quoted
        // cases show; ReadInt trims blanks but falls back to -1 for anything not wholly a number,
        // such as 12ab or an empty value.
        EXPECT_EQ(profile.ReadText(c.section, c.key, "dflt"), c.text ? c.text : "dflt");
        EXPECT_EQ(profile.ReadInt(c.section, c.key, -1), c.number);
    }
}

TEST_F(ProfileTest, MissingFileReadsDefaults)
{
    // A file that does not exist is no error: Exists reports false and every read returns its
    // fallback.
    Profile profile(dir_.File("absent.cfg"));
    EXPECT_FALSE(profile.Exists());
    EXPECT_EQ(profile.ReadText("A", "B", "x"), "x");
    EXPECT_EQ(profile.ReadInt("A", "B", 5), 5);
}

TEST_F(ProfileTest, WriteReplacesInPlaceAndKeepsEverythingElse)
{
    Profile profile = WithText(
        "; head comment\n"
        "[Port]\n"
        "  Baud = 9600\n"
        "\n"
        "odd line\n"
        "[Other]\n"
        "Baud=1\n");
    // Only the value after the equals sign is replaced, so the key keeps its indentation and the
    // blank before it, giving "  Baud =19200"; the Baud in [Other] and the odd line are untouched.
    ASSERT_TRUE(profile.Write("PORT", "baud", "19200"));
    EXPECT_EQ(Text(),
              "; head comment\n"
              "[Port]\n"
              "  Baud =19200\n"
              "\n"
              "odd line\n"
              "[Other]\n"
              "Baud=1\n");
}

TEST_F(ProfileTest, WriteAppendsAfterTheLastKeyOfAMiddleSection)
{
    Profile profile = WithText(
        "[First]\n"
        "A=1\n"
        "B=2\n"
        "; trailing comment\n"
        "\n"
        "[Last]\n"
        "Z=9\n");
    // The new key goes right after B=2, the last key of [First], ahead of the comment and blank
    // line that end the section.
    ASSERT_TRUE(profile.WriteInt("first", "C", 3));
    EXPECT_EQ(Text(),
              "[First]\n"
              "A=1\n"
              "B=2\n"
              "C=3\n"
              "; trailing comment\n"
              "\n"
              "[Last]\n"
              "Z=9\n");
}

TEST_F(ProfileTest, WriteCreatesSectionAndFile)
{
    Profile profile(path_);
    // With no file yet, the write creates it holding just the section and the key.
    ASSERT_TRUE(profile.Write("Setup", "CommuPort", "TCP"));
    EXPECT_EQ(Text(), "[Setup]\nCommuPort=TCP\n");

    WithText("[Setup]\nCommuPort=TCP");  // no line end on the last line
    // A line end is added to the unterminated last line before the new section is appended, so
    // [Argv] does not join CommuPort=TCP.
    ASSERT_TRUE(profile.Write("Argv", "COM", "3"));
    EXPECT_EQ(Text(), "[Setup]\nCommuPort=TCP\n[Argv]\nCOM=3\n");
    // setup matches [Setup] despite the case, so Extra lands in that section rather than in a new
    // one.
    ASSERT_TRUE(profile.Write("setup", "Extra", "1"));
    EXPECT_EQ(Text(), "[Setup]\nCommuPort=TCP\nExtra=1\n[Argv]\nCOM=3\n");
    EXPECT_EQ(profile.ReadInt("ARGV", "com", 0), 3);
}

TEST_F(ProfileTest, DuplicateSectionsUseTheFirst)
{
    Profile profile = WithText("[A]\nK=1\n[B]\n[a]\nK=2\nL=5\n");
    // Only the first [A] is read, so L from the later [a] is not found; the write below adds L to
    // the first copy.
    EXPECT_EQ(profile.ReadInt("A", "K", 0), 1);
    EXPECT_EQ(profile.ReadInt("A", "L", 0), 0);
    ASSERT_TRUE(profile.Write("A", "L", "6"));
    EXPECT_EQ(Text(), "[A]\nK=1\nL=6\n[B]\n[a]\nK=2\nL=5\n");
}

TEST_F(ProfileTest, EraseSectionRemovesEveryCopyWithItsKeys)
{
    Profile profile = WithText("; top\n[Keep]\nA=1\n[Gone]\nB=2\n; inside\n[KEEP2]\nC=3\n[gone]\nD=4\n");
    // Every copy matching GONE in any case is removed with all its lines up to the next section,
    // including the comment inside.
    ASSERT_TRUE(profile.EraseSection("GONE"));
    EXPECT_EQ(Text(), "; top\n[Keep]\nA=1\n[KEEP2]\nC=3\n");
    EXPECT_TRUE(profile.EraseSection("Gone"));  // nothing left to erase is no failure
    EXPECT_EQ(Text(), "; top\n[Keep]\nA=1\n[KEEP2]\nC=3\n");
}

TEST_F(ProfileTest, CrlfFilesAreReadAndKeepTheirLineEnds)
{
    Profile profile = WithText("; dos\r\n[Port]\r\nBaud=9600\r\nName=Sign A\r\n[Tail]\r\nX=1\r\n");
    EXPECT_EQ(profile.ReadText("Port", "Name", ""), "Sign A");
    EXPECT_EQ(profile.ReadInt("Port", "Baud", 0), 9600);
    // Changed and new lines take the file's CRLF ending, and so does the section appended at the
    // end.
    ASSERT_TRUE(profile.Write("Port", "Baud", "4800"));
    ASSERT_TRUE(profile.Write("Port", "New", "1"));
    ASSERT_TRUE(profile.Write("Fresh", "Y", "2"));
    EXPECT_EQ(Text(),
              "; dos\r\n[Port]\r\nBaud=4800\r\nName=Sign A\r\nNew=1\r\n[Tail]\r\nX=1\r\n[Fresh]\r\nY=2\r\n");
}

TEST_F(ProfileTest, RefusesTextThatWouldBreakTheFile)
{
    const std::string before = "[A]\nK=1\n";
    Profile profile = WithText(before);
    // The refusals cover a line break or CR in a value, = in a key, ] in a section name and an
    // empty key; none of them touches the file.
    EXPECT_FALSE(profile.Write("A", "K", "two\nlines"));
    EXPECT_FALSE(profile.Write("A", "K", "cr\r"));
    EXPECT_FALSE(profile.Write("A", "K=x", "1"));
    EXPECT_FALSE(profile.Write("A]", "K", "1"));
    EXPECT_FALSE(profile.Write("A", "", "1"));
    EXPECT_EQ(Text(), before);
}

// A key is written trimmed: one whose first character after the blanks starts a
// comment or a section line would write a line that reads as something else.
TEST_F(ProfileTest, RefusesKeysThatWouldReadAsCommentsOrSections)
{
    const std::string before = "[s]\nK=1\n";
    Profile profile = WithText(before);
    for (const char* key : {" ;", " #k", "\t;x", " [x]", ";k", "#k", "[k]"}) {
        EXPECT_FALSE(profile.Write("s", key, "v")) << '"' << key << '"';
        EXPECT_EQ(Text(), before) << '"' << key << '"';
    }
}

TEST_F(ProfileTest, KeepsTheFilesPermissions)
{
    Profile profile = WithText("[A]\nK=1\n");
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    ASSERT_TRUE(profile.Write("A", "K", "2"));
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits, so
    // the mode compares to 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Root writes into read-only folders, so the write runs in a child as an ordinary user.
TEST_F(ProfileTest, FailedWriteLeavesTheOldFile)
{
    const std::string before = "[A]\nK=1\n";
    Profile profile = WithText(before);
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    // The file itself stays writable and only the folder is made read-only, yet both the write and
    // the erase must fail.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
            bool wrote = profile.Write("A", "K", "2");
            bool erased = profile.EraseSection("A");
            ::_exit(wrote || erased ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // Restored so the file can be read back and the folder removed.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
    EXPECT_EQ(Text(), before);
}

// A reader must see the old or the new file, never half of one.
TEST_F(ProfileTest, ReadersNeverSeeAPartialFile)
{
    std::string padding;
    // 400 padded lines make the file long enough that a write done in pieces could be seen half
    // done.
    for (int i = 0; i < 400; ++i) padding += "Pad" + std::to_string(i) + "=some text to make the file long\n";
    const std::string head = "[Head]\nFirst=1\n";
    const std::string tail = "[Tail]\nLast=1\n";
    Profile profile = WithText(head + "[Body]\nCounter=0\n" + padding + tail);

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            std::string text = ReadTextFile(path_);
            // A read counts as torn unless it starts with the head and ends with the tail, which a
            // partial or truncated file would not.
            if (text.rfind(head, 0) != 0 || text.size() < tail.size() ||
                text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
                ++torn;
            ++reads;
        }
    });
    // 300 rewrites race the reader; the loop after them waits for at least ten reads, so the torn
    // count rests on real reads.
    for (int i = 1; i <= 300; ++i) ASSERT_TRUE(profile.WriteInt("Body", "Counter", i));
    while (reads < 10) std::this_thread::yield();
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    // The last write wins: the counter reads 300.
    EXPECT_EQ(profile.ReadInt("Body", "Counter", 0), 300);
}

}  // namespace

// Names in the file are read trimmed, so a name asked for with blanks around it is
// the same name: it is found, and a write replaces it instead of adding a copy.
TEST(ProfileNames, BlanksAroundANameDoNotMakeAnotherName)
{
    TempDir dir;
    const std::string path = dir.File("setup.cfg");
    WriteTextFile(path, "[Port]\nBaud=9600\n");
    Profile profile(path);
    // Blanks around the section and key names, a tab included, are trimmed before the lookup,
    // which ignores case.
    EXPECT_EQ(profile.ReadInt(" port ", "baud\t", 0), 9600);
    ASSERT_TRUE(profile.Write("PORT ", " Baud", "19200"));
    // The new section and key are written trimmed, as [New] and Key.
    ASSERT_TRUE(profile.Write(" New ", " Key ", "1"));
    EXPECT_EQ(ReadTextFile(path), "[Port]\nBaud=19200\n[New]\nKey=1\n");
}

// Every reader of settings files (the bench's profile, the library's snapshot and
// frame input) takes its lines from this one grammar.
TEST(ProfileLines, OneGrammarNamesSectionsKeysAndEverythingElse)
{
    using Kind = platform::ProfileLine::Kind;
    // body is one line without its end; for a key, the value is what follows valueAt in body,
    // blanks kept.
    struct Case {
        const char* body;
        Kind kind;
        const char* name;
        const char* value;
    } cases[] = {
        {"[Setup]", Kind::Section, "Setup", ""},
        {"  [ Com Port ]  trailing", Kind::Section, "Com Port", ""},
        {"[no close", Kind::Other, "", ""},
        {"[no close=1", Kind::Other, "", ""},
        {" Key = value ", Kind::Key, "Key", " value "},
        {"Key==2", Kind::Key, "Key", "=2"},
        {"=empty name", Kind::Key, "", "empty name"},
        {"; comment=1", Kind::Other, "", ""},
        {"  # comment=1", Kind::Other, "", ""},
        {"", Kind::Other, "", ""},
        {"no equals sign", Kind::Other, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string_view body = c.body;
        // A line opening with [ is a section only if it has a closing ], and any text after that
        // is ignored; otherwise it is Other, even with an = in it. Keys split at the first =, so
        // Key==2 has the value =2, and a name may be empty.
        const platform::ProfileLine line = platform::ReadProfileLine(body);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.name, c.name);
        if (c.kind == Kind::Key) {
            EXPECT_EQ(body.substr(line.valueAt), c.value);
        }
    }

    // A CR ends a line only before LF; a last line may have no end at all.
    std::string_view text = "a=1\r\nb=2\rc\n\nlast\r";
    const std::pair<std::string_view, std::string_view> lines[] = {
        {"a=1", "\r\n"}, {"b=2\rc", "\n"}, {"", "\n"}, {"last\r", ""}};
    for (const auto& [body, end] : lines) {
        // Each call takes one line off the front of text: a lone CR stays in the body, and the
        // last line has an empty end.
        const platform::TextLine line = platform::TakeLine(text);
        EXPECT_EQ(line.body, body);
        EXPECT_EQ(line.end, end);
    }
    // The four lines consumed all of the text.
    EXPECT_TRUE(text.empty());
}
