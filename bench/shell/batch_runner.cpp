/*
 * Drives the main window from a text script, one operator action per line. RunFile and Run feed
 * lines to RunLine, which splits each with ParseBatchLine, queues session answers or waits for the
 * plain commands, and otherwise looks the named control up in the form and acts on it as a user
 * would, emitting the signals Qt sends only for real input. ShowValue and GridRow turn a control's
 * state into the single-line text that show and grid print. Results and errors go through Print to
 * the session's print callback, and each control command ends by letting the form run its pending
 * events.
 */
#include "bench/shell/batch_runner.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>

#include "bench/kit/control_text.h"
#include "bench/shell/tform1.h"

namespace shell {

using kit::Caption;
using kit::EscapeLineBreaks;
using kit::RadioIndex;
using kit::RadioItems;
using kit::SetRadioIndex;
using kit::ShowTab;
using kit::TabOf;

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A widget counts as a radio group exactly when RadioItems finds buttons in it, so a group with no
// items is handled as an ordinary control.
bool IsRadioGroup(const QWidget& control) { return !RadioItems(control).empty(); }

}  // namespace

// The radio group case is tested first so a group reports its chosen item's text instead of
// falling through to its caption; a group with nothing chosen (index -1) shows as empty. Check
// boxes and single radio buttons show 1 or 0, spin boxes their number, and any other widget its
// caption.
std::string ShowValue(const QWidget& control)
{
    if (IsRadioGroup(control)) {
        const auto items = RadioItems(control);
        const int index = RadioIndex(control);
        return index < 0 ? std::string() : items[static_cast<std::size_t>(index)]->text().toStdString();
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        return check->isChecked() ? "1" : "0";
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        return radio->isChecked() ? "1" : "0";
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        return edit->text().toStdString();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(&control)) {
        return box->currentText().toStdString();
    }
    if (const auto* list = qobject_cast<const QListWidget*>(&control)) {
        // A list with no current item shows as empty.
        const auto* item = list->currentItem();
        return item && list->currentRow() >= 0 ? item->text().toStdString() : std::string();
    }
    // Both text edit kinds have their line breaks escaped so the printed answer stays on one
    // output line; the two classes are separate in Qt, hence two branches.
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&control)) {
        return EscapeLineBreaks(memo->toPlainText().toStdString());
    }
    if (const auto* memo = qobject_cast<const QTextEdit*>(&control)) {
        return EscapeLineBreaks(memo->toPlainText().toStdString());
    }
    if (const auto* spin = qobject_cast<const QSpinBox*>(&control)) {
        return std::to_string(spin->value());
    }
    return Caption(control).toStdString();
}

// Empty cells still take their tab, so a three-column row holding a, nothing and c prints as a,
// tab, tab, c. A non-table widget or a row outside 0 to rowCount-1 gives nullopt.
std::optional<std::string> GridRow(const QWidget& control, int row)
{
    const auto* grid = qobject_cast<const QTableWidget*>(&control);
    if (!grid || row < 0 || row >= grid->rowCount()) return std::nullopt;
    std::string out;
    for (int column = 0; column < grid->columnCount(); ++column) {
        if (column > 0) out += '\t';
        if (const auto* item = grid->item(row, column)) out += item->text().toStdString();
    }
    return out;
}

namespace {

// A tab page is judged by whether its tab is shown in the tab widget TabOf finds for it; any other
// widget by its own hidden flag, which does not look at its ancestors.
bool IsVisible(const QWidget& control)
{
    if (const auto tab = TabOf(control)) {
        return tab->tabs->isTabVisible(tab->index);
    }
    return !control.isHidden();
}

// Runs an operator's click even on a disabled control.
void ClickEnabled(QAbstractButton& button)
{
    // QAbstractButton::click does nothing on a disabled button, so the button is enabled just for
    // the click and its former state restored afterwards, letting a script press buttons the form
    // has greyed out.
    const bool enabled = button.isEnabled();
    button.setEnabled(true);
    button.click();
    button.setEnabled(enabled);
}

// Trims surrounding whitespace and reads a base-10 int; empty or non-numeric text returns false
// and leaves value at 0.
bool ParseInt(const std::string& text, int& value)
{
    bool ok = false;
    value = Text(text).trimmed().toInt(&ok);
    return ok;
}

}  // namespace

