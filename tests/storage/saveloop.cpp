// A run that does nothing but save, for the crash test: it claims and reads Data.ini and then saves
// two full tables by turns, as fast as it can, until it is killed.
//   saveloop tables <first> <second>      writes the bytes of the two tables, to compare with
//   saveloop save <Data.ini>              saves by turns; says "saving" once it has begun
//   saveloop start <Data.ini> yes|no      the next start: claims the file, takes back (yes) or
//                                         drops (no) what an unfinished save left, and reads it
#include "format/cp932codec.h"
#include "format/prizefileformat.h"
#include "format/prizetable.h"
#include "storage/prizefilesession.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace tessaron;

namespace {

// Every slot named, so that a save writes tens of kilobytes.
PrizeTable fullTable(QChar letter)
{
    PrizeTable table;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            const QString name = QStringLiteral("景品%1-%2-%3 とても長い名前の景品です")
                                     .arg(letter)
                                     .arg(design)
                                     .arg(slot);
            table.setSlot(design, slot, Cp932Codec::encode(name),
                          quint8((design * 41 + slot + letter.unicode()) % 256));
        }
    }
    return table;
}

int fail(const QString &message, int status)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = arguments.value(1);
    const PrizeTable tables[2] = {fullTable(u'A'), fullTable(u'B')};

    if (mode == QLatin1String("tables") && arguments.size() == 4) {
        for (int which = 0; which < 2; ++which) {
            QFile file(arguments.at(2 + which));
            if (!file.open(QIODevice::WriteOnly)
                || file.write(PrizeFileFormat::encode(tables[which])) < 0) {
                return fail(file.errorString(), 1);
            }
        }
        return 0;
    }
    if ((mode != QLatin1String("save") || arguments.size() != 3)
        && (mode != QLatin1String("start") || arguments.size() != 4)) {
        return fail(QStringLiteral("usage: saveloop tables|save|start ..."), 1);
    }

    PrizeFileSession session(arguments.at(2));
    if (const auto refusal = session.claim())
        return fail(refusal->message(), 2);
    if (mode == QLatin1String("start") && session.leftover()) {
        std::printf("offered\n");
        if (arguments.at(3) == QLatin1String("yes")) {
            if (const auto failure = session.takeBackLeftover())
                return fail(failure->message(), 3);
        } else {
            session.dropLeftover();
        }
    }
    PrizeTable table;
    if (const auto failure = session.load(table))
        return fail(failure->message(), 3);
    if (mode == QLatin1String("start"))
        return 0;

    std::printf("saving\n");
    std::fflush(stdout);
    for (int turn = 0;; turn = 1 - turn) {
        const auto outcome = session.save(tables[turn]);
        if (outcome.failure)
            return fail(outcome.failure->message(), 4);
        if (!outcome.notes.isEmpty())
            return fail(outcome.notes.join(QLatin1Char('\n')), 5);
    }
}
