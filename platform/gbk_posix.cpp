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
    if (cd.get() == reinterpret_cast<iconv_t>(-1)) {
        cd.release();
        result.error = std::string("no conversion from ") + from + " to " + to + " on this system";
        return result;
    }
    char* in = const_cast<char*>(input.data());  // iconv's signature; the input is not changed
    std::size_t inLeft = input.size();
    std::string out(input.size() * 2 + 8, '\0');
    std::size_t produced = 0;
    while (inLeft > 0) {
        char* outAt = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        std::size_t rc = iconv(cd.get(), &in, &inLeft, &outAt, &outLeft);
        produced = out.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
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

}  // namespace platform
