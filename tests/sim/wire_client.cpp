/*
 * Client-side helpers the tests use to reach the sign over TCP or a pty: they open a connection,
 * write every byte, and read back with different stopping rules. Every reader goes through
 * ReadSome, which does one poll and one read and records end of file in Received::closed. The
 * readers differ only in when they stop. Deadlines are fixed times on steady_clock, so the total
 * wait stays within timeoutMs however many reads it takes.
 */
#include "tests/sim/wire_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <thread>

namespace simtest {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, so poll gets zero once the deadline has passed and returns at once.
int MsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// One read of at most `limit` bytes within timeoutMs; false on time-out, sets closed at EOF.
bool ReadSome(int fd, int timeoutMs, std::size_t limit, Received& received)
{
    pollfd p{fd, POLLIN, 0};
    // A poll error and a time-out both count as no data. closed is set only when read itself
    // reports end or an error.
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    std::uint8_t buffer[4096];
    const ssize_t n = read(fd, buffer, std::min(limit, sizeof buffer));
    if (n <= 0) {
        received.closed = true;
        return false;
    }
    received.bytes.insert(received.bytes.end(), buffer, buffer + n);
    return true;
}

// Checks only the last two bytes. The minimum of four keeps a lone 7E 00 from counting as a frame.
bool EndsFrame(const Bytes& b) { return b.size() >= 4 && b[b.size() - 2] == 0x7E && b[b.size() - 1] == 0x00; }

}  // namespace

platform::UniqueFd ConnectTcp(const std::string& host, std::uint16_t port)
{
    platform::UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // host must be dotted IPv4 text.
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the sign at " + host);
    return fd;
}

platform::UniqueFd OpenSerial(const std::string& path)
{
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal.
    platform::UniqueFd fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) throw std::runtime_error("cannot open " + path);
    termios settings{};
    tcgetattr(fd.Get(), &settings);
    // Raw mode turns off echo and line processing, so bytes pass unchanged in both directions.
    cfmakeraw(&settings);
    tcsetattr(fd.Get(), TCSANOW, &settings);
    // Throws away whatever an earlier client left in either direction.
    tcflush(fd.Get(), TCIOFLUSH);
    return fd;
}

void WriteAll(int fd, const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Loops over partial writes and throws on an error or a write of zero bytes.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("write to the sign failed");
        done += static_cast<std::size_t>(n);
    }
}

Received ReadReply(int fd, int timeoutMs)
{
    Received received;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Stops at 7E 00, at the deadline, or when the peer closes. Bytes after 7E 00 that arrive in
    // the same read are kept.
    while (!EndsFrame(received.bytes) && ReadSome(fd, MsLeft(deadline), 4096, received)) {
    }
    return received;
}

Received ReadUpToClosingMarker(int fd, int timeoutMs)
{
    Received received;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Reads one byte at a time so nothing after the 7E is consumed. The four-byte minimum stops
    // the leading 7E from ending the read.
    while (ReadSome(fd, MsLeft(deadline), 1, received))
        if (received.bytes.size() >= 4 && received.bytes.back() == 0x7E) break;
    return received;
}

Received ReadUntilQuiet(int fd, int quietMs)
{
    Received received;
    // quietMs starts again for each read, so a steady trickle keeps this reading with no overall
    // limit.
    while (ReadSome(fd, quietMs, 4096, received)) {
    }
    return received;
}

std::vector<std::string> WaitForLogLine(const std::string& path, const std::string& prefix, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        std::vector<std::string> lines;
        bool found = false;
        // Rereads the whole file on each pass, so the lines returned are a full snapshot. A
        // missing file gives no lines.
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            found = found || line.rfind(prefix, 0) == 0;
            lines.push_back(line);
        }
        // On time-out it still returns the lines, so the caller's comparison shows what was
        // logged.
        if (found || Clock::now() >= deadline) return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace simtest
