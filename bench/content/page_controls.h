#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "bench/kit/list_items.h"
#include "bench/kit/number_box.h"

class QLineEdit;

namespace kit {
class BenchHost;
}

namespace content {

// Refills a drop-down list; the shared builder under the name the content callers use.
using kit::FillCombo;
// The entries of a list as a drop-down list takes them.
QStringList Items(const std::vector<std::string>& entries);

// Inserts a piece at the caret (a selection is not replaced), puts the caret back
// before it and gives the edit the focus; the change runs the edit's handlers.
void InsertAtCaret(QLineEdit& edit, const QString& piece);

// The sign id and number fields with their conversion box, under the names the
// content callers use.
using kit::NumberOf;
using kit::SignIdOf;

// Text for the sign in GBK; a character GBK cannot hold stops the send with an
// ERROR line and a warning box.
std::optional<std::string> GbkOf(kit::BenchHost& host, const QString& text, const char* what);
QString TextOfGbk(const std::string& gbk);

}  // namespace content
