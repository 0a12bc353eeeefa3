/*
 * Builds the messages that explain why CmdSet would refuse or pad a parameter, read from a
 * command's definition. IncompleteParamReason checks the keys and the BYTE limit that CmdSet
 * checks, plus the PARANUMB count. ShortHexValue warns about a HEX value shorter than its field,
 * counting bytes the way HexValueBytes does.
 */
#include "library/param_check.h"

#include "library/param_value.h"

namespace signlink {
namespace {

// The same bound that CmdSet applies to BYTE.
constexpr long long kMaxSetBytes = 1024;

std::string Plural(long long count, std::string_view word)
{
    // Gives "1 parameter" but "2 parameters".
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

}  // namespace

std::optional<std::string> IncompleteParamReason(const ProfileSnapshot& definition, std::string_view command,
                                                 int number)
{
    const std::string name(command);
    const std::string prefix = SetParamPrefix(number);
    const auto count = definition.Int(command, "PARANUMB");
    // Without PARANUMB any number passes this check; with it, number 0 is refused here.
    if (count && (number < 1 || number > *count))
        return "command " + name + " has " + Plural(*count, "parameter") +
               " (PARANUMB=" + std::to_string(*count) + "): there is no parameter " + std::to_string(number);
    std::string absent;
    for (const char* key : {"_TYPE", "_BYTE", "_VALU"})
        if (!definition.Text(command, prefix + key)) absent += (absent.empty() ? "" : ", ") + prefix + key;
    if (!absent.empty()) {
        std::string reason = "parameter " + std::to_string(number) + " of " + name + " lacks " + absent;
        // CmdSet names parameters in decimal, Cmd2Frame from the tenth on in its own way.
        if (number > 9)
            reason += " (CmdSet writes parameter " + std::to_string(number) + " as " + prefix +
                      ", while Cmd2Frame reads it as " + FrameParamPrefix(number) + ")";
        return reason;
    }
    // A BYTE that is present but not a number falls to 1024 and is reported here.
    const long long bytes = definition.Int(command, prefix + "_BYTE").value_or(kMaxSetBytes);
    if (bytes < 0 || bytes >= kMaxSetBytes)
        return "parameter " + std::to_string(number) + " of " + name + ": " + prefix +
               "_BYTE is not a byte count below 1024";
    return std::nullopt;
}

std::size_t HexValueBytes(std::string_view value)
{
    std::size_t bytes = 0;
    std::size_t digits = 0;  // of the byte being read, from the right
    // Counting runs from the right, as right alignment splits the digits: "ABC" gives "BC" and
    // "A", so 2 bytes, and "A BC" also gives 2.
    for (auto c = value.rbegin(); c != value.rend(); ++c) {
        if (*c == ' ') {
            if (digits > 0) ++bytes;
            digits = 0;
            continue;
        }
        if (++digits == 2) {
            ++bytes;
            digits = 0;
        }
    }
    // A leftover odd digit at the left counts as one more byte.
    return bytes + (digits > 0 ? 1 : 0);
}

std::optional<std::string> ShortHexValue(const ProfileSnapshot& definition, std::string_view command,
                                         int number, std::string_view value)
{
    const std::string prefix = SetParamPrefix(number);
    // An absent TYPE compares unequal to "HEX", so no message is given.
    if (definition.Text(command, prefix + "_TYPE") != "HEX") return std::nullopt;
    const long long field = definition.Int(command, prefix + "_BYTE").value_or(0);
    if (field <= 0 || field >= kMaxSetBytes || !IsHexText(value)) return std::nullopt;
    const std::size_t given = HexValueBytes(value);
    // For example, a BYTE of 4 with "12 34" gives 2 bytes, which produces the message.
    if (given >= static_cast<std::size_t>(field)) return std::nullopt;
    return "parameter " + std::to_string(number) + " of " + std::string(command) + " (" + prefix +
           ") is HEX of " + Plural(field, "byte") + ", and '" + std::string(value) + "' gives " +
           Plural(static_cast<long long>(given), "byte") + ": write all " + std::to_string(field) +
           " (a HEX value is not padded)";
}

}  // namespace signlink
