/*
 * Runs the signbench program in batch mode against a virtual sign that keeps what it receives in a
 * store folder, then checks what was stored. A picture drawn in memory is saved as PNG. The script
 * converts it to an OBMP file, shows the edit that holds that file, cancels one download after
 * three pages and lets the next run to the end. The stored OBMP size and the stored PNG are then
 * compared with the drawn picture.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/paths.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

// The image pages inside the window: a batch script converts a picture, hands the
// OBMP file to the download, cancels one download and completes the next.
namespace {

// Runs signbench through popen and returns everything it wrote to standard output, with standard
// error dropped. status gets the exit code, or -1 when the program did not end normally. When
// popen fails, the output is empty and status is left as the caller set it.
std::string RunImageBatch(const std::string& home, const std::string& script, int& status)
{
    const std::string command =
        testsupport::BinDir() + "/signbench --home '" + home + "' --batch '" + script + "' 2>/dev/null";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int result = ::pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

TEST(ImageBatch, ConvertsHandsOnCancelsAndSends)
{
    testsupport::TempDir home;
    std::filesystem::create_directory(home.File("store"));
    testsupport::SimProcess::Options options;
    // --store makes the sign keep what it receives in this folder, which is where the OBMP and PNG
    // files are read back below.
    options.extraArgs = {"--store", home.File("store")};
    testsupport::SimProcess sign(options);

    // 300 x 40 in seven colours: three full planes of 1,500 bytes, 4,532 bytes in all (19 pages).
    QImage picture(300, 40, QImage::Format_RGB32);
    // Each channel is set from x or y, so the colours vary in both directions and the stored image
    // can be compared pixel for pixel.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            picture.setPixel(x, y, qRgb(x % 3 ? 255 : 0, y % 2 ? 255 : 0, x % 5 ? 0 : 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(home.File("logo.png"))));

    testsupport::WriteTextFile(home.File("script.txt"),
                               "choose RadioGroupCommu TCP/IP\n"
                               "set EditTcpip " +
                                   sign.TcpHost() + ":" + std::to_string(sign.TcpPort()) +
                                   "\n"
                                   "file " +
                                   home.File("logo.png") +
                                   "\n"
                                   "click BtnOpenBitmap\n"
                                   "file " +
                                   home.File("logo") +
                                   "\n"
                                   "click BtnSaveObmp\n"
                                   "show EditOGif\n"
                                   "cancel 3\n"
                                   "click BtnOgif\n"
                                   "click BtnOgif\n");
    // Stays -1 if the program could not be started at all.
    int status = -1;
    const std::string output = RunImageBatch(home.Path(), home.File("script.txt"), status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[BOX] " + home.File("logo.obmp") + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("EditOGif=" + home.File("logo.obmp") + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("[STOP]: Cancelled after page 3 of 20\n"), std::string::npos) << output;
    // The second BtnOgif click sends the whole file, so the full 4,532-byte file ends up in the
    // store.
    EXPECT_EQ(std::filesystem::file_size(home.File("store/200.obmp")), 4532u);
    const QImage stored(QString::fromStdString(home.File("store/200.png")));
    ASSERT_EQ(stored.size(), picture.size());
    // The image is converted to RGB32 before comparing, so every pixel is checked whatever format
    // the PNG was read back in.
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), picture);
}

}  // namespace
