#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench/batch/batch_session.h"

namespace shell {
class TForm1;
}

namespace batch {

// signbench --batch: shows the window answered from the session, runs the scripts
// against it, prints the summary and writes the JUnit report when asked. The exit
// status of the run.
int RunWindowBatch(shell::TForm1& form, BatchSession& session, const std::vector<std::string>& scripts,
                   const std::optional<std::string>& junit);

// signbench --controls: shows the window and prints a line for every control a
// script can name.
void PrintControlCatalog(shell::TForm1& form);

}  // namespace batch
