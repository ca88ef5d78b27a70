#include "editor/prizeeditor.h"

#include "board/board.h"
#include "designs/designnames.h"
#include "editor/editornotes.h"
#include "editor/prizecommands.h"
#include "format/cp932codec.h"
#include "format/prizename.h"
#include "format/prizetable.h"
#include "widgets/accessibility.h"
#include "widgets/commandbutton.h"
#include "widgets/fonts.h"
#include "widgets/formstyle.h"
#include "widgets/hand.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/longtext.h"
#include "widgets/manualdrag.h"
#include "widgets/picturecontrol.h"
#include "widgets/textbox.h"
#include "widgets/twips.h"
#include "widgets/updown.h"

#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUndoStack>
#include <QValidator>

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

// Makes the name entry show what the file will keep of what the user types: the characters that
// Windows types where input methods here type others (〜 becomes ～).
class WindowsTyping : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        input = Cp932Codec::asWindowsTypes(input);
        return Acceptable;
    }
};

} // namespace

PrizeEditor::PrizeEditor(ManualDrag &drag, const Hand &hand, const Board &board, PrizeTable &table,
                         QUndoStack &undoStack, QWidget *parent)
    : Frame(QStringLiteral("景品データ"), Look::ThreeD, parent)
    , m_hand(hand)
    , m_board(board)
    , m_table(table)
    , m_undoStack(undoStack)
{
    setGeometry(twipsRect(360, 6120, 4695, 1455));
    createControls();
    drag.addDropTarget(m_picture2, [this](PictureControl *source) { Picture2_DragDrop(source); });
    connect(m_picture2, &PictureControl::keyDown, this, &PrizeEditor::Picture2_KeyDown);

    connect(m_command2, &CommandButton::clicked, this, &PrizeEditor::Command2_Click);
    connect(m_text1, &TextBox::returnPressed, this, [this] { Text1_KeyPress(EnterKey); });
    // Selecting an item, with the mouse or the keyboard, is the list's click; the refills block
    // this signal, since they select nothing that the user chose.
    connect(m_list1, &ListBox::itemSelectionChanged, this, &PrizeEditor::List1_Click);
    // A click on the entry already selected (the one just added, say) is a click all the same.
    connect(m_list1, &ListBox::itemClicked, this, &PrizeEditor::List1_Click);
    connect(m_list1, &ListBox::itemDoubleClicked, this, &PrizeEditor::List1_DblClick);
    connect(m_list1, &ListBox::keyDown, this, &PrizeEditor::List1_KeyDown);
    connect(m_upDown1, &UpDown::valueChanged, this, &PrizeEditor::UpDown1_Change);
    connect(m_nameEdit, &TextBox::returnPressed, this, &PrizeEditor::keepEditedName);
    m_nameEdit->installEventFilter(this);
    connect(m_upDown1, &UpDown::typedOutOfRange, this,
            [this](const QString &typed) { emit noticeWanted(countOutOfRangeNote(typed)); });
}

void PrizeEditor::createControls()
{
    m_picture2 = new PictureBox(this);
    m_picture2->setGeometry(twipsRect(120, 300, 975, 975));
    m_picture2->setFocusPolicy(Qt::StrongFocus);
    namePreview();
    connect(m_picture2, &PictureControl::pictureChanged, this, &PrizeEditor::namePreview);

    m_list1 = new ListBox(this);
    m_list1->setGeometry(twipsRect(1200, 240, 1695, 1110));
    m_list1->setFont(interfaceFont());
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

    // The counts the file holds.
    m_upDown1 = new UpDown(m_label3, 0, 255, this);
    m_upDown1->setGeometry(twipsRect(4260, 240, 195, 255));
    m_upDown1->setReadOnly(true); // no entry is selected
    m_upDown1->setAccessibleName(QStringLiteral("獲得数"));

    m_command2 = new CommandButton(QStringLiteral("新しい景品"), this);
    m_command2->setGeometry(twipsRect(3000, 600, 1095, 315));
    m_command2->setFont(interfaceFont());
    m_command2->setEnabled(false);

    m_text1 = new TextBox(this);
    m_text1->setGeometry(twipsRect(3000, 960, 1515, 315));
    m_text1->setFont(interfaceFont());
    m_text1->setValidator(new WindowsTyping(m_text1));
    m_text1->setText(QStringLiteral("景品名を入力"));
    m_text1->setEnabled(false);
    m_text1->setAccessibleName(QStringLiteral("景品名"));

    m_addedNotice = new NoticeLabel(QString(), this);
    m_addedNotice->hide();

    // Over the list, where the name stands; shown while a name is changed.
    m_nameEdit = new TextBox(m_list1->viewport());
    m_nameEdit->setFont(interfaceFont());
    m_nameEdit->setValidator(new WindowsTyping(m_nameEdit));
    m_nameEdit->setAccessibleName(QStringLiteral("新しい景品名"));
    m_nameEdit->hide();

    m_renameAction = new QAction(QStringLiteral("名前を変える"), this);
    m_renameAction->setShortcut(QKeySequence(Qt::Key_F2));
    m_renameAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_renameAction, &QAction::triggered, this, &PrizeEditor::renameSelectedEntry);
    addAction(m_renameAction);
}

