/*
 * Reads and writes the caption of any control. It also finds where a page sits in its tab widget,
 * so a tab's text can serve as the page's caption. Radio items are found by name, "<group>_<i>",
 * counting from 0 until the first name that is missing. RadioIndex, SetRadioIndex and
 * NumberRadioItems all walk that list. EscapeLineBreaks flattens a text onto one line for batch
 * output.
 */
#include "bench/kit/control_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>

namespace kit {

std::optional<PageTab> TabOf(const QWidget& page)
{
    // A page wrapped in a scroll area is shown through the area: page -> viewport ->
    // QScrollArea -> the tab widget's stack.
    const QWidget* tabWidget = &page;
    // The scroll area is used only when its widget is this very page; otherwise the page's own
    // parent is tried as the stack.
    if (auto* viewport = page.parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(viewport->parentWidget());
            area && area->widget() == &page) {
            tabWidget = area;
        }
    }
    auto* stack = qobject_cast<QStackedWidget*>(tabWidget->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    // A widget that is not a tab page gets index -1, which yields nullopt.
    const int index = tabs ? tabs->indexOf(const_cast<QWidget*>(tabWidget)) : -1;
    if (index < 0) {
        return std::nullopt;
    }
    return PageTab{tabs, index};
}

QTabWidget* TabWidgetOf(const QWidget& page)
{
    const std::optional<PageTab> tab = TabOf(page);
    return tab ? tab->tabs : nullptr;
}

bool ShowTab(const QWidget& page)
{
    const std::optional<PageTab> tab = TabOf(page);
    if (tab) {
        tab->tabs->setCurrentIndex(tab->index);
    }
    return tab.has_value();
}

QString Caption(const QWidget& control)
{
    // The kinds are tried in order and the tab text comes last, so a group box used as a tab page
    // reports its title.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        return group->title();
    }
    if (const auto tab = TabOf(control)) {
        return tab->tabs->tabText(tab->index);
    }
    return {};
}

bool SetCaption(QWidget& control, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        button->setText(text);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        label->setText(text);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(&control)) {
        group->setTitle(text);
        return true;
    }
    if (const auto tab = TabOf(control)) {
        tab->tabs->setTabText(tab->index, text);
        return true;
    }
    return false;
}

std::vector<QRadioButton*> RadioItems(const QWidget& group)
{
    std::vector<QRadioButton*> items;
    // The search stops at the first gap: items _0, _1 and _3 give two items.
    for (int i = 0;; ++i) {
        auto* item = group.findChild<QRadioButton*>(group.objectName() + "_" + QString::number(i));
        if (!item) {
            break;
        }
        items.push_back(item);
    }
    return items;
}

int RadioIndex(const QWidget& group)
{
    const auto items = RadioItems(group);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->isChecked()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SetRadioIndex(QWidget& group, int index)
{
    const auto items = RadioItems(group);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* item = items[i];
        // The blocker keeps toggled handlers from running. Exclusivity is switched off for each
        // item so the checked one can be cleared, since an exclusive group refuses to leave none
        // checked, and is then restored.
        const QSignalBlocker blocker(item);
        QButtonGroup* buttons = item->group();
        const bool exclusive = buttons ? buttons->exclusive() : item->autoExclusive();
        if (buttons) {
            buttons->setExclusive(false);
        } else {
            item->setAutoExclusive(false);
        }
        // An index of -1, or one past the end, clears every item.
        item->setChecked(static_cast<int>(i) == index);
        if (buttons) {
            buttons->setExclusive(exclusive);
        } else {
            item->setAutoExclusive(exclusive);
        }
    }
}

void NumberRadioItems(const QWidget& group)
{
    const auto items = RadioItems(group);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items outside a button group keep no id.
        if (QButtonGroup* buttons = items[i]->group()) {
            buttons->setId(items[i], static_cast<int>(i));
        }
    }
}

std::string EscapeLineBreaks(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // "a\r\nb" becomes a, backslash, n, b.
        if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

}  // namespace kit
