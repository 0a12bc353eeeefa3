/*
 * Writes keys into profile files by reading the text, editing it in memory and handing the whole
 * result to WriteFileAtomically. Values with line breaks are refused.
 */
#include "library/settings_file.h"

#include "platform/file_access.h"
#include "platform/profile.h"
#include "platform/profile_text.h"

namespace signlink {

bool WriteKeys(const std::string& path, const std::vector<KeyValue>& keys)
{
    // One value with a line break refuses the whole batch before the file is touched.
    for (const KeyValue& entry : keys)
        if (entry.value.find_first_of("\r\n") != std::string::npos) return false;
    const auto content = platform::ReadWholeFile(path);
    if (!content) {
        // Never replace a file that exists but could not be read.
        if (!platform::PathIsAbsent(path)) return false;
    }
    // An absent file starts as empty text, while an existing one must be writable first.
    if (content && !platform::IsWritable(path)) return false;
    platform::ProfileText text(content.value_or(std::string()));
    for (const KeyValue& entry : keys) text.Set(entry.section, entry.key, entry.value);
    return platform::WriteFileAtomically(path, text.Render());
}

bool WriteKeyInText(const std::string& path, std::string_view content, const KeyValue& entry)
{
    if (entry.value.find_first_of("\r\n") != std::string::npos) return false;
    if (!platform::IsWritable(path)) return false;
    const std::string text = platform::SetKeyInText(content, entry.section, entry.key, entry.value);
    return platform::WriteFileAtomically(path, text);
}

}  // namespace signlink