void PrizeEditor::namePreview()
{
    renameAccessible(
        m_picture2,
        QStringLiteral("プレビュー: %1").arg(m_board.pictureName(m_picture2->picture())));
}

void PrizeEditor::nameList()
{
    renameAccessible(m_list1,
                     m_shownDesign
                         ? QStringLiteral("%1の景品リスト").arg(designName(*m_shownDesign))
                         : QStringLiteral("景品リスト"));
}

void PrizeEditor::ShowPrizeList(int design)
{
    emit helpTextWanted(PressNewPrize);
    if (design < PrizeTable::FirstDesign) {
        m_shownDesign.reset();
        fillList(false);
        nameList();
        emit helpTextWanted(NoPrizes);
        m_command2->setEnabled(false);
        m_upDown1->setEnabled(false);
        return;
    }
    const bool sameList = m_shownDesign == design;
    m_shownDesign = design;
    nameList();
    m_command2->setEnabled(true);
    m_upDown1->setEnabled(true);
    fillList(sameList);
}

void PrizeEditor::fillList(bool keepScroll)
{
    QScrollBar *scrollBar = m_list1->verticalScrollBar();
    const int scrolledTo = scrollBar->value();
    {
        const QSignalBlocker noClick(m_list1);
        m_list1->clear();
        if (m_shownDesign) {
            const int entries = m_table.entryCount(*m_shownDesign);
            for (int slot = 0; slot < entries; ++slot)
                appendItem(slot);
        }
    }
    if (keepScroll)
        scrollBar->setValue(scrolledTo);
    showCount();
}

void PrizeEditor::appendItem(int slot)
{
    const QString name = m_table.name(*m_shownDesign, slot);
    auto *item = new QListWidgetItem(m_list1);
    if (name.isEmpty()) {
        item->setText(QStringLiteral("（空き）"));
        item->setForeground(QColor(Qt::lightGray));
    } else {
        // The box elides a long name; the tooltip shows it whole, and so does a screen reader.
        item->setText(startOf(name));
        item->setToolTip(name);
        item->setData(Qt::AccessibleTextRole, name);
    }
}

void PrizeEditor::showAddedEntry(int slot)
{
    // A gap of the list (（空き）) becomes the new entry; otherwise it comes last.
    if (slot < m_list1->count())
        fillList(true);
    else
        appendItem(slot);
    selectEntry(slot);
}

void PrizeEditor::announceAdded(const QString &name)
{
    m_addedNotice->announce(prizeAddedNote(name));
    emit prizeAdded();
}

std::optional<int> PrizeEditor::selectedEntry() const
{
    const int row = m_list1->selectedRow();
    if (!m_shownDesign || row < 0)
        return std::nullopt;
    return row;
}

void PrizeEditor::selectEntry(std::optional<int> entry)
{
    {
        const QSignalBlocker noClick(m_list1);
        m_list1->clearSelection();
        if (entry) {
            QListWidgetItem *item = m_list1->item(*entry);
            m_list1->setCurrentItem(item);
            m_list1->scrollToItem(item);
        }
    }
    showCount();
}

void PrizeEditor::showCount()
{
    const auto entry = selectedEntry();
    m_upDown1->setValue(entry ? m_table.count(*m_shownDesign, *entry) : 0);
    m_upDown1->setReadOnly(!entry);
    m_renameAction->setEnabled(entry && !m_table.nameBytes(*m_shownDesign, *entry).isEmpty());
}

void PrizeEditor::Picture2_DragDrop(PictureControl *source)
{
    m_picture2->setPicture(source->picture());
    ShowPrizeList(m_board.designShownBy(source));
}

