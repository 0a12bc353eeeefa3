/*
 * Writes the panel's frames as a looping animated GIF with the 128-entry LED palette. Output goes
 * to path.part: Open writes the header, each Add writes one LZW-compressed frame, and Finish
 * writes the trailer and renames the file to path. A writer destroyed before Finish deletes the
 * partial file. GifLzw compresses one frame's palette indices, and CodeWriter packs its
 * variable-width codes into length-prefixed sub-blocks.
 */
#include "sim/panel/panel_gif.h"

#include <filesystem>
#include <system_error>

namespace sim {
namespace {

constexpr int kPaletteBits = 7;  // kLedPaletteSize entries
static_assert(1 << kPaletteBits == kLedPaletteSize);
constexpr int kMostCodes = 4096;  // GIF's codes are at most 12 bits

// Writing under a side name means path only ever appears complete.
std::string PartPath(const std::string& path) { return path + ".part"; }

// Little-endian 16-bit: 300 gives 0x2C then 0x01.
void PutWord(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

// Codes packed least significant bit first, cut into sub-blocks as they fill.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(int code, int width)
    {
        // count_ stays below 8 between calls and widths are at most 12, so pending bits never
        // exceed 19 and fit in 32.
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            Byte(static_cast<std::uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void End()
    {
        // A partial last byte goes out with its high bits zero, then any short block, then the
        // empty sub-block that ends the data.
        if (count_ > 0) Byte(static_cast<std::uint8_t>(bits_ & 0xFF));
        if (!block_.empty()) Flush();
        out_.push_back(0);
    }

private:
    void Byte(std::uint8_t byte)
    {
        block_.push_back(byte);
        // Sub-blocks hold at most 255 bytes, each preceded by its length.
        if (block_.size() == 255) Flush();
    }
    void Flush()
    {
        out_.push_back(static_cast<std::uint8_t>(block_.size()));
        out_.insert(out_.end(), block_.begin(), block_.end());
        block_.clear();
    }

    std::vector<std::uint8_t>& out_;
    std::vector<std::uint8_t> block_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

}  // namespace

std::vector<std::uint8_t> GifLzw(const std::vector<std::uint8_t>& pixels, int minCodeSize)
{
    // The data begins with the minimum code size byte.
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(minCodeSize)};
    CodeWriter codes(out);
    const int symbols = 1 << minCodeSize;
    const int clear = symbols;
    const int end = symbols + 1;
    // The string table: the code of (prefix code, next symbol), 0 for none yet.
    std::vector<std::uint16_t> table(static_cast<std::size_t>(kMostCodes) *
                                     static_cast<std::size_t>(symbols));
    // With minCodeSize 7: clear is 128, end is 129, the first new code is 130 and codes start 8
    // bits wide.
    int next = end + 1;  // the next code to give
    int width = minCodeSize + 1;
    // A code goes out in the current width; the width grows once the next code to
    // give no longer fits, as the reader, one code behind, expects it.
    const auto put = [&](int code) {
        codes.Put(code, width);
        if (next >= 1 << width && width < 12) ++width;
    };
    put(clear);
    // Empty input emits only clear and end.
    if (!pixels.empty()) {
        int prefix = pixels.front();
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const int symbol = pixels[i];
            std::uint16_t& known =
                table[static_cast<std::size_t>(prefix) * static_cast<std::size_t>(symbols) +
                      static_cast<std::size_t>(symbol)];
            // The string plus symbol is already known, so the current string grows.
            if (known != 0) {
                prefix = known;
                continue;
            }
            put(prefix);
            // At 4095 codes no entry is added; a clear goes out at the current width, and both
            // table and width start over.
            if (next >= kMostCodes - 1) {
                // The table is full: start it anew.
                put(clear);
                std::fill(table.begin(), table.end(), std::uint16_t{0});
                next = end + 1;
                width = minCodeSize + 1;
            } else {
                known = static_cast<std::uint16_t>(next++);
            }
            prefix = symbol;
        }
        // The string still pending at the end is emitted.
        put(prefix);
    }
    put(end);
    codes.End();
    return out;
}

std::unique_ptr<PanelGifWriter> PanelGifWriter::Open(const std::string& path, int ledWidth, int ledHeight,
                                                     int delayMs, std::string& error, int dot)
{
    auto writer = std::make_unique<PanelGifWriter>(path, ledWidth, ledHeight, delayMs, dot);
    writer->file_.open(PartPath(path), std::ios::binary | std::ios::trunc);
    if (!writer->file_) {
        error = "cannot write " + path + ": cannot create " + PartPath(path);
        return nullptr;
    }
    // GIF89a, the screen with its global palette (8 bits of colour resolution), and
    // NETSCAPE2.0 looping for ever.
    std::vector<std::uint8_t> head{'G', 'I', 'F', '8', '9', 'a'};
    // The screen is measured in pixels, dot pixels per LED each way.
    PutWord(head, ledWidth * dot);
    PutWord(head, ledHeight * dot);
    // The palette-size field kPaletteBits - 1 declares 2^7 = 128 entries, matching the LedPalette
    // triples written next.
    head.insert(head.end(), {static_cast<std::uint8_t>(0x80 | 7 << 4 | (kPaletteBits - 1)), 0, 0});
    for (const display::Rgb& rgb : LedPalette()) head.insert(head.end(), {rgb.r, rgb.g, rgb.b});
    head.insert(head.end(),
                {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    // On a failed write the writer is dropped, and its destructor deletes the .part file.
    if (error = writer->Written(head); !error.empty()) return nullptr;
    return writer;
}

PanelGifWriter::PanelGifWriter(std::string path, int ledWidth, int ledHeight, int delayMs, int dot)
    : path_(std::move(path)), ledWidth_(ledWidth), ledHeight_(ledHeight), delayMs_(delayMs), dot_(dot)
{
}

PanelGifWriter::~PanelGifWriter()
{
    // After Finish the file is already closed, so a finished GIF is kept.
    if (!file_.is_open()) return;
    file_.close();
    std::error_code ignored;
    std::filesystem::remove(PartPath(path_), ignored);
}

std::string PanelGifWriter::Written(const std::vector<std::uint8_t>& bytes)
{
    file_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file_ ? std::string() : "cannot write " + path_;
}

std::string PanelGifWriter::Add(const display::LedFrame& frame)
{
    // Once Finish has closed the file, Add refuses.
    if (!file_.is_open()) return "cannot write " + path_ + ": it is finished";
    const int width = ledWidth_ * dot_;
    const int height = ledHeight_ * dot_;
    // GIF delays count hundredths of a second, so 100 ms becomes 10.
    const int delay = delayMs_ / 10;
    std::vector<std::uint8_t> bytes{0x21,
                                    0xF9,
                                    4,
                                    0,
                                    static_cast<std::uint8_t>(delay & 0xFF),
                                    static_cast<std::uint8_t>(delay >> 8 & 0xFF),
                                    0,
                                    0,
                                    0x2C};
    // The image covers the whole screen from 0,0 with no local palette.
    PutWord(bytes, 0);
    PutWord(bytes, 0);
    PutWord(bytes, width);
    PutWord(bytes, height);
    bytes.push_back(0);
    // Each row of LEDs is dot - 1 equal rows of pixels and a dark gap row.
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // For each LED row, build one pixel row, copy it dot - 2 times, then add one dark row; with
    // dot 4 that gives three lit rows and a gap.
    for (int ledY = 0; ledY < ledHeight_; ++ledY) {
        const std::size_t line = pixels.size();
        for (int x = 0; x < width; ++x) {
            const int ledX = x / dot_;
            // The last pixel column of each LED, and any LED outside the frame, gets palette index
            // 0. A lit pixel at brightness 7 with colour 3 gets index 59.
            const bool lit = x % dot_ != dot_ - 1 && ledX < frame.width && ledY < frame.height;
            pixels.push_back(lit ? static_cast<std::uint8_t>(LedIndex(frame.At(ledX, ledY), frame.brightness))
                                 : 0);
        }
        for (int row = 1; row < dot_ - 1; ++row)
            pixels.insert(
                pixels.end(), pixels.begin() + static_cast<std::ptrdiff_t>(line),
                pixels.begin() + static_cast<std::ptrdiff_t>(line + static_cast<std::size_t>(width)));
        if (dot_ > 1) pixels.insert(pixels.end(), static_cast<std::size_t>(width), 0);
    }
    const std::vector<std::uint8_t> data = GifLzw(pixels, kPaletteBits);
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (std::string error = Written(bytes); !error.empty()) return error;
    // frames_ counts only frames that were written, which Record compares with the expected count.
    ++frames_;
    return {};
}

std::string PanelGifWriter::Finish()
{
    if (!file_.is_open()) return "cannot write " + path_ + ": it is finished";
    file_.put(';');
    file_.close();
    // A failed trailer write or close deletes the partial file instead of renaming it.
    if (!file_) {
        std::error_code ignored;
        std::filesystem::remove(PartPath(path_), ignored);
        return "cannot write " + path_;
    }
    std::error_code error;
    std::filesystem::rename(PartPath(path_), path_, error);
    if (error) return "cannot write " + path_ + ": " + error.message();
    return {};
}

}  // namespace sim
