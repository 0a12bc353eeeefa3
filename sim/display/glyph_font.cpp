/*
 * Loads bitmap fonts into a map from code point to Glyph, each row a 32-bit word with the leftmost
 * pixel in the top bit. Unifont hex text is parsed line by line into glyphs 16 rows high and 8 or
 * 16 pixels wide. A PCF file is first gunzipped when it starts with the gzip magic, then read
 * through PcfReader, whose reads do no bounds checks, so callers test ranges with Has first. The
 * metrics, bitmaps and encodings tables are found and cross-checked, and every encoded glyph is
 * placed in one common cell sized from the widest advance and the deepest ascent and descent.
 */
#include "sim/display/glyph_font.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>

namespace sim::display {
namespace {

// Value of one hex digit in either case; -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The PCF tables this reader needs and the format bits it honours.
constexpr std::uint32_t kPcfMetrics = 1u << 2;
constexpr std::uint32_t kPcfBitmaps = 1u << 3;
constexpr std::uint32_t kPcfEncodings = 1u << 5;
constexpr std::uint32_t kPcfCompressedMetrics = 0x100;
// Byte and bit order flags inside a table's own format word; they share values with the table
// types above but are tested against a different word.
constexpr std::uint32_t kPcfByteMsbFirst = 1u << 2;
constexpr std::uint32_t kPcfBitMsbFirst = 1u << 3;

// Reads the integers of a PCF file, each table in the byte order its format names.
class PcfReader {
public:
    explicit PcfReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Tests `at` first, then compares count with size - at, so at + count is never computed and
    // cannot wrap.
    bool Has(std::size_t at, std::size_t count) const
    {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    // Assembles four bytes most-significant first or last; needs Has(at, 4).
    std::uint32_t U32(std::size_t at, bool msb) const
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t b = bytes_[at + static_cast<std::size_t>(i)];
            v |= msb ? b << (8 * (3 - i)) : b << (8 * i);
        }
        return v;
    }
    // Sign-extends through int16_t: bytes FF FE read most-significant first give -2. Callers after
    // an unsigned count cast back through uint16_t.
    std::int32_t I16(std::size_t at, bool msb) const
    {
        const std::uint32_t v = msb ? (bytes_[at] << 8 | bytes_[at + 1]) : (bytes_[at + 1] << 8 | bytes_[at]);
        return static_cast<std::int16_t>(v);
    }
    std::uint8_t U8(std::size_t at) const { return bytes_[at]; }

private:
    std::span<const std::uint8_t> bytes_;
};

struct PcfMetric {
    int left = 0, right = 0, width = 0, ascent = 0, descent = 0;
};

}  // namespace

// nullptr when the font has no glyph for the code.
const Glyph* GlyphFont::Find(char32_t code) const
{
    const auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Each non-empty line is a hex code, a colon, then 32 or 64 hex digits: 16 rows of 2 or 4 digits,
// for 8- or 16-pixel widths. The first bad line ends the parse with its number in the error.
std::optional<GlyphFont> GlyphFont::FromUnifontHex(std::string_view text, std::string& error)
{
    GlyphFont font;
    font.height_ = 16;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no newline is still read, and the loop ends when nothing is left.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Accepts CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        std::uint32_t code = 0;
        const std::string_view digits =
            line.substr(colon == std::string_view::npos ? line.size() : colon + 1);
        // from_chars must stop exactly at the colon, so an empty code or a code with a character
        // that is no hex digit is rejected.
        const bool codeOk =
            colon != std::string_view::npos &&
            std::from_chars(line.data(), line.data() + colon, code, 16).ptr == line.data() + colon;
        if (!codeOk || (digits.size() != 32 && digits.size() != 64)) {
            error = "line " + std::to_string(lineNumber) + " is not a Unifont glyph";
            return std::nullopt;
        }
        Glyph glyph;
        glyph.width = digits.size() == 32 ? 8 : 16;
        glyph.height = 16;
        glyph.rows.resize(16);
        // Hex digits per row: 2 for 8 pixels, 4 for 16.
        const std::size_t perRow = static_cast<std::size_t>(glyph.width / 4);
        for (std::size_t row = 0; row < 16; ++row) {
            std::uint32_t bits = 0;
            for (std::size_t k = 0; k < perRow; ++k) {
                const int d = HexDigit(digits[row * perRow + k]);
                if (d < 0) {
                    error = "line " + std::to_string(lineNumber) + " has a character that is no hex digit";
                    return std::nullopt;
                }
                bits = bits << 4 | static_cast<std::uint32_t>(d);
            }
            // Left-aligns the row in the 32-bit word: an 8-pixel row 0x18 becomes 0x18000000.
            glyph.rows[row] = bits << (32 - glyph.width);
        }
        // A code given twice keeps its later glyph.
        font.glyphs_[static_cast<char32_t>(code)] = std::move(glyph);
    }
    if (font.glyphs_.empty()) {
        error = "no glyphs";
        return std::nullopt;
    }
    return font;
}

