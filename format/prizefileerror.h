#pragma once

#include <QString>

namespace tessaron {

// Why the prize file could not be read or written, worded for the user. Errors in the file's text
// name the line and the record (both counted from 1) where the file went wrong.
class PrizeFileError
{
public:
    enum class Kind {
        // The file as a whole.
        Missing,
        NotAFile, // a folder, a FIFO, a device, a socket, a symbolic link loop
        TooLarge,
        Unreadable,
        OutOfMemory,
        // The file's text.
        NotShiftJis, // UTF-16, or a NUL byte among the records
        Truncated,
        UnclosedQuote,
        TextAfterQuote,
        EmptyName,
        QuoteInCount,
        CountOutOfRange,
        // The run.
        InUse, // another copy of the program has the file open
        NoLock, // the lock file cannot be made (a full disk)
        // Writing.
        NotSaved,
        NotFlushed, // the file is written, but its folder could not be flushed to the disk
    };

    // A fault of the file as a whole (missing, unreadable, not saved).
    PrizeFileError(Kind kind, const QString &path, const QString &reason);
    // A fault at one record of the file's text.
    PrizeFileError(Kind kind, const QString &path, int line, int record, const QString &reason);

    Kind kind() const { return m_kind; }
    // Whether the file was read whole and its text is what is wrong (from NotShiftJis to
    // CountOutOfRange).
    bool isFaultOfText() const;
    int line() const { return m_line; }
    int record() const { return m_record; }
    // E.g. "Data.ini の 12 行目（記録 12）: 獲得数 256 が 0～255 の範囲にありません", and after a
    // blank line the remedy, where there is one.
    QString message() const;
    // The message without the remedy.
    QString fault() const;

    // What the user can do about it, a sentence of its own.
    void setRemedy(const QString &remedy) { m_remedy = remedy; }

private:
    Kind m_kind = Kind::Missing;
    QString m_path;
    int m_line = 0;
    int m_record = 0;
    QString m_reason;
    QString m_remedy;
};

// Where path is, as the messages show it: absolute, with the system's separators.
QString whereIs(const QString &path);

} // namespace tessaron