// Strips trailing CR and LF, skips leading spaces and tabs, and returns an empty command for a
// blank line or one whose first visible character is #. Command and name end at the next space
// only, and rest is everything after the single space that follows the name: "set Edit1 hello
// world" gives set, Edit1 and "hello  world", while extra spaces after the name stay at the front
// of rest.
BatchLine ParseBatchLine(const std::string& raw)
{
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') {
        return {};
    }
    BatchLine parsed;
    auto end = line.find(' ', start);
    parsed.command = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) {
        return parsed;
    }
    // Runs of spaces between command and name are skipped; a command alone leaves name and rest
    // empty.
    const auto nameStart = line.find_first_not_of(' ', end);
    if (nameStart == std::string::npos) {
        return parsed;
    }
    end = line.find(' ', nameStart);
    parsed.name = line.substr(nameStart, end == std::string::npos ? std::string::npos : end - nameStart);
    if (end != std::string::npos) {
        parsed.rest = line.substr(end + 1);
    }
    return parsed;
}

BatchRunner::BatchRunner(TForm1& form, BatchSession& session) : form_(form), session_(session) {}

void BatchRunner::Print(const std::string& line)
{
    if (session_.print) {
        session_.print(line);
    }
}

// Every failure returns 2, which Run passes straight back, and keeps the unprefixed message for
// LastError while the printed line carries the place prefix.
int BatchRunner::Fail(const std::string& what)
{
    lastError_ = what;
    Print(place_ + what);
    return 2;
}

// The window itself is matched by its object name before the recursive child search, which returns
// the first widget with that name.
QWidget* BatchRunner::Control(const std::string& name) const
{
    if (name.empty()) return nullptr;
    return form_.objectName() == Text(name) ? &form_ : form_.findChild<QWidget*>(Text(name));
}

int BatchRunner::RunFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        Print("cannot read the script " + path);
        return 1;
    }
    return Run(file);
}

// Stops at the first line whose result is not 0 and returns that result, so no later line runs
// after a failure.
int BatchRunner::Run(std::istream& script)
{
    std::string line;
    while (std::getline(script, line)) {
        if (const int result = RunLine(line); result != 0) {
            return result;
        }
    }
    return 0;
}

