#pragma once

namespace testsupport {

// One settings file read by both the bench's and the library's rules: names in any
// case, a section repeated, numbers in several spellings, quotes and "@".
inline constexpr const char* kProfileSample =
    "Orphan=before any section\n"
    "; a comment that must survive\n"
    "[Port]\n"
    "Baud=9600\n"
    "Hex=0x1F\n"
    "HexUpper=0XfF\n"
    "Negative=-12\n"
    "Word=fast\n"
    "Partly=12ab\n"
    "Spaced=  7  \n"
    "Empty=\n"
    "[Argv]\n"
    "Quoted=  \"192.168.1.250\"  \n"
    "At=@\n"
    "QuotedAt=\"@\"\n"
    "Inner=a \"b\" c\n"
    "[port]\n"
    "Baud=115200\n";

}  // namespace testsupport
