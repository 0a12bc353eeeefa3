#include "display/text_layout.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace display {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kLongestMarkup = 6;  // "[CV127]" holds 5 characters between its brackets

class Builder {
public:
    Builder(const PlayOptions& options, const PanelFonts& fonts)
        : options_(options), fonts_(fonts), colour_(options.colour)
    {
    }

    void Character(char32_t code)
    {
        const bool ascii = code < 0x80;
        const Glyph* glyph = fonts_.Find(code, ascii ? options_.asciiFont : options_.asianFont);
        if (!glyph) return;
        FontSize size = options_.asciiFont;
        if (!ascii) {
            // Wide glyphs take the Asian size; narrow ones half its width.
            size = options_.asianFont;
            if (glyph->width * 2 <= glyph->height) size.width = std::max(1, size.width / 2);
        }
        Add({glyph, x_, size.width, size.height, colour_});
        x_ += size.width;
    }

    void Text(std::string_view ascii)
    {
        for (char c : ascii) Character(static_cast<unsigned char>(c));
    }

    void Icon(int number)
    {
        const std::string digits = std::to_string(number);
        const FontSize size = options_.asciiFont;
        Add({nullptr, x_, static_cast<int>(digits.size()) * size.width + 2, size.height, colour_});
        x_ += 1;
        Text(digits);
        x_ += 1;
    }

    void SetColour(LedColour colour) { colour_ = colour; }

    void Gbk(std::span<const std::uint8_t> bytes, bool braceCodes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::uint8_t b = bytes[i];
            if (b < 0x80) {
                Character(b);
                continue;
            }
            const std::uint8_t next = i + 1 < bytes.size() ? bytes[i + 1] : 0;
            // A brace code: 80 + n div 16, then 10 + n mod 16 (no GBK trail byte is below 40).
            if (braceCodes && next >= 0x10 && next <= 0x1F) {
                Icon((b - 0x80) * 16 + (next - 0x10));
                ++i;
                continue;
            }
            if (const char32_t code = fonts_.gbk.Decode(b, next)) {
                Character(code);
                ++i;
                continue;
            }
            Character(kReplacement);
        }
    }

    LaidText Done()
    {
        text_.width = x_;
        return std::move(text_);
    }

private:
    void Add(LaidText::Piece piece)
    {
        text_.height = std::max(text_.height, piece.height);
        text_.pieces.push_back(piece);
    }

    const PlayOptions& options_;
    const PanelFonts& fonts_;
    LedColour colour_;
    int x_ = 0;
    LaidText text_;
};

std::optional<int> NumberAfter(std::string_view token, std::string_view prefix)
{
    if (token.size() <= prefix.size() || token.substr(0, prefix.size()) != prefix) return std::nullopt;
    int value = 0;
    const char* begin = token.data() + prefix.size();
    const char* end = token.data() + token.size();
    const auto [at, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

std::string TwoDigits(int value)
{
    const std::string digits = std::to_string(value % 100);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::vector<std::uint8_t> UpToZero(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)};
}

// Draws one markup token; false when it is not markup the sign knows.
bool Markup(std::string_view token, Builder& out, const TextContext& context)
{
    const CivilTime& t = context.clock;
    if (token == "DY")
        out.Text(TwoDigits(t.year));
    else if (token == "Dl")
        out.Text(TwoDigits(t.month));
    else if (token == "Dd")
        out.Text(TwoDigits(t.day));
    else if (token == "DHH")
        out.Text(TwoDigits(t.hour));
    else if (token == "DMM")
        out.Text(TwoDigits(t.minute));
    else if (token == "DSS")
        out.Text(TwoDigits(t.second));
    else if (token == "DH")
        out.Text(std::to_string(t.hour));
    else if (token == "DM")
        out.Text(std::to_string(t.minute));
    else if (token == "DS")
        out.Text(std::to_string(t.second));
    else if (token == "DW") {
        static constexpr char32_t kDays[] = U"日一二三四五六";
        out.Character(U'星');
        out.Character(U'期');
        out.Character(kDays[t.weekday % 7]);
    } else if (const auto code = NumberAfter(token, "FC")) {
        LedColour colour;
        if (!ColourOfCode(*code, colour)) return false;
        out.SetColour(colour);
    } else if (const auto ram = NumberAfter(token, "Cv")) {
        if (*ram < 0 || static_cast<std::size_t>(*ram) >= context.ramVariables.size()) return false;
        out.Gbk(UpToZero(context.ramVariables[static_cast<std::size_t>(*ram)]), false);
    } else if (const auto flash = NumberAfter(token, "CV")) {
        if (*flash < 0 || static_cast<std::size_t>(*flash) >= context.flashVariables.size()) return false;
        out.Gbk(UpToZero(context.flashVariables[static_cast<std::size_t>(*flash)]), false);
    } else {
        return false;
    }
    return true;
}

}  // namespace

LaidText LayOutText(std::span<const std::uint8_t> bytes, const PlayOptions& options,
                    const TextContext& context, const PanelFonts& fonts)
{
    Builder out(options, fonts);
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '[') {
            // A GBK trail byte may be 5B: step over whole characters.
            if (bytes[i] >= 0x81 && i + 1 < bytes.size() && bytes[i + 1] >= 0x40) ++i;
            continue;
        }
        const auto close =
            std::find(bytes.begin() + static_cast<long>(i) + 1,
                      bytes.begin() + static_cast<long>(std::min(bytes.size(), i + 2 + kLongestMarkup)),
                      std::uint8_t{']'});
        if (close == bytes.end() || *close != ']') continue;
        const std::size_t end = static_cast<std::size_t>(close - bytes.begin());
        const std::string token(bytes.begin() + static_cast<long>(i) + 1, close);
        out.Gbk(bytes.subspan(plainFrom, i - plainFrom), true);
        if (Markup(token, out, context)) {
            plainFrom = end + 1;
            i = end;
        } else {
            plainFrom = i;  // drawn as typed
        }
    }
    out.Gbk(bytes.subspan(plainFrom), true);
    return out.Done();
}

LaidText LayOutPlain(const std::u32string& text, FontSize size, LedColour colour, const PanelFonts& fonts)
{
    PlayOptions options;
    options.asciiFont = size;
    options.asianFont = {size.height, size.height};
    options.colour = colour;
    Builder out(options, fonts);
    for (char32_t c : text) out.Character(c);
    return out.Done();
}

}  // namespace display
