/*
 * Lays a program's GBK text out as one row of glyph pieces for the panel. LayOutText scans for
 * bracketed markup and hands the plain bytes between tokens to Builder::Gbk. It expands each token
 * the sign knows (clock fields, weekday, a colour change, RAM or flash variables) through Markup,
 * and draws any other token as typed. Builder keeps the pen position and current colour, finds
 * glyphs in PanelFonts, and collects the pieces with the text's total width and tallest height.
 * LayOutPlain runs a UTF-32 string through the same Builder without markup.
 */
#include "display/text_layout.h"

#include <algorithm>
#include <optional>
#include <string>

#include "protocol/content/markup_token.h"

namespace display {
namespace {

// Drawn for a byte of 80 or more that is neither a brace code nor a decodable GBK pair.
constexpr char32_t kReplacement = 0xFFFD;
// The search for ']' stops before i + 8, so a ']' up to seven bytes after '[' can close a token.
constexpr std::size_t kLongestMarkup = 6;  // "[CV127]" holds 5 characters between its brackets

class Builder {
public:
    Builder(const PlayOptions& options, const PanelFonts& fonts)
        : options_(options), fonts_(fonts), colour_(options.colour)
    {
    }

    // A code with no glyph adds nothing and does not move the pen.
    void Character(char32_t code)
    {
        const bool ascii = code < 0x80;
        const Glyph* glyph = fonts_.Find(code, ascii ? options_.asciiFont : options_.asianFont);
        if (!glyph) return;
        FontSize size = options_.asciiFont;
        if (!ascii) {
            // Wide glyphs take the Asian size; narrow ones half its width.
            size = options_.asianFont;
            // An 8-wide, 16-high glyph in a 16x16 Asian size is narrow, so it takes 8 columns.
            if (glyph->width * 2 <= glyph->height) size.width = std::max(1, size.width / 2);
        }
        Add({glyph, x_, size.width, size.height, colour_});
        x_ += size.width;
    }

    void Text(std::string_view ascii)
    {
        for (char c : ascii) Character(static_cast<unsigned char>(c));
    }

    // Adds a frame piece with no glyph, two pixels wider than the digits, and draws the digits 1
    // pixel in. Icon 12 in 8x16 gives a frame 18 wide, and the pen ends 18 further on.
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

    // A byte under 80 is one character. Otherwise the byte and the next one are tried first as a
    // brace code (when allowed) and then as a GBK pair; both consume the second byte. A byte that
    // fits neither gives one replacement, and the next byte is read afresh.
    void Gbk(std::span<const std::uint8_t> bytes, bool braceCodes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::uint8_t b = bytes[i];
            if (b < 0x80) {
                Character(b);
                continue;
            }
            // A lead byte at the very end is tried with 0 as its trail.
            const std::uint8_t next = i + 1 < bytes.size() ? bytes[i + 1] : 0;
            if (const auto icon = braceCodes ? protocol::content::ReadBraceCode(b, next) : std::nullopt) {
                Icon(*icon);
                ++i;
                continue;
            }
            // Decode returning 0 means the pair names no character.
            if (const char32_t code = fonts_.gbk.Decode(b, next)) {
                Character(code);
                ++i;
                continue;
            }
            Character(kReplacement);
        }
    }

    // Width is the final pen position; height is the tallest piece, or 0 for empty text.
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

    // Held by reference: the Builder must not outlive the options and fonts it was made with.
    const PlayOptions& options_;
    const PanelFonts& fonts_;
    LedColour colour_;
    int x_ = 0;
    LaidText text_;
};

// Keeps the last two digits, zero-padded: 2024 gives "24" and 7 gives "07".
std::string TwoDigits(int value)
{
    const std::string digits = std::to_string(value % 100);
    return digits.size() < 2 ? "0" + digits : digits;
}

// Variables hold strings up to their first 00 byte.
std::vector<std::uint8_t> UpToZero(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)};
}

// Draws one markup token (with its brackets); false when it is not markup the sign knows.
bool Markup(std::string_view text, Builder& out, const TextContext& context)
{
    using protocol::content::MarkupKind;
    const auto token = protocol::content::ReadMarkup(text);
    if (!token) return false;
    const CivilTime& t = context.clock;
    // A variable number out of range returns false, so the token is drawn as typed. Variable text
    // is drawn without brace codes.
    const auto variable = [&](std::span<const std::vector<std::uint8_t>> variables) {
        if (token->number < 0 || static_cast<std::size_t>(token->number) >= variables.size()) return false;
        out.Gbk(UpToZero(variables[static_cast<std::size_t>(token->number)]), false);
        return true;
    };
    switch (token->kind) {
        case MarkupKind::Year:
            out.Text(TwoDigits(t.year));
            return true;
        case MarkupKind::Month:
            out.Text(TwoDigits(t.month));
            return true;
        case MarkupKind::Day:
            out.Text(TwoDigits(t.day));
            return true;
        case MarkupKind::Hour2:
            out.Text(TwoDigits(t.hour));
            return true;
        case MarkupKind::Minute2:
            out.Text(TwoDigits(t.minute));
            return true;
        case MarkupKind::Second2:
            out.Text(TwoDigits(t.second));
            return true;
        case MarkupKind::Hour:
            out.Text(std::to_string(t.hour));
            return true;
        case MarkupKind::Minute:
            out.Text(std::to_string(t.minute));
            return true;
        case MarkupKind::Second:
            out.Text(std::to_string(t.second));
            return true;
        case MarkupKind::Weekday: {
            // Indexed by weekday mod 7, so weekday 0 draws 星期日.
            static constexpr char32_t kDays[] = U"日一二三四五六";
            out.Character(U'星');
            out.Character(U'期');
            out.Character(kDays[t.weekday % 7]);
            return true;
        }
        case MarkupKind::Colour: {
            LedColour colour;
            // An unknown colour code leaves the token to be drawn as typed. A known one colours
            // only the characters after it.
            if (!ColourOfCode(token->number, colour)) return false;
            out.SetColour(colour);
            return true;
        }
        case MarkupKind::RamVariable:
            return variable(context.ramVariables);
        case MarkupKind::FlashVariable:
            return variable(context.flashVariables);
        // These kinds are not drawn here, so their tokens appear as typed.
        case MarkupKind::Icon:
        case MarkupKind::VariableColour:
            return false;
    }
    return false;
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
        // `close` can be the end of the search window rather than of the text, so it is
        // dereferenced to check for ']'.
        if (close == bytes.end() || *close != ']') continue;
        const std::size_t end = static_cast<std::size_t>(close - bytes.begin());
        const std::string token(bytes.begin() + static_cast<long>(i), close + 1);
        // Plain text before the token is drawn first, with brace codes read as icons.
        out.Gbk(bytes.subspan(plainFrom, i - plainFrom), true);
        // On success, drawing resumes after the ']'. On failure, the '[' becomes the start of
        // plain text and the scan goes on from the next byte.
        if (Markup(token, out, context)) {
            plainFrom = end + 1;
            i = end;
        } else {
            plainFrom = i;  // drawn as typed
        }
    }
    // Whatever follows the last token, or all of the text when there was none.
    out.Gbk(bytes.subspan(plainFrom), true);
    return out.Done();
}

// The Asian size is a square as tall as `size`; brackets and brace bytes are drawn as characters.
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
