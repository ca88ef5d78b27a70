#include "editor/prizeeditor.h"

#include "board/board.h"
#include "designs/designnames.h"
#include "editor/editornotes.h"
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
#include "widgets/programkeys.h"
#include "widgets/textbox.h"
#include "widgets/twips.h"
#include "widgets/updown.h"

#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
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

PrizeEditor::PrizeEditor(ManualDrag &drag, const Hand &hand, const Board &board,
                         PrizeRecords &records, QWidget *parent)
    : Frame(QStringLiteral("景品データ"), Look::ThreeD, parent)
    , m_hand(hand)
    , m_board(board)
    , m_records(records)
{
    setGeometry(twipsRect(360, 6120, 4695, 1455));
    createControls();
    drag.addDropTarget(m_preview, [this](PictureControl *source) { dropOnPreview(source); });
    connect(m_preview, &PictureControl::keyDown, this, &PrizeEditor::previewKeyPressed);

    connect(m_newPrizeButton, &CommandButton::clicked, this, &PrizeEditor::startNewPrize);
    connect(m_nameEntry, &TextBox::returnPressed, this, &PrizeEditor::addTypedPrize);
    // Selecting an item, with the mouse or the keyboard, is the list's click; the refills block
    // this signal, since they select nothing that the user chose.
    connect(m_prizeList, &ListBox::itemSelectionChanged, this, &PrizeEditor::showSelectedCount);
    // A click on the entry already selected (the one just added, say) is a click all the same.
    connect(m_prizeList, &ListBox::itemClicked, this, &PrizeEditor::showSelectedCount);
    connect(m_prizeList, &ListBox::itemDoubleClicked, this, &PrizeEditor::removeSelectedEntry);
    connect(m_prizeList, &ListBox::keyDown, this, &PrizeEditor::prizeListKeyPressed);
    connect(m_countSpinner, &UpDown::valueChanged, this, &PrizeEditor::setSelectedCount);
    connect(m_nameEdit, &TextBox::returnPressed, this, &PrizeEditor::keepEditedName);
    m_nameEdit->installEventFilter(this);
    connect(m_countSpinner, &UpDown::typedOutOfRange, this,
            [this](const QString &typed) { emit noticeWanted(countOutOfRangeNote(typed)); });

    connect(&records, &PrizeRecords::prizeAdded, this, &PrizeEditor::showAdded);
    connect(&records, &PrizeRecords::countChanged, this, &PrizeEditor::showCounted);
    connect(&records, &PrizeRecords::prizeRemoved, this, &PrizeEditor::showRemoved);
    connect(&records, &PrizeRecords::prizeRenamed, this, &PrizeEditor::showRenamed);
    connect(&records, &PrizeRecords::replaced, this, &PrizeEditor::showReplaced);
}

void PrizeEditor::createControls()
{
    m_preview = new PictureBox(this);
    m_preview->setGeometry(twipsRect(120, 300, 975, 975));
    m_preview->setFocusPolicy(Qt::StrongFocus);
    namePreview();
    connect(m_preview, &PictureControl::pictureChanged, this, &PrizeEditor::namePreview);

    m_prizeList = new ListBox(this);
    m_prizeList->setGeometry(twipsRect(1200, 240, 1695, 1110));
    m_prizeList->setFont(interfaceFont());
    m_prizeList->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_prizeList->setLineWidth(1);
    QPalette listColours = m_prizeList->palette();
    listColours.setColor(QPalette::Base, FormGreen);
    listColours.setColor(QPalette::Text, Qt::white);
    listColours.setColor(QPalette::WindowText, Qt::black); // the flat border
    m_prizeList->setPalette(listColours);
    nameList();

    m_countCaption = greenLabel(QStringLiteral("獲得数"), this);
    m_countCaption->setGeometry(twipsRect(3000, 240, 735, 255));

    m_countDisplay = greenLabel(QStringLiteral("0"), this);
    m_countDisplay->setGeometry(twipsRect(3840, 240, 420, 255));
    m_countDisplay->setFlatBorder(true);
    m_countDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Screen readers hear the count labelled by its caption.
    m_countCaption->setBuddy(m_countDisplay);

    // The counts the file holds.
    m_countSpinner = new UpDown(m_countDisplay, 0, 255, this);
    m_countSpinner->setGeometry(twipsRect(4260, 240, 195, 255));
    m_countSpinner->setReadOnly(true); // no entry is selected
    m_countSpinner->setAccessibleName(QStringLiteral("獲得数"));

    m_newPrizeButton = new CommandButton(QStringLiteral("新しい景品"), this);
    m_newPrizeButton->setGeometry(twipsRect(3000, 600, 1095, 315));
    m_newPrizeButton->setFont(interfaceFont());
    m_newPrizeButton->setEnabled(false);

    m_nameEntry = new TextBox(this);
    m_nameEntry->setGeometry(twipsRect(3000, 960, 1515, 315));
    m_nameEntry->setFont(interfaceFont());
    m_nameEntry->setValidator(new WindowsTyping(m_nameEntry));
    m_nameEntry->setText(QStringLiteral("景品名を入力"));
    m_nameEntry->setEnabled(false);
    m_nameEntry->setAccessibleName(QStringLiteral("景品名"));

    m_addedNotice = new NoticeLabel(QString(), this);
    m_addedNotice->hide();

    // Over the list, where the name stands; shown while a name is changed.
    m_nameEdit = new TextBox(m_prizeList->viewport());
    m_nameEdit->setFont(interfaceFont());
    m_nameEdit->setValidator(new WindowsTyping(m_nameEdit));
    m_nameEdit->setAccessibleName(QStringLiteral("新しい景品名"));
    m_nameEdit->hide();

    m_renameAction = keyAction(ProgramKey::RenamePrize, this);
    m_renameAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_renameAction, &QAction::triggered, this, &PrizeEditor::renameSelectedEntry);
    addAction(m_renameAction);
}

