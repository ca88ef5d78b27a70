/*
 * Holds the kind, path, optional line and record, and reason of a prize-file error. It formats
 * them into the user's message, and adds the remedy after a blank line when one has been set.
 */
#include "format/prizefileerror.h"

#include <QDir>
#include <QFileInfo>

namespace tessaron {

PrizeFileError::PrizeFileError(Kind kind, const QString &path, const QString &reason)
    : m_kind(kind)
    , m_path(path)
    , m_reason(reason)
{ }

PrizeFileError::PrizeFileError(Kind kind, const QString &path, int line, int record,
                               const QString &reason)
    : m_kind(kind)
    , m_path(path)
    , m_line(line)
    , m_record(record)
    , m_reason(reason)
{ }

bool PrizeFileError::isFaultOfText() const
{
    // Every kind is listed, with no default. The whole-file, run and writing kinds break out to
    // false.
    switch (m_kind) {
    case Kind::NotShiftJis:
    case Kind::Truncated:
    case Kind::UnclosedQuote:
    case Kind::TextAfterQuote:
    case Kind::EmptyName:
    case Kind::QuoteInCount:
    case Kind::CountOutOfRange:
        return true;
    case Kind::Missing:
    case Kind::NotAFile:
    case Kind::TooLarge:
    case Kind::Unreadable:
    case Kind::OutOfMemory:
    case Kind::InUse:
    case Kind::NoLock:
    case Kind::NotSaved:
    case Kind::NotFlushed:
        break;
    }
    return false;
}

QString PrizeFileError::fault() const
{
    // A line of 0 marks the whole-file constructor, giving "path: reason". Otherwise the result
    // reads like "path の 12 行目（記録 12）: reason".
    return m_line == 0
        ? QStringLiteral("%1: %2").arg(m_path, m_reason)
        : QStringLiteral("%1 の %2 行目（記録 %3）: %4")
              .arg(m_path, QString::number(m_line), QString::number(m_record), m_reason);
}

QString PrizeFileError::message() const
{
    if (m_remedy.isEmpty())
        return fault();
    return fault() + QStringLiteral("\n\n") + m_remedy;
}

QString whereIs(const QString &path)
{
    // A relative path is resolved against the current directory before its separators are
    // converted.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace tessaron
