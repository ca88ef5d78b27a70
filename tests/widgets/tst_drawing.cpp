// The toolkit's hand-drawn pieces, drawn offscreen (pixel for pixel as on an X display) and read
// back: the frame's border and the gap its caption leaves, the label's flat border, the spinner's
// arrow buttons and the outline of a dragged control.
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/manualdrag.h"
#include "widgets/picturecontrol.h"
#include "widgets/updown.h"

#include <QImage>
#include <QtTest>

using namespace tessaron;

namespace {

const QColor Green(0, 128, 0);
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor EtchShadow(128, 128, 128);
const QColor Red(255, 0, 0);

// The default palette on this platform (Qt's Fusion colours), which the spinner is drawn with.
const QColor ButtonFace(239, 239, 239);
const QColor ButtonLight(255, 255, 255);
const QColor ButtonShadow(159, 159, 159);
const QColor Greyed(190, 190, 190);

// Where an image differs from a picture drawn as text, one character a pixel, with the legend
// naming each character's colour; empty when they are alike.
QString differences(const QImage &image, const QStringList &rows,
                    const QHash<QChar, QColor> &legend)
{
    if (image.size() != QSize(rows.first().size(), rows.size()))
        return QStringLiteral("the image is %1 x %2").arg(image.width()).arg(image.height());
    QStringList found;
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows.at(y).size(); ++x) {
            const QColor expected = legend.value(rows.at(y).at(x));
            const QColor actual = image.pixelColor(x, y);
            if (actual != expected) {
                found << QStringLiteral("(%1, %2) is %3, not %4")
                             .arg(x)
                             .arg(y)
                             .arg(actual.name(), expected.name());
            }
        }
    }
    return found.join(QStringLiteral("; "));
}

// A plain window in the form's green, as the controls stand on it.
void paintGreen(QWidget &widget)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, Green);
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

enum class Pressed { None, UpArrow, DownArrow };

} // namespace

class DrawingTest : public QObject
{
    Q_OBJECT

private slots:
    // A 60 x 40 frame captioned with two full-width characters. In IPAGothic at 15 pixels the
    // caption's line is 16 pixels high and 30 wide, so the border runs at y = 8 and the caption,
    // with a pixel on either side, breaks it from x = 7 to 38.
    void frame_data()
    {
        QTest::addColumn<Frame::Look>("look");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");

        const auto flat = Frame::Look::Flat;
        QTest::newRow("flat: background above the border") << flat << QPoint(3, 3) << Green;
        QTest::newRow("flat: top left corner") << flat << QPoint(0, 8) << Black;
        QTest::newRow("flat: top, left of the caption") << flat << QPoint(6, 8) << Black;
        QTest::newRow("flat: gap, left end") << flat << QPoint(7, 8) << Green;
        QTest::newRow("flat: gap, right end") << flat << QPoint(38, 8) << Green;
        QTest::newRow("flat: top, right of the caption") << flat << QPoint(39, 8) << Black;
        QTest::newRow("flat: top right corner") << flat << QPoint(59, 8) << Black;
        QTest::newRow("flat: left side") << flat << QPoint(0, 20) << Black;
        QTest::newRow("flat: right side") << flat << QPoint(59, 20) << Black;
        QTest::newRow("flat: bottom left corner") << flat << QPoint(0, 39) << Black;
        QTest::newRow("flat: bottom") << flat << QPoint(30, 39) << Black;
        QTest::newRow("flat: bottom right corner") << flat << QPoint(59, 39) << Black;
        QTest::newRow("flat: inside, by the corner") << flat << QPoint(1, 9) << Green;
        QTest::newRow("flat: inside, by the far corner") << flat << QPoint(58, 38) << Green;

        // The etched line: a grey rectangle with a white one a pixel below and right of it.
        const auto etched = Frame::Look::ThreeD;
        QTest::newRow("3-D: background above the border") << etched << QPoint(3, 3) << Green;
        QTest::newRow("3-D: top shadow") << etched << QPoint(0, 8) << EtchShadow;
        QTest::newRow("3-D: top light") << etched << QPoint(1, 9) << White;
        QTest::newRow("3-D: top shadow, left of the caption")
            << etched << QPoint(6, 8) << EtchShadow;
        QTest::newRow("3-D: top light, left of the caption") << etched << QPoint(6, 9) << White;
        QTest::newRow("3-D: gap in the shadow") << etched << QPoint(7, 8) << Green;
        QTest::newRow("3-D: gap in the light") << etched << QPoint(38, 9) << Green;
        QTest::newRow("3-D: top shadow, right of the caption")
            << etched << QPoint(39, 8) << EtchShadow;
        QTest::newRow("3-D: top light, right of the caption") << etched << QPoint(39, 9) << White;
        QTest::newRow("3-D: top right, shadow's end") << etched << QPoint(58, 8) << EtchShadow;
        QTest::newRow("3-D: top right, above the light") << etched << QPoint(59, 8) << Green;
        QTest::newRow("3-D: left shadow") << etched << QPoint(0, 20) << EtchShadow;
        QTest::newRow("3-D: left light") << etched << QPoint(1, 20) << White;
        QTest::newRow("3-D: inside the left side") << etched << QPoint(2, 20) << Green;
        QTest::newRow("3-D: right shadow") << etched << QPoint(58, 20) << EtchShadow;
        QTest::newRow("3-D: right light") << etched << QPoint(59, 20) << White;
        QTest::newRow("3-D: inside the right side") << etched << QPoint(57, 20) << Green;
        QTest::newRow("3-D: bottom shadow") << etched << QPoint(30, 38) << EtchShadow;
        QTest::newRow("3-D: bottom light") << etched << QPoint(30, 39) << White;
        QTest::newRow("3-D: bottom left, below the shadow") << etched << QPoint(0, 39) << Green;
    }

