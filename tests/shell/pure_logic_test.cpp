/*
 * Tests functions that need no window: parsing a TCP target, choosing and seeding the home folder,
 * and the table of switched Chinese captions. Each table of cases runs in a loop, with the case
 * text in any failure message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "bench/shell/chinese_captions.h"
#include "bench/shell/home_folder.h"
#include "bench/shell/tcp_target.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(TcpTarget, SuffixSelectsThePortElseTheSignsPort)
{
    struct Case {
        std::string text;
        std::string address;
        std::uint16_t port;
    };
    // A suffix of digits that names a port is split off. Otherwise, as with an empty suffix, 0,
    // 70000 or 12ab, the whole text stays the address and port 2015 is used.
    const Case cases[] = {
        {"192.168.1.250", "192.168.1.250", 2015},
        {"127.0.0.1:40123", "127.0.0.1", 40123},
        {"127.0.0.2:2015", "127.0.0.2", 2015},
        {"127.0.0.1:", "127.0.0.1:", 2015},    // no number: the text stays whole
        {"127.0.0.1:0", "127.0.0.1:0", 2015},  // not a port
        {"127.0.0.1:70000", "127.0.0.1:70000", 2015},
        {"127.0.0.1:12ab", "127.0.0.1:12ab", 2015},
        {"", "", 2015},
    };
    for (const auto& c : cases) {
        const auto target = shell::ParseTcpTarget(c.text);
        EXPECT_EQ(target.address, c.address) << c.text;
        EXPECT_EQ(target.port, c.port) << c.text;
    }
}

TEST(HomeFolder, ArgumentThenVariableThenWritableExecutableFolderThenConfig)
{
    struct Case {
        const char* what;
        shell::HomeInputs inputs;
        std::string folder;
        bool seed;
    };
    const std::string exe = "/opt/sign/bin";
    // Inputs in order: argument, variable, executable folder, whether that folder is writable,
    // config folder, home. An empty variable or config folder counts as unset, and seed is true
    // only when a config folder is chosen.
    const Case cases[] = {
        {"--home wins", {"/a", "/b", exe, true, "/x", "/home/u"}, "/a", false},
        {"variable next", {std::nullopt, "/b", exe, true, "/x", "/home/u"}, "/b", false},
        {"writable executable folder", {std::nullopt, std::nullopt, exe, true, "/x", "/home/u"}, exe, false},
        {"config folder, seeded",
         {std::nullopt, std::nullopt, exe, false, "/x", "/home/u"},
         "/x/signbench",
         true},
        {"default config folder",
         {std::nullopt, std::nullopt, exe, false, std::nullopt, "/home/u"},
         "/home/u/.config/signbench",
         true},
        {"empty variable counts as unset",
         {std::nullopt, "", exe, false, "", "/home/u"},
         "/home/u/.config/signbench",
         true},
    };
    for (const auto& c : cases) {
        const auto choice = shell::ChooseHomeFolder(c.inputs);
        EXPECT_EQ(choice.folder, c.folder) << c.what;
        EXPECT_EQ(choice.seed, c.seed) << c.what;
    }
}

TEST(HomeFolder, SeedsOnlyAFolderWithoutSettingsAndOnlyWhenAsked)
{
    testsupport::TempDir dir;
    std::string error;
    // seed true allows setup.cfg to be written into the new folder, which is created along the
    // way.
    const shell::HomeChoice fresh{dir.File("new/home"), true};
    ASSERT_TRUE(shell::PrepareHomeFolder(fresh, "[PORT]\nCOM=2\n", error)) << error;
    EXPECT_EQ(testsupport::ReadTextFile(dir.File("new/home/setup.cfg")), "[PORT]\nCOM=2\n");

    // A second call with other content keeps the file that is already there.
    ASSERT_TRUE(shell::PrepareHomeFolder(fresh, "[PORT]\nCOM=7\n", error));
    EXPECT_EQ(testsupport::ReadTextFile(dir.File("new/home/setup.cfg")), "[PORT]\nCOM=2\n") << "kept";

    const shell::HomeChoice named{dir.File("named"), false};
    // With seed false, nothing is written.
    ASSERT_TRUE(shell::PrepareHomeFolder(named, "[PORT]\nCOM=2\n", error));
    EXPECT_FALSE(std::filesystem::exists(dir.File("named/setup.cfg")));
}

TEST(ChineseCaptions, CoverEveryEntryOnceWithItsOwnText)
{
    const auto& table = shell::SwitchedCaptions();
    // 176 entries over 161 controls, because some controls have an entry for each of their items.
    EXPECT_EQ(table.size(), 176u);
    EXPECT_EQ(shell::SwitchedControls().size(), 161u);
    std::set<std::pair<std::string_view, int>> seen;
    for (const auto& entry : table) {
        // Each control and item pair appears only once.
        EXPECT_TRUE(seen.insert({entry.control, entry.item}).second) << entry.control << " " << entry.item;
        EXPECT_FALSE(entry.chinese.empty()) << entry.control;
    }
    // Only the items of RadioMemoPosiText switch, never its caption.
    EXPECT_FALSE(seen.count({"RadioMemoPosiText", -1}));
    EXPECT_TRUE(seen.count({"RadioMemoPosiText", 1}));
    // Controls that keep their caption in both languages.
    for (const char* fixed : {"Hide", "RadioGroupCommu", "Label27", "Label31", "suiButton27"}) {
        EXPECT_FALSE(seen.count({fixed, -1})) << fixed;
    }
}

}  // namespace
