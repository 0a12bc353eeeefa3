// The panel's cost: frames per second of the model for a 1024 x 128 panel scrolling
// a 200-character Chinese and ASCII text on one core, the CPU signsim spends
// serving the live page's event stream to one client for 10 s, how long the sign
// takes to answer a NONE probe while 8 live pages watch a sign that holds a 16 MB
// picture and 250 texts of 64 KB, against the same sign without its panel, and the
// page's own drawing of a 1024 x 128 panel in headless Chromium.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/images/ogif_frames.h"
#include "display/panel_model.h"
#include "platform/gbk.h"
#include "platform/unique_fd.h"
#include "protocol/content/inst_options.h"
#include "protocol/wire_frame.h"
#include "sim/panel/panel_files.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// 200 characters: 100 Chinese and 100 ASCII, as GBK.
std::string LongText()
{
    // The UTF-8 text is 11 characters of 3 bytes each, repeated 10 times to 330 bytes; in GBK the
    // 110 characters take 2 bytes each, so the first 200 bytes hold 100 of them. Ten copies of the
    // 10-byte ASCII word then bring the total to exactly 300 bytes.
    const std::string chinese = "显示屏测试文字滚动速度";
    const std::string ascii = "Scrolling ";
    std::string utf8;
    while (utf8.size() < 300) utf8 += chinese;
    std::string text = platform::Utf8ToGbk(utf8).bytes.substr(0, 200);
    while (text.size() < 300) text += ascii;
    return text.substr(0, 300);
}

// INST data bytes 3 to 30: SCROLL_LEFT, Fastest, ASCII 8x16, GB2312 16x16.
std::vector<std::uint8_t> ScrollOptions()
{
    // The font numbers are passed through as they are; only the slice from kInstKeptFrom to
    // kInstKeptEnd is returned, and callers put it right after the 7-byte INST header.
    protocol::content::InstOptions options;
    options.asianFont = 0x0210;
    options.asciiFont = 0x0102;
    options.action = 5;  // SCROLL_LEFT
    const std::vector<std::uint8_t> data = protocol::content::WriteInstOptions(options);
    return {data.begin() + protocol::content::kInstKeptFrom, data.begin() + protocol::content::kInstKeptEnd};
}

