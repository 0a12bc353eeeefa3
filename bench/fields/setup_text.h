#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/profile.h"
#include "protocol/content/vocabulary_schema.h"

namespace fields {

// setup.cfg's [PROGRAM] section holds the script list and the caption language.
using protocol::content::kCountKey;
using protocol::content::kLanguageKey;
using protocol::content::kMissingName;
using protocol::content::kProgramSection;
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

// setup.cfg as the vocabularies' reader sees it: texts through ReadSetupText, numbers
// through ReadSetupInt.
class SetupValues : public protocol::content::SettingsValues {
public:
    explicit SetupValues(const platform::Profile& settings) : settings_(settings) {}
    long long Number(std::string_view section, std::string_view key, long long fallback) const override;
    std::string Text(std::string_view section, std::string_view key,
                     std::string_view fallback) const override;

private:
    const platform::Profile& settings_;
};

}  // namespace fields
