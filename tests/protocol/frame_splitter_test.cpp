/*
 * Checks FrameSplitter, which takes a byte stream in chunks of any size. It returns pieces that
 * are either a whole frame or bytes outside frames, and Flush returns whatever is left at the end.
 * SplitInChunks feeds each stream in chunks of 1, 2, 3, 5 and 64 bytes. It joins adjacent outside
 * pieces, since chunking may cut those into several.
 */
#include "protocol/frame_splitter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace protocol;
using Bytes = std::vector<std::uint8_t>;

namespace {
const Bytes kNone{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x04, 0x4E, 0x4F, 0x4E, 0x45, 0xFF, 0xFF, 0x7E, 0x00};
const Bytes kEscaped{0x7E, 0x01, 0x7D, 0x01, 0x7D, 0x02, 0x00, 0x04,
                     0x4E, 0x4F, 0x4E, 0x45, 0xFF, 0xFF, 0x7E, 0x00};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Every chunking of the stream gives the same frames, and the bytes outside them
// joined the same way.
std::vector<StreamPiece> SplitInChunks(const Bytes& stream, std::size_t chunk)
{
    FrameSplitter splitter;
    std::vector<StreamPiece> pieces;
    auto add = [&](StreamPiece piece) {
        // Only consecutive outside pieces are merged. A frame piece always stands alone, so two
        // frames back to back stay two pieces.
        if (!piece.frame && !pieces.empty() && !pieces.back().frame)
            pieces.back().bytes.insert(pieces.back().bytes.end(), piece.bytes.begin(), piece.bytes.end());
        else
            pieces.push_back(std::move(piece));
    };
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        const std::size_t size = std::min(chunk, stream.size() - at);
        for (StreamPiece& piece : splitter.Feed(std::span(stream).subspan(at, size))) add(std::move(piece));
    }
    // Flush returns an unfinished frame as outside bytes, as the frame-cut-off case expects.
    if (auto rest = splitter.Flush()) add(std::move(*rest));
    return pieces;
}

}  // namespace

TEST(FrameSplitter, FramesAndBytesOutsideWhateverTheChunks)
{
    struct Case {
        const char* name;
        Bytes stream;
        std::vector<StreamPiece> pieces;
    };
    // Frames come out byte for byte as received, escape bytes included, as the kEscaped cases
    // show.
    const std::vector<Case> cases{
        {"one frame", kNone, {{true, kNone}}},
        {"two frames", Join({kNone, kEscaped}), {{true, kNone}, {true, kEscaped}}},
        {"bytes before and between",
         Join({{0x61, 0x32}, kNone, {0x00, 0x7E}, kEscaped}),
         {{false, {0x61, 0x32}}, {true, kNone}, {false, {0x00, 0x7E}}, {true, kEscaped}}},
        {"7E 7E 01 starts at the second", Join({{0x7E}, kNone}), {{false, {0x7E}}, {true, kNone}}},
        {"frame cut off",
         Bytes(kNone.begin(), kNone.begin() + 8),
         {{false, Bytes(kNone.begin(), kNone.begin() + 8)}}},
        {"a lone 7E at the end", {0x41, 0x7E}, {{false, {0x41, 0x7E}}}},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {1u, 2u, 3u, 5u, 64u}) {
            EXPECT_EQ(SplitInChunks(c.stream, chunk), c.pieces) << c.name << ", chunks of " << chunk;
        }
    }
}

TEST(FrameSplitter, AFrameComesOutWithTheChunkThatEndsIt)
{
    FrameSplitter splitter;
    // The first 13 bytes lack only the final byte, so no piece is given until that byte arrives.
    EXPECT_TRUE(splitter.Feed(std::span(kNone).first(13)).empty());
    const auto pieces = splitter.Feed(std::span(kNone).subspan(13));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], (StreamPiece{true, kNone}));
    EXPECT_FALSE(splitter.Flush());
}
