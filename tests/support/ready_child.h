#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A program of ours started with its standard output on a pipe, which is read until
// the program prints the line that starts with `readyPrefix`; the pipe is closed then.
struct ReadyChild {
    int pid = -1;
    std::string readyLine;
};

// Throws with the program's name and what it printed when it ends or stays silent
// before `timeoutMs`; the child is killed and reaped first.
ReadyChild StartUntilReady(std::vector<std::string> argv, const std::string& readyPrefix, int timeoutMs);

}  // namespace testsupport
