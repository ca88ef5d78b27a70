// The window's layout: every designed control stands at its twips position divided by 15, in the
// window's client area or in its frame, with the colours and fonts the window is drawn with; and
// the window as it starts: centred, every panel face down.
#include "app/mainwindow.h"
#include "board/board.h"
#include "editor/prizeeditor.h"
#include "widgets/commandbutton.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/picturecontrol.h"
#include "widgets/textbox.h"
#include "widgets/updown.h"

#include "datafolder.h"

#include <QScreen>
#include <QtTest>

using namespace tessaron;

namespace {

// Each part of the twips rectangle is divided by 15 on its own, with integer division, so a width
// never depends on where the left edge rounds; the help frame at 360,4920 sized 4695×1095 twips
// becomes 24,328 sized 313×73 pixels.
QRect pixels(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Every designed control with its parent and its rectangle in twips, but for the panels and the
// palette's cards, whose rows follow from their grids.
struct DesignedControl
{
    // The row name of the data table, and the key that find() turns into a widget.
    const char *name;
    // Also a name for find(); "window" stands for the window's client area rather than the window
    // itself.
    const char *parent;
    // Left, top, width and height in twips, relative to the parent's client space, since
    // QWidget::geometry is compared against them.
    int left, top, width, height;
};

// clang-format off
constexpr DesignedControl DesignedControls[] = {
    {"turnOverButton", "window", 3720, 4440, 1335,  375},
    {"backPictureBox", "window",  240, 4320, 1020, 1020},
    {"boardFrame",   "window", 5280,  240, 3975, 7335},
    {"helpFrame",   "window",  360, 4920, 4695, 1095},
    {"helpLabel",   "helpFrame",  240,  240, 4215,  735},
    {"editor",   "window",  360, 6120, 4695, 1455},
    {"preview", "editor",  120,  300,  975,  975},
    {"prizeList",    "editor", 1200,  240, 1695, 1110},
    {"countCaption",   "editor", 3000,  240,  735,  255},
    {"countDisplay",   "editor", 3840,  240,  420,  255},
    {"countSpinner",  "editor", 4260,  240,  195,  255},
    {"newPrizeButton", "editor", 3000,  600, 1095,  315},
    {"nameEntry",    "editor", 3000,  960, 1515,  315},
};
// clang-format on

} // namespace

// Each test builds its own MainWindow, looks its controls up by name through find(), and checks
// geometry, parentage, palette, fonts, start-up state and tab order; the table rows and the panel
// and palette grids all feed one data-driven geometry test.
class LayoutTest : public QObject
{
    Q_OBJECT

private slots:
    // The outer size is checked as the designed 631×512, along with the green window colour, both
    // title-bar buttons and exactly two icon sizes in that order.
    void window_hasDesignedClientArea()
    {
        MainWindow form;
        QCOMPARE(form.size(), QSize(631, 512));
        QCOMPARE(form.windowTitle(), QStringLiteral("Tessaron"));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(0, 128, 0));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(form.windowIcon().availableSizes(), (QList<QSize> {QSize(32, 32), QSize(64, 64)}));
    }

    void control_standsAtItsTwips_data()
    {
        // Names rather than pointers go into the table, because the form is built only later, in
        // the test function.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("expected");

        for (const DesignedControl &control : DesignedControls) {
            QTest::newRow(control.name)
                << QString::fromLatin1(control.name) << QString::fromLatin1(control.parent)
                << pixels(control.left, control.top, control.width, control.height);
        }

        // The board's panels, five to a row on a 960-twip pitch.
        for (int row = 0; row < 4; ++row) {
            // Panels are numbered row-major, five per row.
            for (int column = 0; column < 5; ++column) {
                // Panel 13 sits at row 2, column 3: 240+960·3 = 3120 and 360+960·2 = 2280 twips,
                // which is 208,152 pixels, sized 65×65.
                const int index = row * 5 + column;
                QTest::addRow("panel(%d)", index)
                    << QStringLiteral("panel(%1)").arg(index) << QStringLiteral("window")
                    << pixels(240 + 960 * column, 360 + 960 * row, 975, 975);
            }
        }

        // The palette's grid, row by row as drawn: design numbers at their cells.
        const int lefts[] = {240, 840, 1440, 2040, 2640, 3240};
        // The first number of each list is the row's top in twips; the rest are design numbers,
        // left to right, and cell c takes lefts[c-1]. Design 37, the second cell of the 1800 row,
        // lands at 840,1800 twips, which is 56,120 pixels, sized 33×33.
        const QList<QList<int>> rows = {
            {360, 0, 1, 2, 3, 4, 6},
            {1080, 5, 7},
            {1800, 24, 37, 21, 35},
            {2400, 31, 23, 12, 18},
            {3000, 9, 10, 30, 19, 33, 32},
            {3600, 17, 29, 28},
            {4200, 13, 26},
            {4800, 22, 27, 11, 34, 36},
            {5400, 16, 25, 14, 38, 39},
            {6000, 15},
            {6600, 8, 20},
        };
        for (const QList<int> &row : rows) {
            // The cell loop starts at 1 so that the row's top is not read as a design.
            for (int cell = 1; cell < row.size(); ++cell) {
                QTest::addRow("paletteImage(%d)", row[cell])
                    << QStringLiteral("paletteImage(%1)").arg(row[cell])
                    << QStringLiteral("boardFrame") << pixels(lefts[cell - 1], row[0], 495, 495);
            }
        }
    }

