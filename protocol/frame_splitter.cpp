/*
 * Splits a byte stream into frame and non-frame pieces across calls. A frame runs from 7E 01 to
 * the byte after the next 7E, and bytes not yet settled wait in held_ for a later Feed or Flush.
 */
#include "protocol/frame_splitter.h"

namespace protocol {

std::vector<StreamPiece> FrameSplitter::Feed(std::span<const std::uint8_t> bytes)
{
    std::vector<StreamPiece> pieces;
    auto emit = [&](bool frame) {
        if (!held_.empty()) pieces.push_back({frame, std::move(held_)});
        // After the move, clear leaves held_ surely empty for the next piece.
        held_.clear();
    };
    for (std::uint8_t b : bytes) {
        switch (state_) {
            case State::Outside:
                if (b == 0x7E) {
                    emit(false);
                    state_ = State::StartMarker;
                }
                held_.push_back(b);
                break;
            case State::StartMarker:
                if (b == 0x01) {
                    held_.push_back(b);
                    state_ = State::InFrame;
                } else if (b == 0x7E) {
                    emit(false);
                    held_.push_back(b);
                } else {
                    held_.push_back(b);
                    state_ = State::Outside;
                }
                break;
            case State::InFrame:
                held_.push_back(b);
                if (b == 0x7E) state_ = State::EndMarker;
                break;
            case State::EndMarker:
                held_.push_back(b);
                emit(true);
                state_ = State::Outside;
                break;
        }
    }
    // Only bytes outside a frame go out now; a frame or start marker that is cut off waits for the
    // next Feed.
    if (state_ == State::Outside) emit(false);
    return pieces;
}

std::optional<StreamPiece> FrameSplitter::Flush()
{
    // Flush hands back whatever is held, even part of a frame, as non-frame bytes.
    state_ = State::Outside;
    if (held_.empty()) return std::nullopt;
    StreamPiece piece{false, std::move(held_)};
    held_.clear();
    return piece;
}

}  // namespace protocol