int BatchRunner::RunLine(const std::string& text)
{
    // Text handed on to a control would end at the NUL and the rest of the line be
    // lost (a frame sent cut short): the line is refused whole.
    if (const auto nul = text.find('\0'); nul != std::string::npos) {
        return Fail("a NUL byte at column " + std::to_string(nul + 1) + ": the line is refused");
    }
    const BatchLine line = ParseBatchLine(text);
    const std::string& command = line.command;
    if (command.empty()) {
        return 0;
    }
    // Only ok and cancel are accepted; each queues one reply for a later confirmation, in script
    // order.
    if (command == "answer") {
        if (line.name != "ok" && line.name != "cancel") {
            return Fail("unknown answer: " + line.name);
        }
        session_.confirmAnswers.push_back(line.name == "ok");
        return 0;
    }
    if (command == "file") {
        // Name and rest are joined with one space, so "file my data.txt" queues "my data.txt"
        // whole.
        session_.fileAnswers.push_back(line.rest.empty() ? line.name : line.name + " " + line.rest);
        return 0;
    }
    if (command == "cancel") {
        int pages = 0;
        if (!ParseInt(line.name, pages) || pages < 0) {
            return Fail("unknown page count: " + line.name);
        }
        session_.cancelAfterPages.push_back(pages);
        return 0;
    }
    if (command == "sleep") {
        int ms = 0;
        if (!ParseInt(line.name, ms)) {
            return Fail("unknown time: " + line.name);
        }
        // A local event loop runs for the wait instead of blocking the thread, so timers, replies
        // and repaints keep being handled meanwhile.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return 0;
    }
    static const char* const kControlCommands[] = {"set",  "choose", "index", "tick", "untick", "click",
                                                   "cell", "select", "show",  "grid", "visible"};
    // The command is checked before the control is looked up, so an unknown command is reported as
    // such even when its name is also unknown.
    if (std::find_if(std::begin(kControlCommands), std::end(kControlCommands),
                     [&](const char* known) { return command == known; }) == std::end(kControlCommands)) {
        return Fail("unknown command: " + command);
    }
    QWidget* control = Control(line.name);
    if (line.name.empty() || !control) {
        return Fail("unknown control: " + line.name);
    }

    int result = 0;
    // A std::exception from a handler is shown in the form's error box and the line still returns
    // 0, so the script carries on.
    try {
        if (command == "show") {
            Print(line.name + "=" + ShowValue(*control));
        } else if (command == "visible") {
            Print(line.name + ".visible=" + (IsVisible(*control) ? "1" : "0"));
        } else if (command == "grid") {
            auto* grid = qobject_cast<QTableWidget*>(control);
            if (!grid) {
                return Fail("not a grid: " + line.name);
            }
            for (int row = 0; row < grid->rowCount(); ++row) {
                Print(line.name + "[" + std::to_string(row) + "]=" + GridRow(*grid, row).value_or(""));
            }
        } else if (command == "set") {
            const QString value = Text(line.rest);
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                edit->setText(value);
                // setText does not emit textEdited, which Qt sends only for typing, so it is
                // emitted by hand to run the form's handlers.
                emit edit->textEdited(value);
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
                // The two characters backslash and n become a real line break, letting a one-line
                // script fill several lines.
                memo->setPlainText(QString(value).replace("\\n", "\n"));
            } else if (auto* box = qobject_cast<QComboBox*>(control); box && box->isEditable()) {
                box->setEditText(value);
            } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
                int number = 0;
                if (!ParseInt(line.rest, number)) {
                    return Fail("unknown item: " + line.rest + " in " + line.name);
                }
                spin->setValue(number);
            } else {
                return Fail("not an edit: " + line.name);
            }
        } else if (command == "choose" || command == "index") {
            // choose finds the item by its text, index takes its number; -1 is accepted only
            // through index and clears the choice, while a text that matches nothing fails.
            int index = -1;
            const bool byIndex = command == "index";
            if (byIndex && !ParseInt(line.rest, index)) {
                return Fail("unknown item: " + line.rest + " in " + line.name);
            }
            if (IsRadioGroup(*control)) {
                const auto items = RadioItems(*control);
                if (!byIndex) {
                    index = -1;
                    for (std::size_t i = 0; i < items.size(); ++i) {
                        if (items[i]->text() == Text(line.rest)) {
                            index = static_cast<int>(i);
                            break;
                        }
                    }
                }
                if (index < -1 || index >= static_cast<int>(items.size()) || (!byIndex && index < 0)) {
                    return Fail("unknown item: " + line.rest + " in " + line.name);
                }
                if (index < 0) {
                    SetRadioIndex(*control, -1);
                } else {
                    // The item is clicked rather than set so the group's click handlers run.
                    ClickEnabled(*items[static_cast<std::size_t>(index)]);
                }
            } else if (auto* box = qobject_cast<QComboBox*>(control)) {
                if (!byIndex) {
                    index = box->findText(Text(line.rest), Qt::MatchExactly);
                }
                if (index < -1 || index >= box->count() || (!byIndex && index < 0)) {
                    return Fail("unknown item: " + line.rest + " in " + line.name);
                }
                box->setCurrentIndex(index);
                if (index >= 0) {
                    // setCurrentIndex sends only the change signals, so activated and
                    // textActivated, which Qt sends for user picks, are emitted as well.
                    emit box->activated(index);
                    emit box->textActivated(box->itemText(index));
                }
            } else if (auto* list = qobject_cast<QListWidget*>(control)) {
                if (!byIndex) {
                    const auto found = list->findItems(Text(line.rest), Qt::MatchExactly);
                    index = found.isEmpty() ? -1 : list->row(found.front());
                }
                if (index < -1 || index >= list->count() || (!byIndex && index < 0)) {
                    return Fail("unknown item: " + line.rest + " in " + line.name);
                }
                list->setCurrentRow(index);
                if (index >= 0) {
                    emit list->itemClicked(list->item(index));
                }
            } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
                if (!byIndex) {
                    index = -1;
                    // The loop does not stop at a match, so with duplicate tab texts the last one
                    // is chosen.
                    for (int i = 0; i < tabs->count(); ++i) {
                        if (tabs->tabText(i) == Text(line.rest)) {
                            index = i;
                        }
                    }
                }
                // Unlike the other lists, a tab widget cannot be set to -1.
                if (index < 0 || index >= tabs->count()) {
                    return Fail("unknown item: " + line.rest + " in " + line.name);
                }
                tabs->setCurrentIndex(index);
            } else {
                return Fail("not a list: " + line.name);
            }
        } else if (command == "tick" || command == "untick") {
            auto* button = qobject_cast<QAbstractButton*>(control);
            if (!button || !button->isCheckable()) {
                return Fail("not a check box: " + line.name);
            }
            // Nothing happens when the button already has the wanted state. Ticking any button and
            // unticking a check box go through a click so handlers run; other checkable buttons
            // are unchecked with setChecked.
            const bool want = command == "tick";
            if (button->isChecked() != want) {
                if (want || qobject_cast<QCheckBox*>(button)) {
                    ClickEnabled(*button);
                } else {
                    button->setChecked(false);
                }
            }
        } else if (command == "click") {
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                ClickEnabled(*button);
            } else if (control->metaObject()->indexOfSignal("clicked()") >= 0) {
                QMetaObject::invokeMethod(control, "clicked");
            } else if (ShowTab(*control)) {
            } else {
                return Fail("not clickable: " + line.name);
            }
            // Pending events run first so the protocol view holds what the click produced before
            // it is printed with [VIEW].
            form_.RunPendingEvents();
            if (auto* view = form_.findChild<QPlainTextEdit*>("Memo1")) {
                Print("[VIEW] " + EscapeLineBreaks(view->toPlainText().toStdString()));
            }
        } else if (command == "cell" || command == "select") {
            auto* grid = qobject_cast<QTableWidget*>(control);
            if (!grid) {
                return Fail("not a grid: " + line.name);
            }
            // Fields after the name are read by whitespace: the row, then for cell a column and
            // the value, so "cell Grid1 2 1 a b" writes "a b" to row 2, column 1.
            std::istringstream fields(line.rest);
            std::string rowText;
            fields >> rowText;
            int row = 0;
            if (!ParseInt(rowText, row) || row < 0 || row >= grid->rowCount()) {
                return Fail("unknown item: row " + rowText + " in " + line.name);
            }
            if (command == "select") {
                grid->setCurrentCell(row, 0);
                grid->selectRow(row);
                // Emitting cellClicked for column 0 makes the row's selection reach the form's
                // handlers as a mouse click would.
                emit grid->cellClicked(row, 0);
            } else {
                std::string columnText;
                fields >> columnText;
                int column = 0;
                if (!ParseInt(columnText, column) || column < 0 || column >= grid->columnCount()) {
                    return Fail("unknown item: column " + columnText + " in " + line.name);
                }
                std::string value;
                std::getline(fields, value);
                // Only the one separating space is dropped; further leading spaces stay in the
                // cell text.
                if (!value.empty() && value.front() == ' ') {
                    value.erase(0, 1);
                }
                if (auto* item = grid->item(row, column)) {
                    item->setText(Text(value));
                } else {
                    // An empty cell gets a new item, which the table takes ownership of.
                    grid->setItem(row, column, new QTableWidgetItem(Text(value)));
                }
            }
        }
    } catch (const std::exception& error) {
        form_.ShowError(error.what());
    }
    form_.RunPendingEvents();
    return result;
}

}  // namespace shell
