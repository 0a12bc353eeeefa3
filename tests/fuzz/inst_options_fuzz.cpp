// INST options: any options read back from the bytes written for them, and any
// bytes read and written again keep every byte that is no constant of the layout.
#include <cstdint>
#include <vector>

#include "protocol/content/inst_options.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"

using namespace protocol::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    InstOptions options;
    options.programType = in.Byte();
    options.startFileId = in.Word();
    options.seconds = in.Word();
    options.aliasLength = in.Byte();
    options.colour = in.Byte();
    options.asianFont = in.Word();
    options.asciiFont = in.Word();
    options.stay = in.Byte();
    options.action = in.Byte();
    options.background = in.Byte();
    options.speed = in.Byte();
    options.textLength = in.Word();
    const std::vector<std::uint8_t> written = WriteInstOptions(options);
    FUZZ_CHECK(written.size() == kInstOptionBytes);
    FUZZ_CHECK(ReadInstOptions(written) == options);

    // What the sign keeps reads the same fields, those outside it as 0.
    const std::vector<std::uint8_t> kept(written.begin() + kInstKeptFrom, written.begin() + kInstKeptEnd);
    InstOptions keptOptions = options;
    keptOptions.programType = 0;
    keptOptions.startFileId = 0;
    keptOptions.textLength = 0;
    FUZZ_CHECK(ReadInstOptions(kept, kInstKeptFrom) == keptOptions);

    // Raw bytes of any length (and any offset) read without fault; written again,
    // every field byte comes back.
    const std::vector<std::uint8_t> raw(data, data + size);
    const InstOptions read = ReadInstOptions(raw);
    if (raw.size() >= kInstOptionBytes) {
        const std::vector<std::uint8_t> again = WriteInstOptions(read);
        for (const std::size_t at : {0, 1, 2, 10, 11, 13, 16, 17, 18, 19, 20, 23, 24, 25, 26, 31, 32})
            FUZZ_CHECK(again[at] == raw[at]);
    }
    ReadInstOptions(raw, size % 40);
    return 0;
}
