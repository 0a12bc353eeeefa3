/*
 * Checks that the picture page's send keeps the bytes a file held when its download began.
 * ChangingHost passes each frame to TestBenchHost and then runs an optional hook. Each case starts
 * a fresh simulated sign that stores into its own temporary folder, writes a 1000-byte file, and
 * sets the hook to change that file after every page. The case then clicks the send button and
 * compares the stored file with the original bytes.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/images/send_image_page.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"

// A picture file that changes while "Send..." downloads it: the sign stores exactly
// the bytes the file held when the download started.
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs a step of the test after each page the download sends.
class ChangingHost : public testsupport::TestBenchHost {
public:
    using TestBenchHost::TestBenchHost;
    // The base send runs first, so each change falls between pages and never alters a frame
    // already being sent.
    int SendFrame(std::span<const std::uint8_t> frame) override
    {
        const int result = TestBenchHost::SendFrame(frame);
        if (afterPage) afterPage();
        return result;
    }
    std::function<void()> afterPage;
};

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as no bytes, so the final comparison fails instead of throwing.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageChangingFile, AFileThatGrowsOrChangesDuringTheDownloadArrivesAsItWas)
{
    struct Case {
        const char* label;
        std::function<void(const std::string&)> change;
    };
    const Case cases[] = {
        {"grows",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << std::string(100, 'G');
         }},
        {"is rewritten shorter",
         [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc) << "short"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempDir dir;
        std::filesystem::create_directory(dir.File("store"));
        testsupport::SimProcess::Options options;
        options.extraArgs = {"--store", dir.File("store")};
        testsupport::SimProcess sign(options);
        ChangingHost host(dir.Path());
        host.UseTcp(sign.TcpHost(), sign.TcpPort());
        SendImagePage page(host);

        // 1000 bytes: the header page and five data pages, the last of 8 bytes.
        Bytes original(1000);
        // The pattern varies from byte to byte, so a shifted, shortened or padded copy would not
        // compare equal.
        for (std::size_t k = 0; k < original.size(); ++k) original[k] = static_cast<std::uint8_t>(k * 13 + 1);
        const std::string path = dir.File("picture.obmp");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(original.data()),
                   static_cast<std::streamsize>(original.size()));
        page.SetImageFile(QString::fromStdString(path));
        // The hook captures this iteration's path and case by reference, so it is cleared once the
        // click returns.
        host.afterPage = [&] { c.change(path); };
        page.findChild<QPushButton*>("BtnOgif")->click();
        host.afterPage = nullptr;

        // Six frames is the count for the original 1000 bytes, so a file that grew mid-send must
        // not add a page.
        EXPECT_EQ(host.SentFrames().size(), 6u);
        EXPECT_TRUE(host.boxes.empty()) << host.boxes.front();
        EXPECT_EQ(ReadAll(dir.File("store/200.ogif")), original);
    }
}

}  // namespace
