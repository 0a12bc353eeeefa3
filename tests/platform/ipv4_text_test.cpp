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

}  // namespace
