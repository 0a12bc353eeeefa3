#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/profile.h"

namespace fields {

// setup.cfg's [PROGRAM] section holds the script list and the caption language.
inline constexpr std::string_view kProgramSection = "PROGRAM";
inline constexpr std::string_view kCountKey = "COUNT";
inline constexpr std::string_view kLanguageKey = "LANGUAGE";
// A name key that is missing shows as this.
inline constexpr std::string_view kMissingName = "@";
// Text values are read back up to this many bytes, cut before a split character.
inline constexpr std::size_t kMaxTextChars = 2047;

// A text value of setup.cfg as the bench's lists read it: at most kMaxTextChars bytes,
// never ending inside a UTF-8 character.
std::string ReadSetupText(const platform::Profile& settings, std::string_view section, std::string_view key,
                          std::string_view fallback);
// A number of setup.cfg; 0 when absent or not a number.
int ReadSetupInt(const platform::Profile& settings, std::string_view section, std::string_view key);

// LANGUAGE as the script lists read it (default "cn").
std::string ScriptLanguage(const platform::Profile& settings);

}  // namespace fields
