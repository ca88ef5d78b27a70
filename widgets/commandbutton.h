#pragma once

#include <QPushButton>

namespace tessaron {

// A command button: a click, Space or Enter while it has the focus presses it.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tessaron
