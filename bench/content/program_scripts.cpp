/*
 * Reads and writes the program scripts kept in the settings profile: a count under kCountKey and,
 * for each number from 0, keys made by appending the number to a prefix. Reads go to the profile
 * on every call. Single-key writes use Profile::Write or WriteInt, while writes that touch several
 * keys run inside one Profile::Update, so they are stored together. Deleting shifts every later
 * script down one number inside that same update.
 */
#include "bench/content/program_scripts.h"

#include "bench/fields/setup_text.h"

namespace content {

std::string_view OptionKeyPrefix(ScriptOption option)
{
    // Maps each option to its key prefix; the return after the switch is only reached by a value
    // outside the enumerators.
    switch (option) {
        case ScriptOption::Action:
            return "PGM_ACTION_";
        case ScriptOption::Speed:
            return "PGM_SPEED_";
        case ScriptOption::Stay:
            return "PGM_STAY_";
        case ScriptOption::Color:
            return "PGM_COLOR_";
        case ScriptOption::FontEng:
            return "PGM_FONTENG_";
        case ScriptOption::FontChn:
            return "PGM_FONTCHN_";
    }
    return "PGM_ACTION_";
}

// ScriptKey("PGM_NAME_", 12) gives "PGM_NAME_12".
std::string ScriptKey(std::string_view prefix, int number)
{
    return std::string(prefix) + std::to_string(number);
}

int ScriptCount(const platform::Profile& settings)
{
    return fields::ReadSetupInt(settings, kProgramSection, kCountKey);
}

std::vector<std::string> ScriptNames(const platform::Profile& settings)
{
    std::vector<std::string> names;
    // A count of 0 or below lists no scripts.
    const int count = ScriptCount(settings);
    // Names are read by number 0 to count-1, so row n of a list filled from here is script n; a
    // missing name reads as kMissingName.
    for (int n = 0; n < count; ++n) {
        names.push_back(
            fields::ReadSetupText(settings, kProgramSection, ScriptKey(kNameKey, n), kMissingName));
    }
    return names;
}

ProgramScript ReadScript(const platform::Profile& settings, int number)
{
    ProgramScript script;
    script.name = fields::ReadSetupText(settings, kProgramSection, ScriptKey(kNameKey, number), kMissingName);
    script.text = fields::ReadSetupText(settings, kProgramSection, ScriptKey(kTextKey, number), "");
    script.hide = fields::ReadSetupInt(settings, kProgramSection, ScriptKey(kHideKey, number));
    script.start = fields::ReadSetupInt(settings, kProgramSection, ScriptKey(kStartKey, number));
    // options[i] holds kScriptOptions[i], which matches ProgramScript::Option indexing by
    // enumerator value.
    for (std::size_t i = 0; i < kScriptOptions.size(); ++i) {
        script.options[i] = fields::ReadSetupInt(settings, kProgramSection,
                                                 ScriptKey(OptionKeyPrefix(kScriptOptions[i]), number));
    }
    return script;
}

// Writes only name, hide and start; the text and option keys already under that number stay as
// they are.
void WriteHeader(platform::ProfileChange& change, int number, const std::string& name, int hide, int start)
{
    change.Write(kProgramSection, ScriptKey(kNameKey, number), name);
    change.WriteInt(kProgramSection, ScriptKey(kHideKey, number), hide);
    change.WriteInt(kProgramSection, ScriptKey(kStartKey, number), start);
}

bool WriteScriptHeader(platform::Profile& settings, int number, const std::string& name, int hide, int start)
{
    // No selection (-1) writes nothing and reports success, so the caller shows no failure.
    if (number < 0) {
        return true;
    }
    return settings.Update(
        [&](platform::ProfileChange& change) { WriteHeader(change, number, name, hide, start); });
}

bool WriteScriptText(platform::Profile& settings, int number, const std::string& text)
{
    if (number < 0) {
        return true;
    }
    return settings.Write(kProgramSection, ScriptKey(kTextKey, number), text);
}

bool WriteScriptOption(platform::Profile& settings, int number, ScriptOption option, int position)
{
    if (number < 0) {
        return true;
    }
    return settings.WriteInt(kProgramSection, ScriptKey(OptionKeyPrefix(option), number), position);
}

// listed is the count the caller's list shows, not one re-read from the file. With 3 listed, the
// new script becomes PGM_NAME_3 and so on, and COUNT becomes 4, in one update.
bool AppendScript(platform::Profile& settings, int listed, const std::string& name, int hide, int start)
{
    return settings.Update([&](platform::ProfileChange& change) {
        change.WriteInt(kProgramSection, kCountKey, listed + 1);
        WriteHeader(change, listed, name, hide, start);
    });
}

bool DeleteScript(platform::Profile& settings, int selected, int listed)
{
    // An empty list or an out-of-range selection writes nothing and reports success.
    if (listed <= 0 || selected < 0 || selected >= listed) {
        return true;
    }
    // Example: deleting script 1 of 4 copies script 2 into 1 and script 3 into 2, then writes
    // COUNT 3; the keys under 3 remain.
    return settings.Update([&](platform::ProfileChange& change) {
        // Name and text are copied as stored (raw), so an absent key stays absent in
        // meaning; numbers are copied as they read, an absent one as its default.
        for (int n = selected; n + 1 < listed; ++n) {
            auto copyRaw = [&](std::string_view prefix, std::string_view fallback) {
                const auto raw = change.ReadRaw(kProgramSection, ScriptKey(prefix, n + 1));
                change.Write(kProgramSection, ScriptKey(prefix, n), raw.value_or(std::string(fallback)));
            };
            auto copyInt = [&](std::string_view prefix) {
                change.WriteInt(
                    kProgramSection, ScriptKey(prefix, n),
                    static_cast<int>(change.ReadInt(kProgramSection, ScriptKey(prefix, n + 1), 0)));
            };
            copyRaw(kNameKey, kMissingName);
            copyRaw(kTextKey, "");
            copyInt(kHideKey);
            copyInt(kStartKey);
            for (const ScriptOption option : kScriptOptions) {
                copyInt(OptionKeyPrefix(option));
            }
        }
        // Written after the shift and inside the same update, so the new count and the moved
        // scripts are stored together.
        change.WriteInt(kProgramSection, kCountKey, listed - 1);
    });
}

}  // namespace content