// Window bits 15 + 16 make zlib expect a gzip wrapper. Inflates into 64 KiB chunks and appends
// what each call produced. Anything short of Z_STREAM_END, such as input that ends before the
// stream does, gives nullopt.
std::optional<std::vector<std::uint8_t>> Gunzip(std::span<const std::uint8_t> bytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> chunk(64 * 1024);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk.begin(), chunk.end() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<GlyphFont> GlyphFont::FromPcf(std::span<const std::uint8_t> input, std::string& error)
{
    std::optional<std::vector<std::uint8_t>> unpacked;
    // 1F 8B is the gzip magic.
    if (input.size() >= 2 && input[0] == 0x1F && input[1] == 0x8B) {
        unpacked = Gunzip(input);
        if (!unpacked) {
            error = "the gzip stream is broken";
            return std::nullopt;
        }
        // From here input views the unpacked bytes, which live until the function returns.
        input = *unpacked;
    }
    const PcfReader r(input);
    // The header is the four bytes 1 'f' 'c' 'p' and a little-endian table count.
    if (!r.Has(0, 8) || input[0] != 1 || input[1] != 'f' || input[2] != 'c' || input[3] != 'p') {
        error = "not a PCF font";
        return std::nullopt;
    }
    const std::uint32_t tables = r.U32(4, false);
    std::size_t metricsAt = 0, bitmapsAt = 0, encodingsAt = 0;
    // Table of contents entries are 16 bytes: type, format, size, offset. The walk stops at the
    // first entry past the end of the file, and a later entry of a type replaces an earlier one.
    // Offset 0 stands for not found, since the header occupies byte 0.
    for (std::uint32_t i = 0; i < tables && r.Has(8 + 16 * i, 16); ++i) {
        const std::size_t entry = 8 + 16 * static_cast<std::size_t>(i);
        const std::uint32_t type = r.U32(entry, false);
        const std::size_t offset = r.U32(entry + 12, false);
        if (type == kPcfMetrics) metricsAt = offset;
        if (type == kPcfBitmaps) bitmapsAt = offset;
        if (type == kPcfEncodings) encodingsAt = offset;
    }
    // Returns nullopt_t, which converts to the empty optional<GlyphFont> at each return.
    const auto broken = [&](const char* what) {
        error = std::string("the PCF ") + what + " table is missing or cut short";
        return std::nullopt;
    };
    if (!metricsAt || !r.Has(metricsAt, 8)) return broken("metrics");
    if (!bitmapsAt || !r.Has(bitmapsAt, 8)) return broken("bitmaps");
    if (!encodingsAt || !r.Has(encodingsAt, 14)) return broken("encodings");

    // Metrics: compressed (a byte each, less 0x80) or six 16-bit fields.
    const std::uint32_t mFormat = r.U32(metricsAt, false);
    // The format word itself is always little-endian; its flag sets the byte order for the rest of
    // the table.
    const bool mMsb = mFormat & kPcfByteMsbFirst;
    std::vector<PcfMetric> metrics;
    // Compressed: a 16-bit count, then five bytes per glyph for left, right, width, ascent and
    // descent, each biased by 0x80, so 0x85 means 5.
    if (mFormat & kPcfCompressedMetrics) {
        const std::size_t count = static_cast<std::uint16_t>(r.I16(metricsAt + 4, mMsb));
        // Count is at most 65535, so count * 5 cannot wrap.
        if (!r.Has(metricsAt + 6, count * 5)) return broken("metrics");
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = metricsAt + 6 + i * 5;
            metrics.push_back({r.U8(at) - 0x80, r.U8(at + 1) - 0x80, r.U8(at + 2) - 0x80, r.U8(at + 3) - 0x80,
                               r.U8(at + 4) - 0x80});
        }
    } else {
        // Plain: a 32-bit count, then 12 bytes per glyph, six 16-bit fields of which the first
        // five are used.
        const std::size_t count = r.U32(metricsAt + 4, mMsb);
        if (!r.Has(metricsAt + 8, count * 12)) return broken("metrics");
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = metricsAt + 8 + i * 12;
            metrics.push_back({r.I16(at, mMsb), r.I16(at + 2, mMsb), r.I16(at + 4, mMsb), r.I16(at + 6, mMsb),
                               r.I16(at + 8, mMsb)});
        }
    }

    const std::uint32_t bFormat = r.U32(bitmapsAt, false);
    const bool bMsb = bFormat & kPcfByteMsbFirst;
    const bool bitMsb = bFormat & kPcfBitMsbFirst;
    // Row padding in bytes from format bits 0-1 (0 gives 1, 3 gives 8); the scan unit comes from
    // bits 4-5 the same way.
    const std::size_t pad = std::size_t{1} << (bFormat & 3);
    const std::size_t unit = std::size_t{1} << ((bFormat >> 4) & 3);
    const std::size_t glyphCount = r.U32(bitmapsAt + 4, bMsb);
    const std::size_t offsetsAt = bitmapsAt + 8;
    // Glyph data starts after the offset array and the four 32-bit bitmap-size words.
    const std::size_t dataAt = offsetsAt + glyphCount * 4 + 16;
    // Every glyph needs both a metric and a bitmap offset, so the counts must match.
    if (glyphCount != metrics.size() || !r.Has(offsetsAt, glyphCount * 4 + 16)) return broken("bitmaps");

    const std::uint32_t eFormat = r.U32(encodingsAt, false);
    const bool eMsb = eFormat & kPcfByteMsbFirst;
    // Format word and five 16-bit fields (byte2 range, byte1 range, default char) make the 14
    // bytes before the index array.
    const int minByte2 = r.I16(encodingsAt + 4, eMsb);
    const int maxByte2 = r.I16(encodingsAt + 6, eMsb);
    const int minByte1 = r.I16(encodingsAt + 8, eMsb);
    const int maxByte1 = r.I16(encodingsAt + 10, eMsb);
    // An inverted range gives 0 columns or rows, so no codes are read.
    const std::size_t columns = static_cast<std::size_t>(std::max(0, maxByte2 - minByte2 + 1));
    const std::size_t rowsOfCodes = static_cast<std::size_t>(std::max(0, maxByte1 - minByte1 + 1));
    const std::size_t indexAt = encodingsAt + 14;
    if (!r.Has(indexAt, columns * rowsOfCodes * 2)) return broken("encodings");

    // The cell: the widest advance, and the deepest ascent and descent.
    int cellWidth = 0, ascent = 0, descent = 0;
    for (const PcfMetric& m : metrics) {
        cellWidth = std::max(cellWidth, m.width);
        ascent = std::max(ascent, m.ascent);
        descent = std::max(descent, m.descent);
    }
    GlyphFont font;
    font.height_ = ascent + descent;
    // A cell over 32 pixels would not fit a row word.
    if (cellWidth <= 0 || cellWidth > 32 || font.height_ <= 0) {
        error = "the PCF font's cell is not between 1 and 32 pixels wide";
        return std::nullopt;
    }
    for (std::size_t b1 = 0; b1 < rowsOfCodes; ++b1) {
        for (std::size_t b2 = 0; b2 < columns; ++b2) {
            const std::size_t index =
                static_cast<std::uint16_t>(r.I16(indexAt + 2 * (b1 * columns + b2), eMsb));
            // 0xFFFF marks a code with no glyph.
            if (index == 0xFFFF || index >= glyphCount) continue;
            const PcfMetric& m = metrics[index];
            const int bitsWide = m.right - m.left;
            const std::size_t rowBytes =
                (static_cast<std::size_t>(std::max(bitsWide, 0)) + pad * 8 - 1) / (pad * 8) * pad;
            // Bitmap offsets count from the start of the glyph data.
            const std::size_t at = dataAt + r.U32(offsetsAt + 4 * index, bMsb);
            const int rows = m.ascent + m.descent;
            if (rows < 0 || !r.Has(at, rowBytes * static_cast<std::size_t>(rows))) return broken("bitmaps");
            Glyph glyph;
            glyph.width = cellWidth;
            glyph.height = font.height_;
            glyph.rows.assign(static_cast<std::size_t>(font.height_), 0);
            for (int y = 0; y < rows; ++y) {
                // Lines up baselines: with font ascent 12 and glyph ascent 9, the glyph's row 0
                // lands in cell row 3.
                const int cellY = ascent - m.ascent + y;
                if (cellY < 0 || cellY >= font.height_) continue;
                for (int x = 0; x < bitsWide; ++x) {
                    std::size_t byte = static_cast<std::size_t>(x / 8);
                    // Bytes within a scan unit are swapped when the byte and bit orders differ.
                    if (unit > 1 && bMsb != bitMsb) byte = byte / unit * unit + (unit - 1 - byte % unit);
                    // With unit 4 and differing orders, the pixels of byte 1 are read from byte 2
                    // of the unit.
                    const std::uint8_t value = r.U8(at + static_cast<std::size_t>(y) * rowBytes + byte);
                    // With bitMsb the leftmost pixel is the byte's high bit, otherwise its low
                    // bit.
                    const bool lit = bitMsb ? (value >> (7 - x % 8)) & 1 : (value >> (x % 8)) & 1;
                    // Left bearing shifts the pixel within the cell; pixels outside 0..cellWidth-1
                    // are dropped.
                    const int cellX = m.left + x;
                    if (lit && cellX >= 0 && cellX < cellWidth)
                        glyph.rows[static_cast<std::size_t>(cellY)] |= 1u << (31 - cellX);
                }
            }
            // Code is byte1 in the high byte, byte2 in the low: byte1 0 and byte2 0x41 give 0x41.
            const auto code = static_cast<char32_t>((static_cast<std::size_t>(minByte1) + b1) << 8 |
                                                    (static_cast<std::size_t>(minByte2) + b2));
            font.glyphs_[code] = std::move(glyph);
        }
    }
    return font;
}

}  // namespace sim::display
