#pragma once

#include "widgets/programkeys.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaron {

// Where this run keeps what it keeps, as ヘルプ names it: the real paths, in the desktop's form.
struct HelpPlaces
{
    // The prize file, Data.ini.
    QString records;
    // The folders of versions: the one beside the file, and the user's own where versions went
    // there instead.
    QStringList versions;
    // The board kept for the next start.
    QString keptBoard;
};

// One row of the page's table of keys.
struct HelpKeyRow
{
    KeyWindow window;
    ProgramKey key;
};

// The rows of the table of keys: every key of the program (programKeys()), once for each window it
// works in, the windows in their order.
QList<HelpKeyRow> helpKeyRows();

// The page of ヘルプ, as HTML: what each part of the window does, every key by window, where the
// records, their versions and the board are kept, and how to bring things back.
QString helpPage(const HelpPlaces &places);

} // namespace tessaron
