#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/vocabulary.h"

namespace fleet {

// The option names a message may use are the bench's (setup.cfg), read as the
// panel model reads them.
using display::Vocabulary;

// A message as the API takes it: UTF-8 text with the bench's markup, option names.
// An empty name takes the bench's default (the first entry, the default fonts).
struct Message {
    std::string text;
    std::string action;
    std::string speed;
    std::string stay;
    std::string font;
    std::string colour;
};

// The program as it goes to every sign: the INST data (options, alias, text) and its
// alias, "F" and 15 upper-case hex digits of a hash of the options and text, so the
// alias a sign reports names the content it runs.
struct SignContent {
    std::vector<std::uint8_t> instData;
    std::string alias;
    std::string error;  // names the field and the reason when the message is refused
    bool ok() const { return error.empty(); }
};

// The file id the fleet's program is stored under on every sign.
inline constexpr std::uint16_t kFleetFileId = 1;
// An INST carries at most 218 bytes of alias and text; the alias takes 16.
inline constexpr std::size_t kMaxTextBytes = 218 - 16;

SignContent ComposeContent(const Message& message, const Vocabulary& vocabulary);

// "F" and the low 60 bits of a 64-bit FNV-1a hash of the bytes, in upper-case hex.
std::string ContentAlias(const std::vector<std::uint8_t>& bytes);

}  // namespace fleet

namespace fleet {

// The frames of one send: the program stored under kFleetFileId, then a RAM play
// table of that one file id so the sign runs it at once.
std::vector<std::uint8_t> InstFrame(std::uint16_t signId, const std::vector<std::uint8_t>& instData);
std::vector<std::uint8_t> RunFrame(std::uint16_t signId);

}  // namespace fleet