    void frame()
    {
        QFETCH(Frame::Look, look);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        Frame frame(QStringLiteral("絵柄"), look);
        frame.resize(60, 40);
        QCOMPARE(frame.grab().toImage().pixelColor(at), colour);
    }

    void frame_captionStaysInItsGap_data()
    {
        QTest::addColumn<Frame::Look>("look");
        QTest::newRow("flat") << Frame::Look::Flat;
        QTest::newRow("3-D") << Frame::Look::ThreeD;
    }

    void frame_captionStaysInItsGap()
    {
        QFETCH(Frame::Look, look);
        Frame frame(QStringLiteral("絵柄"), look);
        frame.resize(60, 40);
        const QImage image = frame.grab().toImage();
        // The caption's pixels, white or blended into the green at the glyphs' edges.
        int ink = 0;
        int white = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (colour == Green)
                    continue;
                QVERIFY2(
                    x >= 7 && x <= 38,
                    qPrintable(QStringLiteral("%1 at %2, %3").arg(colour.name()).arg(x).arg(y)));
                ++ink;
                white += colour == White;
            }
        }
        QVERIFY2(ink > 100 && white > 10, qPrintable(QStringLiteral("%1, %2").arg(ink).arg(white)));
    }

    void label_flatBorder_data()
    {
        QTest::addColumn<bool>("border");
        QTest::newRow("with a flat border") << true;
        QTest::newRow("without") << false;
    }

    void label_flatBorder()
    {
        QFETCH(bool, border);
        Label label {QString()};
        paintGreen(label);
        label.resize(28, 17);
        label.setFlatBorder(border);
        const QString edge = border ? QStringLiteral("#") : QStringLiteral(".");
        QStringList rows;
        rows << edge.repeated(28);
        for (int y = 1; y < 16; ++y)
            rows << edge + QStringLiteral(".").repeated(26) + edge;
        rows << edge.repeated(28);
        const QString found
            = differences(label.grab().toImage(), rows, {{'#', Black}, {'.', Green}});
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // The spinner as the prize data frame places it, 13 x 17 pixels: the up arrow's button in the
    // top 8 rows, the down arrow's in the other 9. L and D are the light and shadow edges, . the
    // button face, # the arrow and - the grey of a disabled spinner.
    void upDown_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Pressed>("pressed");
        QTest::addColumn<QStringList>("rows");

        const QStringList upRaised = {
            "LLLLLLLLLLLLD", "L.....#.....D", "L....###....D", "L...#####...D",
            "L...........D", "L...........D", "L...........D", "DDDDDDDDDDDDD",
        };
        const QStringList downRaised = {
            "LLLLLLLLLLLLD", "L...........D", "L...........D", "L...#####...D", "L....###....D",
            "L.....#.....D", "L...........D", "L...........D", "DDDDDDDDDDDDD",
        };
        // Pressed, a button's edges swap and its arrow moves a pixel down and right.
        const QStringList upSunken = {
            "DDDDDDDDDDDDL", "D...........L", "D......#....L", "D.....###...L",
            "D....#####..L", "D...........L", "D...........L", "LLLLLLLLLLLLL",
        };
        const QStringList downSunken = {
            "DDDDDDDDDDDDL", "D...........L", "D...........L", "D...........L", "D....#####..L",
            "D.....###...L", "D......#....L", "D...........L", "LLLLLLLLLLLLL",
        };
        // Disabled, the arrows and the shadow edges turn grey.
        auto greyed = [](QStringList rows) {
            return rows.replaceInStrings("#", "-").replaceInStrings("D", "-");
        };

        QTest::newRow("raised") << true << Pressed::None << upRaised + downRaised;
        QTest::newRow("up pressed") << true << Pressed::UpArrow << upSunken + downRaised;
        QTest::newRow("down pressed") << true << Pressed::DownArrow << upRaised + downSunken;
        QTest::newRow("disabled") << false << Pressed::None
                                  << greyed(upRaised) + greyed(downRaised);
    }

    void upDown()
    {
        QFETCH(bool, enabled);
        QFETCH(Pressed, pressed);
        QFETCH(QStringList, rows);
        QWidget frame;
        Label buddy(QString(), &frame);
        UpDown spinner(&buddy, 0, 99, &frame);
        spinner.setGeometry(0, 0, 13, 17);
        spinner.setEnabled(enabled);
        if (pressed != Pressed::None) {
            const QRect arrow
                = pressed == Pressed::UpArrow ? spinner.upArrowRect() : spinner.downArrowRect();
            QTest::mousePress(&spinner, Qt::LeftButton, {}, arrow.center());
        }
        const QString found = differences(spinner.grab().toImage(), rows,
                                          {{'L', ButtonLight},
                                           {'D', ButtonShadow},
                                           {'.', ButtonFace},
                                           {'#', Black},
                                           {'-', Greyed}});
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // A red 12 x 12 picture at 4, 4 on a green window, pressed at 10, 10 and dragged to 35, 25:
    // the outline first covers the picture, then stands at 29, 19, away from it.
    void dragOutline_isAThreePixelHalftoneFrame()
    {
        QWidget window;
        paintGreen(window);
        window.resize(60, 40);
        ManualDrag drag(&window);
        auto *source = new StretchedImage(&window);
        source->setGeometry(4, 4, 12, 12);
        QPixmap red(12, 12);
        red.fill(Red);
        source->setPicture(red);
        connect(source, &PictureControl::mouseDown, &drag,
                [&drag, source](Qt::MouseButton button, QPoint position) {
                    drag.begin(source, button, position);
                });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The frame's three outer rings of pixels alternate black with what lies below, like a
        // chessboard; inside it what lies below shows.
        const auto outline = [](QChar below) {
            QStringList rows;
            for (int y = 0; y < 12; ++y) {
                QString row;
                for (int x = 0; x < 12; ++x) {
                    const bool ring = x < 3 || y < 3 || x >= 9 || y >= 9;
                    row += ring && (x + y) % 2 == 1 ? QChar('#') : below;
                }
                rows << row;
            }
            return rows;
        };
        const QHash<QChar, QColor> legend = {{'#', Black}, {'r', Red}, {'g', Green}};

        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(drag.outlineGeometry(), QRect(4, 4, 12, 12));
        QImage image = window.grab().toImage();
        QString found = differences(image.copy(4, 4, 12, 12), outline('r'), legend);
        QVERIFY2(found.isEmpty(), qPrintable(found));

        QTest::mouseMove(window.windowHandle(), QPoint(35, 25));
        QCOMPARE(drag.outlineGeometry(), QRect(29, 19, 12, 12));
        image = window.grab().toImage();
        found = differences(image.copy(29, 19, 12, 12), outline('g'), legend);
        QVERIFY2(found.isEmpty(), qPrintable(found));
        found = differences(image.copy(4, 4, 12, 12), QStringList(12, QString(12, 'r')), legend);
        QVERIFY2(found.isEmpty(), qPrintable(found));

        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(35, 25));
        image = window.grab().toImage();
        found = differences(image.copy(29, 19, 12, 12), QStringList(12, QString(12, 'g')), legend);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
};

QTEST_MAIN(DrawingTest)
#include "tst_drawing.moc"