void PrizeEditor::namePreview()
{
    renameAccessible(
        m_preview, QStringLiteral("プレビュー: %1").arg(m_board.pictureName(m_preview->picture())));
}

void PrizeEditor::nameList()
{
    renameAccessible(m_prizeList,
                     m_shownDesign
                         ? QStringLiteral("%1の景品リスト").arg(designName(*m_shownDesign))
                         : QStringLiteral("景品リスト"));
}

void PrizeEditor::showPrizeList(int design)
{
    emit helpTextWanted(PressNewPrize);
    if (design < PrizeTable::FirstDesign) {
        m_shownDesign.reset();
        fillList(false);
        nameList();
        emit helpTextWanted(NoPrizes);
        m_newPrizeButton->setEnabled(false);
        m_countSpinner->setEnabled(false);
        return;
    }
    const bool sameList = m_shownDesign == design;
    m_shownDesign = design;
    nameList();
    m_newPrizeButton->setEnabled(true);
    m_countSpinner->setEnabled(true);
    fillList(sameList);
}

void PrizeEditor::fillList(bool keepScroll)
{
    QScrollBar *scrollBar = m_prizeList->verticalScrollBar();
    const int scrolledTo = scrollBar->value();
    {
        const QSignalBlocker noClick(m_prizeList);
        m_prizeList->clear();
        if (m_shownDesign) {
            const int entries = table().entryCount(*m_shownDesign);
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
    const QString name = table().name(*m_shownDesign, slot);
    auto *item = new QListWidgetItem(m_prizeList);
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
    if (slot < m_prizeList->count())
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
    const int row = m_prizeList->selectedRow();
    if (!m_shownDesign || row < 0)
        return std::nullopt;
    return row;
}

void PrizeEditor::selectEntry(std::optional<int> entry)
{
    {
        const QSignalBlocker noClick(m_prizeList);
        m_prizeList->clearSelection();
        if (entry) {
            QListWidgetItem *item = m_prizeList->item(*entry);
            m_prizeList->setCurrentItem(item);
            m_prizeList->scrollToItem(item);
        }
    }
    showCount();
}

void PrizeEditor::showCount()
{
    const auto entry = selectedEntry();
    m_countSpinner->setValue(entry ? table().count(*m_shownDesign, *entry) : 0);
    m_countSpinner->setReadOnly(!entry);
    m_renameAction->setEnabled(entry && !table().nameBytes(*m_shownDesign, *entry).isEmpty());
}

void PrizeEditor::dropOnPreview(PictureControl *source)
{
    m_preview->setPicture(source->picture());
    showPrizeList(m_board.designShownBy(source));
}

void PrizeEditor::previewKeyPressed(QKeyCombination key)
{
    if (Hand::isPutKey(key))
        m_hand.putOn(m_preview);
}

void PrizeEditor::startNewPrize()
{
    emit helpTextWanted(TypeNewPrize);
    m_nameEntry->setEnabled(true);
    m_nameEntry->selectAll();
    m_nameEntry->setFocus();
}

void PrizeEditor::addTypedPrize()
{
    if (!m_shownDesign) {
        emit refusalWanted(noPrizeDesignShownNote());
        return;
    }
    // The new entry takes the first free place: a gap in the list (（空き）) or the place after its
    // last entry. A design is full only when every place holds a name.
    const auto slot = table().firstFreeSlot(*m_shownDesign);
    if (!slot) {
        emit refusalWanted(listFullNote());
        return;
    }
    const NameCheck check = checkName(m_nameEntry->text());
    if (!check.keepable()) {
        emit refusalWanted(nameRefusalNote(check));
        return;
    }
    const int sameNamed = table().entriesNamed(*m_shownDesign, check.bytes);
    m_records.add({*m_shownDesign, *slot}, check.bytes);
    // Duplicates are allowed, but seldom meant.
    if (sameNamed > 0)
        emit noticeWanted(sameNameNote(sameNamed));
}

// With no entry selected the count shows 0, and the help text stays.
void PrizeEditor::showSelectedCount()
{
    showCount();
    if (selectedEntry())
        emit helpTextWanted(DoubleClickRemoves);
}

void PrizeEditor::prizeListKeyPressed(int key)
{
    if (isProgramKey(ProgramKey::RemovePrize, QKeyCombination(Qt::Key(key))))
        removeSelectedEntry();
}

void PrizeEditor::removeSelectedEntry()
{
    if (const auto entry = selectedEntry())
        m_records.remove({*m_shownDesign, *entry});
}

void PrizeEditor::renameSelectedEntry()
{
    const auto entry = selectedEntry();
    if (!entry || table().nameBytes(*m_shownDesign, *entry).isEmpty())
        return;
    m_renaming = entry;
    m_nameEdit->setGeometry(m_prizeList->visualItemRect(m_prizeList->item(*entry)));
    m_nameEdit->setText(table().name(*m_shownDesign, *entry));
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
    if (check.bytes != table().nameBytes(*m_shownDesign, slot))
        m_records.rename({*m_shownDesign, slot}, check.bytes);
}

void PrizeEditor::endRenaming()
{
    if (!m_renaming)
        return;
    m_renaming.reset();
    m_nameEdit->hide();
    m_prizeList->setFocus(Qt::OtherFocusReason);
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

void PrizeEditor::setSelectedCount(int count)
{
    // The spinner steps only while an entry is selected.
    if (const auto entry = selectedEntry())
        m_records.setCount({*m_shownDesign, *entry}, quint8(count));
}

void PrizeEditor::showAdded(PrizePlace place, RecordsStep step)
{
    if (step == RecordsStep::Undone) {
        showEntry(place.design, std::nullopt);
        return;
    }
    // Added by the user, the entry is scrolled into view and selected, so that the count shown
    // and the spinner are the new prize's.
    if (step == RecordsStep::Done && m_shownDesign == place.design)
        showAddedEntry(place.slot);
    else
        showEntry(place.design, place.slot);
    announceAdded(table().name(place.design, place.slot));
}

void PrizeEditor::showCounted(PrizePlace place, RecordsStep step)
{
    // A step of the spinner has already shown its count.
    if (step != RecordsStep::Done)
        showEntry(place.design, place.slot);
}

void PrizeEditor::showRemoved(PrizePlace place, RecordsStep step)
{
    if (step == RecordsStep::Undone) {
        showEntry(place.design, place.slot);
        return;
    }
    showEntry(place.design, std::nullopt);
    emit noticeWanted(removalUndoableNote());
}

void PrizeEditor::showRenamed(PrizePlace place, const QString &from, const QString &to)
{
    showEntry(place.design, place.slot);
    m_addedNotice->announce(prizeRenamedNote(from, to));
}

void PrizeEditor::showReplaced(const QString &why, std::optional<PrizePlace> shown,
                               RecordsStep step)
{
    // An entry brought in is gone again once the step is undone.
    if (shown) {
        showEntry(shown->design,
                  shown->slot < table().entryCount(shown->design) ? std::optional<int>(shown->slot)
                                                                  : std::nullopt);
    } else if (m_shownDesign) {
        showEntry(*m_shownDesign, std::nullopt);
    }
    if (step != RecordsStep::Undone)
        emit noticeWanted(why);
}

void PrizeEditor::showEntry(int design, std::optional<int> entry)
{
    if (m_shownDesign != design)
        m_preview->setPicture(m_board.paletteImage(design)->picture());
    showPrizeList(design);
    selectEntry(entry);
    if (entry)
        emit helpTextWanted(DoubleClickRemoves);
}

} // namespace tessaron
