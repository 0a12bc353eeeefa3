#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <utility>

class QWidget;

namespace shell {

class TForm1;
struct BatchSession;

// One line of a batch script: the command, the control's name and the rest of the
// line (the text or item, spaces included).
struct BatchLine {
    std::string command;  // empty for a blank line or a comment
    std::string name;
    std::string rest;
};
BatchLine ParseBatchLine(const std::string& line);

// What "show NAME" prints after "NAME=" for the control.
std::string ShowValue(const QWidget& control);
// Row ROW of a grid as "grid NAME" prints it after "NAME[ROW]=": cells joined by
// tabs. Empty when the control is no grid or has no such row.
std::optional<std::string> GridRow(const QWidget& control, int row);

// Runs a script of operator actions against the window's controls by name. Monitor
// lines, boxes ("[BOX] text") and the protocol view after each click ("[VIEW] text")
// go to print, as do the answers of show, grid and visible.
class BatchRunner {
public:
    BatchRunner(TForm1& form, BatchSession& session);

    // 0 when every line ran; 2 at the first unknown control, item or command or a line
    // holding a NUL byte (a line naming it is printed); 1 when the file cannot be read.
    int Run(std::istream& script);
    int RunFile(const std::string& path);
    // One line; 0 or 2 as above.
    int RunLine(const std::string& line);

    // The control a line names (the window itself by its object name), or null.
    QWidget* Control(const std::string& name) const;
    // The line printed for the last line that returned 2.
    const std::string& LastError() const { return lastError_; }
    // What the printed error starts with, to say where the line is ("a.txt:6: ").
    void SetPlace(std::string place) { place_ = std::move(place); }

private:
    int Fail(const std::string& what);
    void Print(const std::string& line);

    TForm1& form_;
    BatchSession& session_;
    std::string lastError_;
    std::string place_;
};

}  // namespace shell
