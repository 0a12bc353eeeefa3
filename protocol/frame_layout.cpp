/*
 * Turns frame text into the protocol view: a layout's row widths split the bytes into fields, and
 * each row's comment follows the row's last byte.
 */
#include "protocol/frame_layout.h"

#include "protocol/frame_layout_rows.h"
#include "protocol/frame_text.h"

namespace protocol {
int RowWidth(std::string_view row, int widthIndex)
{
    if (!row.empty() && row[0] > '9') return widthIndex;
    int width = 0;
    for (std::size_t i = 0; i < 2 && i < row.size(); ++i) {
        if (row[i] < '0' || row[i] > '9') break;
        width = width * 10 + (row[i] - '0');
    }
    return width;
}

std::string ShowFrameLayout(std::string_view frameText, int layout, bool comment, int widthIndex)
{
    if (frameText.size() > kMaxFrameTextChars) frameText = frameText.substr(0, kMaxFrameTextChars);
    const std::span<const LayoutRow> rows =
        kFrameLayouts[layout >= 0 && layout < kFrameLayoutCount ? layout : 0];
    // Each byte takes three characters ("7E "), so a final pair with no trailing character is not
    // counted.
    const std::size_t count = frameText.size() / 3;

    std::string out;
    std::size_t row = 0;
    long boundary = RowWidth(rows[0].text, widthIndex);
    for (std::size_t k = 0; k < count; ++k) {
        out += frameText.substr(3 * k, 2);
        out += ' ';
        // The boundary is the running end of the current row. Widths 2, 2, 2, 4 put comments after
        // bytes 1, 3, 5 and 9, and bytes past the last row go uncommented.
        if (comment && row < rows.size() && static_cast<long>(k) == boundary - 1) {
            out += "           //------ ";
            out += rows[row].text;
            out += "\r\n";
            ++row;
            if (row < rows.size()) boundary += RowWidth(rows[row].text, widthIndex);
        }
    }
    return out;
}

}  // namespace protocol
