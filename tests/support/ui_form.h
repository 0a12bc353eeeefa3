#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// What a page's .ui form declares of one widget: its class, the properties the
// checker compares (as text), a tab page's title and a list's entries.
struct UiWidget {
    QString name;
    QString className;
    std::map<QString, QString> properties;  // text, title, plainText, checked, readOnly, value, ...
    std::optional<QString> tabTitle;
    std::optional<QString> buddy;  // labels: the field they name
    std::optional<QStringList> items;
    bool hidden = false;  // the form sets visible to false
};

// Every widget of a .ui form in the order of the file, the form's own first. A file
// that cannot be read or parsed is a test failure and gives no widgets.
std::vector<UiWidget> ReadUiForm(const std::string& path);

// A form of the bench by its path under the source tree, e.g. "bench/shell/tform1.ui".
std::string BenchForm(const std::string& relative);

// Checks every widget a form declares against the built page or window: it exists
// under root (the form's own widget may be root itself) with the form's class, and
// shows the form's texts, titles, checks, limits, tool tips, entries and label
// buddies (or the defaults of what the form leaves out), hidden when the form hides
// it. What the page sets in code is left to the caller's own rows and named in
// setInCode as "Name.what" (a property name, "items", "buddy", "tab" or "visible")
// or as "Name" for all of it.
void ExpectMatchesForm(const QWidget& root, const std::string& formPath,
                       const std::set<std::string>& setInCode = {});

}  // namespace testsupport
