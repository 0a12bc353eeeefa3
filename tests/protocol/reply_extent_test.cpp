/*
 * Checks ReplyBytesToCome, how many more bytes a reader may still wait for, given what has arrived
 * and a look-ahead cap. In these cases the total is the header's length plus 9, so length 8 with 6
 * bytes in hand leaves 11. Anything that is not a usable header falls back to the shortest reply,
 * 13 bytes.
 */
#include "protocol/reply_extent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a reader may count on still coming: never more than a well-formed reply holds,
// and little for a header that lies.
TEST(ReplyExtent, BytesStillToComeUpToTheClosingMarker)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> received;
        std::size_t lookAhead;
        std::size_t toCome;
    };
    const Case cases[] = {
        {"nothing yet: the shortest reply", {}, 64, 13},
        {"the start marker", {0x7E, 0x01}, 64, 11},
        {"header of a reply with 4 data bytes", {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x08}, 64, 11},
        {"header of a reply with 6 data bytes", {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x0A}, 64, 13},
        {"a length below the command letters counts as the shortest",
         {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x00},
         64,
         7},
        {"an escaped id moves the length: only the shortest is sure",
         {0x7E, 0x01, 0x7D, 0x02, 0xFE, 0x00, 0x0A},
         64,
         6},
        {"a long reply is promised no further than the look-ahead",
         {0x7E, 0x01, 0xFE, 0xFE, 0x01, 0x00},
         64,
         64},
        {"bytes that do not start a frame: the shortest", {0x41, 0x42, 0x43, 0x44, 0x00, 0x40}, 64, 7},
        {"more than the shortest reply, no frame", std::vector<std::uint8_t>(19, 0x30), 64, 0},
    };
    // In the long case, length 256 would leave 259 bytes, but the count is cut to the look-ahead
    // of 64.
    for (const Case& c : cases)
        EXPECT_EQ(protocol::ReplyBytesToCome(c.received, c.lookAhead), c.toCome) << c.what;
}

}  // namespace
