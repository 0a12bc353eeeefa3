/*
 * Writes a file whole through the platform's atomic replace and reads one back in 64 KB pieces
 * with a length cap. Each function reports a failure as text.
 */
#include "bench/images/byte_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/atomic_file.h"

namespace images {

std::string WriteByteFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string why;
    if (platform::WriteFileAtomically(path, content, &why)) return {};
    return why;
}

FileBytes ReadByteFile(const std::string& path, std::uint64_t maxBytes)
{
    FileBytes read;
    // Cleared so that an errno left over from earlier is not reported as the cause of this open's
    // failure.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        read.error = errno != 0 ? std::strerror(errno) : "cannot be opened";
        return read;
    }
    char piece[65536];
    // Reading stops once more than maxBytes are held, which can overshoot by up to one piece. The
    // resize below trims that: maxBytes 100 on a 200 KB file keeps 101 bytes.
    while (in && read.bytes.size() <= maxBytes) {
        in.read(piece, static_cast<std::streamsize>(sizeof piece));
        read.bytes.insert(read.bytes.end(), piece, piece + in.gcount());
    }
    if (in.bad()) {
        read.error = errno != 0 ? std::strerror(errno) : "cannot be read";
        read.bytes.clear();
        return read;
    }
    if (read.bytes.size() > maxBytes + 1) read.bytes.resize(static_cast<std::size_t>(maxBytes + 1));
    return read;
}

}  // namespace images
