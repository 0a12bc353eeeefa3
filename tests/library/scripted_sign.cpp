#include "tests/library/scripted_sign.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/loopback.h"

namespace librarytest {
namespace {

// Waits for `fd` to be readable, or for the stop pipe; false on stop.
bool WaitReadable(int fd, int stop)
{
    // A timeout of -1 blocks until either descriptor is readable. A failed poll is simply retried.
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0) {
    }
    // When both descriptors are ready, stop wins and false is returned.
    return (fds[1].revents & POLLIN) == 0;
}

}  // namespace

ScriptedTcpSign::ScriptedTcpSign(std::vector<std::vector<std::uint8_t>> replies)
    : replies_(std::move(replies))
{
    testsupport::LoopbackListener listener = testsupport::ListenOnLoopback(1);
    int stopPipe[2];
    if (!listener.fd.Valid() || ::pipe(stopPipe) != 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    listener_ = std::move(listener.fd);
    port_ = listener.port;
    stopRead_.Reset(stopPipe[0]);
    stopWrite_.Reset(stopPipe[1]);
    // The thread starts only after the listener, port and pipe are set, because Serve reads them
    // at once.
    thread_ = std::thread([this] { Serve(); });
}

ScriptedTcpSign::~ScriptedTcpSign()
{
    const char stop = 1;
    [[maybe_unused]] const auto written = ::write(stopWrite_.Get(), &stop, 1);
    thread_.join();
}

void ScriptedTcpSign::Serve()
{
    if (!WaitReadable(listener_.Get(), stopRead_.Get())) return;
    const platform::UniqueFd connection(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.Valid()) return;
    std::vector<std::uint8_t> frame;
    while (WaitReadable(connection.Get(), stopRead_.Get())) {
        std::uint8_t byte = 0;
        if (::read(connection.Get(), &byte, 1) != 1) break;
        frame.push_back(byte);
        // Inside a wire frame 7E stands only in the markers: 7E 00 ends it.
        if (frame.size() < 4 || frame[frame.size() - 2] != 0x7E || byte != 0x00) continue;
        frame.clear();
        // The count rises for every frame, answered or not. An empty or missing script entry sends
        // nothing, which leaves the library waiting.
        const std::size_t k = static_cast<std::size_t>(received_++);
        if (k < replies_.size() && !replies_[k].empty()) {
            [[maybe_unused]] const auto sent =
                ::write(connection.Get(), replies_[k].data(), replies_[k].size());
        }
    }
}

}  // namespace librarytest
