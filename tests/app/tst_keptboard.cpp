// The board kept between runs, without a window: its text, the file in the user's state folder
// that holds it for one prize file, what a board that cannot be read becomes, and the keeper that
// writes the user's changes on a thread of its own.
#include "board/board.h"
#include "board/boardkeeper.h"
#include "board/facestext.h"
#include "board/keptboard.h"
#include "storage/clock.h"

#include "filebytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tessaron;

namespace {

// A short name for Board::FaceDown, so the board literal lines up five to a row.
constexpr int Back = Board::FaceDown;

// Design 0 on the first panel, design 12 on panels 7 and 14, design 39 on the last.
const Board::Faces Laid = {0,    Back, Back, Back, Back, Back, 12,   Back, Back, Back,
                           Back, Back, Back, 12,   Back, Back, Back, Back, Back, 39};
// A header line, then the twenty faces in four rows of five, single spaces between, each line
// ending in a line feed; face down is written as -1.
const QByteArray LaidText = "tessaron-board 1\n"
                            "0 -1 -1 -1 -1\n"
                            "-1 12 -1 -1 -1\n"
                            "-1 -1 -1 12 -1\n"
                            "-1 -1 -1 -1 39\n";

Board::Faces allFaceDown()
{
    Board::Faces faces;
    faces.fill(Back);
    return faces;
}

// Every panel face down except the one given.
Board::Faces oneDesignOn(int panel, int design)
{
    Board::Faces faces = allFaceDown();
    faces[panel] = design;
    return faces;
}

// Only the permission bits, with the file type masked off; 0 when stat fails, so a missing path
// never matches a mode.
uint modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The inode number, or 0 when stat fails; an unchanged inode shows the file was not replaced.
ino_t inodeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

class KeptBoardTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // XDG_STATE_HOME points into the temporary folder, so the boards written here stay there.
        QVERIFY(m_dir.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(statePath()));
    }

    void cleanup()
    {
        // m_dir lives as long as the test object, so it is emptied and made again after each test;
        // the next one starts with no state folder.
        QVERIFY(QDir(m_dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    void write_givesRowsOfTheBoard()
    {
        QCOMPARE(FacesText::write(Laid), LaidText);
        // Largest bounds what a reading accepts; the damaged row "larger than any board" goes past
        // it.
        QVERIFY(FacesText::write(Laid).size() <= FacesText::Largest);
    }

    void writtenBoard_readsBack_data()
    {
        QTest::addColumn<Board::Faces>("faces");
        QTest::newRow("designs on four panels") << Laid;
        QTest::newRow("all face down") << allFaceDown();
        Board::Faces full;
        // Designs 20 to 39, up to the highest a reading accepts; 40 is refused below.
        for (int panel = 0; panel < Board::PanelCount; ++panel)
            full[panel] = 20 + panel;
        QTest::newRow("every panel a design, up to 39") << full;
    }

    void writtenBoard_readsBack()
    {
        QFETCH(Board::Faces, faces);
        const KeptBoard kept(prizeFile());
        // write gives a false result when it succeeds.
        QVERIFY(!kept.write(faces));
        // Boards go in a tessaron folder under XDG_STATE_HOME.
        QCOMPARE(QFileInfo(kept.path()).path(), statePath() + QStringLiteral("/tessaron"));
        const auto reading = kept.read();
        QCOMPARE(reading.faces, std::optional(faces));
        QVERIFY(reading.setAside.isEmpty());
    }

    void write_replacesTheBoard()
    {
        const KeptBoard kept(prizeFile());
        QVERIFY(!kept.write(Laid));
        QVERIFY(!kept.write(oneDesignOn(5, 7)));
        QCOMPARE(kept.read().faces, std::optional(oneDesignOn(5, 7)));
        // The second write replaced the file and left no temporary beside it: one entry remains.
        QCOMPARE(namesInBoards(), QStringList {QFileInfo(kept.path()).fileName()});
    }

    // A write that a crash cut off leaves its temporary file: the next reading removes it, and
    // nothing else.
    void read_removesWhatACutOffWriteLeft()
    {
        const KeptBoard kept(prizeFile());
        QVERIFY(!kept.write(Laid));
        const QString name = QFileInfo(kept.path()).fileName();
        // A leftover carries the board's name and a random suffix; the notes file shares the
        // prefix but is no leftover and must stay.
        const QString leftover = kept.path() + QStringLiteral(".tessaron-Ab12Cd");
        const QString notes = kept.path() + QStringLiteral(".tessaron-notes.txt");
        for (const QString &path : {leftover, notes}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(kept.read().faces, std::optional(Laid));
        QCOMPARE(namesInBoards(),
                 (QStringList {name, name + QStringLiteral(".tessaron-notes.txt")}));
    }

    void write_makesStateFoldersForTheUserAlone()
    {
        // A state home two levels down a path that does not exist, so write has to make a, a/b and
        // a/b/tessaron.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("a/b"))));
        const KeptBoard kept(prizeFile());
        QVERIFY(!kept.write(Laid));
        // The exact modes are asserted, whatever umask the run has.
        for (const QString folder : {"a", "a/b", "a/b/tessaron"})
            QCOMPARE(modeOf(m_dir.filePath(folder)), 0700u);
        QCOMPARE(modeOf(kept.path()), 0600u);
        QCOMPARE(readBytes(kept.path()), LaidText);
    }

    void eachPrizeFile_hasItsOwnBoard()
    {
        const KeptBoard first(prizeFile());
        // A prize file at another path has its own board file.
        const KeptBoard second(m_dir.filePath(QStringLiteral("other/Data.ini")));
        QVERIFY(!first.write(Laid));
        QVERIFY(!second.read().faces);
        QVERIFY(!second.write(oneDesignOn(0, 1)));
        QCOMPARE(first.read().faces, std::optional(Laid));
        QCOMPARE(second.read().faces, std::optional(oneDesignOn(0, 1)));
    }

    void stateFolder_followsXdgStateHome_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("folder");
        // A trailing slash is dropped; an empty or relative value falls back to .local/state under
        // HOME.
        QTest::newRow("absolute") << QByteArray("/srv/state")
                                  << QStringLiteral("/srv/state/tessaron");
        QTest::newRow("with a trailing slash")
            << QByteArray("/srv/state/") << QStringLiteral("/srv/state/tessaron");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("/home/aoi/.local/state/tessaron");
        QTest::newRow("relative, which the standard ignores")
            << QByteArray("state") << QStringLiteral("/home/aoi/.local/state/tessaron");
    }

    void stateFolder_followsXdgStateHome()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, folder);
        // HOME is set to a fixed value for the fallback rows and restored before the comparison,
        // so a failure does not leave it changed.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", "/home/aoi");
        qputenv("XDG_STATE_HOME", stateHome);
        const QString found = KeptBoard::folder();
        qputenv("HOME", home);
        QCOMPARE(found, folder);
    }

    void noBoard_readsAsNoneAndMakesNothing()
    {
        const KeptBoard kept(prizeFile());
        const auto reading = kept.read();
        QVERIFY(!reading.faces);
        QVERIFY(reading.setAside.isEmpty());
        // Reading with no board makes no folders.
        QVERIFY(!QFileInfo::exists(statePath()));
    }

    void damagedBoard_isSetAsideAndReadsAsNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("the first line alone") << QByteArray("tessaron-board 1\n");
        // Each row overwrites a good board; read must refuse all of them: exact header, five faces
        // a row, single spaces, line-feed ends, no sign, leading zero or other byte, faces from -1
        // to 39.
        QTest::newRow("another version") << QByteArray(LaidText).replace("board 1", "board 2");
        QTest::newRow("another format") << QByteArray(LaidText).replace("tessaron", "tessara");
        QTest::newRow("a row missing") << LaidText.left(LaidText.lastIndexOf("-1 -1 -1 -1 39"));
        QTest::newRow("a row more") << LaidText + "-1 -1 -1 -1 -1\n";
        QTest::newRow("four faces in a row")
            << QByteArray(LaidText).replace("-1 12 -1 -1 -1", "-1 12 -1 -1");
        QTest::newRow("six faces in a row")
            << QByteArray(LaidText).replace("-1 12 -1 -1 -1", "-1 12 -1 -1 -1 -1");
        QTest::newRow("design 40") << QByteArray(LaidText).replace(" 39\n", " 40\n");
        QTest::newRow("face -2") << QByteArray(LaidText).replace("0 -1", "-2 -1");
        QTest::newRow("a leading zero") << QByteArray(LaidText).replace(" 12 ", " 012 ");
        QTest::newRow("a plus sign") << QByteArray(LaidText).replace(" 12 ", " +12 ");
        QTest::newRow("a letter") << QByteArray(LaidText).replace(" 12 ", " 1a ");
        QTest::newRow("two spaces") << QByteArray(LaidText).replace(" 12 ", "  12 ");
        QTest::newRow("a space at a line's end") << QByteArray(LaidText).replace(" 39\n", " 39 \n");
        QTest::newRow("CRLF line ends") << QByteArray(LaidText).replace("\n", "\r\n");
        QTest::newRow("no line end at the end") << LaidText.chopped(1);
        QTest::newRow("a blank line at the end") << LaidText + "\n";
        QTest::newRow("a blank line between") << QByteArray(LaidText).replace("1\n0", "1\n\n0");
        QTest::newRow("a byte-order mark") << "\xef\xbb\xbf" + LaidText;
        QTest::newRow("a NUL byte") << QByteArray(LaidText).replace(" 12 ", QByteArray(" 1\0 ", 4));
        QTest::newRow("cut short") << LaidText.left(40);
        QTest::newRow("larger than any board") << LaidText + QByteArray(FacesText::Largest, ' ');
    }

    void damagedBoard_isSetAsideAndReadsAsNone()
    {
        QFETCH(QByteArray, bytes);
        const KeptBoard kept(prizeFile());
        QVERIFY(!kept.write(Laid));
        // The good write first makes the folder and the file to overwrite.
        QVERIFY(writeBytes(kept.path(), bytes));

        const auto reading = kept.read();
        QVERIFY(!reading.faces);
        QVERIFY(!QFileInfo::exists(kept.path()));
        const QString name = QFileInfo(kept.path()).fileName();
        // The set-aside name is the board's own name with the .unreadable- suffix the check spells
        // out.
        QVERIFY2(QFileInfo(reading.setAside).fileName().startsWith(name + ".unreadable-20"),
                 qPrintable(reading.setAside));
        // The board's name is free again, and the set-aside file is the only entry and holds the
        // bytes unchanged.
        QCOMPARE(namesInBoards(), QStringList {QFileInfo(reading.setAside).fileName()});
        QCOMPARE(readBytes(reading.setAside), bytes);
    }

    void noFileAtTheBoardsName_isSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << QStringLiteral("folder");
        // A FIFO that no one writes to: reading it would wait for ever.
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
    }

    void noFileAtTheBoardsName_isSetAside()
    {
        QFETCH(QString, kind);
        const KeptBoard kept(prizeFile());
        QVERIFY(QDir().mkpath(QFileInfo(kept.path()).path()));
        const QByteArray path = QFile::encodeName(kept.path());
        // mkdir and mkfifo give 0 on success.
        QCOMPARE(kind == "folder" ? ::mkdir(path.constData(), 0700)
                                  : ::mkfifo(path.constData(), 0600),
                 0);

        const auto reading = kept.read();
        QVERIFY(!reading.faces);
        QVERIFY(!QFileInfo::exists(kept.path()));
        QCOMPARE(namesInBoards(), QStringList {QFileInfo(reading.setAside).fileName()});
    }

    void boardsSetAsideTheSameSecond_keepTheirOwnNames()
    {
        const KeptBoard kept(prizeFile());
        QStringList setAside;
        // Three damaged boards are set aside one right after another, usually within a second;
        // each needs its own name, or one would replace another.
        for (int time = 0; time < 3; ++time) {
            QVERIFY(QDir().mkpath(QFileInfo(kept.path()).path()));
            QVERIFY(writeBytes(kept.path(), "damaged"));
            setAside << QFileInfo(kept.read().setAside).fileName();
        }
        QCOMPARE(QSet<QString>(setAside.begin(), setAside.end()).size(), 3);
        QCOMPARE(namesInBoards().size(), 3);
    }

    void keeper_writesTheNewestBoard()
    {
        const KeptBoard kept(prizeFile());
        // nullopt: no board is known to be on disk, so the first change has to be written.
        BoardKeeper keeper(kept, std::nullopt, m_clock);
        keeper.changed(oneDesignOn(0, 1));
        // Waited for by its bytes alone: read() clears what a cut-off write left, and would take
        // the temporary file of the write that runs for such.
        QTRY_COMPARE(readBytes(kept.path()), FacesText::write(oneDesignOn(0, 1)));
        // Two changes then keepNow; the read right after it, with no retry, must see the newest,
        // Laid.
        keeper.changed(oneDesignOn(0, 2));
        keeper.changed(Laid);
        keeper.keepNow();
        QCOMPARE(readBytes(kept.path()), LaidText);
    }

    void keeper_destroyed_keepsTheLastChange()
    {
        const KeptBoard kept(prizeFile());
        {
            // The keeper's scope ends below, and its destruction must have written the last change
            // before the check.
            BoardKeeper keeper(kept, std::nullopt, m_clock);
            keeper.changed(oneDesignOn(0, 1));
            keeper.changed(Laid);
        }
        QCOMPARE(readBytes(kept.path()), LaidText);
    }

    void keeper_boardOnDisk_isNotWrittenAgain()
    {
        const KeptBoard kept(prizeFile());
        QVERIFY(!kept.write(Laid));
        const ino_t written = inodeOf(kept.path());
        // The keeper is told Laid is on disk; after a change and a change back, keepNow finds
        // nothing new, so the inode stays.
        BoardKeeper keeper(kept, Laid, m_clock);
        keeper.changed(allFaceDown());
        keeper.changed(Laid);
        keeper.keepNow();
        QCOMPARE(inodeOf(kept.path()), written);
    }

    void keeper_failedWrite_isReportedOnce()
    {
        // A file where the state folder should be: no board can be written under it.
        QVERIFY(writeBytes(statePath(), "not a folder"));
        const KeptBoard kept(prizeFile());
        BoardKeeper keeper(kept, std::nullopt, m_clock);
        const QRegularExpression failure(QStringLiteral("盤面を保存できません"));
        // ignoreMessage takes one matching warning, and failOnWarning fails any further one, so
        // the second failing write must stay silent.
        QTest::ignoreMessage(QtWarningMsg, failure);
        QTest::failOnWarning(failure);
        keeper.changed(Laid);
        keeper.keepNow();
        keeper.changed(oneDesignOn(0, 1));
        keeper.keepNow();
        // The file in the way is neither removed nor overwritten.
        QCOMPARE(readBytes(statePath()), QByteArray("not a folder"));
    }

private:
    QString statePath() const { return m_dir.filePath(QStringLiteral("state")); }
    QString prizeFile() const { return m_dir.filePath(QStringLiteral("Data.ini")); }

    // All entries, hidden and system ones included, so dot-named leftovers and FIFOs are counted.
    QStringList namesInBoards() const
    {
        return QDir(statePath() + QStringLiteral("/tessaron"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    SystemClock m_clock;
};

QTEST_GUILESS_MAIN(KeptBoardTest)
#include "tst_keptboard.moc"
