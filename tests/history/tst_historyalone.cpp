// 記録の履歴 on its own, without the main window: it lists a folder of versions newest first,
// follows the folder while it is shown, and asks for the chosen version's table, which the window
// that owns the records brings back.

#include "format/prizefiletext.h"
#include "history/historywindow.h"
#include "storage/keptversion.h"
#include "storage/versionshelf.h"

#include "cp932.h"
#include "filebytes.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tessaron;

namespace {

constexpr int Design = 30;

PrizeTable tableWith(const QString &name)
{
    PrizeTable table;
    table.setSlot(Design, 0, cp932(name), 2);
    return table;
}

} // namespace

class HistoryAloneTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(folder()));
        const QDateTime now = QDateTime::currentDateTime();
        keep(KeptVersion::Kind::Opened, now.addSecs(-120), tableWith(QStringLiteral("前の記録")));
        m_newest = keep(KeptVersion::Kind::Changed, now.addSecs(-60),
                        tableWith(QStringLiteral("ほかの記録")));
        m_window = std::make_unique<HistoryWindow>(m_today);
        m_window->showVersionsOf(
            VersionShelf::besideFile(m_dir->filePath(QStringLiteral("Data.ini"))));
        m_window->open();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_dir.reset();
    }

    // Newest first, the newest chosen; 「この版に戻す」 asks for its table as it was kept.
    void restore_asksForTheChosenVersionsTable()
    {
        QCOMPARE(m_window->versionList()->model()->rowCount(), 2);
        QCOMPARE(m_window->chosenVersion().value().path, m_newest);
        QList<PrizeTable> asked;
        connect(m_window.get(), &HistoryWindow::restoreWanted, this,
                [&asked](const PrizeTable &table) { asked << table; });
        // Once it has been read.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->restoreButton()->isEnabled(), 10000);
        m_window->restoreButton()->click();
        QCOMPARE(asked, QList<PrizeTable> {tableWith(QStringLiteral("ほかの記録"))});
    }

    // A version kept meanwhile is listed, the one chosen stays chosen; once it is gone, the
    // newest is chosen.
    void folderChanging_isFollowed()
    {
        const QString newer = keep(KeptVersion::Kind::Changed, QDateTime::currentDateTime(),
                                   tableWith(QStringLiteral("新しい記録")));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionList()->model()->rowCount(), 3, 10000);
        QCOMPARE(m_window->chosenVersion().value().path, m_newest);
        QVERIFY(QFile::remove(m_newest));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->chosenVersion().value().path, newer, 10000);
        QCOMPARE(m_window->versionList()->model()->rowCount(), 2);
    }

private:
    QString folder() const { return m_dir->filePath(QStringLiteral("Data.ini.versions")); }

    QString keep(KeptVersion::Kind kind, const QDateTime &when, const PrizeTable &table)
    {
        const QString path
            = folder() + QLatin1Char('/') + KeptVersion::stemOf(kind, when) + KeptVersion::suffix();
        if (!writeBytes(path, PrizeFileText(table).bytes()))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    const PrizeTable m_today = tableWith(QStringLiteral("今の記録"));
    QString m_newest;
    std::unique_ptr<HistoryWindow> m_window;
};

QTEST_MAIN(HistoryAloneTest)
#include "tst_historyalone.moc"
