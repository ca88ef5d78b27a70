#pragma once

#include <QString>

class QTableView;
class QWidget;

namespace tessaron {

// A table of whole rows, read from the keyboard without walking its cells: Tab leaves it, rows are
// chosen whole, nothing is edited, and screen readers find it by name. Its rows are of one height,
// so that the view asks only for the rows it shows.
QTableView *rowTable(const QString &accessibleName, QWidget *parent);

} // namespace tessaron
