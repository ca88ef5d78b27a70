#pragma once

#include "format/prizefileerror.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tessaron {

// Reads the records of the prize file's text one after the other, by the rules of
// PrizeFileFormat. It needs no whole file, so a few records can be read on their own.
class PrizeRecordReader
{
public:
    struct Record
    {
        // The name's bytes as the text holds them, without the quotes around it.
        QByteArrayView name;
        quint8 count = 0;
    };

    // text must outlive the reader; fileName only names the file in messages.
    PrizeRecordReader(QByteArrayView text, const QString &fileName);

    // Reads the next record. An error names the line and the record where the text went wrong;
    // there is nothing to read after one.
    std::optional<PrizeFileError> read(Record &record);

private:
    std::optional<PrizeFileError> readName(QByteArrayView &name);
    std::optional<PrizeFileError> faultBeforeName() const;
    std::optional<PrizeFileError> readQuotedName(QByteArrayView &name);
    std::optional<PrizeFileError> readBareName(QByteArrayView &name);
    bool readsStrictly(qsizetype firstClose) const;
    std::optional<qsizetype> countOfQuotedLine(qsizetype firstClose) const;
    std::optional<PrizeFileError> readCount(quint8 &count);
    void beginField();
    void skipBlanks();
    void skipToSeparator();
    std::optional<PrizeFileError> endField();
    PrizeFileError fault(PrizeFileError::Kind kind, int line, const QString &reason) const;
    PrizeFileError nulFault() const;

    QByteArrayView m_text;
    QString m_fileName;
    qsizetype m_position = 0;
    int m_line = 1;
    int m_record = 0;
    // Where the field being read begins (its blanks included), and on which line.
    qsizetype m_fieldStart = 0;
    int m_fieldLine = 1;
    // The first NUL byte of the text, -1 when there is none.
    qsizetype m_firstNul = -1;
};

} // namespace tessaron
