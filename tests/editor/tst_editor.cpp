// The prize list editor, driven as the user drives it: pictures dragged onto the preview with the
// mouse, clicks on the button, the list and the spinner, names typed into the entry, keys pressed
// on the focused control. What counts is what the frame shows and what lands in the prize table
// and in Data.ini.
#include "app/mainwindow.h"
#include "board/board.h"
#include "editor/prizeeditor.h"
#include "format/prizetable.h"
#include "widgets/commandbutton.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/picturecontrol.h"
#include "widgets/textbox.h"
#include "widgets/updown.h"

#include "cp932.h"
#include "datafolder.h"
#include "filebytes.h"
#include "formmouse.h"
#include "helptexts.h"
#include "prizerecords.h"
#include "realmouse.h"
#include "startedform.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

#include <optional>

using namespace tessaron;

using namespace helptexts;

namespace {

// What interrupts a held spinner arrow.
enum class Interruption { Hide, Minimise, OtherWindowActive, OtherControlGrabs, Popup, Disabled };

// Where a drop on the preview comes from.
enum class Dropped { PanelWithDesign, PanelCopiedFromPanel, FaceDownPanel, SymbolOnPanel };

// A change of the prize table, for the undo tests.
enum class Change { Add, Count, Remove, RemoveGap };

// A plain enum, so tests write Up and Down unqualified; its metatype declaration below lets it
// fill a data column.
enum Arrow { Up, Down };

// The text the list shows for a free slot that lies before a named one, drawn in light grey.
const QString Gap = QStringLiteral("（空き）");

// While it lives, a popup menu closes as soon as it opens, as the user would close it: a right
// press opens the prize data frame's context menu, and waits until it closes.
class MenusClosed
{
public:
    // The timer lives as long as the guard, so menus close only while it is in scope.
    MenusClosed()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            // Once it is on the screen, as a user's Escape would find it: one closed while it is
            // still being shown leaves no window active on the offscreen platform.
            QWidget *menu = QApplication::activePopupWidget();
            if (menu && menu->windowHandle() && menu->windowHandle()->isExposed())
                menu->close();
        });
        // Polls every 10 ms for an exposed popup.
        m_timer.start(10);
    }

private:
    QTimer m_timer;
};

} // namespace

// Needed for these enums to be QTest data columns and to come back through QFETCH.
Q_DECLARE_METATYPE(Arrow)
Q_DECLARE_METATYPE(Interruption)
Q_DECLARE_METATYPE(Dropped)
Q_DECLARE_METATYPE(Change)

class EditorTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test function starts on a fresh data folder and a newly started, active form, so no
    // table data of one test reaches the next.
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        startForm(m_form, *m_folder, Shown::Active);
    }

    void cleanup()
    {
        // The form goes first, before the folder it was started on, reversing init.
        m_form.reset();
        m_folder.reset();
    }

    // Before any design is shown the frame offers nothing to edit: no prize button, no entry, an
    // empty list and an empty preview.
    void start_frameIsIdle()
    {
        QVERIFY(!editor().newPrizeButton()->isEnabled());
        QVERIFY(!editor().nameEntry()->isEnabled());
        QCOMPARE(editor().nameEntry()->text(), QStringLiteral("景品名を入力"));
        QCOMPARE(editor().prizeList()->count(), 0);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("0"));
        QCOMPARE(editor().countCaption()->text(), QStringLiteral("獲得数"));
        QCOMPARE(editor().newPrizeButton()->text(), QStringLiteral("新しい景品"));
        QVERIFY(editor().preview()->picture().isNull());
    }

    void typicalUse_landsInDataIni()
    {
        dropDesignOnPreview(12);
        // Equal cache keys mean the preview holds the palette's own picture data, not a redrawn
        // copy.
        QCOMPARE(editor().preview()->picture().cacheKey(),
                 m_form->board().paletteImage(12)->picture().cacheKey());
        QCOMPARE(m_form->helpLabel()->text(), PressNewPrize);
        QVERIFY(editor().newPrizeButton()->isEnabled());
        QVERIFY(editor().countSpinner()->isEnabled());

        click(editor().newPrizeButton());
        QCOMPARE(m_form->helpLabel()->text(), TypeNewPrize);
        QVERIFY(editor().nameEntry()->isEnabled());
        QVERIFY(editor().nameEntry()->hasFocus());
        // The placeholder is selected whole, so typing replaces it.
        QCOMPARE(editor().nameEntry()->selectedText(), QStringLiteral("景品名を入力"));

        QTest::keyClicks(editor().nameEntry(), QStringLiteral("Ruby sword"));
        // Return stores into slot 0 of the empty list, with count 1.
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList {"Ruby sword"});
        QCOMPARE(m_form->prizeTable().name(12, 0), QStringLiteral("Ruby sword"));
        QCOMPARE(m_form->prizeTable().count(12, 0), 1);

        clickItem(0);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("1"));
        QCOMPARE(m_form->helpLabel()->text(), DoubleClickRemoves);

        // One step up from 1 makes 2, which the record written at close holds.
        clickArrow(Up);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("2"));
        QCOMPARE(m_form->prizeTable().count(12, 0), 2);

        m_form->close();
        // Closing the window writes Data.ini; the record holds the quoted name and count 2.
        QCOMPARE(prizeRecord(m_folder->bytes(), 12, 0), QByteArray("\"Ruby sword\",2"));
    }

    void enter_storesInNextSlotOfShownList()
    {
        // Slots 0 to 2 are seeded before the design is shown, so the list reads them from the
        // table.
        seedList(20, {"a", "b", "c"});
        dropDesignOnPreview(20);
        QCOMPARE(listItems(), (QStringList {"a", "b", "c"}));
        // A name of full-width, half-width and circled characters lands in slot 3, after the three
        // seeded ones.
        addName(QStringLiteral("①髙～ｱｲｳ"));
        QCOMPARE(listItems().last(), QStringLiteral("①髙～ｱｲｳ"));
        QCOMPARE(m_form->prizeTable().name(20, 3), QStringLiteral("①髙～ｱｲｳ"));
        QCOMPARE(m_form->prizeTable().count(20, 3), 1);
        // The entry keeps its text: a further Enter adds the same name again.
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        // The repeated Enter lands in slot 4.
        QCOMPARE(m_form->prizeTable().name(20, 4), QStringLiteral("①髙～ｱｲｳ"));
        m_form->close();
        // The record holds the name in the code page's bytes, not UTF-8, with count 1.
        QCOMPARE(prizeRecord(m_folder->bytes(), 20, 3),
                 QByteArray("\"\x87\x40\xFB\xFC\x81\x60\xB1\xB2\xB3\",1"));
    }

    // The prize added is the one selected: its count shows, the spinner counts it, and a screen
    // reader hears its name as the file keeps it, whatever the characters.
    void enter_selectsTheNewEntryAndCountsIt()
    {
        QStringList names;
        // Twelve names fill slots 0 to 11, so the new one takes slot 12.
        for (int slot = 0; slot < 12; ++slot)
            names << QStringLiteral("prize %1").arg(slot);
        seedList(27, names);
        // Slot 1 counts 6, so after selecting it the display shows 6, and the add must switch the
        // display to the new entry's 1.
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(27, 1, 6); });
        dropDesignOnPreview(27);
        clickItem(1);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("6"));
        addName(QStringLiteral("雷の剣①"));
        QListWidgetItem *added = editor().prizeList()->item(12);
        QCOMPARE(added->text(), QStringLiteral("雷の剣①"));
        const QRect shown = editor().prizeList()->viewport()->rect();
        // The added row lies wholly inside the list's viewport.
        QVERIFY(shown.contains(editor().prizeList()->visualItemRect(added)));
        QCOMPARE(editor().prizeList()->selectedRow(), 12);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("1"));
        const auto *heard = editor().findChild<NoticeLabel *>();
        QVERIFY(heard);
        // The notice for a screen reader quotes the name as stored.
        QCOMPARE(heard->text(), QStringLiteral("「雷の剣①」を追加しました"));
        // Three steps up take the new entry from 1 to 4 and leave slot 1 at 6.
        for (int step = 0; step < 3; ++step)
            clickArrow(Up);
        QCOMPARE(m_form->prizeTable().count(27, 12), 4);
        QCOMPARE(m_form->prizeTable().count(27, 1), 6);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("4"));
    }

    void enter_addressesShownDesignNotLastPressed()
    {
        dropDesignOnPreview(12);
        // Design 30 pressed and released outside any drop target: the list still shows design 12.
        dragDesign(30, m_form->board().turnOverButton());
        QCOMPARE(int(m_form->board().currentDesign()), 30);
        addName(QStringLiteral("Shield"));
        // The add, the count and the removal below all address design 12, the one the preview
        // shows.
        QCOMPARE(m_form->prizeTable().name(12, 0), QStringLiteral("Shield"));
        QCOMPARE(m_form->prizeTable().list(30), QStringList());
        clickItem(0);
        clickArrow(Up);
        QCOMPARE(m_form->prizeTable().count(12, 0), 2);
        doubleClickItem(0);
        // Double clicking the only entry empties design 12's list.
        QCOMPARE(m_form->prizeTable().list(12), QStringList());
    }

    void droppedPanel_showsTheListOfItsDesign_data()
    {
        QTest::addColumn<Dropped>("dropped");
        QTest::addColumn<int>("design"); // whose list shows, or -1 for none

        // Design 21 reaches panel 4 directly or by copying panel 0; a panel left face down, or
        // showing symbol design 3, brings no list.
        QTest::newRow("a panel with a design") << Dropped::PanelWithDesign << 21;
        QTest::newRow("a panel copied from a panel") << Dropped::PanelCopiedFromPanel << 21;
        QTest::newRow("a face-down panel") << Dropped::FaceDownPanel << -1;
        QTest::newRow("a panel with a symbol") << Dropped::SymbolOnPanel << -1;
    }

    void droppedPanel_showsTheListOfItsDesign()
    {
        QFETCH(Dropped, dropped);
        QFETCH(int, design);

        // Both designs hold names, so showing the wrong one's list would be seen.
        seedList(21, {"bag"});
        seedList(9, {"medal", "cup"});
        PictureBox *panel = m_form->board().panel(4);
        switch (dropped) {
        case Dropped::PanelWithDesign:
            dragDesign(21, panel);
            break;
        // Design 21 goes on panel 0 first, and panel 0 is then dragged onto panel 4.
        case Dropped::PanelCopiedFromPanel:
            dragDesign(21, m_form->board().panel(0));
            formmouse::dragOnto(*m_form, m_form->board().panel(0), panel);
            break;
        // Panel 4 is left as the form started it.
        case Dropped::FaceDownPanel:
            break;
        case Dropped::SymbolOnPanel:
            dragDesign(3, panel);
            break;
        }
        // The design last pressed in the palette is another, with prizes of its own.
        dragDesign(9, m_form->board().panel(10));
        // Design 9 is now the palette's current design, the one the preview must not take.
        QCOMPARE(int(m_form->board().currentDesign()), 9);
        // Drags panel 4 itself onto the preview.
        dropOnPreview(panel);

        QCOMPARE(editor().preview()->picture().cacheKey(), panel->picture().cacheKey());
        // Without a prize design the editor shows no list, disables adding and counting, and
        // reports no shown design.
        if (design < 0) {
            QCOMPARE(listItems(), QStringList());
            QCOMPARE(m_form->helpLabel()->text(), NoPrizes);
            QVERIFY(!editor().newPrizeButton()->isEnabled());
            QVERIFY(!editor().countSpinner()->isEnabled());
            QCOMPARE(editor().shownDesign(), std::nullopt);
            return;
        }
        // The list is the table's list for the panel's design, not for design 9.
        QCOMPARE(listItems(), m_form->prizeTable().list(design));
        QCOMPARE(editor().shownDesign(), design);
        addName(QStringLiteral("sack"));
        // "sack" follows "bag" in slot 1, and design 9's names stay as seeded.
        QCOMPARE(m_form->prizeTable().name(design, 1), QStringLiteral("sack"));
        QCOMPARE(m_form->prizeTable().list(9), (QStringList {"medal", "cup"}));
    }

    // Design 3 shown after design 12 clears the list and disables adding, while the name entry the
    // button enabled stays enabled.
    void symbolDesign_showsNoPrizesAndStoresNothing()
    {
        dropDesignOnPreview(12);
        click(editor().newPrizeButton());
        dropDesignOnPreview(3);
        QCOMPARE(listItems(), QStringList());
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("0"));
        QCOMPARE(m_form->helpLabel()->text(), NoPrizes);
        QVERIFY(!editor().newPrizeButton()->isEnabled());
        QVERIFY(!editor().countSpinner()->isEnabled());
        QVERIFY(editor().nameEntry()->isEnabled()); // keeps the state it had
        // A snapshot of every name and count, to show that Enter changed nothing.
        const QByteArray before = encodedTable();
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList());
        QCOMPARE(encodedTable(), before);
        QCOMPARE(m_form->helpLabel()->text(), NoPrizeDesignShown);
    }

    void noDesignYet_enterSaysToDropOne()
    {
        // The entry starts disabled, so it is enabled by hand to reach Enter with no design shown.
        editor().nameEntry()->setEnabled(true);
        const QByteArray before = encodedTable();
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList());
        QCOMPARE(encodedTable(), before);
        QCOMPARE(m_form->helpLabel()->text(), NoPrizeDesignShown);
        // The refused Enter leaves no undo step.
        QCOMPARE(undoStack().count(), 0);
    }

    void unkeepableName_isRefusedAndStaysInEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        // notice is a piece of text the help label must contain after the refusal.
        QTest::newRow("empty") << QString() << EmptyNameRefused;
        // Each row's name holds something the file cannot keep: a double quote, a line break,
        // characters outside the code page, or too many bytes.
        QTest::newRow("double quote") << QStringLiteral("7\"sword") << QStringLiteral("「\"」");
        QTest::newRow("line break") << QStringLiteral("a\nb") << QStringLiteral("改行");
        QTest::newRow("emoji") << QStringLiteral("cake🍰") << QStringLiteral("「🍰」");
        QTest::newRow("hangul") << QStringLiteral("상품") << QStringLiteral("「상」");
        // 128 hiragana of two bytes each make 256 bytes, one over the 255 a name may have.
        QTest::newRow("256 bytes")
            << QString(128, QChar(0x3042)) << QStringLiteral("256 バイトあります");
    }

    void unkeepableName_isRefusedAndStaysInEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, notice);
        seedList(11, {"first"});
        dropDesignOnPreview(11);
        click(editor().newPrizeButton());
        // setText puts in text that typing could not, such as the line break.
        editor().nameEntry()->setText(name);
        const QByteArray before = encodedTable();
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList {"first"});
        QCOMPARE(encodedTable(), before);
        QVERIFY2(m_form->helpLabel()->text().contains(notice),
                 qPrintable(m_form->helpLabel()->text()));
        // The refused name stays in the entry for the user to put right.
        QCOMPARE(editor().nameEntry()->text(), name);
        // Named at last, the entry takes the next slot: no gap was left behind.
        addName(QStringLiteral("second"));
        QCOMPARE(m_form->prizeTable().list(11), (QStringList {"first", "second"}));
    }

    void refusal_givesWayAtNextAdd_data()
    {
        QTest::addColumn<QString>("before"); // what showed the help label's text before the refusal
        QTest::addColumn<QStringList>("refused"); // the names refused, one after another
        QTest::addColumn<bool>("removalAfter"); // an entry removed after the refusals
        QTest::addColumn<QString>("shown"); // by the help label after the next add

        // One refused Enter of an empty name.
        const QStringList empty {QString()};
        // Each row names what set the label before the refusal and what the label must show again
        // after the next add.
        QTest::newRow("the new-prize button") << "button" << empty << false << TypeNewPrize;
        QTest::newRow("a prize clicked") << "prize" << empty << false << DoubleClickRemoves;
        QTest::newRow("the help label clicked") << "help" << empty << false << DragBetweenPanels;
        // Two refusals in a row still give way to the text from before the first.
        QTest::newRow("two refusals cover the same text")
            << "button" << QStringList {QString(), QStringLiteral("7\"sword")} << false
            << TypeNewPrize;
        // A removal after the refusal sets its own note, which the add leaves standing.
        QTest::newRow("a note after the refusal stays")
            << "button" << empty << true << RemovalUndoable;
    }

    // A refusal stands while the user puts the name right, and goes at the add: the label shows
    // what it showed before, not the refusal of a name that is now in the list.
    void refusal_givesWayAtNextAdd()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, refused);
        QFETCH(bool, removalAfter);
        QFETCH(QString, shown);

        seedList(19, {"cake", "pie"});
        dropDesignOnPreview(19);
        click(editor().newPrizeButton());
        // A click on an item then on the entry leaves the label at DoubleClickRemoves.
        if (before == "prize") {
            clickItem(0);
            click(editor().nameEntry());
        } else if (before == "help") {
            // A click on the help label sets DragBetweenPanels, as the data row expects.
            click(m_form->helpLabel());
        }
        for (const QString &name : refused) {
            editor().nameEntry()->setText(name);
            QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
            // Each refusal replaces the label's text.
            QVERIFY(m_form->helpLabel()->text() != shown);
        }
        // Removes "pie", row 1.
        if (removalAfter)
            doubleClickItem(1);
        editor().nameEntry()->setText(QStringLiteral("tart"));
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        QCOMPARE(listItems().last(), QStringLiteral("tart"));
        // The add brings back the text from before the refusals.
        QCOMPARE(m_form->helpLabel()->text(), shown);
        // Another add of the same name is kept too, and said.
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        QCOMPARE(listItems().filter(QStringLiteral("tart")).size(), 2);
        // "もう 1 件" counts the one other entry of the same name.
        QCOMPARE(m_form->helpLabel()->text(), QStringLiteral("同じ名前の景品がもう 1 件あります"));
    }

    void longestName_isKeptShownAndLoadsBack()
    {
        // 127 full-width characters and one half-width: the 255 bytes a name may have.
        const QString longest = QString(127, QChar(0x3042)) + QLatin1Char('a');
        // Design 13 is empty, so the longest name goes to slot 0.
        dropDesignOnPreview(13);
        addName(longest);
        QCOMPARE(listItems(), QStringList {longest});
        // A valid rect means the item was laid out despite its length.
        QVERIFY(editor().prizeList()->visualItemRect(editor().prizeList()->item(0)).isValid());
        m_form->close();
        // A new form reads the Data.ini written at close and must decode the name to the same 128
        // characters.
        startForm(m_form, *m_folder, Shown::Active);
        QCOMPARE(m_form->prizeTable().name(13, 0), longest);
    }

    // What a Japanese input method here types for a character of the code page shows in the entry
    // as what Windows types, and is stored as Windows' bytes: typed key by key, or committed by
    // an input method.
    void typedCharacter_isStoredAsWindowsTypesIt_data()
    {
        // typed is what an input method gives, shown the character the entry holds instead, bytes
        // its record in the file.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("bytes");
        // Each row pairs characters that the code page writes with the same bytes; the entry turns
        // the typed form into the shown one.
        QTest::newRow("wave dash") << QStringLiteral("1〜2") << QStringLiteral("1～2")
                                   << QByteArray("1\x81\x60"
                                                 "2");
        QTest::newRow("minus sign") << QStringLiteral("−5") << QStringLiteral("－5")
                                    << QByteArray("\x81\x7C"
                                                  "5");
        QTest::newRow("em dash") << QStringLiteral("a—b") << QStringLiteral("a―b")
                                 << QByteArray("a\x81\x5C"
                                               "b");
        QTest::newRow("double vertical line")
            << QStringLiteral("‖") << QStringLiteral("∥") << QByteArray("\x81\x61");
        QTest::newRow("cent, pound and not signs")
            << QStringLiteral("¢£¬") << QStringLiteral("￠￡￢")
            << QByteArray("\x81\x91\x81\x92\x81\xCA");
    }

    void typedCharacter_isStoredAsWindowsTypesIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, bytes);
        dropDesignOnPreview(14);
        click(editor().newPrizeButton());
        // Key by key, as a keyboard layout that has the characters delivers them.
        for (const QChar character : typed)
            QTest::sendKeyEvent(QTest::Click, editor().nameEntry(), Qt::Key_unknown, character, {});
        // Typed key by key, the entry already holds the shown form before Enter.
        QCOMPARE(editor().nameEntry()->text(), shown);
        // The first add takes slot 0.
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        // A commit with no preedit replaces the selected text, as the end of an input method's
        // conversion does.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        editor().nameEntry()->selectAll();
        QCoreApplication::sendEvent(editor().nameEntry(), &commit);
        QCOMPARE(editor().nameEntry()->text(), shown);
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        // Both adds show the same text, so both paths convert alike.
        QCOMPARE(listItems(), (QStringList {shown, shown}));
        m_form->close();
        // Both records hold the code page's bytes with count 1.
        QCOMPARE(prizeRecord(m_folder->bytes(), 14, 0), '"' + bytes + "\",1");
        QCOMPARE(prizeRecord(m_folder->bytes(), 14, 1), '"' + bytes + "\",1");
    }

    // A held Enter repeats the key: the repeats add nothing, each new press adds the name again.
    // The keys: P a press, R a release, lower case when Qt marks it a repeat, with the time the
    // window system gives it in milliseconds (0: none, as for keys made by a program).
    void heldEnter_addsOncePerPress_data()
    {
        // keys holds space-separated events, each a letter and a timestamp, as the comment above
        // describes.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("added");
        QTest::newRow("one press") << "P0 R0" << 1;
        // Twenty marked repeat pairs after the first press add nothing more.
        QTest::newRow("repeats that Qt marks")
            << "P0 R0" + QStringLiteral(" p0 r0").repeated(20) << 1;
        QTest::newRow("repeats that Qt marks, then a new press")
            << "P0 R0" + QStringLiteral(" p0 r0").repeated(20) + " P0 R0" << 2;
        // Three presses before one release count as one.
        QTest::newRow("presses while the key is down") << "P0 P0 P0 R0" << 1;
        // Each later press comes 0 or 1 ms after a release, so it counts as a repeat though Qt
        // does not mark it.
        QTest::newRow("presses at the moment of a release, as repeats on X come")
            << "P1000 R1500 P1500 R1540 P1541 R1580 P1580 R1700" << 1;
        // A press 60 ms after a release is a new press, so two adds.
        QTest::newRow("two quick presses") << "P1000 R1060 P1120 R1180" << 2;
    }

    void heldEnter_addsOncePerPress()
    {
        QFETCH(QString, keys);
        QFETCH(int, added);
        dropDesignOnPreview(15);
        click(editor().newPrizeButton());
        QTest::keyClicks(editor().nameEntry(), QStringLiteral("cup"));
        const QStringList events = keys.split(QLatin1Char(' '));
        for (const QString &key : events) {
            // A press is P or p; lower case also sets the event's autorepeat flag.
            const bool press = key.startsWith(QLatin1Char('P')) || key.startsWith(QLatin1Char('p'));
            QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return,
                            Qt::NoModifier, QStringLiteral("\r"), key.at(0).isLower());
            // The digits after the letter become the event's timestamp in milliseconds.
            event.setTimestamp(key.mid(1).toULongLong());
            // Sent to the focus widget, the name entry after the button click.
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
        // The list holds "cup" once for each press counted, each in its own slot.
        QCOMPARE(m_form->prizeTable().list(15), QStringList(added, QStringLiteral("cup")));
        // One undo step per add.
        QCOMPARE(undoStack().count(), added);
    }

    // The road of a player who records one prize after another: the focus stays in the name entry
    // while another design is dropped on the preview, so Enter adds the name there.
    void enterAfterDroppingAnotherDesign_addsToIt()
    {
        dropDesignOnPreview(12);
        click(editor().newPrizeButton());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ruby"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        dropDesignOnPreview(13);
        // Dropping design 13 leaves the focus in the entry.
        QCOMPARE(QApplication::focusWidget(), editor().nameEntry());
        // The entry still holds "Ruby", so Enter adds it to design 13.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_form->prizeTable().list(12), QStringList {"Ruby"});
        QCOMPARE(m_form->prizeTable().list(13), QStringList {"Ruby"});
        QCOMPARE(listItems(), QStringList {"Ruby"});
    }

    // Names from a file of the earlier Windows program: one of 30,000 bytes, one in the
    // NEC-selected row, one holding double quotes. They show at once (the long one cut short, whole
    // in its tooltip), can be counted and removed, and go back to the file byte for byte.
    void namesFromOriginalFile_showAndComeBackByteForByte()
    {
        // 10,000 two-byte characters and 10,000 'x' make 30,000 bytes; the table reads them as
        // 20,000 characters, as checked below.
        const QByteArray longName = QByteArray("\x8C\x69").repeated(10000) + QByteArray(10000, 'x');
        const QByteArray taka("\xEE\xE0\x8B\xB4");
        const QByteArray quoted("12\"\x83\x43\x83\x93\x83\x60");
        QByteArray file;
        // Every record is a quoted name, count 3 and CR LF; all but records 82 to 84 have empty
        // names.
        for (int record = 0; record < PrizeTable::RecordCount; ++record) {
            const QByteArray name = record == 82 ? longName
                : record == 83                   ? taka
                : record == 84                   ? quoted
                                                 : QByteArray();
            file += '"' + name + "\",3\r\n";
        }
        // The running form is destroyed before the file is replaced, and a new one is started on
        // it.
        m_form.reset();
        QVERIFY(writeBytes(m_folder->filePath(), file));
        startForm(m_form, *m_folder, Shown::Active);

        // Records 82 to 84 are design 10's first slots.
        dropDesignOnPreview(10);
        const QString longText = m_form->prizeTable().name(10, 0);
        QCOMPARE(longText.size(), 20000);
        // The list cuts the long name to its first 500 characters and an ellipsis; the other two
        // show decoded.
        QCOMPARE(listItems(),
                 (QStringList {longText.first(500) + QStringLiteral("…"), QStringLiteral("髙橋"),
                               QStringLiteral("12\"インチ")}));
        // The tooltip holds all 20,000 characters.
        QCOMPARE(editor().prizeList()->item(0)->toolTip(), longText);

        clickItem(0);
        // Count 3 read from the file steps to 4.
        clickArrow(Up);
        QCOMPARE(m_form->prizeTable().count(10, 0), 4);
        // Removed, then brought back by undo, the entry must still write back byte for byte.
        doubleClickItem(0);
        QCOMPARE(listItems(), (QStringList {QStringLiteral("髙橋"), QStringLiteral("12\"インチ")}));
        undoKey();
        QCOMPARE(listItems().size(), 3);
        m_form->close();
        // The file comes back identical except that the long name's count reads 4.
        QCOMPARE(m_folder->bytes(), QByteArray(file).replace(longName + "\",3", longName + "\",4"));
    }

    void fullList_refusesFurtherName()
    {
        QStringList names;
        // SlotCount names fill design 38 to its last slot; the list shows 41 rows.
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
            names << QStringLiteral("prize %1").arg(slot);
        seedList(38, names);
        dropDesignOnPreview(38);
        QCOMPARE(listItems().size(), 41);
        const QByteArray before = encodedTable();
        // The add is refused: list and table stay as they were and the label says the list is
        // full.
        addName(QStringLiteral("one too many"));
        QCOMPARE(listItems().size(), 41);
        QCOMPARE(encodedTable(), before);
        QCOMPARE(m_form->helpLabel()->text(), ListFull);
        // Removing one makes room again, and the last slot is free afterwards.
        doubleClickItem(0);
        // Removing slot 0 moves every name up one, leaving slot 40 free.
        QCOMPARE(m_form->prizeTable().name(38, 40), QString());
        addName(QStringLiteral("room again"));
        QCOMPARE(m_form->prizeTable().name(38, 40), QStringLiteral("room again"));
    }

    void listWithGap_showsEverySlotToTheLastName()
    {
        // Slot 1 free with a count, as an older file may hold it; slot 3 named behind it.
        seedList(17, {"a", "", "c", "d"});
        // The free slot 1 keeps count 5, which the gap row must show when selected.
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(17, 1, 5); });
        dropDesignOnPreview(17);
        // The gap before "c" and "d" shows as its own row.
        QCOMPARE(listItems(), (QStringList {"a", Gap, "c", "d"}));
        QCOMPARE(editor().prizeList()->item(1)->foreground().color(), QColor(Qt::lightGray));

        clickItem(1);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("5"));
        // A gap takes steps like a named entry: 5 becomes 6.
        clickArrow(Up);
        QCOMPARE(m_form->prizeTable().count(17, 1), 6);

        // Removing the gap moves "c" and "d" up.
        doubleClickItem(1);
        QCOMPARE(listItems(), (QStringList {"a", "c", "d"}));
        QCOMPARE(m_form->prizeTable().list(17), (QStringList {"a", "c", "d"}));
        m_form->close();
        // Slot 1 now holds "c" with its own count 1.
        QCOMPARE(prizeRecord(m_folder->bytes(), 17, 1), QByteArray("\"c\",1"));
    }

    // A new name takes the first free place, a gap of the list or the place after its last
    // entry: a design whose last place holds a name still takes names in its gaps, and is full
    // only when all 41 places hold names. Undone, the gap is as it was, its count too.
    void addition_takesTheFirstFreePlace_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("slot");
        // SlotCount empty names with A, C and Z at slot 0, slot 2 and the last slot: the first
        // free place is 1 though the last is named.
        QStringList lastNamed(PrizeTable::SlotCount);
        lastNamed[0] = QStringLiteral("A");
        lastNamed[2] = QStringLiteral("C");
        lastNamed[PrizeTable::LastSlot] = QStringLiteral("Z");
        QTest::newRow("the gap in a list whose last place holds a name") << lastNamed << 1;
        // Two leading gaps: the first is taken.
        QTest::newRow("the gaps before a named place") << QStringList {"", "", "c"} << 0;
        // No gap: the place after the last entry is taken.
        QTest::newRow("after the last entry") << QStringList {"a", "b"} << 2;
        QTest::newRow("an empty list") << QStringList() << 0;
    }

    void addition_takesTheFirstFreePlace()
    {
        QFETCH(QStringList, names);
        QFETCH(int, slot);
        seedList(8, names);
        // The target place gets count 9 beforehand, so the add must set 1 and the undo must bring
        // 9 back.
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(8, slot, 9); });
        dropDesignOnPreview(8);
        const QStringList before = listItems();
        const QByteArray table = encodedTable();
        addName(QStringLiteral("new"));
        QCOMPARE(m_form->prizeTable().name(8, slot), QStringLiteral("new"));
        QCOMPARE(m_form->prizeTable().count(8, slot), 1);
        // The expected list: the gap's row is replaced, or a row is appended past the end.
        QStringList after = before;
        if (slot < after.size())
            after[slot] = QStringLiteral("new");
        else
            after << QStringLiteral("new");
        QCOMPARE(listItems(), after);
        // The new entry is selected and its count shows.
        QCOMPARE(editor().prizeList()->selectedRow(), slot);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("1"));
        QVERIFY(m_form->helpLabel()->text() != ListFull);
        // Undo restores the list and the whole table, counts included.
        undoStack().undo();
        QCOMPARE(listItems(), before);
        QCOMPARE(encodedTable(), table);
    }

    // The same name twice is kept, as the file allows, but the help box says so.
    void sameNameTwice_isAddedAndSaidSo()
    {
        // Two "medal" already; the third lands in slot 3.
        seedList(9, {"medal", "cup", "medal"});
        dropDesignOnPreview(9);
        addName(QStringLiteral("medal"));
        QCOMPARE(m_form->prizeTable().name(9, 3), QStringLiteral("medal"));
        // "もう 2 件" counts the two others of that name.
        QCOMPARE(m_form->helpLabel()->text(), QStringLiteral("同じ名前の景品がもう 2 件あります"));
        addName(QStringLiteral("bowl"));
        // A name with no twin brings back the plain typing hint.
        QCOMPARE(m_form->helpLabel()->text(), TypeNewPrize);
    }

    // F2 on a prize, or 名前を変える in the frame's context menu, edits its name where it stands:
    // Enter keeps it, its count and place too, as one step of undo, and a screen reader hears it;
    // Escape drops it; a name the file cannot keep is refused as in the name entry.
    void rename_byF2OrTheContextMenu_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("named"); // the name afterwards
        QTest::addColumn<int>("undoSteps");
        // An accepted rename, by F2 or the menu, is one undo step; Escape, a refused name or the
        // same name take none and keep "cup".
        QTest::newRow("F2, Enter") << false << "雷の剣" << Qt::Key_Return << "雷の剣" << 1;
        QTest::newRow("the menu, Enter") << true << "雷の剣" << Qt::Key_Return << "雷の剣" << 1;
        QTest::newRow("F2, Escape") << false << "雷の剣" << Qt::Key_Escape << "cup" << 0;
        QTest::newRow("F2, a double quote refused")
            << false << "7\"cup" << Qt::Key_Return << "cup" << 0;
        QTest::newRow("F2, the same name") << false << "cup" << Qt::Key_Return << "cup" << 0;
    }

    void rename_byF2OrTheContextMenu()
    {
        QFETCH(bool, byMenu);
        QFETCH(QString, typed);
        QFETCH(Qt::Key, key);
        QFETCH(QString, named);
        QFETCH(int, undoSteps);
        seedList(16, {"bowl", "cup", "plate"});
        // Count 7 on "cup" shows that renaming keeps the count.
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(16, 1, 7); });
        dropDesignOnPreview(16);
        clickItem(1);
        if (byMenu) {
            // The rename action belongs to the editor's actions, which its context menu offers,
            // and is enabled for a named entry.
            QVERIFY(editor().actions().contains(editor().renameAction()));
            QVERIFY(editor().renameAction()->isEnabled());
            editor().renameAction()->trigger();
        } else {
            QTest::keyClick(editor().prizeList(), Qt::Key_F2);
        }
        // The in-place editor opens on the selected row with the old name selected whole.
        TextBox *edit = editor().nameEdit();
        QVERIFY(edit->isVisible());
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("cup"));
        QCOMPARE(edit->selectedText(), QStringLiteral("cup"));
        // setText replaces the selected name, as typing over it would.
        edit->setText(typed);
        QTest::keyClick(edit, key);
        QCOMPARE(m_form->prizeTable().name(16, 1), named);
        QCOMPARE(m_form->prizeTable().count(16, 1), 7);
        QCOMPARE(listItems(), (QStringList {"bowl", named, "plate"}));
        QCOMPARE(undoStack().count(), undoSteps);
        // A refused name keeps the editor open, and the label names the character the file cannot
        // keep.
        if (typed.contains(u'"')) {
            QVERIFY(edit->isVisible());
            QVERIFY2(m_form->helpLabel()->text().contains(QStringLiteral("「\"」は使えません")),
                     qPrintable(m_form->helpLabel()->text()));
            return;
        }
        // Otherwise the editor closes and the row stays selected.
        QVERIFY(!edit->isVisible());
        QCOMPARE(editor().prizeList()->selectedRow(), 1);
        // With no step taken there is no notice and nothing to undo.
        if (undoSteps == 0)
            return;
        // The screen reader hears the old name and the new one.
        QCOMPARE(editor().findChild<NoticeLabel *>()->text(),
                 QStringLiteral("「cup」を「雷の剣」に変えました"));
        // Undo brings back "cup", and the record written at close holds it with its count 7.
        undoStack().undo();
        QCOMPARE(m_form->prizeTable().name(16, 1), QStringLiteral("cup"));
        m_form->close();
        QCOMPARE(prizeRecord(m_folder->bytes(), 16, 1), QByteArray("\"cup\",7"));
    }

    // A free place has no name to change.
    void rename_ofAFreePlace_isNotOffered()
    {
        // Slot 1 is a gap.
        seedList(16, {"bowl", "", "plate"});
        dropDesignOnPreview(16);
        clickItem(1);
        // A gap offers no rename, by the menu or by F2.
        QVERIFY(!editor().renameAction()->isEnabled());
        QTest::keyClick(editor().prizeList(), Qt::Key_F2);
        QVERIFY(!editor().nameEdit()->isVisible());
    }

    void longName_endsWithEllipsisAndShowsWholeInTooltip()
    {
        const QString name = QStringLiteral("とても長い名前の景品、限定版の特大ぬいぐるみセット");
        seedList(18, {name, "short"});
        dropDesignOnPreview(18);
        ListBox *list = editor().prizeList();
        // The list shows no horizontal scroll bar and has no range to scroll.
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        // The item fits the viewport's width, so its text is cut rather than widening the list.
        QVERIFY(list->visualItemRect(list->item(0)).width() <= list->viewport()->width());
        QCOMPARE(list->item(0)->toolTip(), name);
        // One of the accessible list's children must carry the whole name, so a screen reader
        // hears it uncut.
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(list);
        QVERIFY(box);
        bool named = false;
        for (int child = 0; child < box->childCount(); ++child)
            named = named || box->child(child)->text(QAccessible::Name) == name;
        QVERIFY(named);
    }

    void removal_onlyByLeftDoubleClickOrDelete_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("removes");
        // Only a left double click or Delete on the list removes; other buttons, Delete in the
        // entry and a double click on empty space do not.
        QTest::newRow("left double click") << "left" << true;
        QTest::newRow("right double click") << "right" << false;
        QTest::newRow("middle double click") << "middle" << false;
        QTest::newRow("Delete on the list") << "delete" << true;
        QTest::newRow("Delete in the name entry") << "delete in entry" << false;
        QTest::newRow("double click below the items") << "below" << false;
    }

    void removal_onlyByLeftDoubleClickOrDelete()
    {
        QFETCH(QString, how);
        QFETCH(bool, removes);
        seedList(25, {"one", "two", "three"});
        // Counts 4 and 7 on slots 1 and 2 show which count moves up after the removal.
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(25, 1, 4); });
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(25, 2, 7); });
        dropDesignOnPreview(25);
        clickItem(1);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("4"));
        QWindow *window = m_form->windowHandle();
        if (how == "left") {
            QTest::mouseDClick(window, Qt::LeftButton, {}, itemPoint(1));
        } else if (how == "right") {
            // The right click opens the frame's context menu; the guard closes it so the test goes
            // on.
            const MenusClosed menusClosed;
            // A single click comes before the double click, as with a real mouse.
            QTest::mouseClick(window, Qt::RightButton, {}, itemPoint(1));
            QTest::mouseDClick(window, Qt::RightButton, {}, itemPoint(1));
        } else if (how == "middle") {
            QTest::mouseClick(window, Qt::MiddleButton, {}, itemPoint(1));
            QTest::mouseDClick(window, Qt::MiddleButton, {}, itemPoint(1));
        } else if (how == "delete") {
            QTest::keyClick(editor().prizeList(), Qt::Key_Delete);
        } else if (how == "delete in entry") {
            // The button focuses the entry, so Delete goes to its text.
            click(editor().newPrizeButton());
            QTest::keyClick(editor().nameEntry(), Qt::Key_Delete);
        } else if (how == "below") {
            // Needs empty space under the last item; QVERIFY stops the row if there is none.
            const std::optional<QPoint> below = belowItems();
            QVERIFY(below);
            QTest::mouseClick(window, Qt::LeftButton, {}, *below);
            QTest::mouseDClick(window, Qt::LeftButton, {}, *below);
        }

        if (!removes) {
            QCOMPARE(listItems(), (QStringList {"one", "two", "three"}));
            QCOMPARE(m_form->prizeTable().list(25), (QStringList {"one", "two", "three"}));
            return;
        }
        QCOMPARE(listItems(), (QStringList {"one", "three"}));
        QCOMPARE(m_form->prizeTable().list(25), (QStringList {"one", "three"}));
        // "three" moved up to slot 1 with its count 7.
        QCOMPARE(m_form->prizeTable().count(25, 1), 7);
        // Nothing is selected after the removal: the count shows 0 and the spinner changes no
        // count, and the help label says the removal can be undone.
        QCOMPARE(editor().prizeList()->selectedRow(), -1);
        // With nothing selected the display shows 0.
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("0"));
        QCOMPARE(m_form->helpLabel()->text(), RemovalUndoable);
        // An arrow with nothing selected changes no count: slot 0 keeps 1, slot 1 keeps 7.
        clickArrow(Up);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("0"));
        QCOMPARE(m_form->prizeTable().count(25, 0), 1);
        QCOMPARE(m_form->prizeTable().count(25, 1), 7);
        // Another Delete finds nothing selected.
        QTest::keyClick(editor().prizeList(), Qt::Key_Delete);
        QCOMPARE(listItems(), (QStringList {"one", "three"}));
    }

    void click_selectsWithLeftButtonOnly_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("before"); // the entry selected before the click on entry 1, or -1
        QTest::addColumn<int>("after");
        // Only a left click selects entry 1; right and middle leave the selection as it was.
        QTest::newRow("left, nothing selected") << Qt::LeftButton << -1 << 1;
        QTest::newRow("left, another entry selected") << Qt::LeftButton << 0 << 1;
        QTest::newRow("right, nothing selected") << Qt::RightButton << -1 << -1;
        QTest::newRow("right, another entry selected") << Qt::RightButton << 0 << 0;
        QTest::newRow("middle, nothing selected") << Qt::MiddleButton << -1 << -1;
        QTest::newRow("middle, another entry selected") << Qt::MiddleButton << 0 << 0;
    }

    void click_selectsWithLeftButtonOnly()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, before);
        QFETCH(int, after);
        seedList(24, {"one", "two", "three"});
        // Counts 5 and 4 tell from the display which entry is selected.
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(24, 0, 5); });
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(24, 1, 4); });
        dropDesignOnPreview(24);
        if (before >= 0)
            clickItem(before);
        // The label before the click, which must stay when the selection does not change.
        const QString help = m_form->helpLabel()->text();
        {
            const MenusClosed menusClosed;
            // Clicks entry 1 with the row's button while popups are being closed.
            realmouse::click(m_form.get(), itemPoint(1), button);
            // A right click's menu, closed once it shows, hands the focus back to the list.
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        // Waits for the focus to come back to the list.
        QTRY_VERIFY(editor().prizeList()->hasFocus());
        QCOMPARE(editor().prizeList()->selectedRow(), after);
        // The display shows the selected entry's count, or 0 with none.
        QCOMPARE(editor().countDisplay()->text(),
                 QString::number(after < 0 ? 0 : m_form->prizeTable().count(24, after)));
        // A click that changes the selection shows the removal hint; one that doesn't leaves the
        // label.
        QCOMPARE(m_form->helpLabel()->text(), after == before ? help : DoubleClickRemoves);
        QVERIFY(editor().prizeList()->hasFocus());
        // The spinner counts the entry selected, and none when none is.
        clickArrow(Up);
        // Only the selected entry steps up: slot 0 to 6, or slot 1 to 5; with none selected both
        // stay.
        QCOMPARE(m_form->prizeTable().count(24, 0), after == 0 ? 6 : 5);
        QCOMPARE(m_form->prizeTable().count(24, 1), after == 1 ? 5 : 4);
    }

    void clickBelowItems_keepsTheSelection()
    {
        seedList(26, {"one", "two"});
        // Slot 1 counts 8.
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(26, 1, 8); });
        dropDesignOnPreview(26);
        clickItem(1);
        const std::optional<QPoint> below = belowItems();
        QVERIFY(below);
        // A click on empty space keeps row 1 selected and gives the list the focus.
        realmouse::click(m_form.get(), *below);
        QCOMPARE(editor().prizeList()->selectedRow(), 1);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("8"));
        QVERIFY(editor().prizeList()->hasFocus());
        // The arrow still counts row 1: 8 to 9.
        clickArrow(Up);
        QCOMPARE(m_form->prizeTable().count(26, 1), 9);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("9"));
    }

    void spinner_withNoEntrySelected_changesNothing_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Arrow>("arrow");
        // An empty list, or names with none selected, by either arrow.
        QTest::newRow("empty list, up") << QStringList() << Up;
        QTest::newRow("entries, none selected, up") << QStringList {"a", "b"} << Up;
        QTest::newRow("entries, none selected, down") << QStringList {"a", "b"} << Down;
    }

    void spinner_withNoEntrySelected_changesNothing()
    {
        QFETCH(QStringList, names);
        QFETCH(Arrow, arrow);
        seedList(10, names);
        dropDesignOnPreview(10);
        const QByteArray before = encodedTable();
        // The spinner is enabled once a prize design shows, even with no entry selected.
        QVERIFY(editor().countSpinner()->isEnabled());
        clickArrow(arrow);
        // Both a click on the arrow and the arrow key are tried.
        QTest::keyClick(editor().countSpinner(), arrow == Up ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("0"));
        QCOMPARE(encodedTable(), before);
        // No count changed and no undo step was taken.
        QCOMPARE(undoStack().count(), 0);
    }

    void spinner_stepsFromShownCount_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<Arrow>("arrow");
        QTest::addColumn<int>("expected");
        QTest::newRow("5 up") << 5 << Up << 6;
        QTest::newRow("5 down") << 5 << Down << 4;
        // Counts stay within 0 to 255: 0 down and 255 up stay put.
        QTest::newRow("0 down stays") << 0 << Down << 0;
        // The count grows past two digits.
        QTest::newRow("99 up, past two digits") << 99 << Up << 100;
        // A count above 99, as a file may hold, steps by one either way.
        QTest::newRow("150 from the file, up") << 150 << Up << 151;
        QTest::newRow("150 from the file, down by one") << 150 << Down << 149;
        QTest::newRow("255 up stays") << 255 << Up << 255;
        QTest::newRow("255 down by one") << 255 << Down << 254;
    }

    void spinner_stepsFromShownCount()
    {
        QFETCH(int, stored);
        QFETCH(Arrow, arrow);
        QFETCH(int, expected);
        seedList(33, {"first", "second"});
        setUpRecords(*m_form, [&](PrizeTable &table) {
            // Counts are stored as one byte, hence quint8.
            table.setCount(33, 1, static_cast<quint8>(stored));
        });
        dropDesignOnPreview(33);
        // Selecting row 0 first makes the click on row 1 a change of selection.
        clickItem(0);
        clickItem(1);
        QCOMPARE(editor().countDisplay()->text(), QString::number(stored));
        clickArrow(arrow);
        QCOMPARE(editor().countDisplay()->text(), QString::number(expected));
        QCOMPARE(int(m_form->prizeTable().count(33, 1)), expected);
        // Slot 0 keeps the count 1 it was seeded with.
        QCOMPARE(m_form->prizeTable().count(33, 0), 1);
    }

    // With the count focused: PageUp and PageDown step by ten, the wheel by one a notch, and a
    // count typed with Enter takes its place in one step of undo; a count the file cannot hold
    // is refused with a note.
    void spinner_keysWheelAndTypedCount_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("done");
        // For keys typed: what the count shows before Enter (none is pressed after Escape).
        QTest::addColumn<QString>("showing");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("undoSteps");
        // PageUp steps 5 by ten, to 15.
        QTest::newRow("PageUp") << 5 << "PageUp" << QString() << 15 << 1;
        // PageUp from 250 stops at 255.
        QTest::newRow("PageUp near the top") << 250 << "PageUp" << QString() << 255 << 1;
        // PageDown from 5 stops at 0.
        QTest::newRow("PageDown near the bottom") << 5 << "PageDown" << QString() << 0 << 1;
        // 120 is one notch of the wheel's angle delta: 5 becomes 6.
        QTest::newRow("the wheel up a notch") << 5 << "wheel 120" << QString() << 6 << 1;
        // Two notches down take 5 to 3 in one undo step.
        QTest::newRow("the wheel down two notches") << 5 << "wheel -240" << QString() << 3 << 1;
        // Two half notches add up to one step.
        QTest::newRow("the wheel by half notches") << 5 << "wheel 60 60" << QString() << 6 << 1;
        QTest::newRow("150 typed") << 5 << "type 150"
                                   << "150" << 150 << 1;
        // "\b" is Backspace: "123" becomes "12".
        QTest::newRow("a digit taken back") << 5 << "type 123\b"
                                            << "12" << 12 << 1;
        QTest::newRow("255 typed") << 5 << "type 255"
                                   << "255" << 255 << 1;
        // 256 does not fit a byte: the count stays 5, no step is taken, and a notice says why.
        QTest::newRow("256 typed: refused") << 5 << "type 256"
                                            << "256" << 5 << 0;
        // Typing the count it already has takes no step.
        QTest::newRow("the same count typed") << 5 << "type 5"
                                              << "5" << 5 << 0;
        // "\x1b" is Escape, which puts the display back to 5; no Enter follows.
        QTest::newRow("typed, then Escape") << 5 << "type 77\x1b"
                                            << "5" << 5 << 0;
    }

    void spinner_keysWheelAndTypedCount()
    {
        QFETCH(int, stored);
        QFETCH(QString, done);
        QFETCH(QString, showing);
        QFETCH(int, expected);
        QFETCH(int, undoSteps);
        seedList(33, {"first", "second"});
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(33, 1, quint8(stored)); });
        dropDesignOnPreview(33);
        clickItem(1);
        UpDown *spinner = editor().countSpinner();
        // The focus goes to the spinner as by Tab, so keys and typing reach it.
        spinner->setFocus(Qt::TabFocusReason);
        QVERIFY(spinner->hasFocus());
        QString heard;
        // Keeps the last notice the editor wants said.
        connect(&editor(), &PrizeEditor::noticeWanted, this,
                [&heard](const QString &note) { heard = note; });
        if (done == QLatin1String("PageUp") || done == QLatin1String("PageDown")) {
            QTest::keyClick(spinner,
                            done == QLatin1String("PageUp") ? Qt::Key_PageUp : Qt::Key_PageDown);
        } else if (done.startsWith(QLatin1String("wheel"))) {
            const QPoint at = spinner->rect().center();
            // Each number after "wheel" is one event's vertical angle delta.
            for (const QString &turn : done.split(u' ').mid(1)) {
                QWheelEvent wheel(at, spinner->mapToGlobal(at), {}, QPoint(0, turn.toInt()),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(spinner, &wheel);
            }
        } else {
            // mid(5) skips "type ", leaving the keys.
            for (const QChar key : done.mid(5)) {
                if (key == u'\b')
                    QTest::keyClick(spinner, Qt::Key_Backspace);
                else if (key == u'\x1b')
                    QTest::keyClick(spinner, Qt::Key_Escape);
                else
                    QTest::keyClicks(spinner, QString(key));
            }
            QCOMPARE(editor().countDisplay()->text(), showing);
            // Enter commits the typed count, except after Escape.
            if (!done.endsWith(u'\x1b'))
                QTest::keyClick(spinner, Qt::Key_Return);
        }
        QCOMPARE(editor().countDisplay()->text(), QString::number(expected));
        QCOMPARE(int(m_form->prizeTable().count(33, 1)), expected);
        QCOMPARE(undoStack().count(), undoSteps);
        // Only the refused 256 checks the notice.
        if (done == QLatin1String("type 256"))
            QCOMPARE(heard, QStringLiteral("獲得数は 0～255 です（256 は入れられません）"));
    }

    void spinner_heldRepeats()
    {
        seedList(14, {"cup"});
        dropDesignOnPreview(14);
        clickItem(0);
        QWindow *window = m_form->windowHandle();
        const QPoint up = arrowPoint(Up);
        // The arrow is pressed and held, not clicked.
        QTest::mousePress(window, Qt::LeftButton, {}, up);
        // Waits up to 10 s for the count to repeat from 1 to 4 or more.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->prizeTable().count(14, 0) >= 4, 10000);
        QTest::mouseRelease(window, Qt::LeftButton, {}, up);
        const int released = m_form->prizeTable().count(14, 0);
        // 300 ms after the release the count must not have moved.
        QTest::qWait(300);
        QCOMPARE(int(m_form->prizeTable().count(14, 0)), released);
        QCOMPARE(editor().countDisplay()->text(), QString::number(released));
    }

    void spinner_heldRepeatStopsWhenInterrupted_data()
    {
        QTest::addColumn<Interruption>("interruption");
        QTest::newRow("window hidden") << Interruption::Hide;
        QTest::newRow("window minimised") << Interruption::Minimise;
        QTest::newRow("another window active") << Interruption::OtherWindowActive;
        QTest::newRow("another control grabs the mouse") << Interruption::OtherControlGrabs;
        QTest::newRow("a popup opens") << Interruption::Popup;
        QTest::newRow("spinner disabled") << Interruption::Disabled;
    }

    void spinner_heldRepeatStopsWhenInterrupted()
    {
        QFETCH(Interruption, interruption);
        seedList(14, {"cup", "bowl"});
        dropDesignOnPreview(14);
        clickItem(0);
        QWindow *window = m_form->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, arrowPoint(Up));
        // Repeating has begun: the count is at least 3.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->prizeTable().count(14, 0) >= 3, 10000);

        // The other window and the popup live past the switch, through the wait.
        QWidget other;
        QMenu popup;
        popup.addAction(QStringLiteral("項目"));
        switch (interruption) {
        case Interruption::Hide:
            m_form->hide();
            break;
        case Interruption::Minimise:
            m_form->showMinimized();
            break;
        case Interruption::OtherWindowActive:
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            break;
        case Interruption::OtherControlGrabs:
            // Another control grabs the mouse from the spinner.
            editor().newPrizeButton()->grabMouse();
            break;
        case Interruption::Popup:
            popup.popup(m_form->mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(&popup));
            break;
        case Interruption::Disabled:
            editor().countSpinner()->setEnabled(false);
            break;
        }
        // The count when interrupted; 500 ms later it must be the same.
        const int stopped = m_form->prizeTable().count(14, 0);
        QTest::qWait(500);
        QCOMPARE(int(m_form->prizeTable().count(14, 0)), stopped);

        // Back at the window, the user's next click on an item starts nothing either.
        editor().newPrizeButton()->releaseMouse();
        // Every interruption is undone in every row; the calls that do not apply to a row change
        // nothing.
        popup.close();
        editor().countSpinner()->setEnabled(true);
        m_form->showNormal();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // Releases the button held since the press, away from the arrow.
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5));
        // Selecting row 1 must start no held repeat on row 0, and row 1 keeps its count 1.
        clickItem(1);
        QTest::qWait(500);
        QCOMPARE(int(m_form->prizeTable().count(14, 0)), stopped);
        QCOMPARE(m_form->prizeTable().count(14, 1), 1);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("1"));
    }

    void spinner_disabledRaisesNothing()
    {
        seedList(14, {"cup"});
        dropDesignOnPreview(14);
        clickItem(0);
        // With design 2 shown in place of design 14, an arrow click emits no valueChanged and the
        // display stays 0.
        dropDesignOnPreview(2);
        QSignalSpy changes(editor().countSpinner(), &UpDown::valueChanged);
        clickArrow(Up);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("0"));
    }

    void undoAndRedo_showTheDesignsListAndAgreeWithDataIni_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("listBefore");
        QTest::addColumn<QStringList>("listAfter");
        QTest::addColumn<int>("entry"); // selected after the undo, or -1
        QTest::addColumn<QString>("countAfterUndo");
        QTest::addColumn<int>("entryAfterRedo"); // selected after the redo, or -1
        QTest::addColumn<QString>("countAfterRedo");

        // The new name takes the gap: undone, the gap comes back with its count.
        QTest::newRow("adding") << Change::Add << QStringList {"one", Gap, "three"}
                                << QStringList {"one", "four", "three"} << -1 << "0" << 1 << "1";
        // Counting takes row 2 from 7 to 10 and back.
        QTest::newRow("counting") << Change::Count << QStringList {"one", Gap, "three"}
                                  << QStringList {"one", Gap, "three"} << 2 << "7" << 2 << "10";
        // Removing "one" moves the gap and "three" up; undone, row 0 is selected again with count
        // 3.
        QTest::newRow("removing") << Change::Remove << QStringList {"one", Gap, "three"}
                                  << QStringList {Gap, "three"} << 0 << "3" << -1 << "0";
        // Removing the gap; undone, row 1 is selected with its count 2.
        QTest::newRow("removing a gap") << Change::RemoveGap << QStringList {"one", Gap, "three"}
                                        << QStringList {"one", "three"} << 1 << "2" << -1 << "0";
    }

    void undoAndRedo_showTheDesignsListAndAgreeWithDataIni()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, listBefore);
        QFETCH(QStringList, listAfter);
        QFETCH(int, entry);
        QFETCH(QString, countAfterUndo);
        QFETCH(int, entryAfterRedo);
        QFETCH(QString, countAfterRedo);

        constexpr int Design = 31;
        seedList(Design, {"one", "", "three"});
        // Counts 3, 2 and 7, the gap's included.
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(Design, 0, 3); });
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(Design, 1, 2); });
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(Design, 2, 7); });
        // The table before the change, which undo must restore exactly.
        const QByteArray before = encodedTable();
        dropDesignOnPreview(Design);
        switch (change) {
        case Change::Add:
            addName(QStringLiteral("four"));
            break;
        case Change::Count:
            clickItem(2);
            clickArrow(Up);
            clickArrow(Up);
            clickArrow(Up);
            break;
        case Change::Remove:
            clickItem(0);
            doubleClickItem(0);
            break;
        case Change::RemoveGap:
            clickItem(1);
            QTest::keyClick(editor().prizeList(), Qt::Key_Delete);
            break;
        }
        QCOMPARE(listItems(), listAfter);
        const QByteArray after = encodedTable();
        // Every change, three arrow clicks included, is one step.
        QCOMPARE(undoStack().count(), 1);

        // Another design shown meanwhile, and the focus on the list: Ctrl+Z is the window's.
        dropDesignOnPreview(4);
        editor().prizeList()->setFocus();
        QSignalSpy tableChanges(&m_form->prizeRecords(), &PrizeRecords::changed);
        QTest::keyClick(editor().prizeList(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(encodedTable(), before);
        // One undo, one changed signal.
        QCOMPARE(tableChanges.count(), 1);
        // The undo shows the changed design in the preview again, in place of design 4.
        QCOMPARE(editor().preview()->picture().cacheKey(),
                 m_form->board().paletteImage(Design)->picture().cacheKey());
        QCOMPARE(listItems(), listBefore);
        QVERIFY(editor().newPrizeButton()->isEnabled());
        QVERIFY(editor().countSpinner()->isEnabled());
        QCOMPARE(editor().prizeList()->selectedRow(), entry);
        QCOMPARE(editor().countDisplay()->text(), countAfterUndo);
        QCOMPARE(m_form->helpLabel()->text(), entry < 0 ? PressNewPrize : DoubleClickRemoves);

        // Ctrl+Y redoes.
        QTest::keyClick(editor().prizeList(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(encodedTable(), after);
        QCOMPARE(listItems(), listAfter);
        QCOMPARE(tableChanges.count(), 2);
        QTest::keyClick(editor().prizeList(), Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z redoes as Ctrl+Y does.
        QTest::keyClick(editor().prizeList(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(encodedTable(), after);
        QCOMPARE(editor().prizeList()->selectedRow(), entryAfterRedo);
        QCOMPARE(editor().countDisplay()->text(), countAfterRedo);

        // The last undo leaves the seeded table, which close writes.
        QTest::keyClick(editor().prizeList(), Qt::Key_Z, Qt::ControlModifier);
        m_form->close();
        const QByteArray file = m_folder->bytes();
        QCOMPARE(prizeRecord(file, Design, 0), QByteArray("\"one\",3"));
        QCOMPARE(prizeRecord(file, Design, 1), QByteArray("\"\",2"));
        QCOMPARE(prizeRecord(file, Design, 2), QByteArray("\"three\",7"));
        // Slot 3 stays empty with count 0.
        QCOMPARE(prizeRecord(file, Design, 3), QByteArray("\"\",0"));
    }

    void spinnerSteps_onOneEntryAreOneUndoStep()
    {
        seedList(15, {"a", "b"});
        dropDesignOnPreview(15);
        clickItem(0);
        // Three steps on row 0 make one undo step, the two on row 1 another.
        clickArrow(Up);
        clickArrow(Up);
        clickArrow(Up);
        clickItem(1);
        clickArrow(Up);
        clickArrow(Up);
        QCOMPARE(undoStack().count(), 2);
        QCOMPARE(m_form->prizeTable().count(15, 0), 4);
        QCOMPARE(m_form->prizeTable().count(15, 1), 3);
        // Undo takes row 1 back to 1 and selects it again.
        undoKey();
        QCOMPARE(m_form->prizeTable().count(15, 1), 1);
        QCOMPARE(m_form->prizeTable().count(15, 0), 4);
        QCOMPARE(editor().prizeList()->selectedRow(), 1);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("1"));
        // The next undo takes row 0 back to 1 and selects row 0.
        undoKey();
        QCOMPARE(m_form->prizeTable().count(15, 0), 1);
        QCOMPARE(editor().prizeList()->selectedRow(), 0);
        QCOMPARE(editor().countDisplay()->text(), QStringLiteral("1"));
    }

    void spinnerStepsBackToTheStart_leaveNoUndoStep()
    {
        seedList(15, {"a"});
        dropDesignOnPreview(15);
        clickItem(0);
        clickArrow(Up);
        clickArrow(Up);
        // Back at the starting count, the steps leave no undo step.
        clickArrow(Down);
        clickArrow(Down);
        QCOMPARE(m_form->prizeTable().count(15, 0), 1);
        QCOMPARE(undoStack().count(), 0);
    }

    void nameEntry_keepsTheUndoKeysForItsTyping_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("text");
        // Ctrl+Z in the entry undoes its typing of " extra", not the window's step.
        QTest::newRow("Ctrl+Z undoes the typing")
            << Qt::KeyboardModifiers(Qt::ControlModifier) << Qt::Key_Z << QStringLiteral("Shield");
        // Ctrl+Y and Ctrl+Shift+Z leave the text and do not redo the window's undone count.
        QTest::newRow("Ctrl+Y redoes nothing of the window")
            << Qt::KeyboardModifiers(Qt::ControlModifier) << Qt::Key_Y
            << QStringLiteral("Shield extra");
        QTest::newRow("Ctrl+Shift+Z redoes nothing of the window")
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << Qt::Key_Z
            << QStringLiteral("Shield extra");
    }

    void nameEntry_keepsTheUndoKeysForItsTyping()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Qt::Key, key);
        QFETCH(QString, text);
        dropDesignOnPreview(19);
        addName(QStringLiteral("Shield"));
        // An undone step of the window that a redo of the window would bring back.
        clickItem(0);
        // Count 1 to 2, then undone from the list, leaving a step a window redo would bring back.
        clickArrow(Up);
        editor().prizeList()->setFocus();
        undoKey();
        QCOMPARE(m_form->prizeTable().count(19, 0), 1);

        editor().nameEntry()->setFocus();
        // end(false) moves the cursor to the end without selecting, so " extra" is appended.
        editor().nameEntry()->end(false);
        QTest::keyClicks(editor().nameEntry(), QStringLiteral(" extra"));
        QTest::keyClick(editor().nameEntry(), key, modifiers);
        QCOMPARE(editor().nameEntry()->text(), text);
        QCOMPARE(m_form->prizeTable().list(19), QStringList {"Shield"});
        // The window's redo did not run.
        QCOMPARE(m_form->prizeTable().count(19, 0), 1);
    }

    void everyTableChange_isSignalled()
    {
        seedList(29, {"a", "b"});
        dropDesignOnPreview(29);
        QSignalSpy tableChanges(&m_form->prizeRecords(), &PrizeRecords::changed);
        // An add signals once.
        addName(QStringLiteral("c"));
        QCOMPARE(tableChanges.count(), 1);
        clickItem(0);
        // Selecting changes no data and signals nothing.
        QCOMPARE(tableChanges.count(), 1);
        clickArrow(Up);
        QCOMPARE(tableChanges.count(), 2);
        QTest::keyClick(editor().prizeList(), Qt::Key_Delete);
        QCOMPARE(tableChanges.count(), 3);
        undoStack().undo();
        undoStack().redo();
        // An undo and a redo signal once each.
        QCOMPARE(tableChanges.count(), 5);
        // Refused names and the board's changes leave the table alone.
        addName(QString());
        dragDesign(9, m_form->board().panel(0));
        // Neither the refusal nor a board drag signals.
        QCOMPARE(tableChanges.count(), 5);
    }

    void enterOnFocusedButton_pressesIt_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Enter on the keypad") << Qt::Key_Enter;
    }

    void enterOnFocusedButton_pressesIt()
    {
        QFETCH(Qt::Key, key);
        dropDesignOnPreview(12);
        editor().newPrizeButton()->setFocus();
        // Enter on the focused button presses it: the entry opens with the focus.
        QTest::keyClick(editor().newPrizeButton(), key);
        QVERIFY(editor().nameEntry()->isEnabled());
        QVERIFY(editor().nameEntry()->hasFocus());
        QCOMPARE(m_form->helpLabel()->text(), TypeNewPrize);

        // Design 12 on panel 7, then Enter on the focused turn-over button turns that panel face
        // down.
        dragDesign(12, m_form->board().panel(7));
        m_form->board().turnOverButton()->setFocus();
        QTest::keyClick(m_form->board().turnOverButton(), key);
        QCOMPARE(m_form->board().designShownBy(m_form->board().panel(7)), Board::FaceDown);
    }

    void inputMethod_commitsJapanese()
    {
        dropDesignOnPreview(16);
        click(editor().newPrizeButton());
        QVERIFY(editor().nameEntry()->testAttribute(Qt::WA_InputMethodEnabled));
        // Preedit text shows while composing and is not yet the entry's text.
        QInputMethodEvent preedit(QStringLiteral("けいひん"), {});
        QCoreApplication::sendEvent(editor().nameEntry(), &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("景品"));
        QCoreApplication::sendEvent(editor().nameEntry(), &commit);
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
        // Only the committed text is stored.
        QCOMPARE(m_form->prizeTable().name(16, 0), QStringLiteral("景品"));
    }

    void restart_showsStoredNames()
    {
        dropDesignOnPreview(12);
        addName(QStringLiteral("Long bow"));
        m_form->close();
        // A new form reads the name back from Data.ini.
        startForm(m_form, *m_folder, Shown::Active);
        dropDesignOnPreview(12);
        QCOMPARE(listItems(), QStringList {"Long bow"});
    }

private:
    // The editor of whichever form m_form holds now.
    PrizeEditor &editor() const { return m_form->editor(); }
    // The window's undo stack, which every editor change goes on.
    QUndoStack &undoStack() const { return m_form->undoStack(); }

    // Drags palette design `design` and releases it over a control, a drop target or not.
    void dragDesign(int design, QWidget *target) { formmouse::dropDesign(*m_form, design, target); }
    void dropDesignOnPreview(int design) { formmouse::dropDesignOnPreview(*m_form, design); }
    // Drags a board panel onto the editor's preview.
    void dropOnPreview(QWidget *panel) { formmouse::dragOnto(*m_form, panel, editor().preview()); }

    void click(QWidget *control) { formmouse::click(*m_form, control); }

    // A point on the row's item in the form's coordinates, for mouse events sent to its window.
    QPoint itemPoint(int row) const { return formmouse::itemPoint(*m_form, row); }

    // A point in the list's empty area, below its last item; none when an item lies there.
    std::optional<QPoint> belowItems() const
    {
        ListBox *list = editor().prizeList();
        // The middle of the viewport's width, 4 px above its bottom.
        const QPoint inside(list->viewport()->width() / 2, list->viewport()->height() - 4);
        if (list->itemAt(inside))
            return std::nullopt;
        // Mapped to the form's coordinates for mouse events sent to its window.
        return list->viewport()->mapTo(m_form.get(), inside);
    }

    void clickItem(int row) { formmouse::clickItem(*m_form, row); }

    void doubleClickItem(int row)
    {
        QWindow *window = m_form->windowHandle();
        // A single click first, as a real double click begins.
        QTest::mouseClick(window, Qt::LeftButton, {}, itemPoint(row));
        QTest::mouseDClick(window, Qt::LeftButton, {}, itemPoint(row));
    }

    QPoint arrowPoint(Arrow arrow) const
    {
        UpDown *spinner = editor().countSpinner();
        // The centre of the chosen arrow.
        const QRect rect = arrow == Up ? spinner->upArrowRect() : spinner->downArrowRect();
        return spinner->mapTo(m_form.get(), rect.center());
    }

    void clickArrow(Arrow arrow) { realmouse::click(m_form.get(), arrowPoint(arrow)); }

    // Ctrl+Z goes to whatever has the focus, so the name entry takes it for its own text.
    void undoKey() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); }

    void addName(const QString &name)
    {
        // The button enables the entry; setText then puts in any text, even what typing could not.
        click(editor().newPrizeButton());
        editor().nameEntry()->setText(name);
        QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
    }

    void seedList(int design, const QStringList &names)
    {
        // Each name goes to its own slot, encoded to the code page; an empty name leaves the slot
        // free.
        for (int slot = 0; slot < names.size(); ++slot)
            setUpRecords(*m_form, [&](PrizeTable &table) {
                table.storeEntry(design, slot, cp932(names.at(slot)));
            });
    }

    QStringList listItems() const
    {
        // The list's texts as shown, gaps and shortened names included.
        QStringList items;
        for (int row = 0; row < editor().prizeList()->count(); ++row)
            items << editor().prizeList()->item(row)->text();
        return items;
    }

    QByteArray encodedTable() const
    {
        // Every slot of every design, name and count, joined with '|', so comparing two snapshots
        // checks the whole table at once.
        QStringList all;
        for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
            for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
                all << m_form->prizeTable().name(design, slot)
                    << QString::number(m_form->prizeTable().count(design, slot));
            }
        }
        return all.join(QLatin1Char('|')).toUtf8();
    }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<MainWindow> m_form;
};

// QTEST_MAIN starts a full application, which the widgets need.
QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
