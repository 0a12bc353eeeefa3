// Exchange recordings: exchanges written line by line read back as they were (times to
// the thousandth of a millisecond), and any text reads without fault, what it yields
// writing to lines that read back to the same bytes.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/content/exchange_recording.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"

using namespace protocol::content;

namespace {

// A flag leaves the time absent. Otherwise a count of up to 60,000,000 divided by 1000 gives 0 to
// 60000 ms in thousandths, which the recording reads back exactly.
std::optional<double> Time(FuzzBytes& in)
{
    if (!in.Flag()) return std::nullopt;
    return static_cast<double>(in.Long() % 60'000'001) / 1000;
}

std::vector<std::uint8_t> Bytes(FuzzBytes& in, std::size_t longest)
{
    const std::string text = in.Text(longest);
    return {text.begin(), text.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    std::vector<RecordedExchange> exchanges;
    std::string text;
    // Writes 0 to 3 exchanges.
    const int count = in.Byte() % 4;
    for (int i = 0; i < count; ++i) {
        RecordedExchange exchange;
        exchange.sent = Bytes(in, 40);
        // Each written exchange gets at least one sent byte.
        if (exchange.sent.empty()) exchange.sent.push_back(0x7E);
        exchange.reply = Bytes(in, 40);
        exchange.firstByteMs = Time(in);
        exchange.completeMs = Time(in);
        text += WriteRecordLine(exchange) + "\n";
        exchanges.push_back(std::move(exchange));
    }
    std::istringstream written(text);
    std::string error;
    std::string warning;
    const auto read = ReadRecording(written, error, warning);
    // Reading back what was written must give the same exchanges exactly, with no error and no
    // warning.
    FUZZ_CHECK(read && *read == exchanges);
    FUZZ_CHECK(error.empty() && warning.empty());

    // The raw input as text: if it reads at all, writing and reading it again must keep the count
    // and the sent and reply bytes. Times are not compared here.
    std::istringstream raw(std::string(reinterpret_cast<const char*>(data), size));
    if (const auto any = ReadRecording(raw, error, warning)) {
        std::string again;
        for (const RecordedExchange& exchange : *any) again += WriteRecordLine(exchange) + "\n";
        std::istringstream rewritten(again);
        const auto back = ReadRecording(rewritten, error, warning);
        FUZZ_CHECK(back && back->size() == any->size());
        for (std::size_t i = 0; i < any->size(); ++i)
            FUZZ_CHECK((*back)[i].sent == (*any)[i].sent && (*back)[i].reply == (*any)[i].reply);
    }
    return 0;
}
