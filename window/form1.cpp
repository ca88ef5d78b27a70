#include "form1.h"

#include "board.h"
#include "fonts.h"
#include "formstyle.h"
#include "frame.h"
#include "helpmessages.h"
#include "label.h"
#include "manualdrag.h"
#include "picturecontrol.h"
#include "twips.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPushButton>
#include <QScreen>

namespace tessaron {

Form1::Form1(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tessaron"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, FormGreen);
    setPalette(colours);
    setAutoFillBackground(true);
    // Controls stand at fixed places; resizing the window moves none of them.
    resize(twipsToPixels(9465), twipsToPixels(7680));

    m_drag = new ManualDrag(this);
    m_board = new Board(this, *m_drag);
    createHelpFrame();

    m_frame2 = new Frame(QStringLiteral("景品データ"), Frame::Look::ThreeD, this);
    m_frame2->setGeometry(twipsRect(360, 6120, 4695, 1455));

    QWidget *previous = m_board->Pict(0);
    for (int index = 1; index < Board::PanelCount; ++index) {
        setTabOrder(previous, m_board->Pict(index));
        previous = m_board->Pict(index);
    }
    setTabOrder(previous, m_board->Command1());
}

Form1::~Form1() = default;

void Form1::createHelpFrame()
{
    m_frame3 = new Frame(QStringLiteral("説明"), Frame::Look::ThreeD, this);
    m_frame3->setGeometry(twipsRect(360, 4920, 4695, 1095));

    m_label1 = new Label(QStringLiteral("説明ウインドウ"), m_frame3);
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
    const QRect screen = this->screen()->availableGeometry();
    move(screen.center() - rect().center());
    show();
}

std::optional<QString> Form1::Form_Activate()
{
    m_help->start();
    return std::nullopt;
}

void Form1::Form_QueryUnload() { }

void Form1::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    event->accept();
}

} // namespace tessaron
