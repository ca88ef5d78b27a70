// What the start offers where Data.ini cannot be read: a damaged file with a whole version kept
// opens that version (the damaged file kept first) or ends; a missing file is made blank or the
// run ends; a damaged file with nothing kept is made blank (kept first) only when asked for, the
// run ending by default; any other refusal ends the run with its message alone. What counts is what
// the box says, what the window opens with and what lands in the files.
#include "app/mainwindow.h"
#include "format/cp932codec.h"
#include "format/prizefileformat.h"
#include "storage/prizefilesession.h"

#include "boxanswer.h"
#include "cp932.h"
#include "datafolder.h"
#include "recordfiles.h"
#include "windowdriver.h"

#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace tessaron;
using namespace recordfiles;
using namespace windowdriver;

namespace {

// The scenes of the folder at start.
enum class Scene { DamagedWithVersion, Missing, MissingWithVersion, DamagedAlone, NotAFile };

} // namespace

Q_DECLARE_METATYPE(Scene)

class StartChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    void start_onAFileThatCannotBeRead_data()
    {
        QTest::addColumn<Scene>("scene");
        // The buttons offered, the default first; the one the user presses ("" for no box).
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("starts");

        const QStringList earlier {"前の版で開く", "終了"};
        const QStringList blank {"新しく作る", "終了"};
        QTest::newRow("damaged, a version kept: opened from it")
            << Scene::DamagedWithVersion << earlier << "前の版で開く" << true;
        QTest::newRow("damaged, a version kept: ended")
            << Scene::DamagedWithVersion << earlier << "終了" << false;
        QTest::newRow("missing: made blank") << Scene::Missing << blank << "新しく作る" << true;
        QTest::newRow("missing: ended") << Scene::Missing << blank << "終了" << false;
        QTest::newRow("missing, a version kept: made blank all the same")
            << Scene::MissingWithVersion << blank << "新しく作る" << true;
        const QStringList blankOrEnd {"終了", "新しく作る"};
        QTest::newRow("damaged, nothing kept: made blank, the file kept first")
            << Scene::DamagedAlone << blankOrEnd << "新しく作る" << true;
        QTest::newRow("damaged, nothing kept: ended by default")
            << Scene::DamagedAlone << blankOrEnd << "終了" << false;
        QTest::newRow("no file but a folder at the name: only the message")
            << Scene::NotAFile << QStringList() << QString() << false;
    }

    void start_onAFileThatCannotBeRead()
    {
        QFETCH(Scene, scene);
        QFETCH(QStringList, buttons);
        QFETCH(QString, pressed);
        QFETCH(bool, starts);
        m_folder = std::make_unique<DataFolder>();
        const QString file = m_folder->filePath();
        const QByteArray damaged = "\r\n" + bytesOf(tableWith(QStringLiteral("today")));
        const QByteArray earlier = bytesOf(tableWith(QStringLiteral("earlier"), 5));
        const bool missing = scene == Scene::Missing || scene == Scene::MissingWithVersion;
        if (missing || scene == Scene::NotAFile)
            QVERIFY(QFile::remove(file));
        if (scene == Scene::NotAFile)
            QVERIFY(QDir().mkdir(file));
        else if (!missing)
            QVERIFY(writeBytes(file, damaged));
        if (scene == Scene::DamagedWithVersion || scene == Scene::MissingWithVersion) {
            QVERIFY(QDir().mkdir(file + QStringLiteral(".versions")));
            QVERIFY(writeBytes(versionPath(file, QStringLiteral("opened-20261212-100000.ini")),
                               earlier));
        }
        const QStringList before = versionsOf(file);
        const QString refusal = refusalOf(file);
        QVERIFY(!refusal.isEmpty());

        m_form = std::make_unique<MainWindow>(file);
        QStringList offered;
        QString text;
        bool windowShown = false;
        std::optional<BoxAnswer> answer;
        if (!pressed.isEmpty()) {
            answer.emplace([&](QMessageBox *box) {
                windowShown = m_form->isVisible();
                text = box->text();
                offered << box->defaultButton()->text();
                QPushButton *press = box->defaultButton();
                for (QAbstractButton *button : box->buttons()) {
                    if (button != box->defaultButton())
                        offered << button->text();
                    if (button->text() == pressed)
                        press = static_cast<QPushButton *>(button);
                }
                press->click();
            });
        }
        const auto failure = m_form->start();
        QCOMPARE(offered, buttons);
        QCOMPARE(!failure, starts);
        // Asked over the window, and told there: no second message is shown.
        QCOMPARE(m_form->startRefusalTold(), !pressed.isEmpty() && !starts);
        if (!pressed.isEmpty()) {
            QVERIFY(windowShown);
            // The message as it is without a choice, then the choice, naming the folder in full.
            QVERIFY2(text.startsWith(refusal + QStringLiteral("\n\n")), qPrintable(text));
            const QString folder = missing ? m_folder->path() : file + QStringLiteral(".versions");
            QVERIFY2(text.contains(QDir::toNativeSeparators(folder)), qPrintable(text));
        }

        if ((scene == Scene::DamagedWithVersion || scene == Scene::DamagedAlone) && starts) {
            const PrizeTable opened = scene == Scene::DamagedAlone
                ? PrizeTable()
                : tableWith(QStringLiteral("earlier"), 5);
            QCOMPARE(m_form->prizeTable(), opened);
            QCOMPARE(readBytes(file), bytesOf(opened));
            const QStringList set = versionsOf(file, QStringLiteral("damaged"));
            QCOMPARE(set.size(), 1);
            QCOMPARE(readBytes(versionPath(file, set.first())), damaged);
            QCOMPARE(versionsOf(file).size(), before.size() + 1);
        } else if (missing && starts) {
            const QByteArray blank = readBytes(QStringLiteral(TESSARON_ASSETS "/Data.ini"));
            QCOMPARE(readBytes(file), blank);
            QCOMPARE(m_form->prizeTable(), PrizeTable());
            QCOMPARE(versionsOf(file), before);
        } else {
            // Ended: the files as they were.
            QCOMPARE(QFileInfo::exists(file), !missing);
            if (!missing && scene != Scene::NotAFile)
                QCOMPARE(readBytes(file), damaged);
            QCOMPARE(versionsOf(file), before);
            QCOMPARE(failure.value_or(QString()), refusal);
        }
    }

    // A Data.ini an editor saved as UTF-8: the start says so, with a name both ways, and offers
    // to read it so (the default), the file kept as it was first, or to open it as it is. A name
    // that code page 932 cannot hold refuses the reading, naming its record; a file of code page
    // 932 is asked about never.
    void start_onAUtf8File_offersToReadItSo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("utf8");
        // The button pressed in the question ("" for none asked); the box that follows ("").
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("then");
        QTest::newRow("read as UTF-8") << "ルビーの剣" << true << "UTF-8 として読む"
                                       << "";
        QTest::newRow("opened as it is") << "ルビーの剣" << true << "そのまま開く"
                                         << "";
        QTest::newRow("a name Shift_JIS cannot hold") << "ルビー😀" << true << "UTF-8 として読む"
                                                      << "記録 165 の景品名「ルビー😀」";
        QTest::newRow("a file of code page 932: no question") << "ルビーの剣" << false << ""
                                                              << "";
        QTest::newRow("ASCII alone: no question") << "Ruby" << true << ""
                                                  << "";
    }

    void start_onAUtf8File_offersToReadItSo()
    {
        QFETCH(QString, name);
        QFETCH(bool, utf8);
        QFETCH(QString, pressed);
        QFETCH(QString, then);
        m_folder = std::make_unique<DataFolder>();
        const QString file = m_folder->filePath();
        // Design 12's first slot, record 165, as an editor would save it.
        PrizeTable saved;
        saved.setSlot(12, 0, utf8 ? name.toUtf8() : cp932(name), 3);
        const QByteArray bytes = bytesOf(saved);
        QVERIFY(writeBytes(file, bytes));

        m_form = std::make_unique<MainWindow>(file);
        QStringList asked;
        const BoxAnswer answer([&](QMessageBox *box) {
            asked << box->text();
            if (asked.size() == 1 && !pressed.isEmpty()) {
                QCOMPARE(box->defaultButton()->text(), QStringLiteral("UTF-8 として読む"));
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == pressed)
                        button->click();
                }
            } else {
                box->accept();
            }
        });
        QVERIFY(!m_form->start());
        if (pressed.isEmpty()) {
            QCOMPARE(asked, QStringList());
            QCOMPARE(readBytes(file), bytes);
            return;
        }
        QCOMPARE(asked.size(), then.isEmpty() ? 1 : 2);
        QVERIFY2(asked.first().contains(QStringLiteral("UTF-8 で保存されているようです")),
                 qPrintable(asked.first()));
        QVERIFY2(
            asked.first().contains(
                QStringLiteral("「%1」が「%2」に").arg(name, Cp932Codec::decode(name.toUtf8()))),
            qPrintable(asked.first()));
        QVERIFY2(
            asked.first().contains(QDir::toNativeSeparators(file + QStringLiteral(".versions"))),
            qPrintable(asked.first()));
        const bool converted = pressed == QStringLiteral("UTF-8 として読む") && then.isEmpty();
        if (!then.isEmpty())
            QVERIFY2(asked.last().contains(then), qPrintable(asked.last()));
        QCOMPARE(m_form->prizeTable().name(12, 0),
                 converted ? name : Cp932Codec::decode(name.toUtf8()));
        if (converted) {
            QCOMPARE(readBytes(file), bytesOf(tableWith(name, 3)));
            const QStringList opened = versionsOf(file, QStringLiteral("opened"));
            QCOMPARE(opened.size(), 1);
            QCOMPARE(readBytes(versionPath(file, opened.first())), bytes);
        } else {
            QCOMPARE(readBytes(file), bytes);
            QCOMPARE(versionsOf(file), QStringList());
        }
    }

private:
    // Why the file cannot be read, as a run that offers no choice says it.
    static QString refusalOf(const QString &file)
    {
        PrizeFileSession session(file);
        if (const auto refusal = session.claim())
            return refusal->message();
        PrizeTable table;
        const auto failure = session.load(table);
        return failure ? failure->message() : QString();
    }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(StartChoiceTest)
#include "tst_startchoice.moc"
