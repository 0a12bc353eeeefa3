/*
 * Implements the PageDriver actions on top of Find, which locates a control by object name under
 * the root and fails the test and throws when it is missing. The grid readers build on Cell, and
 * Row, Column and Rows are loops over it.
 */
#include "tests/support/page_driver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace testsupport {

void PageDriver::Click(const char* button) const { Find<QAbstractButton>(button).click(); }

void PageDriver::Choose(const char* box, const QString& entry) const
{
    auto& combo = Find<QComboBox>(box);
    const int index = combo.findText(entry, Qt::MatchExactly);
    if (index < 0) {
        ADD_FAILURE() << box << " has no entry " << entry.toStdString();
        return;
    }
    combo.setCurrentIndex(index);
    // setCurrentIndex emits only currentIndexChanged, so activated is emitted by hand to run the
    // handlers that react to an operator's pick.
    emit combo.activated(index);
}

void PageDriver::ChooseRadio(const char* group, int index) const
{
    // Example: group "mode" and index 2 give the object name "mode_2".
    const QByteArray name = QString("%1_%2").arg(group).arg(index).toUtf8();
    Find<QRadioButton>(name.constData()).click();
}

void PageDriver::Set(const char* edit, const QString& text) const { Find<QLineEdit>(edit).setText(text); }

std::string PageDriver::Text(const char* edit) const { return Find<QLineEdit>(edit).text().toStdString(); }

std::string PageDriver::Cell(const char* grid, int row, int column) const
{
    const auto* item = Find<QTableWidget>(grid).item(row, column);
    // A cell that was never given an item reads as an empty string.
    return item ? item->text().toStdString() : std::string();
}

std::vector<std::string> PageDriver::Row(const char* grid, int row) const
{
    std::vector<std::string> cells;
    for (int column = 0; column < Find<QTableWidget>(grid).columnCount(); ++column)
        cells.push_back(Cell(grid, row, column));
    return cells;
}

std::vector<std::string> PageDriver::Column(const char* grid, int column) const
{
    std::vector<std::string> cells;
    // Starts at row 1 so that row 0, which holds the titles, is skipped.
    for (int row = 1; row < Find<QTableWidget>(grid).rowCount(); ++row)
        cells.push_back(Cell(grid, row, column));
    return cells;
}

std::vector<std::string> PageDriver::Rows(const char* grid) const
{
    std::vector<std::string> rows;
    for (int row = 0; row < Find<QTableWidget>(grid).rowCount(); ++row) {
        const std::vector<std::string> cells = Row(grid, row);
        std::string joined;
        // Cells are joined with tabs and nothing leads, so {"a", "b"} becomes "a\tb".
        for (std::size_t c = 0; c < cells.size(); ++c) joined += (c > 0 ? "\t" : "") + cells[c];
        rows.push_back(joined);
    }
    return rows;
}

void PageDriver::SelectRow(const char* grid, int row) const
{
    auto& table = Find<QTableWidget>(grid);
    table.setCurrentCell(row, 0);
    // setCurrentCell does not emit cellClicked, so it is emitted by hand; column 0 is used for
    // both.
    emit table.cellClicked(row, 0);
}

std::vector<std::string> TaggedLines(const std::vector<std::string>& lines, const std::string& tag)
{
    std::vector<std::string> tagged;
    for (const std::string& line : lines)
        if (line.rfind("[" + tag + "]: ", 0) == 0) tagged.push_back(line);
    return tagged;
}

}  // namespace testsupport
