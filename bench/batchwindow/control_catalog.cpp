/*
 * Lists the named controls of a window for batch scripts, each with the page it sits on, the kind
 * a batch line treats it as, and what it shows. ControlCatalog walks every child widget,
 * KindAndText sorts each one into a kind by trying widget types in a fixed order, PageOf finds the
 * nearest page caption above it, and CatalogLine flattens an entry into one tab-separated line.
 */
#include "bench/batchwindow/control_catalog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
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

#include "bench/kit/control_text.h"

namespace batch {
namespace {

std::string Joined(const QStringList& items) { return items.join(" | ").toStdString(); }

// The kind as the batch lines treat it, and what it shows or offers.
std::pair<std::string, std::string> KindAndText(const QWidget& control)
{
    // Radio items are checked first, so a control holding radio buttons is reported as one group
    // rather than as a panel.
    if (const auto items = kit::RadioItems(control); !items.empty()) {
        QStringList texts;
        for (const QRadioButton* item : items) texts << item->text();
        return {"radio group", Joined(texts)};
    }
    if (const auto* box = qobject_cast<const QComboBox*>(&control)) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return {box->isEditable() ? "editable list" : "list", Joined(texts)};
    }
    if (const auto* list = qobject_cast<const QListWidget*>(&control)) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return {"list box", Joined(texts)};
    }
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&control)) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        return {"pages", Joined(texts)};
    }
    if (const auto* grid = qobject_cast<const QTableWidget*>(&control))
        return {"grid", std::to_string(grid->rowCount()) + " x " + std::to_string(grid->columnCount())};
    // Check boxes and radio buttons must be tried before the general button case, since both are
    // buttons too and would otherwise all report as "button".
    if (qobject_cast<const QCheckBox*>(&control)) return {"check box", kit::Caption(control).toStdString()};
    if (qobject_cast<const QRadioButton*>(&control))
        return {"radio button", kit::Caption(control).toStdString()};
    if (qobject_cast<const QAbstractButton*>(&control))
        return {"button", kit::Caption(control).toStdString()};
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return {"edit", edit->text().toStdString()};
    if (qobject_cast<const QPlainTextEdit*>(&control) || qobject_cast<const QTextEdit*>(&control))
        return {"memo", {}};
    if (const auto* spin = qobject_cast<const QSpinBox*>(&control))
        return {"number", std::to_string(spin->value())};
    if (qobject_cast<const QLabel*>(&control)) return {"label", kit::Caption(control).toStdString()};
    if (qobject_cast<const QGroupBox*>(&control)) return {"group box", kit::Caption(control).toStdString()};
    if (kit::TabOf(control)) return {"page", kit::Caption(control).toStdString()};
    // Any named widget matching none of the types, and not itself a page, ends up as a panel with
    // its caption.
    return {"panel", kit::Caption(control).toStdString()};
}

std::string PageOf(const QWidget& control)
{
    // The walk starts at the control itself, so a page reports its own caption; it climbs parents
    // until one is a page and gives "window" when none is.
    for (const QWidget* at = &control; at; at = at->parentWidget()) {
        if (const auto tab = kit::TabOf(*at)) return tab->tabs->tabText(tab->index).toStdString();
    }
    return "window";
}

}  // namespace

std::vector<CatalogEntry> ControlCatalog(const QWidget& root)
{
    std::vector<CatalogEntry> entries;
    // findChildren searches the whole tree below root, not only its direct children.
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // Controls without a name cannot be named by a script, and names starting with "qt_"
        // belong to the toolkit's own internal widgets, so both are left out.
        if (name.isEmpty() || name.startsWith("qt_")) continue;
        auto [kind, text] = KindAndText(*control);
        entries.push_back({PageOf(*control), name.toStdString(), std::move(kind), std::move(text)});
    }
    return entries;
}

std::string CatalogLine(const CatalogEntry& entry)
{
    std::string text = entry.text;
    // Line breaks and tabs in the text become blanks so that each entry stays one line with
    // exactly four tab-separated fields; the page, name and kind are not changed.
    for (char& c : text)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    return entry.page + '\t' + entry.name + '\t' + entry.kind + '\t' + text;
}

}  // namespace batch
