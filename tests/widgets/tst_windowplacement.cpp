// Where a second window opens beside the window it belongs to: beside it where the screen has
// room, else where it covers the least of it, and always on the screen's free area when it fits.
#include "widgets/windowplacement.h"

#include <QtTest>

using namespace tessaron;

namespace {

// The main window's frame and the overview's under openbox (borders of 1, a title bar of 20 and a
// bottom edge of 5 pixels).
const QSize Main(633, 537);
const QSize Second(482, 465);

qint64 areaOf(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void placed_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("window"); // the top-left corner of a window of size Main
        QTest::addColumn<QPoint>("placed"); // of the second, of size Second

        QTest::newRow("room on the right")
            << QRect(0, 0, 1920, 1080) << QPoint(644, 264) << QPoint(1277, 264);
        QTest::newRow("just room on the right")
            << QRect(0, 0, 1600, 900) << QPoint(485, 100) << QPoint(1118, 100);
        QTest::newRow("room on the left only")
            << QRect(0, 0, 1600, 900) << QPoint(900, 200) << QPoint(418, 200);
        QTest::newRow("a pixel too little on the right, room on the left")
            << QRect(0, 0, 1600, 900) << QPoint(486, 100) << QPoint(4, 100);
        QTest::newRow("room below only, under its left edge")
            << QRect(0, 0, 1100, 1600) << QPoint(233, 531) << QPoint(233, 1068);
        QTest::newRow("room above only")
            << QRect(0, 0, 1100, 1100) << QPoint(233, 520) << QPoint(233, 55);
        QTest::newRow("beside it, moved up to stay on the screen")
            << QRect(0, 0, 1920, 1080) << QPoint(0, 700) << QPoint(633, 615);
        QTest::newRow("no room: the right bottom corner, not a pixel's difference on the left")
            << QRect(0, 0, 1024, 768) << QPoint(196, 108) << QPoint(542, 303);
        QTest::newRow("no room, off centre: the corner that covers least")
            << QRect(0, 0, 1024, 768) << QPoint(330, 108) << QPoint(0, 303);
        QTest::newRow("a desktop panel above, a second screen on the left")
            << QRect(1920, 30, 1024, 738) << QPoint(2116, 123) << QPoint(2462, 303);
        QTest::newRow("the window off the screen's free area")
            << QRect(0, 30, 1920, 1050) << QPoint(1700, 0) << QPoint(1218, 30);
    }

    void placed()
    {
        QFETCH(QRect, screen);
        QFETCH(QPoint, window);
        QFETCH(QPoint, placed);

        const QRect main(window, Main);
        QCOMPARE(tessaron::placeBeside(main, Second, Second, screen), QRect(placed, Second));
    }

    // A window that can be made smaller fits the room beside the other, or the screen; it is
    // never smaller than its minimum, nor larger than the screen.
    void placed_madeToFit_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("window");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("as wide as the room on the right")
            << QRect(0, 0, 1280, 1024) << QPoint(323, 243) << QRect(956, 243, 324, 560);
        QTest::newRow("on the left, where the right has less than its minimum")
            << QRect(0, 0, 1280, 1024) << QPoint(340, 243) << QRect(0, 243, 340, 560);
        QTest::newRow("below, as low as the room there")
            << QRect(0, 0, 900, 1200) << QPoint(133, 200) << QRect(133, 737, 600, 463);
        QTest::newRow("a screen smaller than both windows, a scale of 2 on 1280 x 1024")
            << QRect(0, 0, 640, 512) << QPoint(0, 0) << QRect(40, 0, 600, 512);
    }

    void placed_madeToFit()
    {
        QFETCH(QRect, screen);
        QFETCH(QPoint, window);
        QFETCH(QRect, placed);
        const QRect main(window, Main);
        const QRect got = tessaron::placeBeside(main, QSize(600, 560), QSize(320, 300), screen);
        QCOMPARE(got, placed);
        QVERIFY(screen.contains(got));
    }

    // With no room beside it, the second window covers the least it can of the first, but never a
    // part of it to keep clear (the prize data the overview leads to) where any place is clear.
    void placed_clearOfWhatItLeadsTo()
    {
        const QRect screen(0, 0, 1024, 768);
        const QRect main(QPoint(196, 108), Main);
        const QRect prizeData(main.left() + 25, main.top() + 428, 313, 97);
        const QRect placed = tessaron::placeBeside(main, Second, Second, screen, prizeData);
        QVERIFY(screen.contains(placed));
        QVERIFY2(!placed.intersects(prizeData),
                 qPrintable(QStringLiteral("at %1,%2").arg(placed.x()).arg(placed.y())));
    }

    // Every place on a small screen, for the rule itself: on the screen, covering nothing when any
    // place covers nothing, else within a hundredth of the window of the least any place covers.
    void placeBeside_coversNoMoreThanAnyPlace()
    {
        const QRect screen(0, 0, 1280, 1024);
        const QSize small(300, 200);
        for (int x = 0; x + Main.width() <= screen.width(); x += 37) {
            for (int y = 0; y + Main.height() <= screen.height(); y += 29) {
                const QRect main(QPoint(x, y), Main);
                qint64 least = areaOf(main);
                for (int px = 0; px + small.width() <= screen.width(); ++px) {
                    for (int py = 0; py + small.height() <= screen.height(); py += 3)
                        least = std::min(least, areaOf(main & QRect(QPoint(px, py), small)));
                }
                const QRect placed = tessaron::placeBeside(main, small, small, screen);
                QCOMPARE(placed.size(), small);
                QVERIFY(screen.contains(placed));
                const qint64 covered = areaOf(main & placed);
                const qint64 allowed = least == 0 ? 0 : least + areaOf(main) / 100;
                QVERIFY2(covered <= allowed,
                         qPrintable(QStringLiteral("at %1,%2: covers %3, least %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(covered)
                                        .arg(least)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "tst_windowplacement.moc"
