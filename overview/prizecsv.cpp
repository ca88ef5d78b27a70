/*
 * Builds the CSV as UTF-8 bytes. prizeListCsv writes the byte-order mark and the header, then one
 * line a prize through appendLine. appendLine passes each field through csvField and ends the line
 * with CR LF.
 */
#include "overview/prizecsv.h"

#include "designs/designnames.h"

#include <algorithm>

namespace tessaron {

namespace {

const QString FormulaStarts = QStringLiteral("=+-@\t\r");
const QString CharactersToQuote = QStringLiteral(",\"\r\n");

QString csvField(const QString &text)
{
    QString field = text;
    // The apostrophe goes in before quoting is decided: a field starting with a carriage return is
    // then also quoted, while one starting with a tab only gets the apostrophe.
    if (!field.isEmpty() && FormulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    const bool mustQuote = std::any_of(field.begin(), field.end(),
                                       [](QChar c) { return CharactersToQuote.contains(c); });
    if (!mustQuote)
        return field;
    // Example: a"b becomes "a""b".
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

void appendLine(QByteArray &csv, const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << csvField(field);
    csv += quoted.join(QLatin1Char(',')).toUtf8();
    csv += "\r\n";
}

} // namespace

QByteArray prizeListCsv(const QList<NamedPrize> &prizes)
{
    QByteArray csv("\xEF\xBB\xBF");
    appendLine(csv, {QStringLiteral("絵柄"), QStringLiteral("景品名"), QStringLiteral("獲得数")});
    for (const NamedPrize &prize : prizes) {
        appendLine(csv, {designName(prize.design), prize.name, QString::number(prize.count)});
    }
    return csv;
}

} // namespace tessaron
