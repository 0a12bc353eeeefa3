#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace signlink {

struct KeyValue {
    std::string_view section;
    std::string_view key;
    std::string value;
};

// Writes several keys of a profile file in one atomic step: either all are on
// disk when it returns true, or the file is left as it was. Refused (false) when
// the file cannot be read or written, or a value holds a line break.
bool WriteKeys(const std::string& path, const std::vector<KeyValue>& keys);

// Writes one key into the file whose whole text the caller has read (`content`),
// touching only the key's section: the rest of the text is copied as it is, never
// taken apart, so a large file costs its own size twice and no more. The same file
// as WriteKeys would write; false, with the file as it was, when it cannot be
// written or the value holds a line break.
bool WriteKeyInText(const std::string& path, std::string_view content, const KeyValue& entry);

}  // namespace signlink
