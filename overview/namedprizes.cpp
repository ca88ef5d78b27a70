/*
 * Flattens the table into one NamedPrize per slot whose name bytes are not empty, design by design
 * and then slot by slot, with the name as the table decodes it.
 */
#include "overview/namedprizes.h"

#include "format/prizetable.h"

namespace tessaron {

QList<NamedPrize> namedPrizes(const PrizeTable &table)
{
    QList<NamedPrize> prizes;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        const int entries = table.entryCount(design);
        for (int slot = 0; slot < entries; ++slot) {
            // Tested on the raw bytes, so a slot counts as free only when it holds none.
            if (!table.nameBytes(design, slot).isEmpty())
                prizes.append({design, slot, table.name(design, slot), table.count(design, slot)});
        }
    }
    return prizes;
}

} // namespace tessaron
