/*
 * Words each note of the log of gains and gathers them all for a test, with the failure note once
 * for every text SystemError gives.
 */
#include "gains/gainlognotes.h"

#include "storage/systemerror.h"

namespace tessaron {

QString gainLogSetAsideNote()
{
    return QStringLiteral("獲得の記録を読めないため、別の名前で残して新しく始めます");
}

QString gainLogLeftAloneNote()
{
    return QStringLiteral("獲得の記録を読めないため、今回は記録しません");
}

QString gainLogFailedNote(const QString &cause)
{
    return QStringLiteral("獲得の記録を書けません：%1").arg(cause);
}

QStringList gainLogNotes()
{
    QStringList notes {gainLogSetAsideNote(), gainLogLeftAloneNote()};
    for (const QString &cause : SystemError::everyText())
        notes << gainLogFailedNote(cause);
    return notes;
}

} // namespace tessaron
