#pragma once

#include <istream>
#include <string>
#include <utility>

namespace batch {

class BatchControls;
struct BatchSession;

// Runs a script of operator actions against the window's controls by name, each
// line by its command in the table of batch commands. Monitor lines, boxes ("[BOX]
// text") and the protocol view after each click ("[VIEW] text") go to the session's
// print, as do the answers of show, grid and visible.
class BatchRunner {
public:
    BatchRunner(BatchControls& controls, BatchSession& session);

    // 0 when every line ran; 2 at the first unknown control, item or command or a line
    // holding a NUL byte (a line naming it is printed); 1 when the file cannot be read.
    int Run(std::istream& script);
    int RunFile(const std::string& path);
    // One line; 0 or 2 as above.
    int RunLine(const std::string& line);

    // The line printed for the last line that returned 2.
    const std::string& LastError() const { return lastError_; }
    // What the printed error starts with, to say where the line is ("a.txt:6: ").
    void SetPlace(std::string place) { place_ = std::move(place); }

    // For the commands: what they work on, and how they print and fail (2).
    BatchControls& Controls() { return controls_; }
    BatchSession& Session() { return session_; }
    int Fail(const std::string& what);
    void Print(const std::string& line);

private:
    BatchControls& controls_;
    BatchSession& session_;
    std::string lastError_;
    std::string place_;
};

}  // namespace batch
