// The window from the keyboard alone: every key goes to the focused control as a key of the
// keyboard does (QApplication::focusWidget()), on the whole window. The focus starts on the first
// panel and walks the designed tab order with the palette as one more stop; the arrow keys, Home
// and End move among the palette's pictures as they stand on screen; Ctrl+C and Ctrl+V move
// pictures as a drag and drop does, and the help label says what the hand holds; Escape empties
// it. Delete turns a panel face down, and Ctrl+Z undoes what the keys changed. In the prize list
// the keys that move the selection select an end of it when nothing is selected. Focus marks show
// once the keyboard has moved the focus, and not before.
#include "app/helpmessages.h"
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
#include "formmouse.h"
#include "helptexts.h"
#include "realmouse.h"
#include "startedform.h"

#include <QtTest>

using namespace tessaron;

namespace {

constexpr int Back = Board::FaceDown;

// Where the preview's cases start the road of Ctrl+C: a palette picture or a panel.
enum class Source { Palette, Panel };

// How many pixels of an image have a colour.
qsizetype pixelsOf(const QImage &image, const QColor &colour)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x)
            count += pixels.pixel(x, y) == colour.rgb();
    }
    return count;
}

} // namespace

Q_DECLARE_METATYPE(Source)

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        startForm(m_form, *m_folder, Shown::Active);
    }

    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    void start_focusesFirstPanelAndLooksAsBefore()
    {
        QCOMPARE(QApplication::focusWidget(), board().panel(0));
        const QImage reference(QFINDTESTDATA("fixtures/start-at-scale-1.png"));
        QVERIFY(!reference.isNull());
        QCOMPARE(m_form->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 reference.convertToFormat(QImage::Format_RGB32));
    }

    void backtabFromFirstPanel_reachesPaletteAndTabLeavesIt()
    {
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), board().paletteImage(0));
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), editor().countSpinner());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), board().paletteImage(0));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), board().panel(0));
    }

    void palette_isEnteredAtPictureLastFocused()
    {
        press(Qt::Key_Backtab);
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), board().paletteImage(2));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), board().panel(0));
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), board().paletteImage(2));
        // One stop: from the palette, Tab goes on to the first panel, passing its other pictures.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), board().panel(0));

        // A picture pressed with the mouse is where the palette is entered next, though the press
        // leaves the focus where it was.
        realmouse::click(m_form.get(), centreOf(board().paletteImage(30)));
        QCOMPARE(QApplication::focusWidget(), board().panel(0));
        tabTo(board().paletteImage(30));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), board().panel(0));
    }

    void paletteKey_movesAsGridStandsOnScreen_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("to");

        // The grid, rows from the top: 0 1 2 3 4 6 / 5 7 / 24 37 21 35 / 31 23 12 18 /
        // 9 10 30 19 33 32 / 17 29 28 / 13 26 / 22 27 11 34 36 / 16 25 14 38 39 / 15 / 8 20.
        QTest::newRow("right along a row") << 0 << Qt::Key_Right << 1;
        QTest::newRow("right to the last of a row") << 4 << Qt::Key_Right << 6;
        QTest::newRow("right from a row's end to the next row") << 6 << Qt::Key_Right << 5;
        QTest::newRow("right over blank cells") << 7 << Qt::Key_Right << 24;
        QTest::newRow("right at the last picture stays") << 20 << Qt::Key_Right << 20;
        QTest::newRow("left along a row") << 12 << Qt::Key_Left << 23;
        QTest::newRow("left from a row's start to the row above") << 5 << Qt::Key_Left << 6;
        QTest::newRow("left from a one-picture row") << 15 << Qt::Key_Left << 39;
        QTest::newRow("left at the first picture stays") << 0 << Qt::Key_Left << 0;
        QTest::newRow("down in a column") << 0 << Qt::Key_Down << 5;
        QTest::newRow("down to the nearest of a shorter row") << 6 << Qt::Key_Down << 7;
        QTest::newRow("down from the middle of the top row") << 2 << Qt::Key_Down << 7;
        QTest::newRow("down into a longer row") << 7 << Qt::Key_Down << 37;
        QTest::newRow("down from a row's last column") << 32 << Qt::Key_Down << 28;
        QTest::newRow("down to a one-picture row") << 39 << Qt::Key_Down << 15;
        QTest::newRow("down into the bottom row") << 15 << Qt::Key_Down << 8;
        QTest::newRow("down at the bottom row stays") << 20 << Qt::Key_Down << 20;
        QTest::newRow("up in a column") << 5 << Qt::Key_Up << 0;
        QTest::newRow("up from under a longer row") << 7 << Qt::Key_Up << 1;
        QTest::newRow("up to the nearest of a shorter row") << 33 << Qt::Key_Up << 18;
        QTest::newRow("up from a row past a short one") << 21 << Qt::Key_Up << 7;
        QTest::newRow("up from the bottom row") << 20 << Qt::Key_Up << 15;
        QTest::newRow("up at the top row stays") << 6 << Qt::Key_Up << 6;
        QTest::newRow("home goes to the first") << 33 << Qt::Key_Home << 0;
        QTest::newRow("end goes to the last") << 0 << Qt::Key_End << 20;
        QTest::newRow("end at the last stays") << 20 << Qt::Key_End << 20;
        QTest::newRow("home at the first stays") << 0 << Qt::Key_Home << 0;
    }

    void paletteKey_movesAsGridStandsOnScreen()
    {
        QFETCH(int, from);
        QFETCH(Qt::Key, key);
        QFETCH(int, to);

        enterPaletteAt(from);
        press(key);
        QCOMPARE(QApplication::focusWidget(), board().paletteImage(to));
        // The picture reached is the palette's tab stop now.
        press(Qt::Key_Tab);
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), board().paletteImage(to));
    }

    void rightAndLeft_walkWholePaletteInReadingOrder()
    {
        const QList<int> readingOrder {0,  1,  2,  3,  4,  6,  5,  7,  24, 37, 21, 35, 31, 23,
                                       12, 18, 9,  10, 30, 19, 33, 32, 17, 29, 28, 13, 26, 22,
                                       27, 11, 34, 36, 16, 25, 14, 38, 39, 15, 8,  20};
        press(Qt::Key_Backtab);
        QList<int> walked {focusedDesign()};
        for (int step = 1; step < Board::DesignCount; ++step) {
            press(Qt::Key_Right);
            walked << focusedDesign();
        }
        QCOMPARE(walked, readingOrder);

        QList<int> back {focusedDesign()};
        for (int step = 1; step < Board::DesignCount; ++step) {
            press(Qt::Key_Left);
            back.prepend(focusedDesign());
        }
        QCOMPARE(back, readingOrder);
    }

    void copyAndPaste_dropsAsMouseWould_data()
    {
        QTest::addColumn<QList<int>>("before"); // the faces of panels 0 to 4, the rest face down
        QTest::addColumn<bool>("fromPalette");
        QTest::addColumn<int>("source"); // a design in the palette, or a panel
        QTest::addColumn<int>("target"); // a panel
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("currentDesign");

        QTest::newRow("palette to a face-down panel")
            << QList<int> {Back, Back, Back, Back, Back} << true << 12 << 3
            << QList<int> {Back, Back, Back, 12, Back} << 12;
        QTest::newRow("palette to a face-up panel replaces it")
            << QList<int> {9, Back, Back, Back, Back} << true << 37 << 0
            << QList<int> {37, Back, Back, Back, Back} << 37;
        QTest::newRow("panel to panel copies")
            << QList<int> {Back, 33, Back, Back, Back} << false << 1 << 4
            << QList<int> {Back, 33, Back, Back, 33} << 0;
        QTest::newRow("face-down panel onto a face-up panel")
            << QList<int> {Back, Back, 21, Back, Back} << false << 0 << 2
            << QList<int> {Back, Back, Back, Back, Back} << 0;
        QTest::newRow("panel onto itself changes nothing")
            << QList<int> {Back, Back, Back, 25, Back} << false << 3 << 3
            << QList<int> {Back, Back, Back, 25, Back} << 0;
    }

    void copyAndPaste_dropsAsMouseWould()
    {
        QFETCH(QList<int>, before);
        QFETCH(bool, fromPalette);
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(QList<int>, after);
        QFETCH(int, currentDesign);

        showFaces(before);
        if (fromPalette)
            enterPaletteAt(source);
        else
            tabTo(board().panel(source));
        press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(int(board().currentDesign()), currentDesign);
        tabTo(board().panel(target));
        const int steps = m_form->undoStack().count();
        press(Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(faces(), after);
        // The panel shows the very picture of the palette, as after a drop.
        const qint64 shown = after.at(target) == Back
            ? board().backPicture().cacheKey()
            : board().paletteImage(after.at(target))->picture().cacheKey();
        QCOMPARE(board().panel(target)->picture().cacheKey(), shown);
        QCOMPARE(m_form->undoStack().count(), steps + (after == before ? 0 : 1));

        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(faces(), before);
    }

    void copiedPanel_keepsItsPictureWhenPanelChanges()
    {
        showFaces({12, Back, Back, Back, Back});
        press(Qt::Key_C, Qt::ControlModifier);
        press(Qt::Key_Delete);
        QCOMPARE(faces(), (QList<int> {Back, Back, Back, Back, Back}));
        tabTo(board().panel(2));
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(faces(), (QList<int> {Back, Back, 12, Back, Back}));
        // Put again, as often as the user likes.
        press(Qt::Key_Tab);
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(faces(), (QList<int> {Back, Back, 12, 12, Back}));
    }

    void paste_withEmptyHandDoesNothing()
    {
        showFaces({7, Back, Back, Back, Back});
        press(Qt::Key_V, Qt::ControlModifier);
        tabTo(editor().preview());
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(faces(), (QList<int> {7, Back, Back, Back, Back}));
        QVERIFY(editor().preview()->picture().isNull());
        QCOMPARE(m_form->undoStack().count(), 0);
    }

    void copy_saysWhatTheHandHolds_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("design"); // on the palette picture or the panel copied
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("note");

        const QKeyCombination ctrlC(Qt::ControlModifier, Qt::Key_C);
        QTest::newRow("a palette picture")
            << Source::Palette << 12 << ctrlC
            << QStringLiteral("「剣」を持っています。Ctrl+V で置けます");
        QTest::newRow("a face-up panel")
            << Source::Panel << 37 << ctrlC
            << QStringLiteral("「本」を持っています。Ctrl+V で置けます");
        QTest::newRow("a face-down panel")
            << Source::Panel << Back << ctrlC
            << QStringLiteral("「裏」を持っています。Ctrl+V で置けます");
        QTest::newRow("Ctrl+Insert on a palette picture")
            << Source::Palette << 2 << QKeyCombination(Qt::ControlModifier, Qt::Key_Insert)
            << QStringLiteral("「オレンジのひし形」を持っています。Ctrl+V で置けます");
    }

    void copy_saysWhatTheHandHolds()
    {
        QFETCH(Source, source);
        QFETCH(int, design);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, note);

        if (source == Source::Panel) {
            showFaces({Back, design, Back, Back, Back});
            tabTo(board().panel(1));
        } else {
            enterPaletteAt(design);
        }
        press(key.key(), key.keyboardModifiers());
        QCOMPARE(m_form->helpLabel()->text(), note);
        // A note of the moment: the help cycle goes on where it stood.
        QCOMPARE(m_form->help().HelpIndex(), 1);
    }

    void escape_emptiesTheHandWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("the palette picture taken") << "paletteImage(12)";
        QTest::newRow("a panel") << "panel(3)";
        QTest::newRow("the preview") << "preview";
        QTest::newRow("the turn-all button") << "turnOverButton";
        QTest::newRow("the prize list") << "prizeList";
        QTest::newRow("the name entry") << "nameEntry";
    }

    void escape_emptiesTheHandWhereverTheFocusIs()
    {
        QFETCH(QString, focused);
        // As after the first press of 新しい景品.
        editor().nameEntry()->setEnabled(true);
        enterPaletteAt(12);
        press(Qt::Key_C, Qt::ControlModifier);
        tabTo(find(focused));
        press(Qt::Key_Escape);
        QCOMPARE(m_form->helpLabel()->text(), QStringLiteral("「剣」を手放しました"));
        QCOMPARE(QApplication::focusWidget(), find(focused));

        // Nothing to put: the panels and the preview stay as they were.
        tabTo(board().panel(3));
        press(Qt::Key_V, Qt::ControlModifier);
        tabTo(editor().preview());
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(faces(), (QList<int> {Back, Back, Back, Back, Back}));
        QVERIFY(editor().preview()->picture().isNull());
        QCOMPARE(m_form->undoStack().count(), 0);
        // An empty hand has nothing to let go of.
        m_form->help().showNextHint();
        press(Qt::Key_Escape);
        QCOMPARE(m_form->helpLabel()->text(), helptexts::DragBetweenPanels);
    }

    void escape_afterPut_emptiesTheHandItWasPutFrom()
    {
        showFaces({Back, 30, Back, Back, Back});
        tabTo(board().panel(1));
        press(Qt::Key_C, Qt::ControlModifier);
        press(Qt::Key_Tab);
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(faces(), (QList<int> {Back, 30, 30, Back, Back}));
        press(Qt::Key_Escape);
        QCOMPARE(m_form->helpLabel()->text(), QStringLiteral("「パズル」を手放しました"));
        press(Qt::Key_Tab);
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(faces(), (QList<int> {Back, 30, 30, Back, Back}));
        // Taken again, the hand holds the picture anew.
        press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(m_form->helpLabel()->text(),
                 QStringLiteral("「裏」を持っています。Ctrl+V で置けます"));
    }

    void pasteOnPreview_showsDesignsList_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("design"); // on the palette picture or the panel copied
        QTest::addColumn<QStringList>("list");

        QTest::newRow("a prize design from the palette")
            << Source::Palette << 12 << QStringList {"Ruby sword", "Shield"};
        QTest::newRow("a panel shows its design's list, not the design last pressed")
            << Source::Panel << 12 << QStringList {"Ruby sword", "Shield"};
        QTest::newRow("a symbol design has no prizes") << Source::Palette << 3 << QStringList {};
        QTest::newRow("a face-down panel has no prizes") << Source::Panel << Back << QStringList {};
    }

    void pasteOnPreview_showsDesignsList()
    {
        QFETCH(Source, source);
        QFETCH(int, design);
        QFETCH(QStringList, list);

        setUpRecords(*m_form, [&](PrizeTable &table) {
            table.storeEntry(12, 0, cp932(QStringLiteral("Ruby sword")));
        });
        setUpRecords(*m_form, [&](PrizeTable &table) {
            table.storeEntry(12, 1, cp932(QStringLiteral("Shield")));
        });
        setUpRecords(*m_form, [&](PrizeTable &table) {
            table.storeEntry(30, 0, cp932(QStringLiteral("Cup")));
        });
        if (source == Source::Panel) {
            showFaces({Back, Back, design, Back, Back});
            // The design last pressed in the palette is another one.
            enterPaletteAt(30);
            press(Qt::Key_C, Qt::ControlModifier);
            tabTo(board().panel(2));
        } else {
            enterPaletteAt(design);
        }
        press(Qt::Key_C, Qt::ControlModifier);
        tabTo(editor().preview());
        press(Qt::Key_V, Qt::ControlModifier);

        const qint64 shown = design == Back ? board().backPicture().cacheKey()
                                            : board().paletteImage(design)->picture().cacheKey();
        QCOMPARE(editor().preview()->picture().cacheKey(), shown);
        QStringList items;
        for (int row = 0; row < editor().prizeList()->count(); ++row)
            items << editor().prizeList()->item(row)->text();
        QCOMPARE(items, list);
        QCOMPARE(editor().newPrizeButton()->isEnabled(), !list.isEmpty());
        // Focus stays on the preview: Tab goes on to the list.
        QCOMPARE(QApplication::focusWidget(), editor().preview());
    }

    void listKey_withNothingSelected_selectsAnEnd_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<Qt::Key>("enteredBy"); // Tab from the preview, Shift+Tab from the button
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("selected");

        const Qt::KeyboardModifiers plain;
        QTest::newRow("one entry, Down") << 1 << Qt::Key_Tab << Qt::Key_Down << plain << 0;
        QTest::newRow("one entry, Up") << 1 << Qt::Key_Tab << Qt::Key_Up << plain << 0;
        QTest::newRow("two entries, Down") << 2 << Qt::Key_Tab << Qt::Key_Down << plain << 0;
        QTest::newRow("two entries, Up") << 2 << Qt::Key_Tab << Qt::Key_Up << plain << 1;
        QTest::newRow("Home") << 3 << Qt::Key_Tab << Qt::Key_Home << plain << 0;
        QTest::newRow("End") << 3 << Qt::Key_Tab << Qt::Key_End << plain << 2;
        QTest::newRow("Page Down") << 3 << Qt::Key_Tab << Qt::Key_PageDown << plain << 0;
        QTest::newRow("Page Up") << 3 << Qt::Key_Tab << Qt::Key_PageUp << plain << 2;
        QTest::newRow("Down on the keypad")
            << 3 << Qt::Key_Tab << Qt::Key_Down << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0;
        QTest::newRow("entered by Shift+Tab, Down")
            << 3 << Qt::Key_Backtab << Qt::Key_Down << plain << 0;
        QTest::newRow("entered by Shift+Tab, Up")
            << 3 << Qt::Key_Backtab << Qt::Key_Up << plain << 2;
        QTest::newRow("Space selects the first, where Tab entered")
            << 3 << Qt::Key_Tab << Qt::Key_Space << plain << 0;
    }

    // The entry selected shows as a click on it shows it: its count and the help text on removing;
    // then Delete removes it.
    void listKey_withNothingSelected_selectsAnEnd()
    {
        QFETCH(int, entries);
        QFETCH(Qt::Key, enteredBy);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, selected);

        QStringList names;
        for (int slot = 0; slot < entries; ++slot) {
            names << QStringLiteral("prize %1").arg(slot);
            setUpRecords(*m_form, [&](PrizeTable &table) {
                table.storeEntry(28, slot, cp932(names.last()));
            });
            setUpRecords(*m_form,
                         [&](PrizeTable &table) { table.setCount(28, slot, quint8(slot + 2)); });
        }
        formmouse::dropDesignOnPreview(*m_form, 28);
        tabTo(enteredBy == Qt::Key_Tab ? static_cast<QWidget *>(editor().preview())
                                       : editor().newPrizeButton());
        press(enteredBy);
        QCOMPARE(QApplication::focusWidget(), editor().prizeList());
        QCOMPARE(editor().prizeList()->selectedRow(), -1);

        press(key, modifiers);
        QCOMPARE(editor().prizeList()->selectedRow(), selected);
        QCOMPARE(editor().countDisplay()->text(), QString::number(selected + 2));
        QCOMPARE(m_form->helpLabel()->text(), helptexts::DoubleClickRemoves);
        press(Qt::Key_Delete);
        names.removeAt(selected);
        QCOMPARE(m_form->prizeTable().list(28), names);
    }

    void listKey_afterRemoval_selectsAnEndAgain()
    {
        for (int slot = 0; slot < 3; ++slot)
            setUpRecords(*m_form, [&](PrizeTable &table) {
                table.storeEntry(28, slot, cp932(QStringLiteral("prize %1").arg(slot)));
            });
        formmouse::dropDesignOnPreview(*m_form, 28);
        tabTo(editor().prizeList());
        press(Qt::Key_End);
        press(Qt::Key_Up);
        press(Qt::Key_Delete);
        QCOMPARE(editor().prizeList()->selectedRow(), -1);
        press(Qt::Key_Up);
        QCOMPARE(editor().prizeList()->selectedRow(), 1);
        press(Qt::Key_Up);
        QCOMPARE(editor().prizeList()->selectedRow(), 0);
        press(Qt::Key_Delete);
        press(Qt::Key_Down);
        QCOMPARE(editor().prizeList()->selectedRow(), 0);
        QCOMPARE(editor().prizeList()->item(0)->text(), QStringLiteral("prize 2"));
    }

    void delete_turnsPanelFaceDownAndUndoTurnsItBack()
    {
        showFaces({Back, 14, 14, Back, Back});
        tabTo(board().panel(2));
        press(Qt::Key_Delete);
        QCOMPARE(faces(), (QList<int> {Back, 14, Back, Back, Back}));
        QCOMPARE(m_form->undoStack().count(), 1);
        // A face-down panel has nothing to turn: no step.
        press(Qt::Key_Delete);
        QCOMPARE(m_form->undoStack().count(), 1);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(faces(), (QList<int> {Back, 14, 14, Back, Back}));
        press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(faces(), (QList<int> {Back, 14, Back, Back, Back}));
    }

    void focusMark_showsAfterTabOnly_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("ownMark"); // drawn by the toolkit, not by the style
        QTest::addColumn<bool>("markedOnClick"); // as the style has always marked it
        QTest::newRow("a face-down panel") << "panel(1)" << true << false;
        QTest::newRow("a face-up panel") << "panel(2)" << true << false;
        QTest::newRow("the turn-all button") << "turnOverButton" << false << false;
        QTest::newRow("the preview") << "preview" << true << false;
        QTest::newRow("the empty list") << "prizeList" << true << false;
        QTest::newRow("the new-prize button") << "newPrizeButton" << false << false;
        QTest::newRow("the name entry") << "nameEntry" << false << true;
        QTest::newRow("the spinner, on its count") << "countSpinner" << true << false;
        QTest::newRow("a palette picture") << "paletteImage(0)" << true << false;
    }

    void focusMark_showsAfterTabOnly()
    {
        QFETCH(QString, control);
        QFETCH(bool, ownMark);
        QFETCH(bool, markedOnClick);

        showFaces({Back, Back, 9, Back, Back});
        editor().newPrizeButton()->setEnabled(true);
        editor().nameEntry()->setEnabled(true);
        QWidget *widget = find(control);
        // The spinner's mark lies on its count.
        QWidget *marked = widget == editor().countSpinner() ? editor().countDisplay() : widget;
        board().panel(0)->setFocus(Qt::MouseFocusReason);
        const QImage unfocused = grab(marked);
        // Before the keyboard has moved the focus, a control focused by a click looks as it
        // always did.
        widget->setFocus(Qt::MouseFocusReason);
        QCOMPARE(grab(marked) != unfocused, markedOnClick);
        board().panel(0)->setFocus(Qt::MouseFocusReason);

        tabTo(widget);
        const QImage focusedByKey = grab(marked);
        QVERIFY2(focusedByKey != unfocused, "no focus mark after Tab");
        if (ownMark) {
            // The mark: the selection's colour along the inside of the control, or behind the
            // spinner's count.
            const QColor mark = marked->palette().color(QPalette::Highlight);
            QVERIFY(pixelsOf(focusedByKey, mark) >= 4 * (marked->height() - 2));
            QCOMPARE(pixelsOf(unfocused, mark), 0);
        }
        tabTo(board().panel(0));
        QCOMPARE(grab(marked), unfocused);
    }

    // A press on a palette picture or a panel, with any button, and a drag from one to a panel or
    // the preview, leave the focus where the user types: the name entry keeps it, so that Enter
    // adds the name to the design just dropped.
    void mousePress_leavesTheFocusWhereItWas_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<Qt::MouseButton>("button");

        QTest::newRow("palette picture, left") << "card"
                                               << "" << Qt::LeftButton;
        QTest::newRow("palette picture, right") << "card"
                                                << "" << Qt::RightButton;
        QTest::newRow("panel, left") << "panel"
                                     << "" << Qt::LeftButton;
        QTest::newRow("panel, right") << "panel"
                                      << "" << Qt::RightButton;
        QTest::newRow("panel, middle") << "panel"
                                       << "" << Qt::MiddleButton;
        QTest::newRow("palette picture onto a panel") << "card"
                                                      << "panel" << Qt::LeftButton;
        QTest::newRow("panel onto a panel") << "panel"
                                            << "panel" << Qt::LeftButton;
        QTest::newRow("palette picture onto the preview") << "card"
                                                          << "preview" << Qt::LeftButton;
        QTest::newRow("palette picture onto the preview, right button")
            << "card"
            << "preview" << Qt::RightButton;
        QTest::newRow("panel onto the preview") << "panel"
                                                << "preview" << Qt::LeftButton;
    }

    void mousePress_leavesTheFocusWhereItWas()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(Qt::MouseButton, button);

        showFaces({12, 30});
        realmouse::dragAndDrop(m_form.get(), centreOf(board().paletteImage(12)),
                               centreOf(editor().preview()));
        realmouse::click(m_form.get(), centreOf(editor().newPrizeButton()));
        QCOMPARE(QApplication::focusWidget(), editor().nameEntry());

        // Design 30 lies in the palette and on panel 1; panel 3 is face down.
        const auto control = [this](const QString &name) -> QWidget * {
            if (name == QLatin1String("card"))
                return board().paletteImage(30);
            if (name == QLatin1String("panel"))
                return board().panel(1);
            return editor().preview();
        };
        const QPoint start = centreOf(control(from));
        if (to.isEmpty()) {
            realmouse::click(m_form.get(), start, button);
        } else {
            const QPoint end
                = centreOf(to == QLatin1String("panel") ? board().panel(3) : control(to));
            realmouse::dragAndDrop(m_form.get(), start, end, button);
        }
        QCOMPARE(QApplication::focusWidget(), editor().nameEntry());
    }

    void focusMark_ofPanelAfterTabIsBandInsideBorder()
    {
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), board().panel(1));
        const QImage image = grab(board().panel(1));
        const QColor mark = board().panel(1)->palette().color(QPalette::Highlight);
        // Two pixels of the selection's colour inside the border, a white line inside them.
        for (int at = 1; at < 64; ++at) {
            for (const QPoint &point :
                 {QPoint(at, 1), QPoint(at, 2), QPoint(1, at), QPoint(2, at), QPoint(at, 63),
                  QPoint(at, 62), QPoint(63, at), QPoint(62, at)})
                QCOMPARE(image.pixelColor(point), mark);
        }
        for (int at = 3; at < 62; ++at)
            QCOMPARE(image.pixelColor(at, 3), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black)); // the border
        // The panel left behind shows none.
        const QImage first = grab(board().panel(0));
        QCOMPARE(pixelsOf(first, mark), 0);
    }

