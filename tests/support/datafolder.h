#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A temporary folder holding a prize file, made the current folder for as long as it lives, as
// the program's own folder is: the window reads and writes Data.ini there. The blank prize file
// comes from the assets; a test may put other bytes in its place.
class DataFolder
{
public:
    explicit DataFolder(const QString &prizeFile = QStringLiteral(TESSARON_ASSETS "/Data.ini"))
        : m_previous(QDir::currentPath())
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(QFile::copy(prizeFile, filePath()));
        QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QDir::setCurrent(m_folder.path()));
    }
    ~DataFolder() { QDir::setCurrent(m_previous); }

    QString filePath() const { return m_folder.filePath(QStringLiteral("Data.ini")); }

    QByteArray bytes() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString m_previous;
    QTemporaryDir m_folder;
};
