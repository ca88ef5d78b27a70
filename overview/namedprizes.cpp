#include "overview/namedprizes.h"

#include "prizes/prizetable.h"

namespace tessaron {

QList<NamedPrize> namedPrizes(const PrizeTable &table)
{
    QList<NamedPrize> prizes;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        const QStringList names = table.list(design);
        for (int slot = 0; slot < names.size(); ++slot) {
            if (!names.at(slot).isEmpty())
                prizes.append({design, slot, names.at(slot), table.count(design, slot)});
        }
    }
    return prizes;
}

QString readableName(const QString &name)
{
    QString readable = name;
    for (int at = 0; at < readable.size(); ++at) {
        const QChar unit = readable.at(at);
        if (unit.isHighSurrogate() && at + 1 < readable.size()
            && readable.at(at + 1).isLowSurrogate())
            ++at; // a pair: one character
        else if (unit.isSurrogate())
            readable[at] = QChar::ReplacementCharacter;
    }
    return readable;
}

} // namespace tessaron
