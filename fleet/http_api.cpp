/*
 * Serves the fleet's HTTP interface. Each route turns a request into Registry calls and answers
 * with JSON built by SignJson, or with an {"error": text} object. Sign bodies go through
 * ParseSign, which checks the fields that depend on the link kind and then refuses any key outside
 * the allowed set. Message bodies go through ParseMessage, which checks key types and hands the
 * text fields and the vocabulary to ComposeContent. Both message routes share one accept lambda
 * that stores a Desired through Registry::PutMessage and answers 202 with the new revision.
 */
#include "fleet/http_api.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <set>

#include "fleet/status_page.h"

namespace fleet {
namespace {

using nlohmann::json;

// Standard rates of a serial line.
const std::set<int> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

// Every JSON answer, success or error, goes through here, so all of them carry the same content
// type.
void Answer(httplib::Response& res, int status, const json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

// Error bodies are objects with one "error" key, whose text starts with the field or sign it
// concerns.
void Error(httplib::Response& res, int status, const std::string& text)
{
    Answer(res, status, json{{"error", text}});
}

// The body as a JSON object, or an error answered.
std::optional<json> Body(const httplib::Request& req, httplib::Response& res)
{
    // Parsing runs with exceptions off, so malformed input gives a discarded value instead of
    // throwing; that value is tested next.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        Error(res, 400, "body: not JSON");
        return std::nullopt;
    }
    // Arrays, strings and numbers are valid JSON, but every route reads fields by key, so only
    // objects pass.
    if (!body.is_object()) {
        Error(res, 400, "body: not a JSON object");
        return std::nullopt;
    }
    return body;
}

// Returns the first key, in the object's own order, that is missing from known; an empty result
// means every key is known. ParseSign builds known after it reads link, so a field that only
// belongs to the other link kind counts as unknown.
std::string UnknownField(const json& body, const std::set<std::string>& known)
{
    for (const auto& [key, value] : body.items()) {
        if (!known.count(key)) return key;
    }
    return {};
}

// Strips only trailing newlines, so the page is served without a final line break; spaces and
// other whitespace stay.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return text;
}

}  // namespace

