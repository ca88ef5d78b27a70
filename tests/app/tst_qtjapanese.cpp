// Qt's own words in the window are Japanese whatever the desktop's language: the buttons of the
// message boxes the window shows and the name entry's edit menu.
#include "app/qtjapanese.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

using namespace tessaron;

class QtJapaneseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An English desktop: the translation is loaded all the same.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(installQtJapanese(*QCoreApplication::instance()));
    }

    void messageBoxButtons_areJapanese_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << QMessageBox::Ok << QStringLiteral("OK");
        QTest::newRow("Retry") << QMessageBox::Retry << QStringLiteral("再試行");
        QTest::newRow("Close") << QMessageBox::Close << QStringLiteral("閉じる");
        QTest::newRow("Yes") << QMessageBox::Yes << QStringLiteral("はい(Y)");
        QTest::newRow("No") << QMessageBox::No << QStringLiteral("いいえ(N)");
    }

    void messageBoxButtons_areJapanese()
    {
        QFETCH(QMessageBox::StandardButton, button);
        QFETCH(QString, text);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Tessaron"), QStringLiteral("?"),
                        button);
        QCOMPARE(box.button(button)->text().remove(QLatin1Char('&')), text);
    }

    void lineEditMenu_isJapanese()
    {
        QLineEdit entry(QStringLiteral("景品"));
        std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        QVERIFY(!texts.isEmpty());
        // Nothing English is left but a shortcut key: "元に戻す(&U)\tCtrl+Z".
        static const QRegularExpression shortcutKey(QStringLiteral("\\(&.\\)|\\t.*$"));
        for (QString text : texts) {
            text.remove(shortcutKey);
            QVERIFY2(!text.isEmpty()
                         && !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                     qPrintable(texts.join(QLatin1Char('|'))));
        }
    }
};

QTEST_MAIN(QtJapaneseTest)
#include "tst_qtjapanese.moc"
