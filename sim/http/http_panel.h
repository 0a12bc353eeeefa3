#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "sim/panel_service.h"

namespace httplib {
class Server;
}

namespace sim {

// The panel's HTTP front on its own threads: the live page (/), its event stream
// of frames and state (/events, at most kFramesPerSecond frames a second and only
// when they change), /panel.png (one pixel per LED), /state.json and, with a
// frozen clock, POST /advance?ms=N.
class HttpPanel {
public:
    static constexpr int kFramesPerSecond = 30;
    static constexpr int kWriteTimeoutSeconds = 2;  // a client that stops reading is dropped after this

    // Listens on host:port (port 0: a free one); nullptr and a message when it cannot.
    static std::unique_ptr<HttpPanel> Start(PanelService& service, const std::string& host,
                                            std::uint16_t port, std::string& error);
    explicit HttpPanel(PanelService& service);
    ~HttpPanel();
    HttpPanel(const HttpPanel&) = delete;
    HttpPanel& operator=(const HttpPanel&) = delete;

    const std::string& Host() const { return host_; }
    std::uint16_t Port() const { return port_; }

private:
    void Routes();

    PanelService& service_;
    std::unique_ptr<httplib::Server> server_;
    std::string host_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The page of the live panel, built into signsim.
std::string_view PanelPage();

}  // namespace sim
