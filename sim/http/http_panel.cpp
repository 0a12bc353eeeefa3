/*
 * Serves the panel over HTTP from httplib's listener thread, with each connection run by a
 * ConnectionPool. Start sizes the pool and the live-page cap from the descriptor limit, binds,
 * widens the listen queue and starts the listener. The destructor sets stopping_ before stopping
 * the server, so waits in the pool and open event streams end. Every request passes
 * RefuseLongBodies before routing. Live pages share one shot per frame period through Live, and
 * each stream sends only what changed since its own last message.
 */
#include "sim/http/http_panel.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "platform/stream_io.h"
#include "sim/http/connection_pool.h"
#include "sim/panel/frame_sink.h"
#include "sim/panel/panel_json.h"

namespace sim {

// The HTTP server with its listening socket in reach, to widen its short queue.
class PanelServer : public httplib::Server {
public:
    // svr_sock_ is the socket made by bind_to_port or bind_to_any_port, so it is read only after a
    // bind.
    socket_t ListeningSocket() const { return svr_sock_; }
};

namespace {

// Whether a request announces a body longer than kLongestBody (or a length that is no number).
bool BodyTooLong(const httplib::Request& req)
{
    if (!req.has_header("Content-Length")) return false;
    const std::string text = req.get_header_value("Content-Length");
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    // Trailing text or an unparsable value counts as too long: "12a" and "-1" are refused, as is
    // "16385" against kLongestBody 16384.
    return error != std::errc() || end != text.data() + text.size() || length > HttpPanel::kLongestBody;
}

// Before the body is read: a body too long to be meant for the panel stays unread.
httplib::Server::HandlerResponse RefuseLongBodies(const httplib::Request& req, httplib::Response& res)
{
    if (req.has_header("Transfer-Encoding")) {
        // A chunked body has no length to check before it is read.
        res.status = 411;
        res.set_content("the panel takes request bodies only with their Content-Length\n", "text/plain");
    } else if (BodyTooLong(req)) {
        res.status = 413;
        res.set_content("the panel takes request bodies of at most " +
                            std::to_string(HttpPanel::kLongestBody) + " bytes\n",
                        "text/plain");
    } else {
        return httplib::Server::HandlerResponse::Unhandled;
    }
    // The refused body stays unread on the socket, so the connection is closed rather than kept
    // for a next request.
    res.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
}

// The sign a /signs/K/ path names; null with a 404 when there is no sign K.
PanelService* SignOf(const httplib::Request& req, const std::vector<PanelService*>& signs,
                     httplib::Response& res)
{
    const std::string text = req.matches[1];
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // Too many digits for size_t fail with an out-of-range error and fall to the 404, like an
    // index past the last sign.
    if (error == std::errc() && end == text.data() + text.size() && index < signs.size()) return signs[index];
    res.status = 404;
    // signs.size() - 1 cannot wrap, because Start never leaves signs_ empty.
    res.set_content("no sign " + text + ": the signs are 0 to " + std::to_string(signs.size() - 1) + "\n",
                    "text/plain");
    return nullptr;
}

// Holds one of the live pages' places while its stream is open.
class EventStreamPlace {
public:
    // The count rises as the place is made and falls when its last shared owner drops it, so a
    // stream's place lasts as long as its content provider.
    explicit EventStreamPlace(std::atomic<std::size_t>& open) : open_(open) { ++open_; }
    ~EventStreamPlace() { --open_; }
    EventStreamPlace(const EventStreamPlace&) = delete;
    EventStreamPlace& operator=(const EventStreamPlace&) = delete;

private:
    std::atomic<std::size_t>& open_;
};

}  // namespace

std::shared_ptr<const HttpPanel::LiveShot> HttpPanel::Live()
{
    const std::lock_guard lock(liveMutex_);
    const auto now = std::chrono::steady_clock::now();
    // 1000 / 30 gives 33 ms: every page that asks within 33 ms of the last shot shares it, so Take
    // and the JSON are made once a tick however many pages there are.
    if (!live_ || now - liveAt_ >= std::chrono::milliseconds(1000 / kFramesPerSecond)) {
        const PanelService::Shot shot = service_.Take();
        auto live = std::make_shared<LiveShot>();
        live->frame = JsonText(FrameJson(shot.frame));
        PanelJson state = StateJson(shot, service_.Frozen());
        live->state = JsonText(state);
        // The state without its ever-changing virtual time, to tell when it changed.
        state.erase("virtual_ms");
        live->stateKey = JsonText(state);
        live_ = std::move(live);
        liveAt_ = now;
    }
    // Callers keep the shot they got even after a later call replaces live_.
    return live_;
}

std::size_t HttpPanel::ConnectionCap(std::optional<std::size_t> handleLimit)
{
    if (!handleLimit) return kMostConnections;
    const std::size_t kept = kHandlesKeptForTheSign + 1;
    // One more than kHandlesKeptForTheSign is kept. A limit of 256 gives 223, one of 33 or less
    // falls to the minimum 1, and one of 1024 is held at kMostConnections.
    return std::clamp<std::size_t>(*handleLimit > kept ? *handleLimit - kept : 0, 1, kMostConnections);
}

std::size_t HttpPanel::EventStreamCap(std::size_t connectionCap)
{
    // For example, 223 connections give 111, held to kMostEventStreams 64; 1 gives 0, raised to 1.
    return std::clamp<std::size_t>(connectionCap / 2, 1, kMostEventStreams);
}

HttpPanel::HttpPanel(PanelService& service) : service_(service), server_(std::make_unique<PanelServer>()) {}

std::unique_ptr<HttpPanel> HttpPanel::Start(PanelService& service, const std::string& host,
                                            std::uint16_t port, std::string& error,
                                            std::vector<PanelService*> signs)
{
    auto panel = std::make_unique<HttpPanel>(service);
    panel->signs_ = signs.empty() ? std::vector<PanelService*>{&service} : std::move(signs);
    httplib::Server& server = *panel->server_;
    const std::size_t connections = ConnectionCap(platform::HandleLimit());
    panel->eventStreamCap_ = EventStreamCap(connections);
    // The server owns the queue it asks for.
    server.new_task_queue = [connections, &stopping = panel->stopping_] {
        return std::make_unique<ConnectionPool>(connections, stopping).release();
    };
    server.set_write_timeout(kWriteTimeoutSeconds, 0);
    server.set_read_timeout(kReadTimeoutSeconds, 0);
    server.set_keep_alive_timeout(kReadTimeoutSeconds);
    server.set_payload_max_length(kLongestBody);
    panel->Routes();
    // bind_to_any_port returns the port it chose or a negative number. Success from bind_to_port
    // maps to the port asked for, and failure maps to -1.
    const int bound = port == 0 ? panel->server_->bind_to_any_port(host)
                                : (panel->server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen for the panel on " + host + ":" + std::to_string(port);
        return nullptr;
    }
    platform::WidenListenQueue(panel->server_->ListeningSocket());
    panel->host_ = host;
    panel->port_ = static_cast<std::uint16_t>(bound);
    // The listener gets a raw pointer, since the destructor joins this thread before server_ goes.
    panel->thread_ = std::thread([server = panel->server_.get()] { server->listen_after_bind(); });
    return panel;
}

HttpPanel::~HttpPanel()
{
    // stopping_ comes first, so a listener waiting in the pool for room and every event stream end
    // at once instead of holding up the join.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void HttpPanel::Routes()
{
    using Route = void (HttpPanel::*)(const httplib::Request&, httplib::Response&);
    const auto handler = [this](Route route) {
        return httplib::Server::Handler(
            [this, route](const httplib::Request& req, httplib::Response& res) { (this->*route)(req, res); });
    };
    httplib::Server& s = *server_;
    // This runs before any body is read, so an oversized body is refused without being taken in.
    s.set_pre_routing_handler(RefuseLongBodies);
    s.Get("/", &HttpPanel::Page);
    s.Get("/panel.png", handler(&HttpPanel::Png));
    s.Get("/state.json", handler(&HttpPanel::State));
    // Sign K of a fleet, counted from 0 (the first port or bus id is sign 0).
    s.Get(R"(/signs/(\d+)/panel\.png)", handler(&HttpPanel::SignPng));
    s.Get(R"(/signs/(\d+)/state\.json)", handler(&HttpPanel::SignState));
    s.Post("/advance", handler(&HttpPanel::Advance));
    s.Get("/events", handler(&HttpPanel::Events));
}

void HttpPanel::Page(const httplib::Request&, httplib::Response& res)
{
    res.set_content(std::string(PanelPage()), "text/html; charset=utf-8");
}

void HttpPanel::Png(const httplib::Request&, httplib::Response& res) { PngOf(service_, res); }

void HttpPanel::State(const httplib::Request&, httplib::Response& res) { StateOf(service_, res); }

void HttpPanel::SignPng(const httplib::Request& req, httplib::Response& res)
{
    if (PanelService* sign = SignOf(req, signs_, res)) PngOf(*sign, res);
}

void HttpPanel::SignState(const httplib::Request& req, httplib::Response& res)
{
    if (PanelService* sign = SignOf(req, signs_, res)) StateOf(*sign, res);
}

void HttpPanel::PngOf(PanelService& service, httplib::Response& res)
{
    PngFrame png;
    png.Add(service.Take().frame);
    res.set_header("Cache-Control", "no-store");
    res.set_content(png.Bytes(), "image/png");
}

void HttpPanel::StateOf(PanelService& service, httplib::Response& res)
{
    res.set_header("Cache-Control", "no-store");
    res.set_content(JsonText(StateJson(service.Take(), service.Frozen())), "application/json");
}

void HttpPanel::Advance(const httplib::Request& req, httplib::Response& res)
{
    if (!service_.Frozen()) {
        res.status = 409;
        res.set_content("the virtual clock follows the host; start signsim with --frozen\n", "text/plain");
        return;
    }
    long long ms = -1;
    try {
        std::size_t used = 0;
        const std::string text = req.get_param_value("ms");
        // stoll throws on empty or non-numeric text and on a number beyond long long. used catches
        // trailing text, so "5x" is refused.
        ms = std::stoll(text, &used);
        if (used != text.size()) ms = -1;
    } catch (const std::exception&) {
        ms = -1;
    }
    // The upper bound is 366 days in milliseconds: 31,622,400,000.
    if (ms < 0 || ms > 86'400'000LL * 366) {
        res.status = 400;
        res.set_content("advance wants ms=N, a number of milliseconds from 0\n", "text/plain");
        return;
    }
    // All signs move by the same amount so a fleet stays in step; the reply shows service_ alone.
    for (PanelService* sign : signs_) sign->Advance(ms);
    res.set_content(JsonText(StateJson(service_.Take(), true)), "application/json");
}

void HttpPanel::Events(const httplib::Request&, httplib::Response& res)
{
    res.set_header("Cache-Control", "no-store");
    // The place is counted before the check, so the count includes this stream. With a cap of 64,
    // the 65th stream sees 65 and is refused. Its place goes when the handler returns, because no
    // provider holds it.
    auto place = std::make_shared<EventStreamPlace>(eventStreams_);
    if (eventStreams_ > eventStreamCap_) {
        res.status = 503;
        res.set_header("Retry-After", "5");
        res.set_header("Connection", "close");
        res.set_content("the panel serves at most " + std::to_string(eventStreamCap_) +
                            " live pages at once; close one and reload\n",
                        "text/plain");
        return;
    }
    // Each client gets the latest frame when it differs from the last one it got;
    // nothing queues, so a client that stops reading costs one blocked write until
    // the write timeout drops it.
    auto sent = std::make_shared<std::pair<LiveShot, LiveShot>>();  // the last frame and state sent
    auto next = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    res.set_chunked_content_provider(
        "text/event-stream", [this, place, sent, next](std::size_t, httplib::DataSink& sink) {
            // The first tick comes at once; each later one comes a frame period after the one
            // before.
            std::this_thread::sleep_until(*next);
            *next += std::chrono::milliseconds(1000 / kFramesPerSecond);
            if (stopping_) return false;
            const std::shared_ptr<const LiveShot> live = Live();
            // sent starts empty, so the first tick always sends both the frame and the state.
            if (live->frame != sent->first.frame) {
                const std::string message = "event: frame\ndata: " + live->frame + "\n\n";
                if (!sink.write(message.data(), message.size())) return false;
                sent->first = *live;
            }
            // The comparison leaves out virtual_ms, so a running clock alone sends nothing, but
            // the state that is sent carries the current time.
            if (live->stateKey != sent->second.stateKey) {
                const std::string message = "event: state\ndata: " + live->state + "\n\n";
                if (!sink.write(message.data(), message.size())) return false;
                sent->second = *live;
            }
            return true;
        });
}

}  // namespace sim
