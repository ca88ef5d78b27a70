// The entries of a log of gains, one a line as the log writes them but without their times
// ("counted 4 1 2 Ruby"), for the tests that run the program; a log that does not read prints why
// on the error output and ends with status 1.
//   gainlogdump <log>
#include "gains/gainlogtext.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace tessaron;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QFile file(QCoreApplication::arguments().value(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "gainlogdump: cannot open %s\n", qPrintable(file.fileName()));
        return 2;
    }
    const GainLogReading reading = readGainLog(file.readAll());
    if (reading.damage) {
        std::fprintf(stderr, "gainlogdump: %s\n", qUtf8Printable(reading.damage->text()));
        return 1;
    }
    for (const GainEntry &entry : reading.entries) {
        const QByteArray line = GainLogText::line(entry).value();
        std::fputs(line.sliced(line.indexOf(' ') + 1).constData(), stdout);
    }
    return 0;
}
