// The help label: activation shows text 1; clicks, and Shift+F1 wherever the focus is, cycle
// through texts 2, 3, 1 …; texts shown by other controls do not move the cycle; the window
// activated again changes nothing; every note the label may show fits its box.
#include "app/helpmessages.h"
#include "app/mainwindow.h"
#include "board/board.h"
#include "editor/prizeeditor.h"
#include "widgets/commandbutton.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/textbox.h"
#include "widgets/updown.h"

#include "datafolder.h"
#include "formmouse.h"
#include "helptexts.h"
#include "realmouse.h"
#include "startedform.h"

#include <QFontMetrics>
#include <QtTest>

using namespace tessaron;

using namespace helptexts;

class HelpTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        // Active, for the keys.
        startForm(m_form, *m_folder, Shown::Active);
    }

    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    // Activation alone, with no click or key, must already show text 1.
    void activation_showsFirstText() { QCOMPARE(m_form->helpLabel()->text(), DragFromPalette); }

    // Indices 1 to 7 give the seven texts in order; 0, 8 and 10 lie outside that range and must
    // give an empty string.
    void helpTexts_areTheWindowsOwn_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << DragFromPalette;
        QTest::newRow("2") << 2 << DragBetweenPanels;
        QTest::newRow("3") << 3 << RightClickTurnsOver;
        QTest::newRow("4") << 4 << TypeNewPrize;
        QTest::newRow("5") << 5 << PressNewPrize;
        QTest::newRow("6") << 6 << NoPrizes;
        QTest::newRow("7") << 7 << DoubleClickRemoves;
        QTest::newRow("0 stays empty") << 0 << QString();
        QTest::newRow("8 stays empty") << 8 << QString();
        QTest::newRow("10 stays empty") << 10 << QString();
    }

    void helpTexts_areTheWindowsOwn()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        // HelpText is read from the window's help object without showing anything, so the label is
        // not involved.
        QCOMPARE(m_form->help().HelpText(index), text);
    }

    void clicks_cycleTwoThreeOne()
    {
        // Seven clicks from text 1 give 2, 3, 1 twice over and then 2 again, so the cycle is seen
        // to wrap more than once.
        const QStringList expected
            = {DragBetweenPanels,   RightClickTurnsOver, DragFromPalette,  DragBetweenPanels,
               RightClickTurnsOver, DragFromPalette,     DragBetweenPanels};
        for (const QString &text : expected) {
            clickHelpLabel();
            QCOMPARE(m_form->helpLabel()->text(), text);
        }
    }

    void click_afterAnotherText_continuesCycle()
    {
        clickHelpLabel(); // text 2
        // A text shown by the editor replaces what the label shows but not the cycle's place: the
        // next click gives 3, the step after 2.
        m_form->help().show(PrizeEditor::DoubleClickRemoves);
        QCOMPARE(m_form->helpLabel()->text(), DoubleClickRemoves);
        clickHelpLabel();
        QCOMPARE(m_form->helpLabel()->text(), RightClickTurnsOver);
        // Shown without checking the label; the click after it still gives 1, the step after 3.
        m_form->help().show(PrizeEditor::NoPrizes);
        clickHelpLabel();
        QCOMPARE(m_form->helpLabel()->text(), DragFromPalette);
    }

    void shiftF1_showsNextTextWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("a panel") << "panel";
        QTest::newRow("the turn-all button") << "turn-all";
        QTest::newRow("a palette picture") << "palette";
        QTest::newRow("the preview") << "preview";
        QTest::newRow("the prize list") << "list";
        QTest::newRow("the name entry") << "entry";
        QTest::newRow("the spinner") << "spinner";
    }

    // The same cycle as the clicks, which go on where Shift+F1 left it; the focus stays where it
    // was.
    void shiftF1_showsNextTextWhereverTheFocusIs()
    {
        QFETCH(QString, focused);
        formmouse::dropDesignOnPreview(*m_form, 12);
        formmouse::click(*m_form, m_form->editor().newPrizeButton()); // enables the name entry
        const QHash<QString, QWidget *> controls {
            {"panel", m_form->board().panel(7)},
            {"turn-all", m_form->board().turnOverButton()},
            {"palette", m_form->board().paletteImage(0)},
            {"preview", m_form->editor().preview()},
            {"list", m_form->editor().prizeList()},
            {"entry", m_form->editor().nameEntry()},
            {"spinner", m_form->editor().countSpinner()},
        };
        // Every key in the data rows is in this hash, so the lookup always finds a control.
        QWidget *control = controls.value(focused);
        control->setFocus(Qt::TabFocusReason);
        // The control must really hold the focus here, or the final check that it still holds it
        // would prove nothing.
        QCOMPARE(QApplication::focusWidget(), control);

        pressShiftF1();
        QCOMPARE(m_form->helpLabel()->text(), DragBetweenPanels);
        pressShiftF1();
        QCOMPARE(m_form->helpLabel()->text(), RightClickTurnsOver);
        // The click after two Shift+F1 presses goes on to 1, so keys and clicks move one shared
        // cycle.
        clickHelpLabel();
        QCOMPARE(m_form->helpLabel()->text(), DragFromPalette);
        // The focus is set again before the key, so the press reaches the same control whatever
        // the click did to the focus.
        control->setFocus(Qt::TabFocusReason);
        pressShiftF1();
        QCOMPARE(m_form->helpLabel()->text(), DragBetweenPanels);
        QCOMPARE(QApplication::focusWidget(), control);
    }

    void rightClick_doesNotAdvanceCycle()
    {
        // The right button on the label's centre leaves text 1, so a right click does not advance
        // the cycle.
        realmouse::click(m_form.get(), helpLabelCentre(), Qt::RightButton);
        QCOMPARE(m_form->helpLabel()->text(), DragFromPalette);
    }

    void activatingAgain_changesNothing()
    {
        clickHelpLabel(); // text 2, the cycle stands at 2
        // Activation arrives twice, once as a WindowActivate event sent straight to the form and
        // once through activateWindow with the event loop run; neither may bring back text 1 or
        // move HelpIndex from 2.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_form.get(), &activate);
        m_form->activateWindow();
        QCoreApplication::processEvents();
        QCOMPARE(m_form->helpLabel()->text(), DragBetweenPanels);
        QCOMPARE(m_form->help().HelpIndex(), 2);
        clickHelpLabel();
        QCOMPARE(m_form->helpLabel()->text(), RightClickTurnsOver);
    }

    void text_fitsTheLabelsBox_data()
    {
        QTest::addColumn<QString>("text");
        // An empty list would give this data-driven test no rows at all, so the guard fails
        // instead of passing with nothing checked.
        const QStringList notes = HelpMessages::notes();
        QVERIFY(!notes.isEmpty());
        for (const QString &note : notes)
            QTest::newRow(qPrintable(QStringLiteral("note ") + note)) << note;
        const QStringList designed {DragFromPalette,   DragBetweenPanels, RightClickTurnsOver,
                                    TypeNewPrize,      PressNewPrize,     NoPrizes,
                                    DoubleClickRemoves};
        // The rows are named "help text 1" to "help text 7", so the expected failure below can
        // name the fourth, TypeNewPrize.
        for (int index = 0; index < designed.size(); ++index)
            QTest::newRow(qPrintable(QStringLiteral("help text %1").arg(index + 1)))
                << designed.at(index);
    }

    // The label wraps its text at its width and draws from the top: the lines must end within its
    // height, two lines of the designed font.
    void text_fitsTheLabelsBox()
    {
        QFETCH(QString, text);
        const Label *label = m_form->helpLabel();
        const QRect box = label->contentsRect();
        // The box must be exactly 281 by 49, so the fit checks below are made against the designed
        // box and not a changed layout.
        QCOMPARE(box.size(), QSize(281, 49));
        // boundingRect lays the text into the box with word wrap and the label's own alignment and
        // returns the rectangle the wrapped lines need; a height over 49 means a line ends below
        // the box.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(box, Qt::TextWordWrap | label->alignment(), text);
        // Abort stops the "help text 4" row at its first failing check, so its width check does
        // not run; if that row ever fits, the unexpected pass is itself reported as a failure.
        QEXPECT_FAIL("help text 4", "a designed text: its third line is cut off", Abort);
        QVERIFY2(needed.height() <= box.height(),
                 qPrintable(QStringLiteral("%1 px high").arg(needed.height())));
        QVERIFY2(needed.width() <= box.width(),
                 qPrintable(QStringLiteral("%1 px wide").arg(needed.width())));
    }

private:
    // The label's centre in the form's coordinates, which realmouse::click takes together with the
    // form.
    QPoint helpLabelCentre() const
    {
        return realmouse::centreOf(m_form.get(), m_form->helpLabel());
    }
    void clickHelpLabel() { realmouse::click(m_form.get(), helpLabelCentre()); }
    // A key of the keyboard, to the focused control.
    static void pressShiftF1()
    {
        // Sent to whichever widget holds the focus, so the shortcut has to work from there and not
        // only from the label.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
    }

    // Declared before m_form, so even without cleanup the form would be destroyed before the
    // folder it was started on.
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