// Checks each byte against ASCII ranges rather than locale classes. For example, "lobby-2.east"
// passes, while "lobby 2", an empty name and a 65-character name all fail.
bool ValidName(const std::string& name)
{
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Fills the config in a fixed order. Link comes first, because it decides whether address, or
// device and baud, are required and allowed. Then id, then the optional panel, and last the
// unknown-field check. The first failure returns at once, so a body with several faults names only
// the earliest.
SignParse ParseSign(const std::string& name, const json& body)
{
    SignParse out;
    SignConfig& c = out.config;
    c.name = name;
    // fail stores the text and returns the partly filled result; callers must test error before
    // trusting config.
    const auto fail = [&out](const std::string& text) {
        out.error = text;
        return out;
    };
    if (!body.contains("link") || !body["link"].is_string())
        return fail("link: missing, or not \"tcp\" or \"serial\"");
    c.link = body["link"].get<std::string>();
    std::set<std::string> known{"link", "id", "panel"};
    if (c.link == "tcp") {
        known.insert("address");
        if (!body.contains("address") || !body["address"].is_string())
            return fail("address: missing, or not a text HOST:PORT");
        c.address = body["address"].get<std::string>();
        if (!TcpEndpoint(c.address))
            return fail("address: \"" + c.address +
                        "\" is not a numeric HOST:PORT with a port from 1 to 65535");
    } else if (c.link == "serial") {
        known.insert({"device", "baud"});
        // Any text starting with '/' passes; the path is not opened here, so a wrong device only
        // shows up when the link engine opens it.
        if (!body.contains("device") || !body["device"].is_string() ||
            body["device"].get<std::string>().empty() || body["device"].get<std::string>()[0] != '/')
            return fail("device: missing, or not a device path");
        c.device = body["device"].get<std::string>();
        if (!body.contains("baud") || !body["baud"].is_number_integer() ||
            !kBaudRates.count(body["baud"].get<int>()))
            return fail(
                "baud: missing, or not one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400");
        c.baud = body["baud"].get<int>();
    } else {
        return fail("link: \"" + c.link + "\" is not \"tcp\" or \"serial\"");
    }
    // The range is checked on a 64-bit read, so large values are refused rather than narrowed;
    // after that check, the int read and the uint16 cast keep the value intact.
    if (!body.contains("id") || !body["id"].is_number_integer() || body["id"].get<long long>() < 0 ||
        body["id"].get<long long>() > 65535)
        return fail("id: missing, or not a sign id from 0 to 65535");
    c.id = static_cast<std::uint16_t>(body["id"].get<int>());
    // Without a panel key, the config keeps SignConfig's own panel size.
    if (body.contains("panel")) {
        const auto& panel = body["panel"];
        int w = 0;
        int h = 0;
        char extra = 0;
        // The trailing %c catches leftovers: "64x32" scans 2 items and passes, "64x32px" scans 3
        // and fails, and "64" scans 1 and fails.
        if (!panel.is_string() ||
            std::sscanf(panel.get<std::string>().c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 1 || h < 1 ||
            w > 4096 || h > 4096)
            return fail("panel: not WIDTHxHEIGHT with sides from 1 to 4096");
        c.panelWidth = w;
        c.panelHeight = h;
    }
    if (const std::string field = UnknownField(body, known); !field.empty())
        return fail(field + ": unknown field");
    return out;
}

// Refuses a non-object, unknown keys, and a missing or non-text "text" before anything is
// composed. Optional keys left out keep Message's defaults. Whether a given action, font or colour
// exists is left to ComposeContent and the vocabulary.
SignContent ParseMessage(const json& body, const Vocabulary& vocabulary)
{
    SignContent refused;
    if (!body.is_object()) {
        refused.error = "message: not a JSON object";
        return refused;
    }
    if (const std::string field = UnknownField(body, {"text", "action", "speed", "stay", "font", "colour"});
        !field.empty()) {
        refused.error = field + ": unknown field";
        return refused;
    }
    Message m;
    if (!body.contains("text") || !body["text"].is_string()) {
        refused.error = "text: missing, or not a text";
        return refused;
    }
    m.text = body["text"].get<std::string>();
    // Each pair ties a JSON key to the Message member it fills, so one loop type-checks and copies
    // all five optional fields.
    for (auto [field, value] :
         {std::pair{"action", &m.action}, std::pair{"speed", &m.speed}, std::pair{"stay", &m.stay},
          std::pair{"font", &m.font}, std::pair{"colour", &m.colour}}) {
        if (!body.contains(field)) continue;
        if (!body[field].is_string()) {
            refused.error = std::string(field) + ": not a text";
            return refused;
        }
        *value = body[field].get<std::string>();
    }
    return ComposeContent(m, vocabulary);
}

// Splits the instant into whole days and the time within the day with floor, so negative input
// still gives a proper clock time: 86399 gives "1970-01-01T23:59:59Z" and -1 gives
// "1969-12-31T23:59:59Z".
std::string Rfc3339(long long seconds)
{
    using namespace std::chrono;
    const sys_seconds at{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(at);
    const year_month_day date(day);
    const hh_mm_ss time(at - day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

// Writes every key on each call, using null for an absent desired message, shown program,
// last-seen time or error, so clients always see the same shape. Only the link keys vary: device
// and baud for serial, address for anything else.
json SignJson(const SignRecord& r)
{
    const SignConfig& c = r.config;
    json sign{{"name", c.name}, {"link", c.link}};
    if (c.link == "serial") {
        sign["device"] = c.device;
        sign["baud"] = c.baud;
    } else {
        sign["address"] = c.address;
    }
    sign["id"] = c.id;
    // Uses the same WIDTHxHEIGHT form that ParseSign accepts, e.g. 64 and 32 give "64x32", so a
    // GET body can be sent back in a PUT.
    sign["panel"] = std::to_string(c.panelWidth) + "x" + std::to_string(c.panelHeight);
    sign["state"] = StateName(r.observed.state);
    sign["desired"] =
        r.desired ? json{{"revision", r.desired->revision}, {"alias", r.desired->alias}} : json(nullptr);
    sign["shows"] = r.observed.showsFileId
                        ? json{{"file_id", *r.observed.showsFileId}, {"alias", r.observed.showsAlias}}
                        : json(nullptr);
    sign["last_seen"] = r.observed.lastSeen ? json(Rfc3339(*r.observed.lastSeen)) : json(nullptr);
    sign["error"] = r.observed.error.empty() ? json(nullptr) : json(r.observed.error);
    return sign;
}

void AddRoutes(httplib::Server& server, Registry& registry, Metrics& metrics, const Vocabulary& vocabulary,
               SignPreview& previews)
{
    // Captures one path segment. GET and DELETE do not run ValidName on it, so there an invalid
    // name simply comes back as unknown.
    const std::string signPath = R"(/api/signs/([^/]*))";
    server.Get("/api/signs", [&registry](const httplib::Request&, httplib::Response& res) {
        json signs = json::array();
        for (const SignRecord& r : registry.List()) signs.push_back(SignJson(r));
        Answer(res, 200, json{{"signs", std::move(signs)}});
    });
    server.Get(signPath, [&registry](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        const auto record = registry.Find(name);
        if (!record) return Error(res, 404, "sign " + name + ": unknown");
        Answer(res, 200, SignJson(*record));
    });
    server.Put(signPath, [&registry](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (!ValidName(name))
            return Error(res, 400, "name: \"" + name + "\" is not 1 to 64 of A-Z a-z 0-9 . _ -");
        const auto body = Body(req, res);
        if (!body) return;
        const SignParse sign = ParseSign(name, *body);
        if (!sign.error.empty()) return Error(res, 400, sign.error);
        std::string error;
        // A failure is signalled only through error. created picks 201 for a new sign and 200 for
        // a replaced one.
        const bool created = registry.PutSign(sign.config, error);
        if (!error.empty()) return Error(res, 500, "sign " + name + ": " + error);
        const auto record = registry.Find(name);
        // The sign is read back so the answer shows the stored record with its observed state; if
        // it is already gone, the body is an empty object.
        Answer(res, created ? 201 : 200, record ? SignJson(*record) : json::object());
    });
    server.Delete(signPath, [&registry](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (!registry.DeleteSign(name)) return Error(res, 404, "sign " + name + ": unknown");
        res.status = 204;
    });
    // Shared by both message routes. names lists the targets unless all is set. single drops the
    // sign count from the answer for the one-sign route.
    const auto accept = [&registry, &vocabulary](httplib::Response& res, const json& message,
                                                 const std::vector<std::string>& names, bool all,
                                                 bool single) {
        SignContent content = ParseMessage(message, vocabulary);
        if (!content.ok()) return Error(res, 400, content.error);
        // The revision stays 0 here, because PutMessage returns the one it assigns. The message's
        // JSON text is stored next to the encoded program.
        Desired desired{0, content.alias, std::move(content.instData), message.dump()};
        std::string unknown;
        std::string error;
        std::size_t count = 0;
        // Results are read in order: an unknown name gives 404 first, then a zero revision means
        // the store failed, and otherwise the answer is 202 with the revision.
        const long long revision = registry.PutMessage(names, all, desired, unknown, error, count);
        if (!unknown.empty()) return Error(res, 404, "sign " + unknown + ": unknown");
        if (revision == 0) return Error(res, 500, "message: " + error);
        json answer{{"revision", revision}};
        if (!single) answer["signs"] = count;
        Answer(res, 202, answer);
    };
    server.Put(R"(/api/signs/([^/]*)/message)",
               [accept](const httplib::Request& req, httplib::Response& res) {
                   const std::string name = req.matches[1];
                   const auto body = Body(req, res);
                   if (!body) return;
                   accept(res, *body, {name}, false, true);
               });
    server.Post("/api/messages", [accept](const httplib::Request& req, httplib::Response& res) {
        const auto body = Body(req, res);
        if (!body) return;
        if (const std::string field = UnknownField(*body, {"signs", "all", "message"}); !field.empty())
            return Error(res, 400, field + ": unknown field");
        if (!body->contains("message")) return Error(res, 400, "message: missing");
        // "all" must be literally true and may not appear together with "signs", so both {"all":
        // false} and {"all": true, "signs": [...]} are refused.
        const bool all = body->contains("all");
        if (all && (!(*body)["all"].is_boolean() || !(*body)["all"].get<bool>() || body->contains("signs")))
            return Error(res, 400, "all: only true, and without signs");
        std::vector<std::string> names;
        if (!all) {
            // An empty list is refused, and every name must pass ValidName before the message
            // itself is parsed.
            if (!body->contains("signs") || !(*body)["signs"].is_array() || (*body)["signs"].empty())
                return Error(res, 400, "signs: missing, or not a list of sign names");
            for (const json& name : (*body)["signs"]) {
                if (!name.is_string() || !ValidName(name.get<std::string>()))
                    return Error(res, 400, "signs: " + name.dump() + " is not a sign name");
                names.push_back(name.get<std::string>());
            }
        }
        accept(res, (*body)["message"], names, all, false);
    });
    server.Get(R"(/api/signs/([^/]*)/preview\.png)",
               [&registry, &previews](const httplib::Request& req, httplib::Response& res) {
                   const std::string name = req.matches[1];
                   const auto record = registry.Find(name);
                   if (!record) return Error(res, 404, "sign " + name + ": unknown");
                   // The preview draws the stored desired program at the sign's panel size, so it
                   // shows what should run rather than what the sign last reported.
                   if (!record->desired) return Error(res, 404, "sign " + name + ": no message");
                   const SignPreview::Png png = previews.Draw(
                       record->config.panelWidth, record->config.panelHeight, record->desired->instData);
                   if (!png.error.empty()) return Error(res, 503, "preview: " + png.error);
                   res.set_content(png.bytes, "image/png");
               });
    server.Get("/metrics", [&registry, &metrics](const httplib::Request&, httplib::Response& res) {
        // Every state is seeded with zero so each one appears in the output even when no sign is
        // in it; the list loop then counts one per sign.
        std::map<std::string, long long> byState;
        for (SignState s : {SignState::Idle, SignState::Sending, SignState::Confirmed, SignState::Drifted,
                            SignState::Offline})
            byState[StateName(s)] = 0;
        for (const SignRecord& r : registry.List()) ++byState[StateName(r.observed.state)];
        res.set_content(metrics.Text(byState), "text/plain; version=0.0.4");
    });
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(Trimmed(StatusPage())), "text/html; charset=utf-8");
    });
}

}  // namespace fleet
