// The prize list editor, driven as the user drives it: designs dragged onto the preview with the
// mouse, clicks on the button, the list and the spinner, names typed into the entry. What counts
// is what the frame shows and what lands in the prize table and in Data.ini.
#include "board/board.h"
#include "editor/prizeeditor.h"
#include "engine/fonts.h"
#include "engine/label.h"
#include "engine/picturecontrol.h"
#include "engine/updown.h"
#include "prizes/prizetable.h"
#include "window/form1.h"

#include "datafolder.h"
#include "helptexts.h"
#include "prizerecords.h"
#include "realmouse.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace tessaron;

using namespace helptexts;

class EditorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }

    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        startForm();
    }

    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    void start_frameIsIdle()
    {
        QVERIFY(!editor().Command2()->isEnabled());
        QVERIFY(!editor().Text1()->isEnabled());
        QCOMPARE(editor().Text1()->text(), QStringLiteral("景品名を入力"));
        QCOMPARE(editor().List1()->count(), 0);
        QCOMPARE(editor().Label3()->text(), QStringLiteral("0"));
        QCOMPARE(editor().Label4()->text(), QStringLiteral("獲得数"));
        QCOMPARE(editor().Command2()->text(), QStringLiteral("新しい景品"));
        QVERIFY(editor().Picture2()->picture().isNull());
    }

    void typicalUse_landsInDataIni()
    {
        dropDesignOnPreview(12);
        QCOMPARE(editor().Picture2()->picture().cacheKey(),
                 m_form->board().Card(12)->picture().cacheKey());
        QCOMPARE(m_form->Label1()->text(), PressNewPrize);
        QVERIFY(editor().Command2()->isEnabled());
        QVERIFY(editor().UpDown1()->isEnabled());

        click(editor().Command2());
        QCOMPARE(m_form->Label1()->text(), TypeNewPrize);
        QVERIFY(editor().Text1()->isEnabled());
        QVERIFY(editor().Text1()->hasFocus());
        QCOMPARE(editor().Text1()->selectedText(), QStringLiteral("景品名を入力"));

        QTest::keyClicks(editor().Text1(), QStringLiteral("Ruby sword"));
        QTest::keyClick(editor().Text1(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList {"Ruby sword"});
        QCOMPARE(m_form->prizeTable().name(12, 0), QStringLiteral("Ruby sword"));
        QCOMPARE(m_form->prizeTable().count(12, 0), 1);

        clickItem(0);
        QCOMPARE(editor().Label3()->text(), QStringLiteral("1"));
        QCOMPARE(m_form->Label1()->text(), DoubleClickRemoves);

        clickArrow(Up);
        QCOMPARE(editor().Label3()->text(), QStringLiteral("2"));
        QCOMPARE(m_form->prizeTable().count(12, 0), 2);

        m_form->close();
        QCOMPARE(prizeRecord(m_folder->bytes(), 12, 0), QByteArray("\"Ruby sword\",2"));
    }

    void enter_storesInNextSlotOfShownList()
    {
        seedList(20, {"a", "b", "c"});
        dropDesignOnPreview(20);
        QCOMPARE(listItems(), (QStringList {"a", "b", "c"}));
        addName(QStringLiteral("①髙～ｱｲｳ"));
        QCOMPARE(listItems().last(), QStringLiteral("①髙～ｱｲｳ"));
        QCOMPARE(m_form->prizeTable().name(20, 3), QStringLiteral("①髙～ｱｲｳ"));
        QCOMPARE(m_form->prizeTable().count(20, 3), 1);
        // The entry keeps its text: a further Enter adds the same name again.
        QTest::keyClick(editor().Text1(), Qt::Key_Return);
        QCOMPARE(m_form->prizeTable().name(20, 4), QStringLiteral("①髙～ｱｲｳ"));
        m_form->close();
        QCOMPARE(prizeRecord(m_folder->bytes(), 20, 3),
                 QByteArray("\"\x87\x40\xFB\xFC\x81\x60\xB1\xB2\xB3\",1"));
    }

    void enter_addressesShownDesignNotLastPressed()
    {
        dropDesignOnPreview(12);
        // Design 30 pressed and released outside any drop target: the list still shows design 12.
        dragDesign(30, centreOf(m_form->board().Command1()));
        QCOMPARE(int(m_form->board().CurrentDesign()), 30);
        addName(QStringLiteral("Shield"));
        QCOMPARE(m_form->prizeTable().name(12, 0), QStringLiteral("Shield"));
        QCOMPARE(m_form->prizeTable().list(30), QStringList());
        clickItem(0);
        clickArrow(Up);
        QCOMPARE(m_form->prizeTable().count(12, 0), 2);
        doubleClickItem(0);
        QCOMPARE(m_form->prizeTable().list(12), QStringList());
    }

    void symbolDesign_showsNoPrizesAndStoresNothing()
    {
        dropDesignOnPreview(12);
        click(editor().Command2());
        dropDesignOnPreview(3);
        QCOMPARE(listItems(), QStringList());
        QCOMPARE(editor().Label3()->text(), QStringLiteral("0"));
        QCOMPARE(m_form->Label1()->text(), NoPrizes);
        QVERIFY(!editor().Command2()->isEnabled());
        QVERIFY(!editor().UpDown1()->isEnabled());
        QVERIFY(editor().Text1()->isEnabled()); // keeps the state it had
        const QByteArray before = encodedTable();
        QTest::keyClick(editor().Text1(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList());
        QCOMPARE(encodedTable(), before);
    }

    void noDesignYet_enterStoresNothing()
    {
        editor().Text1()->setEnabled(true);
        const QByteArray before = encodedTable();
        QTest::keyClick(editor().Text1(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList());
        QCOMPARE(encodedTable(), before);
    }

    void emptyName_appendsEmptyItemBehindWhichTheListEnds()
    {
        dropDesignOnPreview(9);
        click(editor().Command2());
        editor().Text1()->clear();
        QTest::keyClick(editor().Text1(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList {QString()});
        QCOMPARE(m_form->prizeTable().count(9, 0), 1);
        addName(QStringLiteral("Gem"));
        QCOMPARE(m_form->prizeTable().name(9, 1), QStringLiteral("Gem"));
        dropDesignOnPreview(9);
        QCOMPARE(listItems(), QStringList());
    }

    void doubleClick_removesEntryAndMovesTheRestUp()
    {
        seedList(25, {"one", "two", "three"});
        m_form->prizeTable().setCount(25, 2, 7);
        dropDesignOnPreview(25);
        doubleClickItem(1);
        QCOMPARE(listItems(), (QStringList {"one", "three"}));
        QCOMPARE(m_form->prizeTable().list(25), (QStringList {"one", "three"}));
        QCOMPARE(m_form->prizeTable().count(25, 1), 7);
        QCOMPARE(m_form->Label1()->text(), DoubleClickRemoves); // from the first click
        // Nothing is selected after the removal: the spinner changes no count.
        clickArrow(Up);
        QCOMPARE(m_form->prizeTable().count(25, 0), 1);
        QCOMPARE(m_form->prizeTable().count(25, 1), 7);
    }

    void spinner_withEmptyList_changesOnlyTheDisplay()
    {
        dropDesignOnPreview(10);
        const QByteArray before = encodedTable();
        clickArrow(Up);
        QCOMPARE(editor().Label3()->text(), QStringLiteral("1"));
        QCOMPARE(encodedTable(), before);
    }

    void spinner_stepsFromShownCount_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<int>("expected");
        QTest::newRow("5 up") << 5 << int(Up) << 6;
        QTest::newRow("5 down") << 5 << int(Down) << 4;
        QTest::newRow("0 down stays") << 0 << int(Down) << 0;
        QTest::newRow("99 up stays") << 99 << int(Up) << 99;
        QTest::newRow("120 from the file, up stays") << 120 << int(Up) << 120;
        QTest::newRow("120 from the file, down by one") << 120 << int(Down) << 119;
        QTest::newRow("255 down by one") << 255 << int(Down) << 254;
    }

    void spinner_stepsFromShownCount()
    {
        QFETCH(int, stored);
        QFETCH(int, arrow);
        QFETCH(int, expected);
        seedList(33, {"first", "second"});
        m_form->prizeTable().setCount(33, 1, static_cast<quint8>(stored));
        dropDesignOnPreview(33);
        clickItem(0);
        clickItem(1);
        QCOMPARE(editor().Label3()->text(), QString::number(stored));
        clickArrow(Arrow(arrow));
        QCOMPARE(editor().Label3()->text(), QString::number(expected));
        QCOMPARE(int(m_form->prizeTable().count(33, 1)), expected);
        QCOMPARE(m_form->prizeTable().count(33, 0), 1);
    }

    void spinner_heldRepeats()
    {
        seedList(14, {"cup"});
        dropDesignOnPreview(14);
        clickItem(0);
        QWindow *window = m_form->windowHandle();
        const QPoint up = arrowPoint(Up);
        QTest::mousePress(window, Qt::LeftButton, {}, up);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->prizeTable().count(14, 0) >= 4, 3000);
        QTest::mouseRelease(window, Qt::LeftButton, {}, up);
        const int released = m_form->prizeTable().count(14, 0);
        QTest::qWait(300);
        QCOMPARE(int(m_form->prizeTable().count(14, 0)), released);
        QCOMPARE(editor().Label3()->text(), QString::number(released));
    }

    void spinner_disabledRaisesNothing()
    {
        seedList(14, {"cup"});
        dropDesignOnPreview(14);
        clickItem(0);
        dropDesignOnPreview(2);
        QSignalSpy changes(editor().UpDown1(), &UpDown::valueChanged);
        clickArrow(Up);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(editor().Label3()->text(), QStringLiteral("0"));
    }

    void fullList_refusesFurtherName()
    {
        QStringList names;
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
            names << QStringLiteral("prize %1").arg(slot);
        seedList(38, names);
        dropDesignOnPreview(38);
        QCOMPARE(listItems().size(), 41);
        const QByteArray before = encodedTable();
        addName(QStringLiteral("one too many"));
        QCOMPARE(listItems().size(), 41);
        QCOMPARE(encodedTable(), before);
        QVERIFY(m_form->Label1()->text().contains(QStringLiteral("いっぱい")));
        // Removing one makes room again, and the last slot is free afterwards.
        doubleClickItem(0);
        QCOMPARE(m_form->prizeTable().name(38, 40), QString());
        addName(QStringLiteral("room again"));
        QCOMPARE(m_form->prizeTable().name(38, 40), QStringLiteral("room again"));
    }

    void unkeepableName_isRefusedAndStaysInEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        QTest::newRow("double quote") << QStringLiteral("7\"sword") << QStringLiteral("「\"」");
        QTest::newRow("line break") << QStringLiteral("a\nb") << QStringLiteral("改行");
        QTest::newRow("emoji") << QStringLiteral("cake🍰") << QStringLiteral("「🍰」");
        QTest::newRow("hangul") << QStringLiteral("상품") << QStringLiteral("「상」");
    }

    void unkeepableName_isRefusedAndStaysInEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, notice);
        dropDesignOnPreview(11);
        click(editor().Command2());
        editor().Text1()->setText(name);
        const QByteArray before = encodedTable();
        QTest::keyClick(editor().Text1(), Qt::Key_Return);
        QCOMPARE(listItems(), QStringList());
        QCOMPARE(encodedTable(), before);
        QVERIFY2(m_form->Label1()->text().contains(notice), qPrintable(m_form->Label1()->text()));
        QCOMPARE(editor().Text1()->text(), name);
    }

    void inputMethod_commitsJapanese()
    {
        dropDesignOnPreview(16);
        click(editor().Command2());
        QVERIFY(editor().Text1()->testAttribute(Qt::WA_InputMethodEnabled));
        QInputMethodEvent preedit(QStringLiteral("けいひん"), {});
        QCoreApplication::sendEvent(editor().Text1(), &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("景品"));
        QCoreApplication::sendEvent(editor().Text1(), &commit);
        QTest::keyClick(editor().Text1(), Qt::Key_Return);
        QCOMPARE(m_form->prizeTable().name(16, 0), QStringLiteral("景品"));
    }

    void droppedPanel_showsItsFaceAndLastPressedDesignsList()
    {
        seedList(21, {"bag"});
        dragDesign(21, centreOf(m_form->board().Pict(4)));
        dropOnPreview(m_form->board().Pict(4));
        QCOMPARE(editor().Picture2()->picture().cacheKey(),
                 m_form->board().Card(21)->picture().cacheKey());
        QCOMPARE(listItems(), QStringList {"bag"});
        dropOnPreview(m_form->board().Pict(0)); // face down
        QCOMPARE(editor().Picture2()->picture().cacheKey(),
                 m_form->board().backPicture().cacheKey());
        QCOMPARE(listItems(), QStringList {"bag"});
    }

    void restart_showsStoredNames()
    {
        dropDesignOnPreview(12);
        addName(QStringLiteral("Long bow"));
        m_form->close();
        startForm();
        dropDesignOnPreview(12);
        QCOMPARE(listItems(), QStringList {"Long bow"});
    }

