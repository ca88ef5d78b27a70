#pragma once

#include <QStandardPaths>
#include <QString>

#include <optional>

class QWidget;

namespace tessaron {

// Asks where to save a file of one kind: a dialog of our own rather than
// QFileDialog::getSaveFileName, for the default suffix, so that a name typed without it gets it
// and the question whether to replace a file asks about that name. It opens on fileName in the
// user's folder of the given location, the home folder where there is none. None when the user
// cancels.
//     "CSV に書き出す", DocumentsLocation, "景品一覧.csv", "CSV ファイル (*.csv)", "csv"
std::optional<QString> askWhereToSave(QWidget *parent, const QString &title,
                                      QStandardPaths::StandardLocation location,
                                      const QString &fileName, const QString &filter,
                                      const QString &suffix);

} // namespace tessaron
