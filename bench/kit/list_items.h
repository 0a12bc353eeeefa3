#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace kit {

// Refills a drop-down list without running its handlers, the given entry chosen
// (none when absent).
void FillCombo(QComboBox& box, const QStringList& items, const QString& chosen);
// The item texts prefix + n for n = first, first + step, ... up to last.
QStringList NumberItems(int first, int last, int step = 1, const QString& prefix = {});

}  // namespace kit
