#pragma once

#include <string_view>

namespace fleet {

// The status page (status_page.html, built into the program).
std::string_view StatusPage();

}  // namespace fleet
