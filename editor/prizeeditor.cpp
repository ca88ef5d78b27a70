#include "prizeeditor.h"

#include "board.h"
#include "fonts.h"
#include "formstyle.h"
#include "frame.h"
#include "helpmessages.h"
#include "label.h"
#include "manualdrag.h"
#include "picturecontrol.h"
#include "prizefileformat.h"
#include "prizetable.h"
#include "twips.h"
#include "updown.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace tessaron {

namespace {

// A label on the frame's green with white "ＭＳ ゴシック" 11.25 point bold text.
Label *greenLabel(const QString &caption, QWidget *parent)
{
    auto *label = new Label(caption, parent);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, FormGreen);
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    label->setFont(gothicBoldFont(11.25));
    return label;
}

} // namespace

PrizeEditor::PrizeEditor(Frame *frame2, ManualDrag &drag, const Board &board, HelpMessages &help,
                         PrizeTable &table)
    : QObject(frame2)
    , m_board(board)
    , m_help(help)
    , m_table(table)
{
    createControls(frame2);
    drag.addDropTarget(m_picture2, [this](PictureControl *source) { Picture2_DragDrop(source); });

    connect(m_command2, &QPushButton::clicked, this, &PrizeEditor::Command2_Click);
    connect(m_text1, &QLineEdit::returnPressed, this, [this] { Text1_KeyPress(EnterKey); });
    // Selecting an item, with the mouse or the keyboard, is the list's click; clearing the list and
    // removing an item select nothing that the user chose, so they block this signal.
    connect(m_list1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_list1->selectedItems().isEmpty())
            List1_Click();
    });
    connect(m_list1, &QListWidget::itemDoubleClicked, this, &PrizeEditor::List1_DblClick);
    connect(m_upDown1, &UpDown::changed, this, &PrizeEditor::UpDown1_Change);
}

void PrizeEditor::createControls(Frame *frame2)
{
    m_picture2 = new PictureBox(frame2);
    m_picture2->setGeometry(twipsRect(120, 300, 975, 975));
    m_picture2->setFocusPolicy(Qt::StrongFocus);

    m_list1 = new QListWidget(frame2);
    m_list1->setGeometry(twipsRect(1200, 240, 1695, 1110));
    m_list1->setFont(interfaceFont());
    m_list1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_list1->setLineWidth(1);
    QPalette listColours = m_list1->palette();
    listColours.setColor(QPalette::Base, FormGreen);
    listColours.setColor(QPalette::Text, Qt::white);
    listColours.setColor(QPalette::WindowText, Qt::black); // the flat border
    m_list1->setPalette(listColours);

    m_label4 = greenLabel(QStringLiteral("獲得数"), frame2);
    m_label4->setGeometry(twipsRect(3000, 240, 735, 255));

    m_label3 = greenLabel(QStringLiteral("0"), frame2);
    m_label3->setGeometry(twipsRect(3840, 240, 420, 255));
    m_label3->setFlatBorder(true);
    m_label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_upDown1 = new UpDown(m_label3, 0, 99, frame2);
    m_upDown1->setGeometry(twipsRect(4260, 240, 195, 255));

    m_command2 = new QPushButton(QStringLiteral("新しい景品"), frame2);
    m_command2->setGeometry(twipsRect(3000, 600, 1095, 315));
    m_command2->setFont(interfaceFont());
    m_command2->setEnabled(false);

    m_text1 = new QLineEdit(QStringLiteral("景品名を入力"), frame2);
    m_text1->setGeometry(twipsRect(3000, 960, 1515, 315));
    m_text1->setFont(interfaceFont());
    m_text1->setEnabled(false);
}

void PrizeEditor::ShowPrizeList()
{
    m_help.show(HelpMessages::PressNewPrize);
    {
        const QSignalBlocker noClick(m_list1);
        m_list1->clear();
    }
    m_label3->setText(QStringLiteral("0"));

    const int design = m_board.CurrentDesign();
    if (design < PrizeTable::FirstDesign) {
        m_shownDesign.reset();
        m_help.show(HelpMessages::NoPrizes);
        m_command2->setEnabled(false);
        m_upDown1->setEnabled(false);
        return;
    }
    m_shownDesign = design;
    m_command2->setEnabled(true);
    m_upDown1->setEnabled(true);
    const QSignalBlocker noClick(m_list1);
    m_list1->addItems(m_table.list(design));
}

void PrizeEditor::Picture2_DragDrop(PictureControl *source)
{
    m_picture2->setPicture(source->picture());
    ShowPrizeList();
}

void PrizeEditor::Command2_Click()
{
    m_help.show(HelpMessages::TypeNewPrize);
    m_text1->setEnabled(true);
    m_text1->selectAll();
    m_text1->setFocus();
}

bool PrizeEditor::Text1_KeyPress(int keyAscii)
{
    if (keyAscii != EnterKey)
        return false;
    if (!m_shownDesign)
        return true;
    const QString name = m_text1->text();
    if (m_list1->count() >= PrizeTable::SlotCount) {
        m_help.showNotice(QStringLiteral("この絵柄の景品リストはいっぱいです（%1 件まで）。"
                                         "ダブルクリックで消去してから追加してください")
                              .arg(PrizeTable::SlotCount));
        return true;
    }
    if (const auto refusal = refusalOf(name)) {
        m_help.showNotice(*refusal);
        return true;
    }
    m_list1->addItem(name);
    const int slot = m_list1->count() - 1;
    m_table.storeEntry(*m_shownDesign, slot, name);
    return true;
}

std::optional<QString> PrizeEditor::refusalOf(const QString &name) const
{
    const QString fix = QStringLiteral("。直してから Enter キーを押してください");
    if (name.contains(QLatin1Char('"')))
        return QStringLiteral("景品名に「\"」は使えません") + fix;
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("景品名に改行は使えません") + fix;
    if (PrizeFileFormat::canHold(name))
        return std::nullopt;
    // Name the first character that Data.ini cannot keep, surrogate pairs whole.
    for (int at = 0; at < name.size();) {
        const int length = name.at(at).isHighSurrogate() && at + 1 < name.size() ? 2 : 1;
        const QString character = name.mid(at, length);
        if (!PrizeFileFormat::canHold(character))
            return QStringLiteral("景品名の「%1」は Data.ini に保存できない文字です").arg(character)
                + fix;
        at += length;
    }
    return QStringLiteral("景品名に Data.ini に保存できない文字があります") + fix;
}

void PrizeEditor::List1_Click()
{
    const int entry = m_list1->currentRow();
    if (!m_shownDesign || entry < 0)
        return;
    m_label3->setText(QString::number(m_table.count(*m_shownDesign, entry)));
    m_help.show(HelpMessages::DoubleClickRemoves);
}

void PrizeEditor::List1_DblClick()
{
    const int entry = m_list1->currentRow();
    if (!m_shownDesign || entry < 0)
        return;
    m_table.removeEntry(*m_shownDesign, entry);
    // As after removing an item from a list box, no item is selected, so the spinner cannot
    // change the count of an item the user did not choose.
    const QSignalBlocker noClick(m_list1);
    delete m_list1->takeItem(entry);
    m_list1->setCurrentRow(-1);
    m_list1->clearSelection();
}

void PrizeEditor::UpDown1_Change()
{
    const int entry = m_list1->currentRow();
    if (!m_shownDesign || m_list1->count() == 0 || entry < 0 || !m_list1->item(entry)->isSelected())
        return;
    m_table.setCount(*m_shownDesign, entry, static_cast<quint8>(m_label3->text().toInt()));
}

} // namespace tessaron
