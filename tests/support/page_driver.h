#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// Drives a page (or the window) through its controls by object name, as the operator
// would: type into an edit, pick an entry, click a button, read edits and grids. A
// control that is not there fails the test that asked for it.
class PageDriver {
public:
    explicit PageDriver(QWidget& root) : root_(root) {}

    template <typename Control = QWidget>
    Control& Find(const char* name) const
    {
        auto* control = root_.findChild<Control*>(QString::fromUtf8(name));
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << name;
            throw std::logic_error(std::string("no control ") + name);
        }
        return *control;
    }

    void Click(const char* button) const;
    // Picks the entry with this text as the operator would (the box's activated signal).
    void Choose(const char* box, const QString& entry) const;
    // Clicks the radio button GROUP_index.
    void ChooseRadio(const char* group, int index) const;
    void Set(const char* edit, const QString& text) const;
    std::string Text(const char* edit) const;

    // Grids: a cell, a row's cells, a column below the titles, every row with its cells
    // joined by tabs (titles first), and a row clicked.
    std::string Cell(const char* grid, int row, int column) const;
    std::vector<std::string> Row(const char* grid, int row) const;
    std::vector<std::string> Column(const char* grid, int column) const;
    std::vector<std::string> Rows(const char* grid) const;
    void SelectRow(const char* grid, int row) const;

private:
    QWidget& root_;
};

// The monitor lines with a tag, as "[TAG]: text".
std::vector<std::string> TaggedLines(const std::vector<std::string>& lines, const std::string& tag);

}  // namespace testsupport
