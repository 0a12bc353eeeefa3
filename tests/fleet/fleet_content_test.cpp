/*
 * Checks the fleet service's separate pieces. ComposeContent turns a six-field message into option
 * bytes, a hashed alias and text, and SentState and SignPreview read that content back. ParseSign
 * and ValidName check a sign's JSON and name, Rfc3339 formats times, and ParseCommandLine reads
 * options and the environment. Every composition uses the shipped vocabulary, and errors are
 * checked by their leading field name.
 */
#include <gtest/gtest.h>

#include <map>

#include "display/vocabulary.h"
#include "fleet/command_line.h"
#include "fleet/http_api.h"
#include "fleet/sign_content.h"
#include "fleet/sign_preview.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using nlohmann::json;

const fleet::Vocabulary& Shipped()
{
    // A function-local static, so the shipped settings are parsed on first use only and every test
    // shares the same vocabulary.
    static const fleet::Vocabulary vocabulary = display::ParseVocabulary(display::ShippedSettingsText());
    return vocabulary;
}

TEST(SignContent, OptionsTextAndAliasInTheirPlaces)
{
    // The six fields are text, action, speed, stay, font and colour; empty fields leave the option
    // bytes shown below.
    const fleet::SignContent content = fleet::ComposeContent({"Hello", "", "", "", "", ""}, Shipped());
    ASSERT_TRUE(content.ok()) << content.error;
    // Index 16 holds the colour, 19-20 the font code high byte first (0x0100 here), 23 the stay,
    // 24 the action and 26 the speed, as the next test changes them.
    const Bytes options{0x00, 0x00, 0x01, 0,    0,    0,    0,    0,    0,    0,    0x00,
                        0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x02, 0x10, 0x01, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0,    0,    0,    0,    0x00, 0x15};
    // 33 option bytes, then the 16 alias characters, then the five text bytes.
    ASSERT_EQ(content.instData.size(), 33u + 16u + 5u);
    EXPECT_EQ(Bytes(content.instData.begin(), content.instData.begin() + 33), options);
    EXPECT_EQ(std::string(content.instData.begin() + 33, content.instData.begin() + 49), content.alias);
    EXPECT_EQ(std::string(content.instData.begin() + 49, content.instData.end()), "Hello");
    // The alias names the options and the text: F and 15 upper-case hex digits.
    Bytes hashed = content.instData;  // without the alias itself
    // The alias hashes only the option bytes and the text, so it is removed before being computed
    // again.
    hashed.erase(hashed.begin() + 33, hashed.begin() + 49);
    EXPECT_EQ(content.alias, fleet::ContentAlias(hashed));
    EXPECT_EQ(content.alias.size(), 16u);
    EXPECT_EQ(content.alias[0], 'F');
    EXPECT_EQ(content.alias.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(SignContent, NamesChooseThePositionsAndChangeTheAlias)
{
    const fleet::SignContent plain = fleet::ComposeContent({"Hi", "", "", "", "", ""}, Shipped());
    const fleet::SignContent named =
        fleet::ComposeContent({"Hi", "MOVE_LEFT", "Medium", "3 s", "ASCII 8x16", "Yellow"}, Shipped());
    ASSERT_TRUE(named.ok()) << named.error;
    EXPECT_EQ(named.instData[16], 2);     // Yellow
    // 258 = 0x0102, written high byte first.
    EXPECT_EQ(named.instData[19], 0x01);  // ASCII 8x16: 258
    EXPECT_EQ(named.instData[20], 0x02);
    EXPECT_EQ(named.instData[23], 3);  // "3 s"
    EXPECT_EQ(named.instData[24], 1);  // MOVE_LEFT
    EXPECT_EQ(named.instData[26], 2);  // Medium
    EXPECT_NE(named.alias, plain.alias);
    const fleet::SignContent flash = fleet::ComposeContent({"Hi", "HOLD_FLASH", "", "", "", ""}, Shipped());
    EXPECT_EQ(flash.instData[24], 0x01);
    // HOLD_FLASH also sets the byte after the action, giving 01 F4.
    EXPECT_EQ(flash.instData[25], 0xF4);
    // Braces become their two bytes; the same message is the same alias.
    const fleet::SignContent coded = fleet::ComposeContent({"{12}", "", "", "", "", ""}, Shipped());
    // This differs from ConvertEventText, where {12} gives 81 12.
    EXPECT_EQ(Bytes(coded.instData.end() - 2, coded.instData.end()), (Bytes{0x80, 0x1C}));
    // Composing the same message again gives the same alias.
    EXPECT_EQ(fleet::ComposeContent({"Hi", "", "", "", "", ""}, Shipped()).alias, plain.alias);
}

TEST(SignContent, RefusedMessagesNameTheField)
{
    struct Case {
        fleet::Message message;
        std::string start;
    };
    // The text is refused when GBK can't hold it, when it exceeds 202 bytes, or when a brace
    // number is invalid; each name field is refused when the vocabulary has no such entry.
    const Case cases[] = {
        {{"\xF0\x9F\x98\x80", "", "", "", "", ""}, "text: GBK cannot hold"},
        {{std::string(203, 'x'), "", "", "", "", ""}, "text: 203 bytes"},
        {{"{1:}", "", "", "", "", ""}, "text: the code"},
        {{"x", "JUMP", "", "", "", ""}, "action: unknown name \"JUMP\""},
        {{"x", "", "Warp", "", "", ""}, "speed: unknown name"},
        {{"x", "", "", "forever", "", ""}, "stay: unknown name"},
        {{"x", "", "", "", "Comic", ""}, "font: unknown name"},
        {{"x", "", "", "", "", "Mauve"}, "colour: unknown name"},
    };
    for (const Case& c : cases) {
        const fleet::SignContent content = fleet::ComposeContent(c.message, Shipped());
        // rfind from position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(content.error.rfind(c.start, 0), 0u) << content.error;
    }
    EXPECT_TRUE(fleet::ComposeContent({std::string(202, 'x'), "", "", "", "", ""}, Shipped()).ok());
    // Two Chinese characters in UTF-8 are accepted.
    EXPECT_TRUE(fleet::ComposeContent({"\xE4\xBD\xA0\xE5\xA5\xBD", "", "", "", "", ""}, Shipped()).ok());
}

TEST(SignPreview, TheProgramPlaysAloneAndAMissingFontIsNamed)
{
    const fleet::SignContent content = fleet::ComposeContent({"Hi", "", "", "", "", ""}, Shipped());
    // Rebuilds the panel state as if this content had been sent. There is one program under
    // kFleetFileId, whose options are instData bytes 3 to 30 and whose text is the message. The
    // RAM table names only that file.
    const display::PanelState state = fleet::SentState(content.instData);
    ASSERT_EQ(state.programs.size(), 1u);
    const display::ProgramView& program = state.programs.at(fleet::kFleetFileId);
    EXPECT_EQ(program.text.Get(), (Bytes{'H', 'i'}));
    EXPECT_EQ(program.options, Bytes(content.instData.begin() + 3, content.instData.begin() + 31));
    ASSERT_TRUE(state.ramTable);
    EXPECT_EQ(state.ramTable->fileIds, std::vector<std::uint16_t>{fleet::kFleetFileId});

    panel_files::PanelFontFiles files;
    files.unifont = "/nonexistent/unifont.hex";
    fleet::SignPreview preview(Shipped(), files);
    // The font file can't be read, so each Draw call returns no PNG and names the path in its
    // error, not just the first call.
    for (int i = 0; i < 2; ++i) {  // read once, named every time
        const fleet::SignPreview::Png png = preview.Draw(128, 32, content.instData);
        EXPECT_TRUE(png.bytes.empty());
        EXPECT_NE(png.error.find("/nonexistent/unifont.hex"), std::string::npos) << png.error;
    }
}

TEST(SignBody, EveryWrongFieldIsNamed)
{
    const json tcp{{"link", "tcp"}, {"address", "127.0.0.1:7000"}, {"id", 1}};
    const json serial{{"link", "serial"}, {"device", "/dev/ttyUSB0"}, {"baud", 9600}, {"id", 2}};
    EXPECT_EQ(fleet::ParseSign("a", tcp).error, "");
    EXPECT_EQ(fleet::ParseSign("a", serial).error, "");
    // Returns a copy with key set to value, or with key removed when value is null.
    const auto with = [](json body, const std::string& key, json value) {
        if (value.is_null()) {
            body.erase(key);
        } else {
            body[key] = value;
        }
        return body;
    };
    struct Case {
        json body;
        std::string field;
    };
    // A hostname address, a missing port, port 0 and a port above 65535 are refused. id must be an
    // integer from 0 to 65535, not a string. panel must look like 64x16, and colour may not be
    // "red". device must be an absolute path, and baud a number from the accepted set.
    const Case cases[] = {
        {with(tcp, "link", nullptr), "link"},
        {with(tcp, "link", "usb"), "link"},
        {with(tcp, "link", 3), "link"},
        {with(tcp, "address", nullptr), "address"},
        {with(tcp, "address", "sign.example:7000"), "address"},
        {with(tcp, "address", "127.0.0.1"), "address"},
        {with(tcp, "address", "127.0.0.1:0"), "address"},
        {with(tcp, "address", "127.0.0.1:70000"), "address"},
        {with(tcp, "id", nullptr), "id"},
        {with(tcp, "id", -1), "id"},
        {with(tcp, "id", 65536), "id"},
        {with(tcp, "id", "1"), "id"},
        {with(tcp, "panel", "128"), "panel"},
        {with(tcp, "panel", "0x32"), "panel"},
        {with(tcp, "panel", "128x32x"), "panel"},
        {with(tcp, "colour", "red"), "colour"},
        {with(serial, "device", nullptr), "device"},
        {with(serial, "device", "ttyUSB0"), "device"},
        {with(serial, "baud", nullptr), "baud"},
        {with(serial, "baud", 1234), "baud"},
        {with(serial, "baud", "9600"), "baud"},
    };
    for (const Case& c : cases) {
        const std::string error = fleet::ParseSign("a", c.body).error;
        // The error starts with the field name and a colon.
        EXPECT_EQ(error.rfind(c.field + ":", 0), 0u) << c.body.dump() << " gave " << error;
    }
    const fleet::SignParse sized = fleet::ParseSign("a", with(tcp, "panel", "64x16"));
    EXPECT_EQ(sized.config.panelWidth, 64);
    EXPECT_EQ(sized.config.panelHeight, 16);
}

TEST(SignBody, NamesOfOneToSixtyFourPlainCharacters)
{
    EXPECT_TRUE(fleet::ValidName("a"));
    EXPECT_TRUE(fleet::ValidName("Gate-3_north.B"));
    EXPECT_TRUE(fleet::ValidName(std::string(64, 'x')));
    // Names run from 1 to 64 characters; spaces, slashes, non-ASCII bytes, percent signs and
    // newlines are refused, while letters, digits, '-', '_' and '.' pass.
    for (const std::string& bad :
         {std::string(), std::string(65, 'x'), std::string("a b"), std::string("a/b"),
          std::string("caf\xC3\xA9"), std::string("a%20b"), std::string("a\nb")})
        EXPECT_FALSE(fleet::ValidName(bad)) << bad;
}

TEST(SignBody, LastSeenInRfc3339)
{
    // Takes seconds since the Unix epoch and prints them in UTC with a Z suffix.
    EXPECT_EQ(fleet::Rfc3339(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(fleet::Rfc3339(1797201048), "2026-12-13T22:30:48Z");
}

TEST(FleetCommandLine, DefaultsValuesAndWrongOptions)
{
    const std::map<std::string, std::string> environment{{"HOME", "/home/op"}};
    // With no arguments every setting takes its default, and the database goes under HOME's
    // .local/share.
    const fleet::CommandLine defaults = fleet::ParseCommandLine({}, environment);
    ASSERT_TRUE(defaults.config);
    EXPECT_EQ(defaults.config->db, "/home/op/.local/share/signfleet/fleet.db");
    EXPECT_EQ(defaults.config->httpHost, "127.0.0.1");
    EXPECT_EQ(defaults.config->httpPort, 8015);
    EXPECT_EQ(defaults.config->pollSeconds, 30);
    EXPECT_EQ(defaults.config->retries, 3);
    EXPECT_EQ(defaults.config->timeoutMs, 1000);
    // When XDG_DATA_HOME is set, it replaces HOME/.local/share.
    EXPECT_EQ(fleet::DefaultDatabase({{"HOME", "/home/op"}, {"XDG_DATA_HOME", "/data"}}),
              "/data/signfleet/fleet.db");

    // An option takes its value either as the next argument or after '='; a port of 0 and zero
    // retries are accepted.
    const std::vector<std::string> args{
        "--db",         "/tmp/f.db", "--http=127.0.0.2:0", "--poll-seconds", "5", "--retries=0",
        "--timeout-ms", "50",        "--vocabulary",       "v.cfg"};
    const fleet::CommandLine set = fleet::ParseCommandLine(args, environment);
    ASSERT_TRUE(set.config) << set.error;
    EXPECT_EQ(set.config->db, "/tmp/f.db");
    EXPECT_EQ(set.config->httpHost, "127.0.0.2");
    EXPECT_EQ(set.config->httpPort, 0);
    EXPECT_EQ(set.config->pollSeconds, 5);
    EXPECT_EQ(set.config->retries, 0);
    EXPECT_EQ(set.config->timeoutMs, 50);
    EXPECT_EQ(set.config->vocabularyFile, "v.cfg");

    // Each wrong case leaves config empty and names its option in the error. The cases are an
    // unknown option, zero poll seconds, a non-number, a missing value, a --http without a host or
    // with a hostname or a port above 65535, and an empty database path.
    const std::vector<std::vector<std::string>> wrong{
        {"--bogus"},        {"--poll-seconds", "0"}, {"--retries", "x"},          {"--timeout-ms"},
        {"--http", "8015"}, {"--http", "host:80"},   {"--http", "1.2.3.4:65536"}, {"--db", ""}};
    for (const auto& w : wrong) {
        const fleet::CommandLine c = fleet::ParseCommandLine(w, environment);
        EXPECT_FALSE(c.config) << w[0];
        EXPECT_NE(c.error.find(w[0]), std::string::npos) << c.error;
    }
}

}  // namespace
