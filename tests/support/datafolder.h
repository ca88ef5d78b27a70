#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A temporary folder holding a prize file Data.ini, for a window to read and write. The blank
// prize file comes from the assets; a test may put other bytes in its place.
class DataFolder
{
public:
    explicit DataFolder(const QString &prizeFile = QStringLiteral(TESSARON_ASSETS "/Data.ini"))
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(QFile::copy(prizeFile, filePath()));
        QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString path() const { return m_folder.path(); }

    QString filePath() const { return m_folder.filePath(QStringLiteral("Data.ini")); }

    QByteArray bytes() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder;
};
