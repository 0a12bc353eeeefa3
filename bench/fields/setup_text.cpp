/*
 * Reads setup.cfg values for the bench. Texts are cut to kMaxTextChars bytes at a character
 * boundary, and ReadSetupInt falls back to 0. SetupValues hands the vocabulary reader's text reads
 * to ReadSetupText and its number reads to the profile with the caller's fallback.
 */
#include "bench/fields/setup_text.h"

namespace fields {

std::string ReadSetupText(const platform::Profile& settings, std::string_view section, std::string_view key,
                          std::string_view fallback)
{
    std::string value = settings.ReadText(section, key, fallback);
    if (value.size() > kMaxTextChars) {
        // Never cut inside a UTF-8 character: a broken one would be stored back as
        // a replacement character by the next edit.
        std::size_t end = kMaxTextChars;
        // UTF-8 continuation bytes have the top bits 10, so stepping back over them stops on a
        // lead byte and the cut falls before the whole character. Example: a three-byte character
        // starting at byte 2046 has a continuation byte at 2047, so end stops at 2046.
        while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
            --end;
        }
        value.resize(end);
    }
    return value;
}

int ReadSetupInt(const platform::Profile& settings, std::string_view section, std::string_view key)
{
    return static_cast<int>(settings.ReadInt(section, key, 0));
}

std::string ScriptLanguage(const platform::Profile& settings)
{
    // The language passes through the same SetupValues reader as the vocabularies, so it is cut
    // and read the same way.
    return protocol::content::ReadLanguage(SetupValues(settings));
}

long long SetupValues::Number(std::string_view section, std::string_view key, long long fallback) const
{
    return static_cast<int>(settings_.ReadInt(section, key, fallback));
}

std::string SetupValues::Text(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return ReadSetupText(settings_, section, key, fallback);
}

}  // namespace fields
