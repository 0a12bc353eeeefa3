#pragma once

#include <string>
#include <vector>

class QWidget;

namespace batch {

// One control a batch script can name.
struct CatalogEntry {
    std::string page;  // the caption of the page it sits on, or "window"
    std::string name;  // its object name
    std::string kind;  // edit, memo, list, list box, radio group, check box, button, ...
    std::string text;  // its caption, or its items joined by " | "
};

// Every named control under root, in the order they were created.
std::vector<CatalogEntry> ControlCatalog(const QWidget& root);

// One line for --controls: page, name, kind and text separated by tabs.
std::string CatalogLine(const CatalogEntry& entry);

}  // namespace batch