private:
    Board &board() const { return m_form->board(); }
    PrizeEditor &editor() const { return m_form->editor(); }

    QPoint centreOf(QWidget *control) const { return realmouse::centreOf(m_form.get(), control); }

    // A key of the keyboard: to the focused control, as the window delivers it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, key, modifiers);
    }

    // Presses Tab until the control has the focus; fails after a round of the whole window.
    void tabTo(QWidget *control)
    {
        for (int tab = 0; tab < 40 && QApplication::focusWidget() != control; ++tab)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control);
    }

    // The palette's tab stop moved to a design: pressed with the mouse, then entered by Tab.
    void enterPaletteAt(int design)
    {
        realmouse::click(m_form.get(), centreOf(board().paletteImage(design)));
        tabTo(board().panel(0));
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), board().paletteImage(design));
    }

    int focusedDesign() const
    {
        for (int design = 0; design < Board::DesignCount; ++design) {
            if (QApplication::focusWidget() == board().paletteImage(design))
                return design;
        }
        return -2;
    }

    void showFaces(const QList<int> &firstFive)
    {
        Board::Faces shown;
        shown.fill(Board::FaceDown);
        std::copy(firstFive.begin(), firstFive.end(), shown.begin());
        board().setFaces(shown);
    }

    // The faces of panels 0 to 4; the others must lie face down.
    QList<int> faces() const
    {
        const Board::Faces shown = board().faces();
        for (int panel = 5; panel < Board::PanelCount; ++panel) {
            if (shown[panel] != Board::FaceDown)
                return {};
        }
        return QList<int>(shown.begin(), shown.begin() + 5);
    }

    QImage grab(QWidget *control) const
    {
        return control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget *find(const QString &name) const
    {
        if (name.startsWith(QLatin1String("panel(")))
            return board().panel(name.mid(6).chopped(1).toInt());
        if (name.startsWith(QLatin1String("paletteImage(")))
            return board().paletteImage(name.mid(13).chopped(1).toInt());
        const QHash<QString, QWidget *> named = {
            {"turnOverButton", board().turnOverButton()},
            {"preview", editor().preview()},
            {"prizeList", editor().prizeList()},
            {"newPrizeButton", editor().newPrizeButton()},
            {"nameEntry", editor().nameEntry()},
            {"countSpinner", editor().countSpinner()},
        };
        return named.value(name);
    }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
