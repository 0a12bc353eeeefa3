#include "platform/ipv4_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    bool valid;
    std::array<std::uint8_t, 4> bytes;
};

// The settings files are read alike on every system: the address rules of the
// classic inet_aton, spelled out.
TEST(Ipv4Text, ReadsAddressesAsInetAtonDoes)
{
    const Case cases[] = {
        {"192.168.1.250", true, {192, 168, 1, 250}},
        {"127.0.0.1", true, {127, 0, 0, 1}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"127.1", true, {127, 0, 0, 1}},
        {"10.1.2", true, {10, 1, 0, 2}},
        {"3232235777", true, {192, 168, 1, 1}},
        {"0x7f.1", true, {127, 0, 0, 1}},
        {"0300.0250.01.012", true, {192, 168, 1, 10}},  // octal parts
        {"192.168.001.250", true, {192, 168, 1, 250}},  // 001 is octal 1
        {"1.2.3.4 trailing", true, {1, 2, 3, 4}},       // a blank ends the address
        {"1.2.3.4\t", true, {1, 2, 3, 4}},
        {"", false, {}},
        {" 1.2.3.4", false, {}},
        {"1.2.3.4.5", false, {}},
        {"256.1.1.1", false, {}},
        {"1.2.3.256", false, {}},
        {"1.2.65536", false, {}},
        {"1.2.3.", false, {}},
        {"1..2.3", false, {}},
        {"1.2.3.4x", false, {}},
        {"08.1.1.1", false, {}},  // 8 is no octal digit
        {"0x", false, {}},
        {"4294967296", false, {}},
        {"-1.2.3.4", false, {}},
        {"sign.local", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = platform::ParseIpv4Loosely(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*parsed, c.bytes);
        }
    }
}

// The one reader of A.B.C.D: four parts of one to three decimal digits. Socket
// addresses take them from 0 to 255 without leading zeros (as inet_pton does), the
// ping check reads leading zeros as decimal, and the command line's parts may pass
// 255 so that the library names the part out of range.
TEST(Ipv4Text, ReadsDottedAddressesOfFourDecimalParts)
{
    using platform::LeadingZeros;
    struct DottedCase {
        const char* text;
        std::optional<std::array<int, 4>> parts;
        bool plain;   // read with leading zeros refused
        bool padded;  // read with leading zeros as decimal
    };
    const DottedCase cases[] = {
        {"127.0.0.1", std::array{127, 0, 0, 1}, true, true},
        {"0.0.0.0", std::array{0, 0, 0, 0}, true, true},
        {"255.255.255.255", std::array{255, 255, 255, 255}, true, true},
        {"192.168.001.250", std::array{192, 168, 1, 250}, false, true},
        {"010.0.0.8", std::array{10, 0, 0, 8}, false, true},
        {"127.0.0.00", std::array{127, 0, 0, 0}, false, true},
        {"999.1.1.1", std::array{999, 1, 1, 1}, false, false},
        {"1.1.1.256", std::array{1, 1, 1, 256}, false, false},
        {"0001.2.3.4", std::nullopt, false, false},
        {"1.2.3", std::nullopt, false, false},
        {"1.2.3.4.5", std::nullopt, false, false},
        {"1.2..4", std::nullopt, false, false},
        {"1.2.3.", std::nullopt, false, false},
        {" 1.2.3.4", std::nullopt, false, false},
        {"1.2.3.4 ", std::nullopt, false, false},
        {"+1.2.3.4", std::nullopt, false, false},
        {"1.2.3.x", std::nullopt, false, false},
        {"0x7f.0.0.1", std::nullopt, false, false},
        {"127.0.0.1:2015", std::nullopt, false, false},
        {"", std::nullopt, false, false},
    };
    for (const DottedCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::DottedParts(c.text), c.parts);
        EXPECT_EQ(platform::ParseDottedIpv4(c.text).has_value(), c.plain);
        const auto padded = platform::ParseDottedIpv4(c.text, LeadingZeros::ReadAsDecimal);
        ASSERT_EQ(padded.has_value(), c.padded);
        if (padded) {
            for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ((*padded)[i], (*c.parts)[i]);
        }
    }
}

}  // namespace
