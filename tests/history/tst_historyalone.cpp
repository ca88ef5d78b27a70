// 記録の履歴 on its own, without the main window: it lists a folder of versions newest first,
// follows the folder while it is shown, and asks for the chosen version's table, which the window
// that owns the records brings back.

#include "format/prizefiletext.h"
#include "history/historywindow.h"
#include "history/versionlistmodel.h"
#include "storage/keptversion.h"
#include "storage/versionshelf.h"
#include "widgets/label.h"

#include "cp932.h"
#include "filebytes.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

using namespace tessaron;

namespace {

constexpr int Design = 30;

const QString Coming = QStringLiteral("計算中…");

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

    // Shown again, the window keeps its list as it was, and lists what was kept while it was
    // hidden.
    void shownAgain_listsWhatChangedWhileHidden()
    {
        const QAbstractItemModel *versions = m_window->versionList()->model();
        QSignalSpy listed(versions, &QAbstractItemModel::modelReset);
        m_window->hide();
        m_window->open();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(listed.count(), 0);
        m_window->hide();
        keep(KeptVersion::Kind::Changed, QDateTime::currentDateTime(),
             tableWith(QStringLiteral("新しい記録")));
        // The watch has told of it once the folder is listed as the window is shown.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                m_window->open();
                const bool shown = versions->rowCount() == 3;
                if (!shown)
                    m_window->hide();
                return shown;
            }(),
            10000);
        QCOMPARE(m_window->chosenVersion().value().path, m_newest);
    }

    // A row's difference is worked out beside the window: until it comes, the row says 計算中…,
    // to a screen reader too, and so does the line of the chosen version's differences; then the
    // row changes.
    void row_saysComingUntilWorkedOut()
    {
        m_window.reset();
        HistoryWindow window(m_today);
        window.showVersionsOf(
            VersionShelf::besideFile(m_dir->filePath(QStringLiteral("Data.ini"))));
        window.open();
        const QAbstractItemModel *versions = window.versionList()->model();
        const QModelIndex newest = versions->index(0, VersionListModel::DifferenceColumn);
        QSignalSpy changed(versions, &QAbstractItemModel::dataChanged);
        QCOMPARE(newest.data().toString(), Coming);
        QVERIFY2(
            newest.data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral("、計算中…")),
            qPrintable(newest.data(Qt::AccessibleTextRole).toString()));
        QCOMPARE(window.totals()->text(), Coming);
        QTRY_COMPARE_WITH_TIMEOUT(newest.data().toString(), QStringLiteral("追加 1・削除 1"),
                                  10000);
        QVERIFY2(newest.data(Qt::AccessibleTextRole)
                     .toString()
                     .endsWith(QStringLiteral("、ほかで変更、追加 1・削除 1")),
                 qPrintable(newest.data(Qt::AccessibleTextRole).toString()));
        QVERIFY(std::any_of(changed.cbegin(), changed.cend(), [](const QList<QVariant> &signal) {
            return signal.at(0).toModelIndex().row() == 0;
        }));
        QTRY_COMPARE_WITH_TIMEOUT(window.totals()->text(), QStringLiteral("違い 2 件"), 10000);
    }

    // A version whose file is replaced under its name, by another file or written anew, is read
    // again: its row says what the new file differs in.
    void versionReplaced_isWorkedOutAgain_data()
    {
        QTest::addColumn<bool>("renamedOver");
        QTest::newRow("a new file renamed over it") << true;
        QTest::newRow("written in place, its time set") << false;
    }

    void versionReplaced_isWorkedOutAgain()
    {
        QFETCH(bool, renamedOver);
        const QModelIndex newest
            = m_window->versionList()->model()->index(0, VersionListModel::DifferenceColumn);
        QTRY_COMPARE_WITH_TIMEOUT(newest.data().toString(), QStringLiteral("追加 1・削除 1"),
                                  10000);
        PrizeTable replaced = m_today;
        replaced.setSlot(Design, 1, cp932(QStringLiteral("ほかの記録")), 5);
        const QByteArray bytes = PrizeFileText(replaced).bytes();
        if (renamedOver) {
            const QString beside = m_newest + QStringLiteral(".new");
            QVERIFY(writeBytes(beside, bytes));
            QVERIFY(::rename(QFile::encodeName(beside).constData(),
                             QFile::encodeName(m_newest).constData())
                    == 0);
        } else {
            QVERIFY(writeBytes(m_newest, bytes));
            const timespec times[2] = {{0, UTIME_NOW}, {1, 0}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(m_newest).constData(), times, 0) == 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(newest.data().toString(), QStringLiteral("削除 1"), 10000);
        // The chosen version, read again.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->totals()->text(), QStringLiteral("違い 1 件"), 10000);
    }

    // The window closed and gone while versions are being read: what is being read is waited
    // for, the rest dropped, and no answer comes to the window that is gone.
    void closingWhileWorkingOut_isSafe_data()
    {
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("gone at once") << false;
        QTest::newRow("closed, then gone") << true;
    }

    void closingWhileWorkingOut_isSafe()
    {
        QFETCH(bool, closedFirst);
        m_window.reset();
        // Versions of names of a kilobyte each, a few megabytes to read.
        PrizeTable large;
        const QByteArray filler(1000, 'x');
        for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
            for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
                large.setSlot(design, slot, QByteArray::number(slot) + filler, 1);
        }
        const QDateTime first = QDateTime::currentDateTime().addDays(-1);
        for (int version = 0; version < 20; ++version)
            keep(KeptVersion::Kind::BeforeRestore, first.addSecs(version), large);
        auto window = std::make_unique<HistoryWindow>(m_today);
        window->showVersionsOf(
            VersionShelf::besideFile(m_dir->filePath(QStringLiteral("Data.ini"))));
        window->open();
        QCOMPARE(window->versionList()
                     ->model()
                     ->index(0, VersionListModel::DifferenceColumn)
                     .data()
                     .toString(),
                 Coming);
        if (closedFirst) {
            window->close();
            QCoreApplication::processEvents();
        }
        window.reset();
        // Whatever was on its way to the window is let through now, to nothing.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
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
