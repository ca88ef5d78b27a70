#include "window/form1.h"

#include "board/board.h"
#include "editor/prizeeditor.h"
#include "engine/fonts.h"
#include "engine/formstyle.h"
#include "engine/frame.h"
#include "engine/label.h"
#include "engine/manualdrag.h"
#include "engine/picturecontrol.h"
#include "engine/twips.h"
#include "engine/updown.h"
#include "prizes/prizefile.h"
#include "window/helpmessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace tessaron {

Form1::Form1(const QString &prizeFilePath, QWidget *parent)
    : QWidget(parent)
    , m_prizeFilePath(prizeFilePath)
{
    setWindowTitle(QStringLiteral("Tessaron"));
    // The designed 32 x 32 icon, and beside it one of 64 pixels for a screen scaled by two.
    QIcon icon(QStringLiteral(":/assets/icon.png"));
    icon.addFile(QStringLiteral(":/assets/icon-64.png"));
    setWindowIcon(icon);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, FormGreen);
    setPalette(colours);
    setAutoFillBackground(true);
    // Controls stand at fixed places; resizing the window moves none of them, and it cannot be made
    // smaller than the designed client area, which would hide the palette and the prize data.
    resize(twipsToPixels(9465), twipsToPixels(7680));
    setMinimumSize(size());

    m_drag = new ManualDrag(this);
    m_board = new Board(this, *m_drag);
    createHelpFrame();

    m_frame2 = new PrizeEditor(*m_drag, *m_board, m_prizeTable, this);
    connect(m_frame2, &PrizeEditor::helpTextWanted, this, [this](int text) { m_help->show(text); });
    connect(m_frame2, &PrizeEditor::noticeWanted, this,
            [this](const QString &notice) { m_help->showNotice(notice); });

    orderTabStops();

    // A logout ends the program without closing its window, once the session manager has had the
    // programs save; a checkpoint asks the same and the session goes on.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &) { saveForSession(); }, Qt::DirectConnection);
}

void Form1::orderTabStops()
{
    QList<QWidget *> order;
    for (int index = 0; index < Board::PanelCount; ++index)
        order << m_board->Pict(index);
    order << m_board->Command1() << m_frame2->Picture2() << m_frame2->List1()
          << m_frame2->Command2() << m_frame2->Text1() << m_frame2->UpDown1();
    for (int at = 1; at < order.size(); ++at)
        QWidget::setTabOrder(order.at(at - 1), order.at(at));
}

Form1::~Form1() = default;

void Form1::createHelpFrame()
{
    m_frame3 = new Frame(QStringLiteral("説明"), Frame::Look::ThreeD, this);
    m_frame3->setGeometry(twipsRect(360, 4920, 4695, 1095));

    m_label1 = new NoticeLabel(QStringLiteral("説明ウインドウ"), m_frame3);
    m_label1->setGeometry(twipsRect(240, 240, 4215, 735));
    m_label1->setFont(gothicBoldFont(12));
    QPalette colours = m_label1->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    m_label1->setPalette(colours);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setWordWrap(true);
    m_help = std::make_unique<HelpMessages>(m_label1);
    connect(m_label1, &Label::clicked, this, [this] { m_help->Label1_Click(); });
}

std::optional<QString> Form1::start()
{
    Form_Load();
    showCentred();
    return Form_Activate();
}

void Form1::Form_Load()
{
    m_board->TurnAllOver();
}

void Form1::showCentred()
{
    // The client area is centred: the frame a window manager adds is not known before the window
    // is shown, and setting the client's geometry places the window the same way with or without
    // one.
    setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    show();
    // Moved to a screen of another scale, the window shows the pictures at the size for it.
    connect(windowHandle(), &QWindow::screenChanged, m_board,
            [this] { m_board->showPicturesFor(devicePixelRatioF()); });
}

std::optional<QString> Form1::Form_Activate()
{
    m_help->start();
    if (const auto failure = PrizeFile::load(m_prizeFilePath, m_prizeTable))
        return failure->message();
    m_prizeFileLoaded = true;
    return std::nullopt;
}

std::optional<QString> Form1::savePrizeFile()
{
    if (!m_prizeFileLoaded)
        return std::nullopt;
    if (const auto failure = PrizeFile::save(m_prizeFilePath, m_prizeTable))
        return failure->message();
    return std::nullopt;
}

void Form1::closeUnattended()
{
    m_closingUnattended = true;
    close();
}

void Form1::saveForSession()
{
    if (const auto failure = savePrizeFile())
        qWarning("%s", qUtf8Printable(*failure));
}

void Form1::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    event->accept();
}

void Form1::Form_QueryUnload()
{
    // A failed save leaves the old file as it was; the user may try again (after freeing space,
    // say) before the window closes without saving.
    auto failure = savePrizeFile();
    while (failure) {
        qWarning("%s", qUtf8Printable(*failure));
        if (m_closingUnattended)
            break;
        const auto answer = QMessageBox::critical(
            this, windowTitle(),
            *failure + QStringLiteral("\n\n今回の景品データは保存されていません。"),
            QMessageBox::Retry | QMessageBox::Close, QMessageBox::Retry);
        if (answer != QMessageBox::Retry)
            break;
        failure = savePrizeFile();
    }
    m_saveFailed = failure.has_value();
}

} // namespace tessaron
