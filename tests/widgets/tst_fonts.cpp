// Which font the window asks for: the Windows font where it is installed, the metric-compatible
// stand-in where it is not, the Windows name where neither is.
#include "widgets/fonts.h"

#include <QTest>

using tessaron::familyToAskFor;

class FontsTest : public QObject
{
    Q_OBJECT

private slots:
    void familyToAskFor_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("asked");
        QTest::newRow("the stand-in only")
            << QStringList {"DejaVu Sans", "IPAGothic"} << "IPAGothic";
        QTest::newRow("the stand-in of a foundry")
            << QStringList {"IPAGothic [IPA]", "IPAGothic [other]"} << "IPAGothic";
        QTest::newRow("the Windows font, by its Japanese name")
            << QStringList {"IPAGothic", "ＭＳ ゴシック"} << "ＭＳ ゴシック";
        QTest::newRow("the Windows font, by its English name")
            << QStringList {"MS Gothic", "IPAGothic"} << "MS Gothic";
        // With neither font installed, the first of the Windows names passed in is asked for.
        QTest::newRow("neither") << QStringList {"DejaVu Sans"} << "ＭＳ ゴシック";
        QTest::newRow("a name that only begins alike")
            << QStringList {"MS Gothic Neo", "IPAGothic"} << "IPAGothic";
    }

    void familyToAskFor()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, asked);
        // The global function is named with :: because, inside the class, this slot's own name
        // would hide it.
        QCOMPARE(::familyToAskFor(installed,
                                  {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")},
                                  QStringLiteral("IPAGothic")),
                 asked);
    }
};

// The choice works on a list of names it is given, so the test needs no GUI.
QTEST_GUILESS_MAIN(FontsTest)
#include "tst_fonts.moc"
