/*
 * End-to-end tests of the signfleet server. Each test starts simulated signs (SimProcess) and a
 * FleetProcess with its own database in a temporary directory. It drives the fleet through its
 * HTTP API, then checks both the API answers and what the simulated sign itself reports on a
 * separate connection. The helpers read a sign's running alias directly, store a program by hand
 * to cause drift, and read single Prometheus samples. The tests cover signs and messages,
 * validation, metrics, previews, drift, offline and serial signs, restarts after SIGKILL or
 * SIGTERM, schema upgrade and command-line options.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <memory>
#include <regex>
#include <sstream>

#include "display/vocabulary.h"
#include "fleet/sign_content.h"
#include "protocol/content/alias_query.h"
#include "protocol/wire_frame.h"
#include "tests/fleet/fleet_process.h"
#include "tests/sim/wire_client.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

using fleettest::FleetProcess;
using fleettest::Request;
using fleettest::Sign;
using fleettest::TcpSign;
using fleettest::WaitFor;
using nlohmann::json;
using namespace std::chrono_literals;

// Default simulator options plus extra command-line arguments, such as a sign count, a panel size
// or a fault mode.
testsupport::SimProcess StartSim(std::vector<std::string> extra = {})
{
    testsupport::SimProcess::Options options;
    options.extraArgs = std::move(extra);
    return testsupport::SimProcess(options);
}

// The alias of the program the sign says it runs, asked on a connection of its own.
std::string RunningAlias(const testsupport::SimProcess& sim, int sign = 0)
{
    // Sign k of a multi-sign simulator is reached at the base TCP port plus k, so sign 2 of a
    // simulator on port 7000 is asked on port 7002.
    const platform::UniqueFd fd =
        simtest::ConnectTcp(sim.TcpHost(), static_cast<std::uint16_t>(sim.TcpPort() + sign));
    simtest::WriteAll(fd.Get(), protocol::BuildAliasFrame(1, protocol::AliasRequest{}).bytes);
    simtest::Received reply = simtest::ReadReply(fd.Get(), 2000);
    const auto record = protocol::DecodeAliasReply(reply.bytes, static_cast<int>(reply.bytes.size()));
    // An error reply gives an empty string instead of a name.
    return record.state == protocol::ReplyState::Ok ? record.name : std::string();
}

// Someone at the sign stores another program under the fleet's file id.
void ChangeByHand(const testsupport::SimProcess& sim)
{
    // Composes a different program with the shipped vocabulary, then writes the 16 characters of
    // the alias into instData from index 33. The sign then reports MANUAL-PROGRAM.. as it runs.
    // at() throws if the data is shorter.
    fleet::SignContent other = fleet::ComposeContent(
        {"by hand", "", "", "", "", ""}, display::ParseVocabulary(display::ShippedSettingsText()));
    const std::string alias = "MANUAL-PROGRAM..";
    for (std::size_t i = 0; i < alias.size(); ++i)
        other.instData.at(33 + i) = static_cast<std::uint8_t>(alias[i]);
    const platform::UniqueFd fd = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    // The reply is awaited so the sign has stored the program before the caller asks for its
    // alias.
    simtest::WriteAll(fd.Get(), fleet::InstFrame(1, other.instData));
    simtest::ReadReply(fd.Get(), 2000);
}

bool StateIs(const FleetProcess& fleet, const std::string& name, const std::string& state)
{
    // True only once the sign's state equals the given one, which makes it fit as a WaitFor
    // condition.
    return Sign(fleet, name)["state"] == state;
}

// Scans the /metrics text for a row that starts with the exact sample name and a space. For
// example, "signfleet_exchanges_total 4" gives 4. The space stops a name from matching a longer
// one, and -1 means no such row.
long long Metric(const FleetProcess& fleet, const std::string& line)
{
    std::istringstream text(Request(fleet, "GET", "/metrics").body);
    std::string row;
    while (std::getline(text, row)) {
        if (row.rfind(line + " ", 0) == 0) return std::stoll(row.substr(line.size() + 1));
    }
    return -1;
}

// The body of a message PUT that sets only the text.
std::string Message(const std::string& text) { return json{{"text", text}}.dump(); }

TEST(FleetApi, SignsAreAddedListedReplacedAndDeleted)
{
    testsupport::TempDir dir;
    const auto sim = StartSim();
    FleetProcess fleet({"--db", dir.File("fleet.db")});
    // Adding an unknown name answers 201, and replacing a known one answers 200.
    EXPECT_EQ(Request(fleet, "PUT", "/api/signs/b", TcpSign(sim.TcpPort())).status, 201);
    const auto added = Request(fleet, "PUT", "/api/signs/a", TcpSign(sim.TcpPort(), 7));
    EXPECT_EQ(added.status, 201);
    EXPECT_EQ(Request(fleet, "PUT", "/api/signs/a", TcpSign(sim.TcpPort(), 8)).status, 200);

    const json list = Request(fleet, "GET", "/api/signs").Json();
    // The list is ordered by name, not by when each sign was added: b came first but is listed
    // second.
    ASSERT_EQ(list["signs"].size(), 2u);
    EXPECT_EQ(list["signs"][0]["name"], "a");
    EXPECT_EQ(list["signs"][1]["name"], "b");
    const json a = Sign(fleet, "a");
    EXPECT_EQ(a["link"], "tcp");
    EXPECT_EQ(a["address"], "127.0.0.1:" + std::to_string(sim.TcpPort()));
    // The second PUT of a replaced the id 7 with 8.
    EXPECT_EQ(a["id"], 8);
    // With no panel in the body, the sign gets 128x32.
    EXPECT_EQ(a["panel"], "128x32");
    EXPECT_TRUE(a["desired"].is_null());
    for (const char* key : {"state", "shows", "last_seen", "error"}) EXPECT_TRUE(a.contains(key)) << key;
    // Without a message the sign is idle, but read back all the same.
    EXPECT_TRUE(WaitFor([&] { return !Sign(fleet, "a")["last_seen"].is_null(); }, 5s));
    EXPECT_EQ(Sign(fleet, "a")["state"], "idle");

    // A delete answers 204; a second delete of the same name is a 404 whose error names the sign.
    EXPECT_EQ(Request(fleet, "DELETE", "/api/signs/a").status, 204);
    EXPECT_EQ(Request(fleet, "GET", "/api/signs/a").status, 404);
    const auto again = Request(fleet, "DELETE", "/api/signs/a");
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.Json()["error"], "sign a: unknown");
    // Only b remains.
    EXPECT_EQ(Request(fleet, "GET", "/api/signs").Json()["signs"].size(), 1u);
}

TEST(FleetApi, WrongRequestsAreRefusedNamingTheFieldOrSign)
{
    testsupport::TempDir dir;
    const auto sim = StartSim();
    FleetProcess fleet({"--db", dir.File("fleet.db")});
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/a", TcpSign(sim.TcpPort())).status, 201);
    struct Case {
        std::string method;
        std::string path;
        std::string body;
        int status;
        std::string error;  // how the error text starts
    };
    // Each case gives the expected status and the prefix the error text must start with. The
    // prefix names the field at fault or the unknown sign.
    const Case cases[] = {
        {"PUT", "/api/signs/a%20b", TcpSign(1), 400, "name:"},
        {"PUT", "/api/signs/" + std::string(65, 'n'), TcpSign(1), 400, "name:"},
        {"PUT", "/api/signs/x", "{not json", 400, "body:"},
        {"PUT", "/api/signs/x", "[1]", 400, "body:"},
        {"PUT", "/api/signs/x", R"({"link":"tcp","address":"127.0.0.1:7000"})", 400, "id:"},
        {"PUT", "/api/signs/x", R"({"link":"tcp","address":"127.0.0.1","id":1})", 400, "address:"},
        {"PUT", "/api/signs/x", R"({"link":"serial","device":"/dev/x","id":1})", 400, "baud:"},
        {"GET", "/api/signs/nope", "", 404, "sign nope: unknown"},
        {"PUT", "/api/signs/nope/message", Message("x"), 404, "sign nope: unknown"},
        {"PUT", "/api/signs/a/message", R"({"text":5})", 400, "text:"},
        {"PUT", "/api/signs/a/message", R"({"text":"x","speed":"Warp"})", 400, "speed:"},
        {"PUT", "/api/signs/a/message", R"({"text":"x","colour":"Mauve"})", 400, "colour:"},
        {"PUT", "/api/signs/a/message", R"({"text":"x","action":1})", 400, "action:"},
        {"PUT", "/api/signs/a/message", R"({"text":"x","font":"Comic"})", 400, "font:"},
        {"PUT", "/api/signs/a/message", R"({"text":"x","stay":"ever"})", 400, "stay:"},
        {"PUT", "/api/signs/a/message", R"({"text":"x","blink":true})", 400, "blink:"},
        {"PUT", "/api/signs/a/message", Message("\xF0\x9F\x98\x80"), 400, "text: GBK cannot hold"},
        {"PUT", "/api/signs/a/message", Message(std::string(300, 'x')), 400, "text: 300 bytes"},
        {"POST", "/api/messages", R"({"message":{"text":"x"}})", 400, "signs:"},
        {"POST", "/api/messages", R"({"signs":["a"]})", 400, "message:"},
        {"POST", "/api/messages", R"({"signs":"a","message":{"text":"x"}})", 400, "signs:"},
        {"POST", "/api/messages", R"({"all":false,"message":{"text":"x"}})", 400, "all:"},
        {"POST", "/api/messages", R"({"signs":["a","nope"],"message":{"text":"x"}})", 404,
         "sign nope: unknown"},
    };
    for (const Case& c : cases) {
        const auto answer = Request(fleet, c.method, c.path, c.body);
        EXPECT_EQ(answer.status, c.status) << c.method << ' ' << c.path << ' ' << c.body;
        const std::string error = answer.Json().value("error", "");
        // rfind with position 0 checks that the error starts with the expected prefix.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << ' ' << c.body << " gave " << error;
    }
    // The refused list stored nothing, not even for the sign it knew.
    EXPECT_TRUE(Sign(fleet, "a")["desired"].is_null());
    // A body of 10 MB is refused before it is read.
    EXPECT_EQ(Request(fleet, "PUT", "/api/signs/a/message", std::string(10 << 20, ' ')).status, 413);
    // None of the refused PUTs created a sign, so a is still the only one.
    EXPECT_EQ(Request(fleet, "GET", "/api/signs").Json()["signs"].size(), 1u);
}

TEST(FleetApi, TenThousandSignsAreKeptListedAndReadAgainAfterARestart)
{
    testsupport::TempDir dir;
    // Every sign points at a loopback port nobody listens on: refused at once, once.
    const std::vector<std::string> args = {"--db", dir.File("fleet.db"), "--poll-seconds",
                                           "3600", "--retries",          "0"};
    // Names are padded to five digits, so 42 becomes sign-00042 and the order by name matches the
    // order of k.
    constexpr int kSigns = 10'000;
    const auto nameOf = [](int k) {
        const std::string digits = std::to_string(k);
        return "sign-" + std::string(5 - digits.size(), '0') + digits;
    };
    {
        FleetProcess fleet(args);
        httplib::Client client(fleet.Host(), fleet.Port());
        // One keep-alive connection carries all 10,000 PUTs instead of opening one connection per
        // request.
        client.set_keep_alive(true);
        // Without it each request's body waits for the acknowledgement of its head.
        client.set_tcp_nodelay(true);
        client.set_read_timeout(10, 0);
        int created = 0;
        for (int k = 0; k < kSigns; ++k) {
            // TcpSign(1) points every sign at port 1, which the address check after the restart
            // reads back.
            const auto answer = client.Put("/api/signs/" + nameOf(k), TcpSign(1), "application/json");
            if (answer && answer->status == 201) ++created;
        }
        EXPECT_EQ(created, kSigns);
        // SIGTERM must end with exit status 0 before the second process opens the same database.
        EXPECT_EQ(fleet.Stop(SIGTERM), 0);
    }
    FleetProcess again(args);
    const json list = Request(again, "GET", "/api/signs").Json();
    ASSERT_EQ(list["signs"].size(), static_cast<std::size_t>(kSigns));
    // The first and last names show that both the count and the order survived the restart.
    EXPECT_EQ(list["signs"][0]["name"], nameOf(0));
    EXPECT_EQ(list["signs"][kSigns - 1]["name"], nameOf(kSigns - 1));
    EXPECT_EQ(Sign(again, nameOf(4321))["address"], "127.0.0.1:1");
}

TEST(FleetApi, MetricsAreParseablePrometheusText)
{
    testsupport::TempDir dir;
    const auto sim = StartSim();
    FleetProcess fleet({"--db", dir.File("fleet.db")});
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/a", TcpSign(sim.TcpPort())).status, 201);
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/a/message", Message("Hi")).status, 202);
    // Waiting for confirmation lets the exchange counters settle before they are read.
    ASSERT_TRUE(WaitFor([&] { return StateIs(fleet, "a", "confirmed"); }, 5s));
    const auto answer = Request(fleet, "GET", "/metrics");
    EXPECT_EQ(answer.status, 200);
    // Every line other than HELP and TYPE must be a name, an optional single label, a space and a
    // number.
    const std::regex sample(R"([a-z_]+(\{[a-z]+="[^"]*"\})? [0-9.e+-]+)");
    std::istringstream text(answer.body);
    std::string line;
    int samples = 0;
    while (std::getline(text, line)) {
        if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0) continue;
        EXPECT_TRUE(std::regex_match(line, sample)) << line;
        ++samples;
    }
    EXPECT_GT(samples, 10);
    EXPECT_EQ(Metric(fleet, R"(signfleet_signs{state="confirmed"})"), 1);
    // One confirmed message costs four exchanges, as counted in the comment.
    EXPECT_EQ(Metric(fleet, "signfleet_exchanges_total"), 4);  // read back, INST, PRAM, read back
    EXPECT_EQ(Metric(fleet, "signfleet_exchange_failures_total"), 0);
    EXPECT_EQ(Metric(fleet, "signfleet_drift_corrections_total"), 0);
    // The +Inf bucket and the histogram count both equal the number of exchanges timed.
    EXPECT_EQ(Metric(fleet, R"(signfleet_exchange_seconds_bucket{le="+Inf"})"), 4);
    EXPECT_EQ(Metric(fleet, "signfleet_exchange_seconds_count"), 4);
    const auto page = Request(fleet, "GET", "/");
    EXPECT_EQ(page.status, 200);
    // The root page refers to the API and to the preview image.
    EXPECT_NE(page.body.find("/api/signs"), std::string::npos);
    EXPECT_NE(page.body.find("/preview.png"), std::string::npos);
}

TEST(FleetLinks, MessageIsConfirmedByReadingBackWhatRuns)
{
    testsupport::TempDir dir;
    const auto sim = StartSim();
    FleetProcess fleet({"--db", dir.File("fleet.db")});
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/a", TcpSign(sim.TcpPort())).status, 201);
    const auto accepted = Request(fleet, "PUT", "/api/signs/a/message", Message("Hello [FC1]"));
    ASSERT_EQ(accepted.status, 202);
    // The revision returned on acceptance is the one the sign later shows as desired.
    const long long revision = accepted.Json()["revision"];
    ASSERT_TRUE(WaitFor([&] { return StateIs(fleet, "a", "confirmed"); }, 5s));
    const json sign = Sign(fleet, "a");
    EXPECT_EQ(sign["desired"]["revision"], revision);
    const std::string alias = sign["desired"]["alias"];
    EXPECT_EQ(sign["shows"]["alias"], alias);
    // The message is stored under the fleet's own file id.
    EXPECT_EQ(sign["shows"]["file_id"], fleet::kFleetFileId);
    EXPECT_TRUE(sign["error"].is_null());
    // last_seen is UTC to the second in ISO 8601 form.
    EXPECT_TRUE(std::regex_match(sign["last_seen"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    // The sign itself says so.
    EXPECT_EQ(RunningAlias(sim), alias);

    // A message to all is a new revision for every sign.
    const auto all =
        Request(fleet, "POST", "/api/messages", json{{"all", true}, {"message", {{"text", "Bye"}}}}.dump());
    ASSERT_EQ(all.status, 202);
    // signs is the number of signs the message went to, one here.
    EXPECT_EQ(all.Json()["signs"], 1);
    EXPECT_GT(all.Json()["revision"].get<long long>(), revision);
    // The wait also needs the shown alias to change, because the state is already confirmed from
    // the first message.
    ASSERT_TRUE(WaitFor(
        [&] { return Sign(fleet, "a")["shows"]["alias"] != alias && StateIs(fleet, "a", "confirmed"); }, 5s));
    EXPECT_EQ(RunningAlias(sim), Sign(fleet, "a")["desired"]["alias"]);
}

TEST(FleetPreview, AStillTextIsTheFaceSignsimShowsOnceSent)
{
    testsupport::TempDir dir;
    // Two simulated signs with 64x16 panels and an HTTP port that serves each panel's image. Fleet
    // sign b is the second one, at TcpPort() + 1 and panel index 1.
    const auto sims = StartSim({"--signs", "2", "--http", "127.0.0.1:0", "--panel", "64x16"});
    FleetProcess fleet({"--db", dir.File("fleet.db")});
    json sign = json::parse(TcpSign(sims.TcpPort() + 1));
    sign["panel"] = "64x16";
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/b", sign.dump()).status, 201);
    // Before any message there is nothing to render, and the error says so.
    const auto none = Request(fleet, "GET", "/api/signs/b/preview.png");
    EXPECT_EQ(none.status, 404);
    EXPECT_EQ(none.Json()["error"], "sign b: no message");
    EXPECT_EQ(Request(fleet, "GET", "/api/signs/nope/preview.png").status, 404);

    httplib::Client panel("http://" + sims.HttpAddress());
    // The blank panel, kept to show that the preview differs from it.
    const auto blank = panel.Get("/signs/1/panel.png");
    ASSERT_TRUE(blank);
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/b/message",
                      json{{"text", "Hi \u4f60\u597d [FC1]ok"}, {"colour", "Green"}}.dump())
                  .status,
              202);
    // The preview is read right after acceptance, before the sign has confirmed.
    const auto preview = Request(fleet, "GET", "/api/signs/b/preview.png");
    ASSERT_EQ(preview.status, 200);
    EXPECT_NE(preview.body, blank->body);
    ASSERT_TRUE(WaitFor([&] { return StateIs(fleet, "b", "confirmed"); }, 5s));
    const auto shown = panel.Get("/signs/1/panel.png");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->get_header_value("Content-Type"), "image/png");
    // The fleet's preview is byte for byte the PNG the simulator draws once the message runs.
    EXPECT_EQ(preview.body, shown->body);
}

TEST(FleetLinks, DriftIsCorrectedWithinTwoPolls)
{
    testsupport::TempDir dir;
    const auto sim = StartSim();
    // A one-second poll, so the drift shows up within the 2.5 s waits below.
    FleetProcess fleet({"--db", dir.File("fleet.db"), "--poll-seconds", "1"});
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/a", TcpSign(sim.TcpPort())).status, 201);
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/a/message", Message("Keep me")).status, 202);
    ASSERT_TRUE(WaitFor([&] { return StateIs(fleet, "a", "confirmed"); }, 5s));
    const std::string alias = Sign(fleet, "a")["desired"]["alias"];

    ChangeByHand(sim);
    // The hand-stored program really runs before the fleet notices it.
    ASSERT_EQ(RunningAlias(sim), "MANUAL-PROGRAM..");
    // Exactly one correction is counted for the one change by hand.
    EXPECT_TRUE(WaitFor([&] { return Metric(fleet, "signfleet_drift_corrections_total") == 1; }, 2500ms));
    EXPECT_TRUE(
        WaitFor([&] { return RunningAlias(sim) == alias && StateIs(fleet, "a", "confirmed"); }, 2500ms));
}

TEST(FleetLinks, OfflineSignDelaysNoOtherAndIsNamedInItsError)
{
    testsupport::TempDir dir;
    // This sign never answers.
    const auto silent = StartSim({"--fault", "silent"});
    std::vector<std::unique_ptr<testsupport::SimProcess>> sims;
    for (int i = 0; i < 3; ++i)
        sims.push_back(std::make_unique<testsupport::SimProcess>(testsupport::SimProcess::Options{}));
    // An 800 ms timeout and one retry: the silent sign needs two tries to give up, while the other
    // three are sent alongside it.
    FleetProcess fleet({"--db", dir.File("fleet.db"), "--timeout-ms", "800", "--retries", "1"});
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/silent", TcpSign(silent.TcpPort())).status, 201);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(
            Request(fleet, "PUT", "/api/signs/s" + std::to_string(i), TcpSign(sims[i]->TcpPort())).status,
            201);
    ASSERT_EQ(
        Request(fleet, "POST", "/api/messages", json{{"all", true}, {"message", {{"text", "Go"}}}}.dump())
            .status,
        202);
    const auto confirmed = [&] {
        for (int i = 0; i < 3; ++i)
            if (!StateIs(fleet, "s" + std::to_string(i), "confirmed")) return false;
        return true;
    };
    ASSERT_TRUE(WaitFor(confirmed, 5s));
    // The others were done while the silent sign still had its tries to come.
    EXPECT_EQ(Sign(fleet, "silent")["state"], "sending");
    // Allows time for both tries to time out.
    ASSERT_TRUE(WaitFor([&] { return StateIs(fleet, "silent", "offline"); }, 10s));
    EXPECT_EQ(Sign(fleet, "silent")["error"],
              "127.0.0.1:" + std::to_string(silent.TcpPort()) + ": no reply within 800 ms");
    // At least the first try and its retry are counted as failures.
    EXPECT_GE(Metric(fleet, "signfleet_exchange_failures_total"), 2);
}

TEST(FleetLinks, SignsSharingASerialLineAreDrivenOneAtATime)
{
    testsupport::TempDir dir;
    testsupport::SimProcess::Options options;
    options.tcp = false;
    options.ptyLink = dir.File("bus");
    // No TCP: one pseudo-terminal at 115200 baud serves sign ids 3 and 4.
    options.extraArgs = {"--bus-ids", "3-4", "--baud", "115200"};
    const testsupport::SimProcess sim(options);
    FleetProcess fleet({"--db", dir.File("fleet.db")});
    for (int id : {3, 4}) {
        // Both fleet signs name the same device and differ only by id.
        const json body{{"link", "serial"}, {"device", sim.PtyPath()}, {"baud", 115200}, {"id", id}};
        ASSERT_EQ(Request(fleet, "PUT", "/api/signs/bus" + std::to_string(id), body.dump()).status, 201);
    }
    // Each sign on the line gets its own message and answers for itself alone.
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/bus3/message", Message("Three")).status, 202);
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/bus4/message", Message("Four")).status, 202);
    EXPECT_TRUE(WaitFor(
        [&] { return StateIs(fleet, "bus3", "confirmed") && StateIs(fleet, "bus4", "confirmed"); }, 5s));
    const json three = Sign(fleet, "bus3");
    const json four = Sign(fleet, "bus4");
    EXPECT_EQ(three["shows"]["alias"], three["desired"]["alias"]);
    EXPECT_EQ(four["shows"]["alias"], four["desired"]["alias"]);
    // Different aliases show that each sign runs its own message, not the other's.
    EXPECT_NE(three["shows"]["alias"], four["shows"]["alias"]);
    EXPECT_EQ(three["device"], sim.PtyPath());
    EXPECT_EQ(three["baud"], 115200);
    // No exchange on the shared line failed.
    EXPECT_EQ(Metric(fleet, "signfleet_exchange_failures_total"), 0);
}

TEST(FleetStore, KillDuringARolloutLosesNothingAndResendsNothingNeedlessly)
{
    testsupport::TempDir dir;
    // Four signs on consecutive ports starting at TcpPort().
    const auto sims = StartSim({"--signs", "4"});
    const std::vector<std::string> args{"--db", dir.File("fleet.db")};
    long long revision = 0;
    {
        FleetProcess fleet(args);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(
                Request(fleet, "PUT", "/api/signs/s" + std::to_string(i), TcpSign(sims.TcpPort() + i)).status,
                201);
        ASSERT_EQ(Request(fleet, "POST", "/api/messages",
                          json{{"all", true}, {"message", {{"text", "One"}}}}.dump())
                      .status,
                  202);
        // Two rollouts to all signs; after the restart, only the second one's revision may be
        // desired.
        const auto second = Request(fleet, "POST", "/api/messages",
                                    json{{"all", true}, {"message", {{"text", "Two"}}}}.dump());
        ASSERT_EQ(second.status, 202);
        revision = second.Json()["revision"];
        // SIGKILL right after the accepts, so sends may be unfinished and nothing is shut down
        // cleanly.
        fleet.Stop(SIGKILL);
    }
    std::string alias;
    {
        FleetProcess fleet(args);
        for (int i = 0; i < 4; ++i) {
            const std::string name = "s" + std::to_string(i);
            // The latest revision survived the kill for every sign.
            EXPECT_EQ(Sign(fleet, name)["desired"]["revision"], revision);
            EXPECT_TRUE(WaitFor([&] { return StateIs(fleet, name, "confirmed"); }, 5s)) << name;
        }
        alias = Sign(fleet, "s0")["desired"]["alias"];
        // Each sign, asked on its own port, runs the second message.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(RunningAlias(sims, i), alias) << i;
        EXPECT_EQ(fleet.Stop(SIGTERM), 0);
    }
    // Every sign runs its message: the next start only reads them back.
    FleetProcess fleet(args);
    EXPECT_TRUE(WaitFor([&] { return Metric(fleet, R"(signfleet_signs{state="confirmed"})") == 4; }, 5s));
    // Four exchanges for four signs means one read-back each, with no INST or PRAM sent again.
    EXPECT_EQ(Metric(fleet, "signfleet_exchanges_total"), 4);
    EXPECT_EQ(Sign(fleet, "s3")["shows"]["alias"], alias);
}

TEST(FleetStore, AFileOfTheFirstSchemaIsBroughtUpToDate)
{
    testsupport::TempDir dir;
    const auto sim = StartSim();
    const std::string path = dir.File("old.db");
    const fleet::SignContent content = fleet::ComposeContent(
        {"Old file", "", "", "", "", ""}, display::ParseVocabulary(display::ShippedSettingsText()));
    {
        // Builds a user_version 1 database by hand: signs have no panel column, and a message row
        // carries its alias and INST bytes.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string inst;
        // The INST bytes as a hex blob literal, two uppercase digits per byte, so 10 becomes 0A.
        for (std::uint8_t b : content.instData) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", b);
            inst += hex;
        }
        const std::string sql =
            "CREATE TABLE signs(name TEXT PRIMARY KEY, link TEXT NOT NULL, address TEXT, device TEXT,"
            " baud INTEGER, sign_id INTEGER NOT NULL);"
            "CREATE TABLE messages(revision INTEGER PRIMARY KEY AUTOINCREMENT, message TEXT NOT NULL,"
            " alias TEXT NOT NULL, inst BLOB NOT NULL);"
            "CREATE TABLE desired(sign TEXT PRIMARY KEY, revision INTEGER NOT NULL REFERENCES "
            "messages(revision));"
            "INSERT INTO signs VALUES('old', 'tcp', '127.0.0.1:" +
            std::to_string(sim.TcpPort()) +
            "', '', 0, 5);"
            "INSERT INTO messages VALUES(7, '{\"text\":\"Old file\"}', '" +
            content.alias + "', x'" + inst +
            "');"
            "INSERT INTO desired VALUES('old', 7);"
            "PRAGMA user_version=1;";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    {
        // Opening the old file upgrades it: the sign gets the default panel and keeps id 5 and
        // revision 7.
        FleetProcess fleet({"--db", path});
        const json sign = Sign(fleet, "old");
        EXPECT_EQ(sign["panel"], "128x32");
        EXPECT_EQ(sign["id"], 5);
        EXPECT_EQ(sign["desired"]["revision"], 7);
        EXPECT_TRUE(WaitFor([&] { return StateIs(fleet, "old", "confirmed"); }, 5s));
        // The stored INST bytes reach the sign, so it runs the alias composed above.
        EXPECT_EQ(RunningAlias(sim), content.alias);
        EXPECT_EQ(fleet.Stop(SIGTERM), 0);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int version = 0;
    sqlite3_exec(
        db, "PRAGMA user_version",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &version, nullptr);
    sqlite3_close(db);
    // After the run the file is at schema version 2.
    EXPECT_EQ(version, 2);
}

TEST(FleetProgram, TermEndsAfterTheExchangesInFlight)
{
    testsupport::TempDir dir;
    // Every reply comes 200 ms late: the send is still under way when the signal comes.
    const auto sim = StartSim({"--fault", "late:200"});
    FleetProcess fleet({"--db", dir.File("fleet.db")});
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/a", TcpSign(sim.TcpPort())).status, 201);
    // A first read-back shows the link works before the message is sent.
    ASSERT_TRUE(WaitFor([&] { return !Sign(fleet, "a")["last_seen"].is_null(); }, 5s));
    const auto accepted = Request(fleet, "PUT", "/api/signs/a/message", Message("Finish me"));
    ASSERT_EQ(accepted.status, 202);
    // SIGTERM comes while replies are still delayed; exit status 0 means shutdown waited for them.
    EXPECT_EQ(fleet.Stop(SIGTERM), 0);
    // The program, its start and the read-back all went through before the end.
    const fleet::SignContent content = fleet::ComposeContent(
        {"Finish me", "", "", "", "", ""}, display::ParseVocabulary(display::ShippedSettingsText()));
    // A freshly composed alias for the same text is what the sign must now run.
    EXPECT_EQ(RunningAlias(sim), content.alias);
    FleetProcess again({"--db", dir.File("fleet.db"), "--poll-seconds", "60"});
    // The restarted fleet shows the alias recorded before the stop.
    EXPECT_EQ(Sign(again, "a")["shows"]["alias"], content.alias);
}

TEST(FleetApi, OptionNamesComeFromTheVocabularyFile)
{
    testsupport::TempDir dir;
    const auto sim = StartSim();
    // A vocabulary file with two colour names, used in place of the shipped one: Gruen is accepted
    // and Green is not.
    testsupport::WriteTextFile(dir.File("setup.cfg"),
                               "[PROGRAM]\nLANGUAGE=EN\n[COLOR]\nCOUNT=2\n"
                               "COLOR_NAME_EN_0=Rot\nCOLOR_NAME_EN_1=Gruen\n");
    FleetProcess fleet({"--db", dir.File("fleet.db"), "--vocabulary", dir.File("setup.cfg")});
    ASSERT_EQ(Request(fleet, "PUT", "/api/signs/a", TcpSign(sim.TcpPort())).status, 201);
    EXPECT_EQ(Request(fleet, "PUT", "/api/signs/a/message", R"({"text":"x","colour":"Gruen"})").status, 202);
    const auto refused = Request(fleet, "PUT", "/api/signs/a/message", R"({"text":"x","colour":"Green"})");
    EXPECT_EQ(refused.status, 400);
    // The error lists the known names in the file's order.
    EXPECT_EQ(refused.Json()["error"], "colour: unknown name \"Green\" (known: Rot, Gruen)");

    // A vocabulary path that does not exist ends startup with status 1 and an error naming the
    // file.
    const auto missing = testsupport::RunProgram(
        testsupport::BinDir() + "/signfleet",
        {"--db", dir.File("other.db"), "--http", "127.0.0.1:0", "--vocabulary", dir.File("none.cfg")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.cfg"), std::string::npos) << missing.err;
}

TEST(FleetProgram, HelpVersionAndWrongOptions)
{
    const std::string program = testsupport::BinDir() + "/signfleet";
    const auto help = testsupport::RunProgram(program, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--poll-seconds"), std::string::npos);
    const auto version = testsupport::RunProgram(program, {"--version"});
    EXPECT_EQ(version.status, 0);
    // The version output starts with the program name and a space.
    EXPECT_EQ(version.out.rfind("signfleet ", 0), 0u);
    // Each wrong command line exits with status 2, and its error names the first argument. A bare
    // 8015 is refused as an --http value.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--bogus"}, {"--retries", "many"}, {"--http", "8015"}}) {
        const auto run = testsupport::RunProgram(program, wrong);
        EXPECT_EQ(run.status, 2) << wrong[0];
        EXPECT_NE(run.err.find(wrong[0]), std::string::npos) << run.err;
    }
}

}  // namespace
