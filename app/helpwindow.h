#pragma once

#include <QWidget>

class QLineEdit;
class QTextBrowser;

namespace tessaron {

class NoticeLabel;

// The window ヘルプ (F1 in every window): the page of help (helppage.h) in a text browser that
// screen readers read whole, and a search in it. Typing in the search moves to the first place
// the words are found, Enter to the next one (from the top again after the last); the line below
// says when they are found nowhere. Ctrl+F puts the focus in the search, Escape closes the window.
// It keeps nothing between runs.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // The page to show, made again as the window opens: the places it names may have moved.
    void showPage(const QString &html);
    // Shows the window or brings it to the front, with the focus on the page.
    void open();

    QLineEdit *search() const { return m_search; }
    QTextBrowser *page() const { return m_page; }
    NoticeLabel *searchResult() const { return m_searchResult; }

private:
    void searchFromTop();
    void searchOn();
    // Finds the words after the cursor of the page; says so when they are nowhere.
    void find(bool fromTop);

    QLineEdit *m_search = nullptr;
    QTextBrowser *m_page = nullptr;
    NoticeLabel *m_searchResult = nullptr;
};

} // namespace tessaron
