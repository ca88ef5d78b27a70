// What screen readers call the designs: the program's names are the last column of the design
// table that lists each picture's source, one distinct name to a design, and the back is 裏.
#include "board/board.h"
#include "designs/designnames.h"

#include <QFile>
#include <QSet>
#include <QtTest>

using namespace tessaron;

class DesignNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void design_isNamedAsInTheDesignTable_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<QString>("name");
        QFile table(QStringLiteral(TESSARON_ASSETS "/design-mapping.tsv"));
        QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
        int rows = 0;
        for (const QString &line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'));
            QTest::addRow("%s", qPrintable(fields.first()))
                << fields.first().toInt() << fields.last();
            ++rows;
        }
        QCOMPARE(rows, Board::DesignCount);
    }

    void design_isNamedAsInTheDesignTable()
    {
        QFETCH(int, design);
        QFETCH(QString, name);
        QCOMPARE(designName(design), name);
    }

    void names_tellEveryPictureApart()
    {
        QSet<QString> names {backName()};
        for (int design = 0; design < Board::DesignCount; ++design)
            names.insert(designName(design));
        QCOMPARE(names.size(), Board::DesignCount + 1);
        QCOMPARE(backName(), QStringLiteral("裏"));
    }
};

QTEST_GUILESS_MAIN(DesignNamesTest)
#include "tst_designnames.moc"
