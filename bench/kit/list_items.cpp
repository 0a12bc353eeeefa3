/*
 * Fills drop-down lists and builds numbered item texts; NumberItems(0, 10, 5, "P") gives P0, P5,
 * P10.
 */
#include "bench/kit/list_items.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kit {

void FillCombo(QComboBox& box, const QStringList& items, const QString& chosen)
{
    const QSignalBlocker blocker(&box);
    box.clear();
    box.addItems(items);
    // findText returns -1 for an absent entry, so nothing is chosen.
    box.setCurrentIndex(box.findText(chosen, Qt::MatchExactly));
}

QStringList NumberItems(int first, int last, int step, const QString& prefix)
{
    QStringList items;
    for (int n = first; n <= last; n += step) items << prefix + QString::number(n);
    return items;
}

}  // namespace kit
