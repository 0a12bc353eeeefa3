#include "sim/http/http_panel.h"

#include <httplib.h>

#include <chrono>

#include "sim/http/panel_json.h"
#include "sim/image_decode.h"
#include "sim/png_file.h"

namespace sim {
namespace {

std::vector<std::uint8_t> PanelPng(const display::LedFrame& frame)
{
    RgbPicture picture{frame.width, frame.height, {}};
    picture.rgb.reserve(frame.leds.size() * 3);
    for (display::LedColour led : frame.leds) {
        const display::Rgb rgb = display::LitRgb(led, frame.brightness);
        picture.rgb.insert(picture.rgb.end(), {rgb.r, rgb.g, rgb.b});
    }
    return EncodePng(picture);
}

// The state without its ever-changing virtual time, to tell when it changed.
std::string WithoutTime(const std::string& json)
{
    const std::size_t at = json.find("\"virtual_ms\":");
    const std::size_t end = json.find(',', at);
    return at == std::string::npos ? json : json.substr(0, at) + json.substr(end);
}

}  // namespace

HttpPanel::HttpPanel(PanelService& service) : service_(service), server_(std::make_unique<httplib::Server>())
{
}

std::unique_ptr<HttpPanel> HttpPanel::Start(PanelService& service, const std::string& host,
                                            std::uint16_t port, std::string& error)
{
    auto panel = std::make_unique<HttpPanel>(service);
    panel->server_->set_write_timeout(kWriteTimeoutSeconds, 0);
    panel->Routes();
    const int bound = port == 0 ? panel->server_->bind_to_any_port(host)
                                : (panel->server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen for the panel on " + host + ":" + std::to_string(port);
        return nullptr;
    }
    panel->host_ = host;
    panel->port_ = static_cast<std::uint16_t>(bound);
    panel->thread_ = std::thread([server = panel->server_.get()] { server->listen_after_bind(); });
    return panel;
}

HttpPanel::~HttpPanel()
{
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void HttpPanel::Routes()
{
    httplib::Server& s = *server_;
    s.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(PanelPage()), "text/html; charset=utf-8");
    });
    s.Get("/panel.png", [this](const httplib::Request&, httplib::Response& res) {
        const std::vector<std::uint8_t> png = PanelPng(service_.Take().frame);
        res.set_header("Cache-Control", "no-store");
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    s.Get("/state.json", [this](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_content(StateJson(service_.Take(), service_.Frozen()), "application/json");
    });
    s.Post("/advance", [this](const httplib::Request& req, httplib::Response& res) {
        if (!service_.Frozen()) {
            res.status = 409;
            res.set_content("the virtual clock follows the host; start signsim with --frozen\n",
                            "text/plain");
            return;
        }
        long long ms = -1;
        try {
            std::size_t used = 0;
            const std::string text = req.get_param_value("ms");
            ms = std::stoll(text, &used);
            if (used != text.size()) ms = -1;
        } catch (const std::exception&) {
            ms = -1;
        }
        if (ms < 0 || ms > 86'400'000LL * 366) {
            res.status = 400;
            res.set_content("advance wants ms=N, a number of milliseconds from 0\n", "text/plain");
            return;
        }
        service_.Advance(ms);
        res.set_content(StateJson(service_.Take(), true), "application/json");
    });
    s.Get("/events", [this](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        // Each client gets the latest frame when it differs from the last one it
        // got; nothing queues, so a client that stops reading costs one blocked
        // write until the write timeout drops it.
        auto lastFrame = std::make_shared<std::string>();
        auto lastState = std::make_shared<std::string>();
        auto next = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
        res.set_chunked_content_provider(
            "text/event-stream", [this, lastFrame, lastState, next](std::size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_until(*next);
                *next += std::chrono::milliseconds(1000 / kFramesPerSecond);
                if (stopping_) return false;
                const PanelService::Shot shot = service_.Take();
                std::string frame = FrameJson(shot.frame);
                if (frame != *lastFrame) {
                    const std::string message = "event: frame\ndata: " + frame + "\n\n";
                    if (!sink.write(message.data(), message.size())) return false;
                    *lastFrame = std::move(frame);
                }
                const std::string state = StateJson(shot, service_.Frozen());
                if (std::string key = WithoutTime(state); key != *lastState) {
                    const std::string message = "event: state\ndata: " + state + "\n\n";
                    if (!sink.write(message.data(), message.size())) return false;
                    *lastState = std::move(key);
                }
                return true;
            });
    });
}

}  // namespace sim
