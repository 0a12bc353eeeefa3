#pragma once

#include <string>

namespace fonts {

// A font file's whole content, read once; `error` names the file and the reason when
// it cannot be read or is larger than the flash (nothing past the flash is read, so
// a huge or growing file costs no more than 16 MB).
struct FontFileContent {
    std::string bytes;
    std::string error;
};
FontFileContent ReadFontFile(const std::string& path);

// Copies a font file by the atomic replace: the target holds its old content or the
// whole copy, never a part. Empty on success, else why not.
std::string CopyFontFile(const std::string& from, const std::string& to);

// Renames a file without ever replacing one that has the new name, then flushes the
// folder so the new name survives a power cut. Empty on success, else why not.
std::string RenameFontFile(const std::string& from, const std::string& to);

// Empty when renaming folder + name keeps every link of the folder working; else the
// box that refuses it: the file is a symbolic link, or a link of the folder names it.
std::string LinkRenameRefusal(const std::string& folder, const std::string& name);

}  // namespace fonts
