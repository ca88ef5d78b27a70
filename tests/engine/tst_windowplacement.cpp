// Where a second window opens beside the window it belongs to: beside it where the screen has
// room, else where it covers the least of it, and always on the screen's free area when it fits.
#include "engine/windowplacement.h"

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
        QCOMPARE(tessaron::placeBeside(main, Second, screen), placed);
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
                const QRect placed(tessaron::placeBeside(main, small, screen), small);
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
