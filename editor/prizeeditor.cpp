#include "editor/prizeeditor.h"

#include "board/board.h"
#include "board/designnames.h"
#include "engine/fonts.h"
#include "engine/formstyle.h"
#include "engine/frame.h"
#include "engine/label.h"
#include "engine/manualdrag.h"
#include "engine/picturecontrol.h"
#include "engine/twips.h"
#include "engine/updown.h"
#include "prizes/prizename.h"
#include "prizes/prizetable.h"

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

// The note in the help label on a name that Data.ini cannot keep.
QString noteOn(const NameRefusal &refusal)
{
    const QString fix = QStringLiteral("。直してから Enter キーを押してください");
    switch (refusal.reason) {
    case NameRefusal::Reason::DoubleQuote:
        return QStringLiteral("景品名に「\"」は使えません") + fix;
    case NameRefusal::Reason::LineBreak:
        return QStringLiteral("景品名に改行は使えません") + fix;
    case NameRefusal::Reason::Unencodable:
        break;
    }
    return QStringLiteral("景品名の「%1」は Data.ini に保存できない文字です").arg(refusal.character)
        + fix;
}

} // namespace

PrizeEditor::PrizeEditor(ManualDrag &drag, const Board &board, PrizeTable &table, QWidget *parent)
    : Frame(QStringLiteral("景品データ"), Look::ThreeD, parent)
    , m_board(board)
    , m_table(table)
{
    setGeometry(twipsRect(360, 6120, 4695, 1455));
    createControls();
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
    connect(m_upDown1, &UpDown::valueChanged, this, &PrizeEditor::UpDown1_Change);
}

void PrizeEditor::createControls()
{
    m_picture2 = new PictureBox(this);
    m_picture2->setGeometry(twipsRect(120, 300, 975, 975));
    m_picture2->setFocusPolicy(Qt::StrongFocus);
    namePreview();
    connect(m_picture2, &PictureControl::pictureChanged, this, &PrizeEditor::namePreview);

    m_list1 = new QListWidget(this);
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
    nameList();

    m_label4 = greenLabel(QStringLiteral("獲得数"), this);
    m_label4->setGeometry(twipsRect(3000, 240, 735, 255));

    m_label3 = greenLabel(QStringLiteral("0"), this);
    m_label3->setGeometry(twipsRect(3840, 240, 420, 255));
    m_label3->setFlatBorder(true);
    m_label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Screen readers hear the count labelled by its caption.
    m_label4->setBuddy(m_label3);

    m_upDown1 = new UpDown(m_label3, 0, 99, this);
    m_upDown1->setGeometry(twipsRect(4260, 240, 195, 255));
    m_upDown1->setAccessibleName(QStringLiteral("獲得数"));

    m_command2 = new QPushButton(QStringLiteral("新しい景品"), this);
    m_command2->setGeometry(twipsRect(3000, 600, 1095, 315));
    m_command2->setFont(interfaceFont());
    m_command2->setEnabled(false);

    m_text1 = new QLineEdit(QStringLiteral("景品名を入力"), this);
    m_text1->setGeometry(twipsRect(3000, 960, 1515, 315));
    m_text1->setFont(interfaceFont());
    m_text1->setEnabled(false);
    m_text1->setAccessibleName(QStringLiteral("景品名"));
}

void PrizeEditor::namePreview()
{
    m_picture2->setAccessibleName(
        QStringLiteral("プレビュー: %1").arg(m_board.pictureName(m_picture2->picture())));
}

void PrizeEditor::nameList()
{
    m_list1->setAccessibleName(
        m_shownDesign ? QStringLiteral("%1の景品リスト").arg(designName(*m_shownDesign))
                      : QStringLiteral("景品リスト"));
}

void PrizeEditor::ShowPrizeList()
{
    emit helpTextWanted(PressNewPrize);
    {
        const QSignalBlocker noClick(m_list1);
        m_list1->clear();
    }
    m_upDown1->setValue(0);

    const int design = m_board.CurrentDesign();
    if (design < PrizeTable::FirstDesign) {
        m_shownDesign.reset();
        nameList();
        emit helpTextWanted(NoPrizes);
        m_command2->setEnabled(false);
        m_upDown1->setEnabled(false);
        return;
    }
    m_shownDesign = design;
    nameList();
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
    emit helpTextWanted(TypeNewPrize);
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
        emit noticeWanted(QStringLiteral("この絵柄の景品リストはいっぱいです（%1 件まで）。"
                                         "ダブルクリックで消去してから追加してください")
                              .arg(PrizeTable::SlotCount));
        return true;
    }
    if (const auto refusal = checkPrizeName(name)) {
        emit noticeWanted(noteOn(*refusal));
        return true;
    }
    m_list1->addItem(name);
    const int slot = m_list1->count() - 1;
    m_table.storeEntry(*m_shownDesign, slot, name);
    return true;
}

void PrizeEditor::List1_Click()
{
    const int entry = m_list1->currentRow();
    if (!m_shownDesign || entry < 0)
        return;
    m_upDown1->setValue(m_table.count(*m_shownDesign, entry));
    emit helpTextWanted(DoubleClickRemoves);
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

void PrizeEditor::UpDown1_Change(int value)
{
    const int entry = m_list1->currentRow();
    if (!m_shownDesign || m_list1->count() == 0 || entry < 0 || !m_list1->item(entry)->isSelected())
        return;
    m_table.setCount(*m_shownDesign, entry, static_cast<quint8>(value));
}

} // namespace tessaron