    // The parent is resolved by name too, so a control placed at the right spot under the wrong
    // parent still fails.
    void control_standsAtItsTwips()
    {
        QFETCH(QString, control);
        QFETCH(QString, parent);
        QFETCH(QRect, expected);

        MainWindow form;
        QWidget *widget = find(form, control);
        // find() yields null for an unknown name, so this check stops the row before a null widget
        // is dereferenced.
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), find(form, parent));
        QCOMPARE(widget->geometry(), expected);
    }

    void palette_holdsEveryDesignOnce()
    {
        MainWindow form;
        // Pictures are compared by raw pixel bytes, so two designs drawn identically would
        // collapse into one entry, and the count below would fall short of DesignCount.
        QSet<QByteArray> distinctPictures;
        for (int design = 0; design < Board::DesignCount; ++design) {
            const QImage picture = form.board().paletteImage(design)->picture().toImage();
            QCOMPARE(picture.size(), QSize(64, 64));
            distinctPictures.insert(QByteArray(reinterpret_cast<const char *>(picture.constBits()),
                                               picture.sizeInBytes()));
        }
        QCOMPARE(distinctPictures.size(), Board::DesignCount);
        QCOMPARE(form.board().backPicture().size(), QSize(64, 64));
        // The back picture is only a source for face-down panels; its box must stay hidden.
        QVERIFY(form.board().backPictureBox()->isHidden());
    }

    void frames_shareGreenWhiteGothic_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("flat");
        // Only the board frame is flat; all three frames share the green background, white text
        // and the bold 15-pixel gothic font.
        QTest::newRow("boardFrame") << "boardFrame" << QStringLiteral("絵柄") << true;
        QTest::newRow("editor") << "editor" << QStringLiteral("景品データ") << false;
        QTest::newRow("helpFrame") << "helpFrame" << QStringLiteral("説明") << false;
    }

    void frames_shareGreenWhiteGothic()
    {
        QFETCH(QString, frame);
        QFETCH(QString, caption);
        QFETCH(bool, flat);

        MainWindow form;
        auto *widget = qobject_cast<Frame *>(find(form, frame));
        QVERIFY(widget);
        QCOMPARE(widget->caption(), caption);
        QCOMPARE(widget->look() == Frame::Look::Flat, flat);
        QCOMPARE(widget->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(widget->font().pixelSize(), 15); // 11.25 pt at 96 dpi
        QVERIFY(widget->font().bold());
        // QFontInfo reports the family actually resolved, not the one asked for, so this shows the
        // font is installed and used.
        QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("IPAGothic"));
    }

    // "ＭＳ ゴシック" and "MS UI Gothic" are not installed here: each control asks for the
    // metric-compatible font by its own name, and is drawn in it.
    void control_asksForInstalledJapaneseFontByName_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("family");
        QTest::newRow("boardFrame") << "boardFrame"
                                    << "IPAGothic";
        QTest::newRow("helpLabel") << "helpLabel"
                                   << "IPAGothic";
        QTest::newRow("countCaption") << "countCaption"
                                      << "IPAGothic";
        QTest::newRow("turnOverButton") << "turnOverButton"
                                        << "IPAPGothic";
        QTest::newRow("prizeList") << "prizeList"
                                   << "IPAPGothic";
        QTest::newRow("newPrizeButton") << "newPrizeButton"
                                        << "IPAPGothic";
        QTest::newRow("nameEntry") << "nameEntry"
                                   << "IPAPGothic";
    }

    void control_asksForInstalledJapaneseFontByName()
    {
        QFETCH(QString, control);
        QFETCH(QString, family);

        MainWindow form;
        QWidget *widget = find(form, control);
        QVERIFY(widget);
        // The request must name exactly one family, so no fallback list hides a missing font.
        QCOMPARE(widget->font().families(), QStringList {family});
        QCOMPARE(QFontInfo(widget->font()).family(), family);
    }

    void helpLabel_startsWithPlaceholder()
    {
        MainWindow form;
        QCOMPARE(form.helpLabel()->text(), QStringLiteral("説明ウインドウ"));
        QCOMPARE(form.helpLabel()->font().pixelSize(), 16); // 12 pt at 96 dpi
        QVERIFY(form.helpLabel()->font().bold());
        QCOMPARE(form.helpLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!form.helpLabel()->autoFillBackground());
        QVERIFY(form.helpLabel()->wordWrap());
    }

    // start() returns false when it succeeds here. QRect::center rounds, so up to one pixel of
    // summed offset is allowed.
    void start_showsWindowCentred()
    {
        DataFolder folder;
        MainWindow form(folder.filePath());
        QVERIFY(!form.start());
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint offCentre
            = form.geometry().center() - form.screen()->availableGeometry().center();
        QVERIFY2(
            offCentre.manhattanLength() <= 1,
            qPrintable(
                QStringLiteral("off the centre by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
    }

    void start_showsEveryPanelFaceDown()
    {
        DataFolder folder;
        MainWindow form(folder.filePath());
        QVERIFY(!form.start());
        // Panels are compared by cache key, so each face-down panel must show the very back
        // picture, not a copy of its pixels.
        const qint64 back = form.board().backPicture().cacheKey();
        for (int panel = 0; panel < Board::PanelCount; ++panel)
            QCOMPARE(form.board().panel(panel)->picture().cacheKey(), back);
        QCOMPARE(form.board().currentDesign(), 0);
    }

    void resizing_movesNoControl()
    {
        MainWindow form;
        form.show();
        // Palette image 20 sits in the lowest palette row (6600 twips), so any stretching layout
        // would be likely to move it.
        const QRect before = form.board().paletteImage(20)->geometry();
        form.resize(900, 700);
        QCoreApplication::processEvents();
        QCOMPARE(form.board().paletteImage(20)->geometry(), before);
        // The editor must still be at its designed pixels after the resize.
        QCOMPARE(form.editor().geometry(), pixels(360, 6120, 4695, 1455));
    }

    void shrinking_stopsAtDesignedClientArea()
    {
        MainWindow form;
        form.show();
        // Asking for less than the designed size must be clamped by the minimum size, checked just
        // below.
        form.resize(300, 200);
        QCoreApplication::processEvents();
        QCOMPARE(form.size(), QSize(631, 512));
        QCOMPARE(form.minimumSize(), QSize(631, 512));
    }

    // Focus starts on panel 0, so the expected chain runs through panels 1 to 19, the editor
    // controls and one palette stop, and wraps back to panel 0.
    void tab_followsDesignedOrderSkippingDisabled()
    {
        MainWindow form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        PrizeEditor &editor = form.editor();
        QList<QWidget *> expected;
        for (int index = 1; index < Board::PanelCount; ++index)
            expected << form.board().panel(index);
        // The new-prize button and the name entry are disabled at start; the palette is one stop,
        // its first design.
        expected << form.board().turnOverButton() << editor.preview() << editor.prizeList()
                 << editor.countSpinner() << form.board().paletteImage(0) << form.board().panel(0);

        form.board().panel(0)->setFocus();
        for (QWidget *next : expected) {
            // Each Tab goes to whatever has focus now, as the keyboard would deliver it, rather
            // than to the widget expected.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }

        // Once enabled, the two controls must slot in between the prize list and the count
        // spinner.
        editor.newPrizeButton()->setEnabled(true);
        editor.nameEntry()->setEnabled(true);
        editor.prizeList()->setFocus();
        for (QWidget *next : QList<QWidget *> {editor.newPrizeButton(), editor.nameEntry(),
                                               editor.countSpinner()}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

private:
    // Maps a name from the data tables to its widget, or to null when the name is unknown.
    static QWidget *find(MainWindow &form, const QString &name)
    {
        Board &board = form.board();
        PrizeEditor &editor = form.editor();
        // The window's client area as designed, which holds the controls placed on the window.
        if (name == QLatin1String("window"))
            return form.clientArea();
        if (name.startsWith(QLatin1String("panel(")))
            return board.panel(name.mid(6).chopped(1).toInt());
        if (name.startsWith(QLatin1String("paletteImage(")))
            return board.paletteImage(name.mid(13).chopped(1).toInt());
        const QHash<QString, QWidget *> named = {
            {"turnOverButton", board.turnOverButton()},
            {"backPictureBox", board.backPictureBox()},
            {"boardFrame", board.boardFrame()},
            {"editor", &form.editor()},
            {"helpFrame", form.helpFrame()},
            {"helpLabel", form.helpLabel()},
            {"preview", editor.preview()},
            {"prizeList", editor.prizeList()},
            {"countCaption", editor.countCaption()},
            {"countDisplay", editor.countDisplay()},
            {"countSpinner", editor.countSpinner()},
            {"newPrizeButton", editor.newPrizeButton()},
            {"nameEntry", editor.nameEntry()},
        };
        // value() gives a null pointer for a name not in the hash, which the callers' QVERIFY or
        // parent comparison then reports.
        return named.value(name);
    }
};

// QTEST_MAIN creates the application and runs every private slot in turn; the moc include is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
