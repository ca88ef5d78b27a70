#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A temporary folder holding a prize file Data.ini, for a window to read and write. The blank
// prize file comes from the assets; a test may put other bytes in its place.
//
// The window keeps its board in the user's state folder: while a DataFolder lives, XDG_STATE_HOME
// names a temporary folder of its own, not yet made, so no test reads or writes the boards of the
// user who runs it.
class DataFolder
{
public:
    explicit DataFolder(const QString &prizeFile = QStringLiteral(TESSARON_ASSETS "/Data.ini"))
        : m_userState(qgetenv("XDG_STATE_HOME"))
        , m_userHasState(qEnvironmentVariableIsSet("XDG_STATE_HOME"))
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(m_state.isValid());
        QVERIFY(QFile::copy(prizeFile, filePath()));
        QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
        qputenv("XDG_STATE_HOME", QFile::encodeName(statePath()));
    }

    ~DataFolder()
    {
        if (m_userHasState)
            qputenv("XDG_STATE_HOME", m_userState);
        else
            qunsetenv("XDG_STATE_HOME");
    }

    QString path() const { return m_folder.path(); }

    QString filePath() const { return m_folder.filePath(QStringLiteral("Data.ini")); }

    // XDG_STATE_HOME; the window keeps its boards in "tessaron" there.
    QString statePath() const { return m_state.filePath(QStringLiteral("state")); }

    QByteArray bytes() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_state;
    const QByteArray m_userState;
    const bool m_userHasState;
};
