#pragma once

#include <QString>
#include <QStringList>

namespace tessaron {

// A system call that failed, by the number it left in errno.
struct SystemError
{
    int number = 0;

    // The cause in Japanese, for the messages the user reads. The causes a user can act on have
    // their own words; any other is given by its number, never by the C library's text, which is
    // English here (and "Unknown error" for numbers it does not know):
    //     ENOSPC -> "ディスクに空きがありません"
    //     EMLINK -> "エラー番号 31"
    QString text() const;

    // Every cause text() gives: each that has words of its own (they do not give the number),
    // and that of the highest number, for the tests that measure the notes holding them.
    static QStringList everyText();
};

} // namespace tessaron
