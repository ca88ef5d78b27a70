// The pictures at any scale. At a scale of 1 the window looks exactly as it did before it had
// larger pictures: its grab after start is compared pixel for pixel with a reference grabbed then
// (fixtures/start-at-scale-1.png). At a scale of 2 the panels, the back and the preview show the
// 128-pixel pictures pixel for pixel, and the palette draws its small images from them. A window
// moved to a screen of another scale shows the pictures at that screen's size, and every control
// keeps showing the same picture as the palette. The window icon is the designed 32 x 32 picture at
// a scale of 1 and the 64-pixel one at a scale of 2.
//
// Each case needs its screens: a scale of 1, a screen of scale 2 large enough for the window
// (fixtures/large-screen-scale-2.json), or two screens of scales 1 and 2
// (fixtures/two-screens.json); CTest runs each with its own, and a case skips elsewhere.
#include "app/mainwindow.h"
#include "board/board.h"
#include "editor/prizeeditor.h"
#include "widgets/frame.h"
#include "widgets/picturecontrol.h"

#include "datafolder.h"
#include "formmouse.h"
#include "startedform.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QtTest>

using namespace tessaron;

namespace {

// A picture file's pixels as they are, one to a pixel whatever its name says of its scale.
QImage assetImage(const QString &name)
{
    QImage image(QStringLiteral(TESSARON_ASSETS "/%1").arg(name));
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString designFile(int design, bool doubleSize)
{
    return QStringLiteral("%1%2.png")
        .arg(design, 2, 10, QLatin1Char('0'))
        .arg(doubleSize ? QStringLiteral("@2x") : QString());
}

// How many pixels of two images of the same size differ; -1 when the sizes differ.
qsizetype differingPixels(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return -1;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

// The mean difference of two images of the same size, over every colour channel of every pixel.
double meanDifference(const QImage &actual, const QImage &expected)
{
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q))
                + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// A picture drawn from its top-left corner over a background, cut to a size.
QImage over(const QColor &background, const QImage &picture, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.drawImage(0, 0, picture);
    return image;
}

// The device pixels of a picture box's client area, inside its one-pixel border.
QImage clientPixels(PictureControl *box)
{
    const QImage grab = box->grab().toImage();
    const qreal ratio = grab.devicePixelRatio();
    return grab.copy(
        QRectF(ratio, ratio, (box->width() - 2) * ratio, (box->height() - 2) * ratio).toRect());
}

} // namespace

class ScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        startForm(m_form, *m_folder);
    }

    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    void start_atScaleOne_looksAsBefore()
    {
        requireScale(1);
        const QImage grab = m_form->grab().toImage();
        const QImage reference(QFINDTESTDATA("fixtures/start-at-scale-1.png"));
        QVERIFY(!reference.isNull());
        const qsizetype differences = differingPixels(grab, reference);
        if (differences != 0) {
            const QString saved = QDir::temp().filePath(QStringLiteral("tessaron-start-grab.png"));
            grab.save(saved);
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ from the reference; the grab is %2")
                                 .arg(differences)
                                 .arg(saved)));
        }
    }

    void windowIcon_isDesignedIconAtScaleOneAndDoubleSizeAtTwo_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("file");
        QTest::newRow("scale 1") << 1.0 << "icon.png";
        QTest::newRow("scale 2") << 2.0 << "icon-64.png";
    }

    void windowIcon_isDesignedIconAtScaleOneAndDoubleSizeAtTwo()
    {
        QFETCH(qreal, ratio);
        QFETCH(QString, file);
        const QImage icon = m_form->windowIcon().pixmap(QSize(32, 32), ratio).toImage();
        QCOMPARE(differingPixels(icon, assetImage(file)), 0);
    }

    void faces_atScaleTwo_showDoubleSizePictures_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("file");
        QTest::newRow("a face-down panel shows the back") << "panel(0)"
                                                          << "back@2x.png";
        QTest::newRow("a panel shows the design dropped on it") << "panel(6)"
                                                                << "12@2x.png";
        QTest::newRow("the preview shows the design dropped on it") << "preview"
                                                                    << "30@2x.png";
    }

    void faces_atScaleTwo_showDoubleSizePictures()
    {
        QFETCH(QString, control);
        QFETCH(QString, file);
        requireScale(2);
        dropDesign(12, board().panel(6));
        dropDesign(30, m_form->editor().preview());

        PictureControl *box = control == QLatin1String("preview")
            ? m_form->editor().preview()
            : board().panel(control.mid(6).chopped(1).toInt());
        const QImage client = clientPixels(box);
        QCOMPARE(client.size(), QSize(126, 126));
        const QColor background = box->palette().color(QPalette::Base);
        QCOMPARE(differingPixels(client, over(background, assetImage(file), client.size())), 0);
    }

    void palette_atScaleTwo_drawsFromDoubleSizePictures()
    {
        requireScale(2);
        const QImage grab = m_form->grab().toImage();
        for (int design : {0, 12, 39}) {
            StretchedImage *card = board().paletteImage(design);
            QCOMPARE(card->picture().size(), QSize(128, 128));
            const QRect place(card->mapTo(m_form.get(), QPoint(0, 0)) * 2, card->size() * 2);
            const QImage drawn = grab.copy(place);
            // The palette's images are smaller than their pictures: scaled from the 128-pixel
            // picture they stay close to it, from the 64-pixel one they would not.
            const QImage fromSharp
                = over(QColor(0, 128, 0),
                       assetImage(designFile(design, true))
                           .scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                       place.size());
            const QImage fromSmall
                = over(QColor(0, 128, 0),
                       assetImage(designFile(design, false))
                           .scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                       place.size());
            const double sharp = meanDifference(drawn, fromSharp);
            const double small = meanDifference(drawn, fromSmall);
            QVERIFY2(sharp < 1 && sharp < small / 2,
                     qPrintable(QStringLiteral("design %1: %2 from the 128-pixel picture, %3 from "
                                               "the 64-pixel one")
                                    .arg(design)
                                    .arg(sharp)
                                    .arg(small)));
        }
    }

    void movedToScreenOfScaleTwo_showsSamePicturesAtDoubleSize()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.size() != 2)
            QSKIP("needs two screens, of scales 1 and 2 (fixtures/two-screens.json)");
        requireScale(1);
        dropDesign(12, board().panel(6));
        formmouse::dragOnto(*m_form, board().panel(6), m_form->editor().preview());

        m_form->windowHandle()->setScreen(screens.at(1));
        QTRY_COMPARE(m_form->devicePixelRatioF(), 2.0);
        QCOMPARE(board().paletteImage(12)->picture().size(), QSize(128, 128));
        QCOMPARE(board().backPicture().size(), QSize(128, 128));
        expectFaces(12);
        QCOMPARE(differingPixels(clientPixels(board().panel(6)),
                                 over(Qt::white, assetImage(designFile(12, true)), {126, 126})),
                 0);
        QCOMPARE(board().panel(6)->accessibleName(), QStringLiteral("パネル 7: 剣"));
        QCOMPARE(board().panel(0)->accessibleName(), QStringLiteral("パネル 1: 裏"));
        QCOMPARE(m_form->editor().preview()->accessibleName(), QStringLiteral("プレビュー: 剣"));

        m_form->windowHandle()->setScreen(screens.at(0));
        QTRY_COMPARE(m_form->devicePixelRatioF(), 1.0);
        QCOMPARE(board().paletteImage(12)->picture().size(), QSize(64, 64));
        expectFaces(12);
        QCOMPARE(differingPixels(clientPixels(board().panel(6)),
                                 over(Qt::white, assetImage(designFile(12, false)), {63, 63})),
                 0);
    }

private:
    Board &board() const { return m_form->board(); }

    void requireScale(qreal ratio)
    {
        if (!qFuzzyCompare(m_form->screen()->devicePixelRatio(), ratio))
            QSKIP("needs a screen of another scale; CTest runs this case with one");
    }

    void dropDesign(int design, QWidget *target) { formmouse::dropDesign(*m_form, design, target); }

    // Panel 6 and the preview show the very picture of the palette's design, every other panel the
    // very back picture.
    void expectFaces(int design)
    {
        const qint64 shown = board().paletteImage(design)->picture().cacheKey();
        QCOMPARE(board().panel(6)->picture().cacheKey(), shown);
        QCOMPARE(m_form->editor().preview()->picture().cacheKey(), shown);
        for (int panel = 0; panel < Board::PanelCount; ++panel) {
            if (panel != 6)
                QCOMPARE(board().panel(panel)->picture().cacheKey(),
                         board().backPicture().cacheKey());
        }
    }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(ScaleTest)
#include "tst_scale.moc"
