#pragma once

#include <string_view>

namespace fleet {

// The shipped settings file's text (data/setup.cfg, built into the program): the
// option names of messages unless --vocabulary names another file.
std::string_view ShippedSettingsText();

}  // namespace fleet
