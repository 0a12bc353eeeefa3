/*
 * Reads, copies and renames font files. ReadFontFile loads at most one piece past the flash reach
 * and refuses a file that is larger. CopyFontFile writes that content with the atomic replace.
 * RenameFontFile uses a rename that never replaces an existing file. LinkRenameRefusal checks the
 * folder's symbolic links before a rename.
 */
#include "bench/fonts/font_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "bench/fonts/font_flash_range.h"
#include "platform/atomic_file.h"
#include "platform/file_access.h"

namespace fonts {
namespace {

namespace fs = std::filesystem;

}  // namespace

FontFileContent ReadFontFile(const std::string& path)
{
    FontFileContent content;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        content.error = "Cannot open " + path + ": " + std::strerror(errno);
        return content;
    }
    // Read in pieces, and one byte past the flash at most: that tells a file that is
    // too large from one that fits without reading a huge one whole.
    char piece[65536];
    // The loop ends once more than kFlashReach bytes are held. A file of exactly kFlashReach bytes
    // reads whole, and the next read returns nothing and ends the loop at end of file.
    while (in && content.bytes.size() <= kFlashReach) {
        in.read(piece, static_cast<std::streamsize>(sizeof piece));
        content.bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    // End of file and fail also end the loop normally. Only bad() marks a read error, and then no
    // partial content is returned.
    if (in.bad()) {
        content.error = "Cannot read " + path;
        content.bytes.clear();
        return content;
    }
    if (content.bytes.size() > kFlashReach) {
        std::error_code error;
        // The refusal names the size the file system reports, or the bytes read so far when it
        // reports none; these already exceed the reach.
        const auto size = fs::file_size(path, error);
        content.error = FontSizeRefusal(path, error ? content.bytes.size() : size);
        content.bytes.clear();
    }
    return content;
}

std::string CopyFontFile(const std::string& from, const std::string& to)
{
    const FontFileContent content = ReadFontFile(from);
    if (!content.error.empty()) return content.error;
    // A read refusal is returned as it is, naming the source, so nothing is written for a file
    // that is too large.
    if (std::string why; !platform::WriteFileAtomically(to, content.bytes, &why))
        return "Cannot write " + to + ": " + why;
    return {};
}

std::string RenameFontFile(const std::string& from, const std::string& to)
{
    return platform::RenameWithoutReplacing(from, to);
}

std::string LinkRenameRefusal(const std::string& folder, const std::string& name)
{
    const fs::path path = fs::path(folder) / name;
    std::error_code error;
    // A path that is itself a link is refused first, naming where it points.
    if (fs::is_symlink(path, error)) {
        return "Font file " + path.string() + " is a symbolic link to " +
               fs::read_symlink(path, error).string() +
               ": fonts are not renamed through links, so nothing was renamed.";
    }
    // An error opening or advancing the folder ends the scan and counts as no link found.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code linkError;
        if (!it->is_symlink(linkError)) continue;
        // equivalent follows the link, so a link that resolves to the file is found under any
        // name. A broken link's error lands in linkError and counts as no match.
        if (fs::equivalent(it->path(), path, linkError)) {
            return "Font file " + path.string() + " is named by the symbolic link " + it->path().string() +
                   ", which a new name would leave dangling: nothing was renamed.";
        }
    }
    return {};
}

}  // namespace fonts