private:
    enum Arrow { Up, Down };

    PrizeEditor &editor() const { return m_form->editor(); }

    void startForm()
    {
        m_form = std::make_unique<Form1>(m_folder->filePath());
        const auto failure = m_form->start();
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    QPoint centreOf(QWidget *control) const { return realmouse::centreOf(m_form.get(), control); }
    void dragTo(QPoint from, QPoint to) { realmouse::dragAndDrop(m_form.get(), from, to); }

    void dragDesign(int design, QPoint to) { dragTo(centreOf(m_form->board().Card(design)), to); }
    void dropDesignOnPreview(int design) { dragDesign(design, centreOf(editor().Picture2())); }
    void dropOnPreview(QWidget *panel) { dragTo(centreOf(panel), centreOf(editor().Picture2())); }

    void click(QWidget *control) { realmouse::click(m_form.get(), centreOf(control)); }

    QPoint itemPoint(int row) const
    {
        QListWidget *list = editor().List1();
        const QRect rect = list->visualItemRect(list->item(row));
        return list->viewport()->mapTo(m_form.get(), rect.center());
    }

    void clickItem(int row) { realmouse::click(m_form.get(), itemPoint(row)); }

    void doubleClickItem(int row)
    {
        QWindow *window = m_form->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, itemPoint(row));
        QTest::mouseDClick(window, Qt::LeftButton, {}, itemPoint(row));
    }

    QPoint arrowPoint(Arrow arrow) const
    {
        UpDown *spinner = editor().UpDown1();
        const QRect rect = arrow == Up ? spinner->upArrowRect() : spinner->downArrowRect();
        return spinner->mapTo(m_form.get(), rect.center());
    }

    void clickArrow(Arrow arrow) { realmouse::click(m_form.get(), arrowPoint(arrow)); }

    void addName(const QString &name)
    {
        click(editor().Command2());
        editor().Text1()->setText(name);
        QTest::keyClick(editor().Text1(), Qt::Key_Return);
    }

    void seedList(int design, const QStringList &names)
    {
        for (int slot = 0; slot < names.size(); ++slot)
            m_form->prizeTable().storeEntry(design, slot, names.at(slot));
    }

    QStringList listItems() const
    {
        QStringList items;
        for (int row = 0; row < editor().List1()->count(); ++row)
            items << editor().List1()->item(row)->text();
        return items;
    }

    QByteArray encodedTable() const
    {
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
    std::unique_ptr<Form1> m_form;
};

QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
