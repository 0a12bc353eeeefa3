// Event window headers: any header read back from the bytes written for it, and any
// 20 bytes read and written again are the same but for the constant byte 15 and a
// multi-lines byte above 1.
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/content/window_header.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"

using namespace protocol::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    WindowHeader header;
    header.window = in.Byte();
    header.area = {in.Word(), in.Word(), in.Byte(), in.Byte()};
    header.action = in.Byte();
    header.speed = in.Byte();
    header.stay = in.Byte();
    header.times = in.Byte();
    header.sendTo = in.Byte();
    // A flag, so the value is only ever 0 or 1 and survives the single byte written for it.
    header.multiLines = in.Flag();
    header.align = in.Byte();
    header.colour = in.Byte();
    header.word16 = in.Word();
    header.word18 = in.Word();
    const auto written = WriteWindowHeader(header);
    FUZZ_CHECK(ReadWindowHeader(written) == header);
    FUZZ_CHECK(ReadWindowArea(WriteWindowArea(header.area)) == header.area);

    // Only the bytes between the kept bounds, read at their own offset, must give back every field
    // inside them.
    const std::vector<std::uint8_t> kept(written.begin() + kWindowKeptFrom, written.begin() + kWindowKeptEnd);
    const WindowHeader read = ReadWindowHeader(kept, kWindowKeptFrom);
    FUZZ_CHECK(read.action == header.action && read.speed == header.speed && read.stay == header.stay &&
               read.times == header.times && read.sendTo == header.sendTo &&
               read.multiLines == header.multiLines && read.align == header.align &&
               read.colour == header.colour);
    // The fields outside the kept bytes must read as zero rather than as stray bytes.
    FUZZ_CHECK(read.window == 0 && read.area == WindowArea{} && read.word16 == 0 && read.word18 == 0);

    const std::vector<std::uint8_t> raw(data, data + size);
    // Reading at any offset from 0 to 23 over bytes of any length must not fault. The
    // written-again comparison below runs only for offset 0 with a whole header present.
    const WindowHeader any = ReadWindowHeader(raw, size % 24);
    if (size >= kWindowHeaderBytes && size % 24 == 0) {
        const auto again = WriteWindowHeader(any);
        for (std::size_t i = 0; i < kWindowHeaderBytes; ++i) {
            // Byte 15 is written as a constant, and byte 12 is written back as 0 or 1, so a raw 7
            // there comes back as 1.
            if (i == 15 || i == 12) continue;
            FUZZ_CHECK(again[i] == raw[i]);
        }
        FUZZ_CHECK(again[12] == (raw[12] != 0 ? 1 : 0));
    }
    // An area is read from raw bytes of any length, including none, without fault.
    ReadWindowArea(raw);
    return 0;
}
