/*
 * Builds the help window: a search line and its label above a text browser holding the help HTML,
 * with a notice line below. Typing in the search finds from the top of the page, and Enter finds
 * from the cursor on. Both go through find, which shares the page's cursor as its only state
 * between searches.
 */
#include "app/helpwindow.h"

#include "widgets/fonts.h"
#include "widgets/label.h"
#include "widgets/programkeys.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextCursor>

namespace tessaron {

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("ヘルプ"));
    setFont(interfaceFont());
    // The main window alone decides when the program ends; it closes this one as it closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_search = new QLineEdit(this);
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(QStringLiteral("ヘルプの中を探す言葉"));
    m_search->setAccessibleName(QStringLiteral("ヘルプの検索"));
    auto *searchLabel = new QLabel(QStringLiteral("検索(&S)"), this);
    searchLabel->setBuddy(m_search);
    connect(m_search, &QLineEdit::textEdited, this, &HelpWindow::searchFromTop);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpWindow::searchOn);

    m_page = new QTextBrowser(this);
    m_page->setAccessibleName(QStringLiteral("ヘルプの本文"));
    // A clicked link leaves the page as it stands rather than loading another source into the
    // browser.
    m_page->setOpenLinks(false);
    m_searchResult = new NoticeLabel(QString(), this);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_page, 1);
    layout->addWidget(m_searchResult);
    QWidget::setTabOrder(m_search, m_page);

    addSearchKeys(this, m_search);
    resize(560, 600);
}

void HelpWindow::showPage(const QString &html)
{
    m_page->setHtml(html);
}

void HelpWindow::open()
{
    show();
    raise();
    activateWindow();
    // The page, not the search, takes the focus, so a screen reader starts on the text.
    m_page->setFocus(Qt::OtherFocusReason);
}

void HelpWindow::searchFromTop()
{
    find(true);
}

void HelpWindow::searchOn()
{
    find(false);
}

void HelpWindow::find(bool fromTop)
{
    const QString words = m_search->text();
    // An empty search clears any earlier "not found" line and leaves the cursor where it is.
    if (words.isEmpty()) {
        m_searchResult->setText(QString());
        return;
    }
    if (fromTop)
        m_page->moveCursor(QTextCursor::Start);
    bool found = m_page->find(words);
    // From the top again after the last place.
    if (!found && !fromTop) {
        m_page->moveCursor(QTextCursor::Start);
        found = m_page->find(words);
    }
    if (found)
        m_searchResult->setText(QString());
    else
        m_searchResult->announce(QStringLiteral("「%1」は見つかりません").arg(words));
}

} // namespace tessaron