void PrizeEditor::Picture2_KeyDown(QKeyCombination key)
{
    if (Hand::isPutKey(key))
        m_hand.putOn(m_picture2);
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
    if (!m_shownDesign) {
        emit refusalWanted(noPrizeDesignShownNote());
        return true;
    }
    // The new entry takes the first free place: a gap in the list (（空き）) or the place after its
    // last entry. A design is full only when every place holds a name.
    const auto slot = m_table.firstFreeSlot(*m_shownDesign);
    if (!slot) {
        emit refusalWanted(listFullNote());
        return true;
    }
    const NameCheck check = checkName(m_text1->text());
    if (!check.keepable()) {
        emit refusalWanted(nameRefusalNote(check));
        return true;
    }
    const int sameNamed = m_table.entriesNamed(*m_shownDesign, check.bytes);
    m_undoStack.push(new AddPrize(*this, *m_shownDesign, *slot, check.bytes));
    // Duplicates are allowed, but seldom meant.
    if (sameNamed > 0)
        emit noticeWanted(sameNameNote(sameNamed));
    return true;
}

// With no entry selected the count shows 0, and the help text stays.
void PrizeEditor::List1_Click()
{
    showCount();
    if (selectedEntry())
        emit helpTextWanted(DoubleClickRemoves);
}

void PrizeEditor::List1_DblClick()
{
    removeSelectedEntry();
}

void PrizeEditor::List1_KeyDown(int key)
{
    if (key == Qt::Key_Delete)
        removeSelectedEntry();
}

void PrizeEditor::removeSelectedEntry()
{
    if (const auto entry = selectedEntry())
        m_undoStack.push(new RemovePrize(*this, *m_shownDesign, *entry));
}

void PrizeEditor::renameSelectedEntry()
{
    const auto entry = selectedEntry();
    if (!entry || m_table.nameBytes(*m_shownDesign, *entry).isEmpty())
        return;
    m_renaming = entry;
    m_nameEdit->setGeometry(m_list1->visualItemRect(m_list1->item(*entry)));
    m_nameEdit->setText(m_table.name(*m_shownDesign, *entry));
    m_nameEdit->selectAll();
    m_nameEdit->show();
    m_nameEdit->setFocus(Qt::OtherFocusReason);
}

// Enter in the box: the name as the name entry takes one, or refused with the same note.
void PrizeEditor::keepEditedName()
{
    if (!m_renaming || !m_shownDesign)
        return;
    const NameCheck check = checkName(m_nameEdit->text());
    if (!check.keepable()) {
        emit refusalWanted(nameRefusalNote(check));
        return;
    }
    const int slot = *m_renaming;
    endRenaming();
    if (check.bytes != m_table.nameBytes(*m_shownDesign, slot))
        m_undoStack.push(new RenamePrize(*this, *m_shownDesign, slot, check.bytes));
}

void PrizeEditor::endRenaming()
{
    if (!m_renaming)
        return;
    m_renaming.reset();
    m_nameEdit->hide();
    m_list1->setFocus(Qt::OtherFocusReason);
}

// Escape, or the focus going elsewhere, drops the name being changed. Escape is the box's while a
// name is changed, not the window's shortcut.
bool PrizeEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_nameEdit)
        return Frame::eventFilter(watched, event);
    const bool isKey
        = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    const bool escape = isKey && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (escape && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (escape || (event->type() == QEvent::FocusOut && m_renaming)) {
        endRenaming();
        return escape;
    }
    return Frame::eventFilter(watched, event);
}

void PrizeEditor::UpDown1_Change(int value)
{
    // The spinner steps only while an entry is selected.
    if (const auto entry = selectedEntry())
        m_undoStack.push(new CountPrize(*this, *m_shownDesign, *entry, quint8(value)));
}

void PrizeEditor::replaceRecords(const PrizeTable &records, const QString &note,
                                 std::optional<std::pair<int, int>> shown)
{
    m_undoStack.push(new ReplaceRecords(*this, records, note, shown));
}

void PrizeEditor::changeTable(const std::function<void(PrizeTable &)> &change)
{
    change(m_table);
    emit prizeTableChanged();
}

void PrizeEditor::showEntry(int design, std::optional<int> entry)
{
    if (m_shownDesign != design)
        m_picture2->setPicture(m_board.Card(design)->picture());
    ShowPrizeList(design);
    selectEntry(entry);
    if (entry)
        emit helpTextWanted(DoubleClickRemoves);
}

} // namespace tessaron
