// Markup tokens: every token reads back from the text written for it, a text read as
// a token writes to a text that reads as the same token, and brace codes and colour
// codes go both ways.
#include <cstdint>
#include <string>

#include "protocol/content/markup_token.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"

using namespace protocol::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    constexpr int kKinds = static_cast<int>(MarkupKind::VariableColour) + 1;
    MarkupToken token;
    token.kind = static_cast<MarkupKind>(in.Byte() % kKinds);
    const auto number = static_cast<std::int32_t>(in.Long());
    if (token.kind >= MarkupKind::Colour) token.number = number;
    const std::string written = WriteMarkup(token);
    FUZZ_CHECK(ReadMarkup(written) == token);

    const int brace = in.Word() % 2048;
    const auto bytes = BraceCodeBytes(brace);
    FUZZ_CHECK(ReadBraceCode(bytes[0], bytes[1]) == brace);

    const int code = static_cast<std::int8_t>(in.Byte());
    if (const auto colour = ColourOfCode(code)) FUZZ_CHECK(ColourCode(*colour) == code);

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto read = ReadMarkup(text)) FUZZ_CHECK(ReadMarkup(WriteMarkup(*read)) == read);
    return 0;
}
