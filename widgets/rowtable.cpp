/*
 * Builds a QTableView with no row header, no editing and whole-row selection, named for screen
 * readers; the parent owns it and the caller gives it its model.
 */
#include "widgets/rowtable.h"

#include <QHeaderView>
#include <QTableView>

namespace tessaron {

QTableView *rowTable(const QString &accessibleName, QWidget *parent)
{
    auto *table = new QTableView(parent);
    table->setAccessibleName(accessibleName);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return table;
}

} // namespace tessaron
