#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/panel/panel_service.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace sim {

class PanelServer;

// The panel's HTTP front on its own threads: the live page (/), its event stream
// of frames and state (/events, at most kFramesPerSecond frames a second and only
// when they change), /panel.png (one pixel per LED), /state.json and, with a
// frozen clock, POST /advance?ms=N. Each connection has a thread of its own, up to
// a cap that leaves the sign descriptors for its links; live pages beyond their cap
// get 503, bodies beyond kLongestBody 413.
class HttpPanel {
public:
    static constexpr int kFramesPerSecond = 30;
    static constexpr int kWriteTimeoutSeconds = 2;  // a client that stops reading is dropped after this
    // A client that sends nothing for this long, within a request or between two, is dropped.
    static constexpr int kReadTimeoutSeconds = 3;
    // The page sends no bodies and POST /advance an empty one: anything larger is refused unread.
    static constexpr std::size_t kLongestBody = 16 * 1024;
    // Connections served at once (each has a thread); more wait unaccepted.
    static constexpr std::size_t kMostConnections = 256;
    // Descriptors the panel leaves to the sign: its own files and links, and protocol clients.
    static constexpr std::size_t kHandlesKeptForTheSign = 32;
    static constexpr std::size_t kMostEventStreams = 64;

    // The connections the panel serves at once under the process's descriptor limit,
    // keeping kHandlesKeptForTheSign (and the one connection the listener may hold
    // while it waits) for the sign.
    static std::size_t ConnectionCap(std::optional<std::size_t> handleLimit);
    // The live pages open at once: at most half the connections, so the rest serve pollers.
    static std::size_t EventStreamCap(std::size_t connectionCap);

    // Listens on host:port (port 0: a free one); nullptr and a message when it cannot.
    // signs: every sign's panel, for /signs/K/ (K from 0); empty: service alone.
    static std::unique_ptr<HttpPanel> Start(PanelService& service, const std::string& host,
                                            std::uint16_t port, std::string& error,
                                            std::vector<PanelService*> signs = {});
    explicit HttpPanel(PanelService& service);
    ~HttpPanel();
    HttpPanel(const HttpPanel&) = delete;
    HttpPanel& operator=(const HttpPanel&) = delete;

    const std::string& Host() const { return host_; }
    std::uint16_t Port() const { return port_; }

private:
    // What every live page is sent at one tick, made once for all of them.
    struct LiveShot {
        std::string frame;
        std::string state;
        std::string stateKey;  // the state without its ever-changing virtual time
    };
    void Routes();
    // The routes, one handler each.
    static void Page(const httplib::Request& req, httplib::Response& res);
    void Png(const httplib::Request& req, httplib::Response& res);
    void State(const httplib::Request& req, httplib::Response& res);
    void SignPng(const httplib::Request& req, httplib::Response& res);
    void SignState(const httplib::Request& req, httplib::Response& res);
    void Advance(const httplib::Request& req, httplib::Response& res);
    void Events(const httplib::Request& req, httplib::Response& res);
    static void PngOf(PanelService& service, httplib::Response& res);
    static void StateOf(PanelService& service, httplib::Response& res);
    // The latest shot, made anew at most kFramesPerSecond times a second.
    std::shared_ptr<const LiveShot> Live();

    PanelService& service_;
    std::vector<PanelService*> signs_;  // service_ first; POST /advance moves every one
    std::unique_ptr<PanelServer> server_;
    std::string host_;
    std::uint16_t port_ = 0;
    std::mutex liveMutex_;
    std::shared_ptr<const LiveShot> live_;
    std::chrono::steady_clock::time_point liveAt_;
    std::size_t eventStreamCap_ = kMostEventStreams;
    std::atomic<std::size_t> eventStreams_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The page of the live panel, built into signsim.
std::string_view PanelPage();

}  // namespace sim