// Renders back to back on the calling thread for 3 seconds, advancing model time by 33 per frame,
// and returns frames per wall second; returns 0 if the fonts fail to load.
double ModelFramesPerSecond()
{
    std::string error;
    const auto fonts = sim::LoadPanelFonts({}, error);
    if (!fonts) {
        std::cerr << "bench-panel: " << error << '\n';
        return 0;
    }
    const display::PanelModel model(1024, 128, *sim::LoadVocabulary("", error), fonts);
    display::PanelState state;
    const std::string text = LongText();
    state.programs[1].text.assign(text.begin(), text.end());
    state.programs[1].options = ScrollOptions();
    int frames = 0;
    const auto start = Clock::now();
    std::size_t lit = 0;
    while (Clock::now() - start < std::chrono::seconds(3)) {
        const display::LedFrame frame = model.Render(state, frames * 33LL).frame;
        // Reads one LED per frame at row 64, column frames % 1024 (rows are 1024 wide), and counts
        // it when lit; the printed count means every rendered frame is read.
        lit += static_cast<std::size_t>(frame.leds[static_cast<std::size_t>(frames % 1024) + 64 * 1024] !=
                                        display::LedColour::Off);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("(%zu lit probes)\n", lit);
    return frames / seconds;
}

// In /proc/<pid>/stat, the fields after the command name's closing parenthesis start at field 3.
// Counting from 3 puts utime at field 14 and stime at field 15, both in clock ticks. rfind is used
// because the name itself may contain ')'.
long CpuTicks(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// Splits "host:port" at the last colon and parses the host as an IPv4 address; returns an empty
// UniqueFd when connect fails.
platform::UniqueFd Connect(const std::string& address)
{
    const std::size_t colon = address.rfind(':');
    platform::UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(std::stoi(address.substr(colon + 1))));
    inet_pton(AF_INET, address.substr(0, colon).c_str(), &to.sin_addr);
    if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return platform::UniqueFd();
    return fd;
}

// One write call; its result is discarded.
void SendAll(int fd, const std::vector<std::uint8_t>& bytes) { (void)!write(fd, bytes.data(), bytes.size()); }

void ServeOneClient()
{
    testsupport::SimProcess::Options options;
    // HTTP on port 0 lets the sim pick a free port, read back through HttpAddress.
    options.extraArgs = {"--http", "127.0.0.1:0"};
    testsupport::SimProcess sim(options);
    // A scrolling program on the default 128 x 32 panel, so every frame changes.
    const std::string text = LongText().substr(0, 120);
    // INST, a zero byte, then program id 1 as two big-endian bytes (FillSign puts ids in the same
    // place), followed by the options slice, a two-byte big-endian length (120 fits in the low
    // byte) and the text.
    std::vector<std::uint8_t> content{'I', 'N', 'S', 'T', 0x00, 0x00, 0x01};
    const auto o = ScrollOptions();
    content.insert(content.end(), o.begin(), o.end());
    content.push_back(0);
    content.push_back(static_cast<std::uint8_t>(text.size()));
    content.insert(content.end(), text.begin(), text.end());
    {
        // This connection sends the program and reads one reply, then closes at the end of the
        // block, before the event client connects.
        const platform::UniqueFd sign = Connect(sim.TcpHost() + ":" + std::to_string(sim.TcpPort()));
        SendAll(sign.Get(), protocol::WireFrame(1, content));
        char reply[256];
        (void)!read(sign.Get(), reply, sizeof reply);
    }
    const platform::UniqueFd client = Connect(sim.HttpAddress());
    // A raw HTTP request for the event stream; the byte count covers the response headers as well
    // as the events.
    const std::string request = "GET /events HTTP/1.1\r\nHost: bench\r\n\r\n";
    SendAll(client.Get(), std::vector<std::uint8_t>(request.begin(), request.end()));
    const long ticksBefore = CpuTicks(sim.Pid());
    const auto start = Clock::now();
    std::size_t bytes = 0;
    std::vector<char> buffer(1 << 16);
    while (Clock::now() - start < std::chrono::seconds(10)) {
        const ssize_t got = read(client.Get(), buffer.data(), buffer.size());
        // Ends early if the sim closes the stream or the read fails.
        if (got <= 0) break;
        bytes += static_cast<std::size_t>(got);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Ticks divided by ticks per second give seconds. Example: 150 ticks at 100 per second is 1.5
    // s, which over 10 s is 15 % of a core.
    const double cpu =
        static_cast<double>(CpuTicks(sim.Pid()) - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf(
        "live page, one client, 128 x 32 scrolling: %.1f s, %zu KB of events, signsim CPU %.2f s (%.1f %% of "
        "a core)\n",
        seconds, bytes / 1024, cpu, 100.0 * cpu / seconds);
}

// The page served by signsim, opened with "?bench" in headless Chromium: it times its
// own drawing before it has loaded and leaves the figures in its DOM.
void PageDrawing()
{
    const std::string chromium = "/usr/bin/chromium";
    if (access(chromium.c_str(), X_OK) != 0) {
        std::printf("page: %s is not installed (scripts/install-deps brings it)\n", chromium.c_str());
        return;
    }
    testsupport::SimProcess::Options options;
    options.extraArgs = {"--http", "127.0.0.1:0", "--frozen"};
    testsupport::SimProcess sim(options);
    const testsupport::TempDir profile("bench-panel");
    // timeout ends Chromium after 120 s; --dump-dom prints the page's DOM to standard output,
    // where the figures are looked for.
    const testsupport::ProgramRun run = testsupport::RunProgram(
        "/usr/bin/timeout",
        {"120", chromium, "--headless=new", "--no-sandbox", "--disable-gpu",
         "--user-data-dir=" + profile.Path(), "--dump-dom", "http://" + sim.HttpAddress() + "/?bench"});
    const std::string open = "<pre id=\"draw-stats\">";
    const std::size_t at = run.out.find(open);
    const std::size_t end = run.out.find("</pre>", at);
    // Gives up on a nonzero exit status, a missing element or an element with no text between its
    // tags.
    if (run.status != 0 || at == std::string::npos || end == at + open.size()) {
        std::printf("page: no figures from chromium (exit status %d)\n%s", run.status, run.err.c_str());
        return;
    }
    // Each line inside the element is printed with its own prefix.
    std::istringstream lines(run.out.substr(at + open.size(), end - at - open.size()));
    for (std::string line; std::getline(lines, line);)
        std::printf("page in headless Chromium, %s\n", line.c_str());
}

// Sends frames and waits for their answers, `window` frames at a time.
void Exchange(int fd, const std::vector<std::vector<std::uint8_t>>& frames, std::size_t window = 64)
{
    std::vector<std::uint8_t> buffer(1 << 16);
    for (std::size_t from = 0; from < frames.size(); from += window) {
        // The last window may be short: 130 frames with a window of 64 go out as 64, 64 and 2.
        const std::size_t count = std::min(window, frames.size() - from);
        for (std::size_t k = 0; k < count; ++k) SendAll(fd, frames[from + k]);
        // Each answer ends with 7E 00; 7E stands nowhere else in a frame.
        std::size_t ends = 0;
        std::uint8_t last = 0;
        // last carries over between reads, so a 7E 00 split across two reads is still counted
        // once.
        while (ends < count) {
            const ssize_t got = read(fd, buffer.data(), buffer.size());
            // On close or error it returns early, leaving the remaining frames unsent.
            if (got <= 0) return;
            for (ssize_t k = 0; k < got; ++k) {
                if (last == 0x7E && buffer[static_cast<std::size_t>(k)] == 0x00) ++ends;
                last = buffer[static_cast<std::size_t>(k)];
            }
        }
    }
}

// An XBMP picture of about 16 MB (the largest download is 65,277 pages of 248
// bytes): 1,365 pixels wide, plain rows.
std::vector<std::uint8_t> LargeXbmp()
{
    // Each row is 4 header bytes plus 1365 × 3 = 4095 data bytes, so 4099 × 3900 + 16 = 15,986,116
    // bytes in all.
    constexpr int kWidth = 1365;
    constexpr int kHeight = 3900;
    // 16-byte header: byte 0 is 0x85, the same value passed as the file's last field in FillSign,
    // then width and height as little-endian 16-bit values in bytes 2 to 5; the rest are zero.
    std::vector<std::uint8_t> file(16, 0);
    file[0] = 0x85;
    file[2] = kWidth & 0xFF;
    file[3] = kWidth >> 8;
    file[4] = kHeight & 0xFF;
    file[5] = kHeight >> 8;
    std::size_t previous = 0;
    for (int y = 0; y < kHeight; ++y) {
        const std::size_t length = kWidth * 3;
        // Row header: 0xD0 ORed with the top 4 bits of the previous row's length, then its low
        // byte, then this row's length big-endian. The first row carries 0; later rows carry 4095,
        // giving DF FF 0F FF.
        file.push_back(static_cast<std::uint8_t>(0xD0 | (previous >> 8 & 0x0F)));
        file.push_back(static_cast<std::uint8_t>(previous & 0xFF));
        file.push_back(static_cast<std::uint8_t>(length >> 8));
        file.push_back(static_cast<std::uint8_t>(length & 0xFF));
        for (std::size_t k = 0; k < length; ++k)
            file.push_back(static_cast<std::uint8_t>((k + y) % 3 == 0 ? 0xFF : 0));
        previous = length;
    }
    return file;
}

// The picture as program 1 (so it plays), then 250 texts of 64 KB as programs 2-251.
void FillSign(const testsupport::SimProcess& sim)
{
    // One connection carries both batches.
    const platform::UniqueFd sign = Connect(sim.TcpHost() + ":" + std::to_string(sim.TcpPort()));
    const std::vector<std::uint8_t> picture = LargeXbmp();
    const images::OgifFile file{0xFEFE, 1, static_cast<std::uint16_t>(images::OgifPageCount(picture.size())),
                                0x85};
    // The header frame goes first, then one data frame for each page.
    std::vector<std::vector<std::uint8_t>> frames{images::OgifHeaderFrame(file, {}).bytes};
    for (std::uint16_t page = 0; page < file.pages; ++page) {
        const std::size_t from = std::size_t{page} * images::kOgifPageBytes;
        // The last page holds whatever is left, which may be fewer than kOgifPageBytes.
        const std::size_t n = std::min(picture.size() - from, images::kOgifPageBytes);
        frames.push_back(images::OgifDataFrame(file, page, std::span(picture).subspan(from, n)).bytes);
    }
    Exchange(sign.Get(), frames);

    frames.clear();
    // 65,000 bytes, so the length fits in the two length bytes (0xFDE8).
    const std::string text(65'000, 'A');
    for (std::uint16_t id = 2; id <= 251; ++id) {
        std::vector<std::uint8_t> content{'I',
                                          'N',
                                          'S',
                                          'T',
                                          0x00,
                                          static_cast<std::uint8_t>(id >> 8),
                                          static_cast<std::uint8_t>(id & 0xFF)};
        // 28 zero bytes fill the slot where ServeOneClient puts the scroll options.
        content.resize(content.size() + 28, 0x00);
        content.push_back(static_cast<std::uint8_t>(text.size() >> 8));
        content.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
        content.insert(content.end(), text.begin(), text.end());
        frames.push_back(protocol::WireFrame(1, content));
    }
    // A window of 8 keeps at most eight frames of about 65 KB in flight before their answers are
    // read.
    Exchange(sign.Get(), frames, 8);
}

struct ProbeTimes {
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

// Takes the vector by value so sorting leaves the caller's copy alone. With 3000 times, the median
// is index 1500 and p99 is index 2970.
ProbeTimes Summary(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

// Two signs holding the picture and texts, one with 8 live pages open on its panel
// and one without a panel, probed in turn 2 ms apart (so the probes meet the pages'
// ticks at every point of them, and both signs share whatever else the machine does).
void ProbeBesideLivePages()
{
    constexpr int kProbes = 3000;
    constexpr int kPages = 8;
    // The plain sign has no HTTP listener and so no live pages.
    testsupport::SimProcess plain(testsupport::SimProcess::Options{});
    testsupport::SimProcess::Options options;
    options.extraArgs = {"--http", "127.0.0.1:0"};
    testsupport::SimProcess panel(options);
    // Both signs are filled before any page connects, so the filling is not timed.
    FillSign(plain);
    FillSign(panel);

    std::vector<platform::UniqueFd> pages;
    std::vector<std::thread> readers;
    std::atomic<std::size_t> eventBytes{0};
    for (int k = 0; k < kPages; ++k) {
        pages.push_back(Connect(panel.HttpAddress()));
        const std::string request = "GET /events HTTP/1.1\r\nHost: bench\r\n\r\n";
        SendAll(pages.back().Get(), std::vector<std::uint8_t>(request.begin(), request.end()));
        // Each reader thread counts bytes on its own connection until read returns 0 or less; the
        // descriptor is captured by value and the total is shared through the atomic.
        readers.emplace_back([fd = pages.back().Get(), &eventBytes] {
            std::vector<char> buffer(1 << 16);
            for (ssize_t got; (got = read(fd, buffer.data(), buffer.size())) > 0;)
                eventBytes += static_cast<std::size_t>(got);
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));  // every page has its first frame

    const platform::UniqueFd plainSign = Connect(plain.TcpHost() + ":" + std::to_string(plain.TcpPort()));
    const platform::UniqueFd panelSign = Connect(panel.TcpHost() + ":" + std::to_string(panel.TcpPort()));
    const std::vector<std::vector<std::uint8_t>> probe{
        protocol::WireFrame(0xFEFE, std::vector<std::uint8_t>{'N', 'O', 'N', 'E'})};
    // Times one probe frame, sent by Exchange, until its single 7E 00 answer has been read.
    const auto timed = [&](int fd) {
        const auto start = Clock::now();
        Exchange(fd, probe);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> plainMs;
    std::vector<double> panelMs;
    // Only the panel sign's CPU is sampled.
    const long ticksBefore = CpuTicks(panel.Pid());
    const auto start = Clock::now();
    for (int k = 0; k < kProbes; ++k) {
        // The deadline is set before the probes, so probes start 2 ms apart; when the probes take
        // longer than that, sleep_until returns at once.
        const auto next = Clock::now() + std::chrono::milliseconds(2);
        // Which sign goes first changes every time.
        if (k % 2 == 0) plainMs.push_back(timed(plainSign.Get()));
        panelMs.push_back(timed(panelSign.Get()));
        if (k % 2 != 0) plainMs.push_back(timed(plainSign.Get()));
        std::this_thread::sleep_until(next);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu =
        static_cast<double>(CpuTicks(panel.Pid()) - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK));
    // Shutting the sockets down makes each blocked read return, so every reader finishes and join
    // returns; the descriptors themselves close when pages is destroyed.
    for (const platform::UniqueFd& page : pages) shutdown(page.Get(), SHUT_RDWR);
    for (std::thread& reader : readers) reader.join();

    const ProbeTimes without = Summary(plainMs);
    const ProbeTimes with = Summary(panelMs);
    std::printf("NONE probe, 16 MB picture and 250 texts of 64 KB stored, %d probes 2 ms apart, in turn:\n",
                kProbes);
    std::printf("  without the panel: median %.3f ms, p99 %.3f ms, max %.3f ms\n", without.medianMs,
                without.p99Ms, without.maxMs);
    std::printf(
        "  with %d live pages (%zu KB of events, signsim CPU %.1f %% of a core): median %.3f ms, p99 %.3f "
        "ms, "
        "max %.3f ms\n",
        kPages, eventBytes.load() / 1024, 100.0 * cpu / seconds, with.medianMs, with.p99Ms, with.maxMs);
    // Ratio of the two 99th percentiles.
    std::printf("  p99 with the panel / without: %.2f (goal at most 1.5)\n", with.p99Ms / without.p99Ms);
}

}  // namespace

// Runs the four measures in turn, each starting its own sims, and always returns 0.
int main()
{
    const double fps = ModelFramesPerSecond();
    std::printf(
        "model, 1024 x 128, 200 characters (100 Chinese, 100 ASCII) scrolling: %.0f frames/s (goal 300)\n",
        fps);
    ServeOneClient();
    PageDrawing();
    ProbeBesideLivePages();
    return 0;
}
