#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kit {

class BenchHost;
class Dialogs;

// The sign id of EditSignEdit; a text that is no id gets the conversion box.
std::optional<std::uint16_t> SignIdOf(BenchHost& host);

// A number typed into a field (blanks before it skipped); the conversion box when it
// is not a number.
std::optional<std::int32_t> NumberOf(Dialogs& boxes, std::string_view text);
std::optional<std::int32_t> NumberOf(Dialogs& boxes, const QString& text);

}  // namespace kit
