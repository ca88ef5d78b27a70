// The pictures as the program carries them, decoded at build time: each one pixel for pixel the
// PNG file it was made from, at its device pixel ratio, and drawn from where it lies in the
// program without a copy.
#include "assets/pictureassets.h"

#include <QPixmap>
#include <QtTest>

using namespace tessaron;

namespace {

// The file's pixels as Qt reads them (with a device pixel ratio of 2 for a name ending in @2x),
// premultiplied as they are drawn.
QImage filePixels(const QString &name)
{
    return QImage(QStringLiteral(TESSARON_ASSETS "/%1").arg(name))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class PictureAssetsTest : public QObject
{
    Q_OBJECT

private slots:
    void picture_isItsFilePixelForPixel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("ratio");
        for (int design = 0; design < 40; ++design) {
            const QString name = QStringLiteral("%1").arg(design, 2, 10, QLatin1Char('0'));
            QTest::newRow(qPrintable(name)) << name + QStringLiteral(".png") << 64 << 1.0;
            QTest::newRow(qPrintable(name + QStringLiteral("@2x")))
                << name + QStringLiteral("@2x.png") << 128 << 2.0;
        }
        QTest::newRow("back") << "back.png" << 64 << 1.0;
        QTest::newRow("back@2x") << "back@2x.png" << 128 << 2.0;
        QTest::newRow("icon") << "icon.png" << 32 << 1.0;
        QTest::newRow("icon-64") << "icon-64.png" << 64 << 1.0;
    }

    void picture_isItsFilePixelForPixel()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(qreal, ratio);

        const QImage picture = pictureAsset(name);
        QCOMPARE(picture.size(), QSize(size, size));
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), filePixels(name));
    }

    void picture_isDrawnWhereItLies()
    {
        const QImage picture = pictureAsset(u"07.png");
        QCOMPARE(pictureAsset(u"07.png").constBits(), picture.constBits());
        QCOMPARE(QPixmap::fromImage(picture).toImage().constBits(), picture.constBits());
    }

    void unknownName_givesNullImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such design") << "40.png";
        QTest::newRow("another case") << "BACK.PNG";
        QTest::newRow("no extension") << "back";
        QTest::newRow("empty") << "";
    }

    void unknownName_givesNullImage()
    {
        QFETCH(QString, name);
        QVERIFY(pictureAsset(name).isNull());
    }
};

QTEST_MAIN(PictureAssetsTest)
#include "tst_pictureassets.moc"
