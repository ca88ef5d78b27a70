#pragma once

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

#include <functional>

// Answers every message box that opens while it lives, as a user would: once the box is shown,
// from within the box's own event loop. It watches for boxes only while the test that made it
// runs, so an answer meant for one test never reaches the box of another.
//     const BoxAnswer answer([](QMessageBox *box) { box->button(QMessageBox::Retry)->click(); });
class BoxAnswer : public QObject
{
public:
    explicit BoxAnswer(std::function<void(QMessageBox *)> answer)
        : m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }

    // How many boxes were answered.
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            // The answer runs while the box lives, and this object too.
            QMetaObject::invokeMethod(
                box,
                [self = QPointer<BoxAnswer>(this), box] {
                    if (!self)
                        return;
                    ++self->m_count;
                    self->m_answer(box);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(QMessageBox *)> m_answer;
    int m_count = 0;
};
