/*
 * Implements BatchControls over the Qt widgets of TForm1. A script names a control by its object
 * name, Control looks that name up, and each method branches on the widget's Qt type to read, set,
 * choose, tick or click it. Actions copy operator input: buttons are clicked even when disabled,
 * and signals that only user interaction raises, such as textEdited, activated and itemClicked,
 * are emitted by hand so the form's slots still run. Methods that return a string give empty on
 * success and a message otherwise. The constructor subscribes to the form's exchange records and
 * passes each one to the listener set by WatchExchanges.
 */
#include "bench/batchwindow/window_controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <chrono>
#include <memory>

#include "bench/batch/batch_line.h"
#include "bench/kit/control_text.h"
#include "bench/shell/tform1.h"

namespace batch {

using kit::Caption;
using kit::EscapeLineBreaks;
using kit::RadioIndex;
using kit::RadioItems;
using kit::SetRadioIndex;
using kit::ShowTab;
using kit::TabOf;

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Radio groups are tested before the single-widget casts, so a container that holds radio buttons
// is read as one group and not by its own type.
bool IsRadioGroup(const QWidget& control) { return !RadioItems(control).empty(); }

// Runs an operator's click even on a disabled control.
void ClickEnabled(QAbstractButton& button)
{
    // QAbstractButton::click does nothing on a disabled button, so the button is enabled just for
    // the click and its former state is then restored.
    const bool enabled = button.isEnabled();
    button.setEnabled(true);
    button.click();
    button.setEnabled(enabled);
}

std::string UnknownItem(const std::string& item, const std::string& name)
{
    return "unknown item: " + item + " in " + name;
}

// What "show NAME" prints after "NAME=" for the control.
std::string ShowValue(const QWidget& control)
{
    if (IsRadioGroup(control)) {
        const auto items = RadioItems(control);
        const int index = RadioIndex(control);
        // An index of -1 (no button checked) prints as an empty value.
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
        const auto* item = list->currentItem();
        return item && list->currentRow() >= 0 ? item->text().toStdString() : std::string();
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&control)) {
        return EscapeLineBreaks(memo->toPlainText().toStdString());
    }
    if (const auto* memo = qobject_cast<const QTextEdit*>(&control)) {
        return EscapeLineBreaks(memo->toPlainText().toStdString());
    }
    if (const auto* spin = qobject_cast<const QSpinBox*>(&control)) {
        return std::to_string(spin->value());
    }
    // Any other widget prints its caption, for example a label or a push button.
    return Caption(control).toStdString();
}

// Row ROW of a grid as "grid NAME" prints it after "NAME[ROW]=": cells joined by
// tabs. Empty when the control is no grid or has no such row.
std::optional<std::string> RowText(const QWidget& control, int row)
{
    const auto* grid = qobject_cast<const QTableWidget*>(&control);
    // Rows are zero-based; a negative row or one at or past rowCount gives nullopt.
    if (!grid || row < 0 || row >= grid->rowCount()) return std::nullopt;
    std::string out;
    for (int column = 0; column < grid->columnCount(); ++column) {
        // A cell with no item adds nothing, so its tabs still hold its place: three columns with
        // an empty middle print "a\t\tc".
        if (column > 0) out += '\t';
        if (const auto* item = grid->item(row, column)) out += item->text().toStdString();
    }
    return out;
}

}  // namespace

WindowControls::WindowControls(shell::TForm1& form)
    : form_(form), exchanges_(form.Exchanges().Add([this](const links::ExchangeRecord& record) {
          if (listener_) listener_(record);
      }))
{
}

QWidget* WindowControls::Control(const std::string& name) const
{
    // QObject::findChild with an empty name matches any child, so an empty name is refused here
    // first.
    if (name.empty()) return nullptr;
    // findChild searches only the form's children, so the form itself is matched separately by its
    // own object name.
    return form_.objectName() == Text(name) ? &form_ : form_.findChild<QWidget*>(Text(name));
}

std::optional<std::string> WindowControls::Value(const std::string& name) const
{
    const QWidget* control = Control(name);
    if (!control) return std::nullopt;
    return ShowValue(*control);
}

bool WindowControls::Visible(const std::string& name) const
{
    const QWidget* control = Control(name);
    if (!control) return false;
    // For a control that TabOf places on a tab widget, the tab's visibility is reported rather
    // than the widget's own state.
    if (const auto tab = TabOf(*control)) {
        return tab->tabs->isTabVisible(tab->index);
    }
    // isHidden is true only when this widget itself was hidden, so a control inside a hidden
    // parent still counts as visible.
    return !control->isHidden();
}

std::optional<std::pair<int, int>> WindowControls::GridSize(const std::string& name) const
{
    const auto* grid = qobject_cast<const QTableWidget*>(Control(name));
    if (!grid) return std::nullopt;
    return std::pair(grid->rowCount(), grid->columnCount());
}

std::optional<std::string> WindowControls::GridRow(const std::string& name, int row) const
{
    const QWidget* control = Control(name);
    if (!control) return std::nullopt;
    return RowText(*control, row);
}

std::string WindowControls::Set(const std::string& name, const std::string& text)
{
    QWidget* control = Control(name);
    const QString value = Text(text);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
        // QLineEdit::setText does not emit textEdited, so it is emitted here so slots wired to
        // operator typing run.
        emit edit->textEdited(value);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        // Each two-character backslash-n sequence in the script text becomes a real line break in
        // the memo.
        memo->setPlainText(QString(value).replace("\\n", "\n"));
    } else if (auto* box = qobject_cast<QComboBox*>(control); box && box->isEditable()) {
        box->setEditText(value);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        const auto number = ParseNumber(text);
        // Text that ParseNumber cannot read is reported as an unknown item, and the spin box keeps
        // its value.
        if (!number) return UnknownItem(text, name);
        spin->setValue(*number);
    } else {
        return "not an edit: " + name;
    }
    return {};
}

