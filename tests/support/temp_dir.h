#pragma once

#include <string>

namespace testsupport {

// A fresh folder under $TMPDIR (named prefix-XXXXXX), removed with everything in it
// when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "signtest");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

}  // namespace testsupport
