// The help label: activation shows text 1; clicks cycle through texts 2, 3, 1 …; texts shown by
// other controls do not move the cycle; the window activated again changes nothing.
#include "editor/prizeeditor.h"
#include "engine/fonts.h"
#include "engine/label.h"
#include "window/form1.h"
#include "window/helpmessages.h"

#include "datafolder.h"
#include "realmouse.h"

#include <QtTest>

using namespace tessaron;

namespace {
// The label's text is compared exactly, so these strings must match the window's own texts
// character for character.
const QString Text1 = QStringLiteral("右の絵柄をドラッグ＆ドロップすることでパネル上に置けます");
const QString Text2 = QStringLiteral("パネル上の絵柄も同様にドラッグ＆ドロップできます");
const QString Text3 = QStringLiteral("右クリックでパネルを裏返します");
const QString Text7 = QStringLiteral("リストの景品データはダブルクリックで消去できます");
} // namespace

class HelpTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }

    // Each test gets a fresh folder and window, so the cycle starts again at text 1; an empty
    // result from start() means it started.
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        m_form = std::make_unique<Form1>(m_folder->filePath());
        QVERIFY(!m_form->start());
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // The window goes before the folder that holds its file.
    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    void activation_showsFirstText() { QCOMPARE(m_form->Label1()->text(), Text1); }

    void helpTexts_areTheWindowsOwn_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << Text1;
        QTest::newRow("2") << 2 << Text2;
        QTest::newRow("3") << 3 << Text3;
        QTest::newRow("4") << 4
                           << QStringLiteral("テキストボックスに新しい景品名を入力しEnterキーを押し"
                                             "てくださいリストに追加されます");
        QTest::newRow("5") << 5
                           << QStringLiteral(
                                  "新しい景品名を追加するには「新しい景品」ボタンを押してください");
        QTest::newRow("6") << 6 << QStringLiteral("このカードは景品がありません");
        QTest::newRow("7") << 7 << Text7;
        // Indexes outside 1 to 7 give an empty text.
        QTest::newRow("0 stays empty") << 0 << QString();
        QTest::newRow("8 stays empty") << 8 << QString();
        QTest::newRow("10 stays empty") << 10 << QString();
    }

    void helpTexts_areTheWindowsOwn()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(m_form->help().HelpText(index), text);
    }

    void clicks_cycleTwoThreeOne()
    {
        // Seven clicks go round the cycle more than twice, so the step from text 3 back to text 1
        // is checked twice.
        const QStringList expected = {Text2, Text3, Text1, Text2, Text3, Text1, Text2};
        for (const QString &text : expected) {
            clickLabel1();
            QCOMPARE(m_form->Label1()->text(), text);
        }
    }

    void click_afterAnotherText_continuesCycle()
    {
        clickLabel1(); // text 2
        // Another control's text replaces what the label shows but leaves the cycle at 2, so the
        // next click gives text 3.
        m_form->help().show(PrizeEditor::DoubleClickRemoves);
        QCOMPARE(m_form->Label1()->text(), Text7);
        clickLabel1();
        QCOMPARE(m_form->Label1()->text(), Text3);
        m_form->help().show(PrizeEditor::NoPrizes);
        clickLabel1();
        QCOMPARE(m_form->Label1()->text(), Text1);
    }

    // Only a left click moves the cycle: after a right click the label still shows text 1.
    void rightClick_doesNotAdvanceCycle()
    {
        realmouse::click(m_form.get(), label1Centre(), Qt::RightButton);
        QCOMPARE(m_form->Label1()->text(), Text1);
    }

    void activatingAgain_changesNothing()
    {
        clickLabel1(); // text 2, the cycle stands at 2
        // The window is activated in two ways, by a sent WindowActivate event and by
        // activateWindow(); neither may bring text 1 back nor reset the index.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_form.get(), &activate);
        m_form->activateWindow();
        QCoreApplication::processEvents();
        QCOMPARE(m_form->Label1()->text(), Text2);
        // HelpIndex holds the cycle's position, the text the last click showed.
        QCOMPARE(m_form->help().HelpIndex(), 2);
        clickLabel1();
        QCOMPARE(m_form->Label1()->text(), Text3);
    }

private:
    // The label's centre is mapped into the window's coordinates because realmouse delivers clicks
    // through the window, as a user's mouse does.
    QPoint label1Centre() const { return realmouse::centreOf(m_form.get(), m_form->Label1()); }
    void clickLabel1() { realmouse::click(m_form.get(), label1Centre()); }

    std::unique_ptr<DataFolder> m_folder;
    // This member is declared after the folder, so it is destroyed before it even if cleanup does
    // not run.
    std::unique_ptr<Form1> m_form;
};

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
