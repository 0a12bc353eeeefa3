#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/content/variable_frames.h"
#include "bench/fonts/font_page.h"
#include "tests/fonts/font_bytes.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"

// A font file that changes while "Send Font to LED" writes it: the sign gets the
// file as it was when its first page went out.
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs a step of the test after each page the font writer exchanges.
class ChangingHost : public testsupport::TestBenchHost {
public:
    using TestBenchHost::TestBenchHost;
    int ExchangeBytes(std::span<const std::uint8_t> wire, bool log) override
    {
        const int result = TestBenchHost::ExchangeBytes(wire, log);
        if (afterPage) afterPage();
        return result;
    }
    std::function<void()> afterPage;
};

TEST(FontChangingFile, AFileThatGrowsDuringTheWriteIsWrittenAsItWas)
{
    testsupport::TempDir home;
    testsupport::SimProcess sign{testsupport::SimProcess::Options{}};
    ChangingHost host(home.Path());
    host.UseTcp(sign.TcpHost(), sign.TcpPort());
    FontPage page(host);

    std::filesystem::create_directory(home.File("_font"));
    const Bytes font = fontstest::FontBytes({.size = 1000});  // pages of 256, 256, 256 and 232
    fontstest::WriteFile(home.File("_font/a.bin"), font);
    host.fileAnswers = {home.File("_font/a.bin")};
    page.findChild<QAbstractButton*>("BtnOpenFont")->click();
    page.findChild<QAbstractButton*>("Button2")->click();

    const std::string copy = home.File("_temp/_00100000.bin");
    host.afterPage = [&] {
        std::ofstream(copy, std::ios::binary | std::ios::app) << std::string(300, '\x55');
    };
    page.findChild<QAbstractButton*>("suiButton21")->click();
    host.afterPage = nullptr;
    ASSERT_EQ(host.exchanged.size(), 4u);
    EXPECT_GT(std::filesystem::file_size(copy), font.size());

    // The flash holds the 1000 bytes and, after them, the erased rest of the page.
    content::MredOptions read;
    Bytes flash;
    for (std::uint32_t at = 0; at < 1024; at += 128) {
        read.address = 0x00100000 + at;
        read.count = 128;
        ASSERT_GT(host.SendFrame(content::BuildMredFrame(read).bytes), 0);
        ASSERT_EQ(host.Reply().bytes[10], 0);
        flash.insert(flash.end(), host.Reply().bytes.begin() + 14, host.Reply().bytes.begin() + 14 + 128);
    }
    Bytes expected = font;
    expected.resize(1024, 0xFF);
    EXPECT_EQ(flash, expected);
}

}  // namespace
