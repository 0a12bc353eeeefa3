/*
 * Converts between UTF-8 and GBK with iconv, growing the output until all input is taken; where
 * iconv stops on a bad or unfinished sequence, the offset goes to the shared describers, which
 * word the error. GbkPairTable feeds each lead and trail pair separately through a converter to
 * UTF-32LE.
 */
#include <iconv.h>

#include <cerrno>
#include <memory>

#include "platform/gbk.h"
#include "platform/gbk_messages.h"

namespace platform {

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

template <typename Describe>
TextConversion Convert(const char* to, const char* from, std::string_view input, Describe describe)
{
    TextConversion result;
    IconvHandle cd(iconv_open(to, from));
    // iconv_open reports failure as (iconv_t)-1, not null, so the handle is released rather than
    // handed to iconv_close.
    if (cd.get() == reinterpret_cast<iconv_t>(-1)) {
        cd.release();
        result.error = std::string("no conversion from ") + from + " to " + to + " on this system";
        return result;
    }
    char* in = const_cast<char*>(input.data());  // iconv's signature; the input is not changed
    std::size_t inLeft = input.size();
    // Twice the input plus eight bytes is the first guess; E2BIG doubles the buffer and the loop
    // goes on from where iconv stopped, as in and inLeft keep their progress.
    std::string out(input.size() * 2 + 8, '\0');
    std::size_t produced = 0;
    while (inLeft > 0) {
        char* outAt = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        std::size_t rc = iconv(cd.get(), &in, &inLeft, &outAt, &outLeft);
        // produced is taken from outLeft before the buffer may grow, and resize keeps the bytes
        // already written.
        produced = out.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // input.size() - inLeft is where iconv stopped; EINVAL means the input ended inside a
        // character, while other errors are described as invalid or unconvertible bytes.
        result.error = describe(input, input.size() - inLeft, errno == EINVAL);
        return result;
    }
    out.resize(produced);
    result.bytes = std::move(out);
    return result;
}

}  // namespace

TextConversion Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8, DescribeUtf8Failure); }

TextConversion GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk, DescribeGbkFailure); }

std::vector<char32_t> GbkPairTable()
{
    IconvHandle cd(iconv_open("UTF-32LE", "GBK"));
    if (cd.get() == reinterpret_cast<iconv_t>(-1)) {
        cd.release();
        return {};
    }
    std::vector<char32_t> codes(static_cast<std::size_t>(kGbkLeads * kGbkTrails), 0);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned char out[8] = {};
            char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 2;
            std::size_t outLeft = sizeof out;
            // Resets the converter's shift state so no earlier pair affects this one.
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            // A pair counts only when both bytes were taken and exactly one 4-byte code came out;
            // anything else leaves 0.
            if (iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
                inLeft != 0 || sizeof out - outLeft != 4)
                continue;
            // UTF-32LE puts the lowest byte first.
            codes[static_cast<std::size_t>((lead - 0x81) * kGbkTrails + (trail - 0x40))] =
                static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
        }
    }
    return codes;
}

}  // namespace platform
