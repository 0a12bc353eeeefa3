/*
 * Checks ShowFrameLayout, which re-spaces a text of hex pairs. When asked, it also follows each
 * field of a frame with a comment row giving the field's width and name. The cases cover the plain
 * view, commented VRAM and TCNT frames, a zero data width that stops the comments, trailing bytes,
 * and the cap on input length.
 */
#include "protocol/frame_layout.h"

#include <gtest/gtest.h>

#include <string>

using protocol::ShowFrameLayout;

namespace {

const std::string kNone = "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00  ";

// Each comment row ends in CR LF, so CountLines counts comment rows.
std::string Comment(const std::string& row) { return "           //------ " + row + "\r\n"; }

int CountLines(const std::string& text)
{
    int n = 0;
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++n;
    return n;
}

}  // namespace

TEST(ShowFrameLayout, WithoutCommentShowsThePairsOnOneLine)
{
    // Each pair is written with exactly one blank after it, so the two trailing blanks of kNone
    // become one.
    EXPECT_EQ(ShowFrameLayout(kNone, 0, false, 5), "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 ");
    EXPECT_EQ(ShowFrameLayout("", 3, true, 5), "");
    // The third character of a triple is not examined.
    EXPECT_EQ(ShowFrameLayout("7E-01+", 0, false, 5), "7E 01 ");
}

TEST(ShowFrameLayout, CommentsEachFieldOfAVramFrame)
{
    const std::string vram = "7E 01 FE FE 00 0B 56 52 41 4D 00 05 48 65 6C 6C 6F FF FF 7E 00 ";
    const std::string expected = "7E 01 " + Comment("02 Head") + "FE FE " + Comment("02 Sign ID") + "00 0B " +
                                 Comment("02 Long") + "56 52 41 4D " + Comment("04 Cmd: VROM/VRAM") + "00 " +
                                 Comment("01 Variable ID") + "05 " + Comment("01 Data Length") +
                                 "48 65 6C 6C 6F " + Comment("x  Data") + "FF FF " +
                                 Comment("02 CRC or CheckSum (0xFFFF passby)") + "7E 00 " + Comment("02 End");
    // The data row takes as many pairs as the last argument, 5 here, matching the data length byte
    // 05.
    EXPECT_EQ(ShowFrameLayout(vram, 0, true, 5), expected);
}

TEST(ShowFrameLayout, TcntFrameGetsEightCommentsEndingWithEnd)
{
    const std::string tcnt = "7E 01 FE FE 00 08 54 43 4E 54 00 01 02 03 FF FF 7E 00 ";
    const std::string view = ShowFrameLayout(tcnt, 5, true, 5);
    EXPECT_EQ(CountLines(view), 8);
    EXPECT_TRUE(view.ends_with(Comment("02 End")));
}

TEST(ShowFrameLayout, ZeroWidthDataRowEndsTheCommentary)
{
    const std::string vram = "7E 01 FE FE 00 0B 56 52 41 4D 00 05 48 65 6C 6C 6F FF FF 7E 00 ";
    const std::string view = ShowFrameLayout(vram, 0, true, 0);
    // There are six comment rows, up to Data Length. From the data on, the bytes run on with no
    // comments.
    EXPECT_EQ(CountLines(view), 6);
    EXPECT_TRUE(view.ends_with(Comment("01 Data Length") + "48 65 6C 6C 6F FF FF 7E 00 "));
}

TEST(ShowFrameLayout, BytesBeyondTheLastRowRunOnUncommented)
{
    std::string longer = "7E 01 FE FE 00 08 54 43 4E 54 00 01 02 03 FF FF 7E 00 ";
    longer += "AA BB ";
    const std::string view = ShowFrameLayout(longer, 5, true, 5);
    EXPECT_TRUE(view.ends_with(Comment("02 End") + "AA BB "));
}

TEST(ShowFrameLayout, TextBeyondTheWorkingBufferIsNotShown)
{
    std::string text;
    for (int i = 0; i < 700; ++i) text += "41 ";
    // 700 triples go in, but only 682 pairs, 2046 characters, come out.
    EXPECT_EQ(ShowFrameLayout(text, 0, false, 5).size(), 682u * 3);
}
