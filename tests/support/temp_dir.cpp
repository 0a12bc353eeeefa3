/*
 * Creates a uniquely named folder that only its owner can open, and removes it with all its
 * contents on destruction. The two helpers write and read whole files in binary mode.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir(const std::string& prefix)
{
    // $TMPDIR, else /tmp; the system's temporary folder where there is no /tmp.
    const char* fromEnv = std::getenv("TMPDIR");
    std::error_code error;
    // An unset or empty TMPDIR falls back to /tmp.
    std::string base = fromEnv && *fromEnv ? fromEnv : "/tmp";
    if (!std::filesystem::is_directory(base, error)) {
        const std::filesystem::path system = std::filesystem::temp_directory_path(error);
        if (error || system.empty()) throw std::runtime_error("no folder for temporary files");
        base = system.string();
    }
    // Made with create_directory, which fails on an existing name: only this object owns it.
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + "-";
        // Six characters are drawn from the 62 in kChars, so prefix "signtest" gives a name such
        // as signtest-aB3x9Q; up to 100 names are tried before the constructor throws.
        for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars - 1)];
        const std::string candidate = base + "/" + name;
        if (std::filesystem::create_directory(candidate, error)) {
            // The permissions are replaced with owner read, write and execute only; an error from
            // this call is ignored.
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Errors are ignored so that destruction never throws.
    std::filesystem::remove_all(path_, ignored);
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    // trunc discards any earlier content, and binary keeps line ends exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
