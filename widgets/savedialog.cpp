/*
 * Opens a save dialog on fileName in the location's folder, or the home folder when that folder
 * does not exist, and returns the chosen path.
 */
#include "widgets/savedialog.h"

#include <QDir>
#include <QFileDialog>

namespace tessaron {

std::optional<QString> askWhereToSave(QWidget *parent, const QString &title,
                                      QStandardPaths::StandardLocation location,
                                      const QString &fileName, const QString &filter,
                                      const QString &suffix)
{
    const QString usual = QStandardPaths::writableLocation(location);
    const QDir folder(QDir(usual).exists() ? usual : QDir::homePath());
    QFileDialog dialog(parent, title, folder.filePath(fileName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // A cancelled dialog or an empty selection gives nullopt; otherwise the first selected path,
    // which already ends in suffix when typed without it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace tessaron
