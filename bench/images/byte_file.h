#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace images {

// Writes the bytes as the whole file by the atomic replace (a temporary file beside
// it, flushed, renamed over it, the folder flushed): the file holds its old content
// or the new one, whatever happens. Returns why it failed, empty on success; on a
// failure the old file is as it was.
std::string WriteByteFile(const std::string& path, std::span<const std::uint8_t> bytes);

// A file read once, whole: `bytes` holds at most maxBytes + 1 bytes, so a file longer
// than maxBytes shows as longer without being read whole. `error` says why the file
// could not be read (empty when it was).
struct FileBytes {
    std::vector<std::uint8_t> bytes;
    std::string error;
};
FileBytes ReadByteFile(const std::string& path, std::uint64_t maxBytes);

}  // namespace images
