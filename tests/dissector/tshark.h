#pragma once

#include <string>
#include <vector>

namespace testsupport {

// tshark from PATH, or empty when it is not installed (the tests then skip).
std::string TsharkPath();

// The signframe plugin the build wrote (build/share/signframe.lua).
std::string SignframePlugin();

// tshark with the plugin over a capture file: one row per packet, the fields in the
// order given (tshark's -T fields, separated by tabs; several values by commas).
// twoPass: tshark's -2, so a request learns of its reply.
std::vector<std::vector<std::string>> TsharkFields(const std::string& file,
                                                   const std::vector<std::string>& fields,
                                                   std::string* errors = nullptr, bool twoPass = false);

}  // namespace testsupport