std::string WindowControls::Choose(const std::string& name, const std::string& item,
                                   std::optional<int> byIndex)
{
    QWidget* control = Control(name);
    if (!control) return "unknown control: " + name;
    // When an index is given, -1 means clearing the selection. When choosing by name, -1 is the
    // starting value of the search and means "not found".
    int index = byIndex.value_or(-1);
    if (IsRadioGroup(*control)) {
        const auto items = RadioItems(*control);
        if (!byIndex) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i]->text() == Text(item)) {
                    index = static_cast<int>(i);
                    break;
                }
            }
        }
        // With three items, an index of 3 or -2 is refused, an index of -1 clears the group, and a
        // name that matches no item is refused.
        if (index < -1 || index >= static_cast<int>(items.size()) || (!byIndex && index < 0)) {
            return UnknownItem(item, name);
        }
        if (index < 0) {
            SetRadioIndex(*control, -1);
        } else {
            ClickEnabled(*items[static_cast<std::size_t>(index)]);
        }
    } else if (auto* box = qobject_cast<QComboBox*>(control)) {
        if (!byIndex) {
            index = box->findText(Text(item), Qt::MatchExactly);
        }
        if (index < -1 || index >= box->count() || (!byIndex && index < 0)) {
            return UnknownItem(item, name);
        }
        box->setCurrentIndex(index);
        if (index >= 0) {
            // setCurrentIndex emits only currentIndexChanged, and activated and textActivated come
            // only from user input, so both are emitted here for a real choice.
            emit box->activated(index);
            emit box->textActivated(box->itemText(index));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (!byIndex) {
            const auto found = list->findItems(Text(item), Qt::MatchExactly);
            // When several rows share the text, the first match returned by findItems is chosen.
            index = found.isEmpty() ? -1 : list->row(found.front());
        }
        if (index < -1 || index >= list->count() || (!byIndex && index < 0)) {
            return UnknownItem(item, name);
        }
        list->setCurrentRow(index);
        if (index >= 0) {
            emit list->itemClicked(list->item(index));
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        if (!byIndex) {
            // The loop has no break, so with duplicate tab texts the last match is chosen, whereas
            // radio groups take the first.
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i) == Text(item)) {
                    index = i;
                }
            }
        }
        // A tab widget cannot be cleared, so -1 is refused here even when it was given as an
        // index.
        if (index < 0 || index >= tabs->count()) {
            return UnknownItem(item, name);
        }
        tabs->setCurrentIndex(index);
    } else {
        return "not a list: " + name;
    }
    return {};
}

std::string WindowControls::Tick(const std::string& name, bool ticked)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(name));
    if (!button || !button->isCheckable()) {
        return "not a check box: " + name;
    }
    if (button->isChecked() != ticked) {
        // Clicking a checked radio button in an exclusive group leaves it checked, so radio
        // buttons are unticked with setChecked(false) instead of a click.
        if (ticked || qobject_cast<QCheckBox*>(button)) {
            ClickEnabled(*button);
        } else {
            button->setChecked(false);
        }
    }
    return {};
}

std::string WindowControls::Click(const std::string& name)
{
    QWidget* control = Control(name);
    if (!control) return "unknown control: " + name;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        ClickEnabled(*button);
    } else if (control->metaObject()->indexOfSignal("clicked()") >= 0) {
        QMetaObject::invokeMethod(control, "clicked");
    } else if (!ShowTab(*control)) {
        return "not clickable: " + name;
    }
    return {};
}

void WindowControls::SelectRow(const std::string& name, int row)
{
    auto* grid = qobject_cast<QTableWidget*>(Control(name));
    if (!grid) return;
    // The row is not range-checked here. Column 0 becomes the current cell, and then cellClicked
    // is emitted by hand, because setCurrentCell and selectRow do not raise it.
    grid->setCurrentCell(row, 0);
    grid->selectRow(row);
    emit grid->cellClicked(row, 0);
}

void WindowControls::SetCell(const std::string& name, int row, int column, const std::string& text)
{
    auto* grid = qobject_cast<QTableWidget*>(Control(name));
    if (!grid) return;
    if (auto* item = grid->item(row, column)) {
        item->setText(Text(text));
    } else {
        // QTableWidget::setItem takes ownership of the raw pointer, so the unique_ptr gives it up
        // with release.
        grid->setItem(row, column, std::make_unique<QTableWidgetItem>(Text(text)).release());
    }
}

std::optional<std::string> WindowControls::View() const
{
    // The view is found by the fixed object name Memo1; without it, nullopt is returned.
    const auto* view = form_.findChild<QPlainTextEdit*>("Memo1");
    if (!view) return std::nullopt;
    return EscapeLineBreaks(view->toPlainText().toStdString());
}

bool WindowControls::TimeTicked() const
{
    const auto* time = form_.findChild<QCheckBox*>("CheckBoxTime");
    // A missing CheckBoxTime reads as unticked.
    return time && time->isChecked();
}

// Runs the form's pending events once, so work queued by a click or an emitted signal takes effect
// before the next line.
void WindowControls::RunPending() { form_.RunPendingEvents(); }

void WindowControls::RunFor(int ms) { form_.RunEventsFor(std::chrono::milliseconds(ms)); }

void WindowControls::ShowError(const std::string& text) { form_.ShowError(text); }

}  // namespace batch
