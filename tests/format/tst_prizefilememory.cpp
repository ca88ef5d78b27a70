// Loading with little memory left: an allocation that fails while the file is read is an error
// that the window shows, never an abort, and no file, however large or endless, makes the reader
// take more than its own size and a few mebibytes: the table's names are the file's bytes.
//
// The address space limit is set from inside, a little above what the test already uses, rather
// than with `prlimit --as` from outside: Qt and ICU's data take tens of mebibytes before main(),
// so a fixed outside limit either stops the program before it starts or never reaches the reader.

#include "filebytes.h"
#include "format/prizefileformat.h"
#include "format/prizetable.h"
#include "prizefixtures.h"
#include "storage/prizefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

using tessaron::PrizeFile;
using tessaron::PrizeFileError;
using tessaron::PrizeFileFormat;
using tessaron::PrizeTable;

namespace {

qint64 addressSpaceInUse()
{
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return qint64(pages) * sysconf(_SC_PAGESIZE);
}

// Touches a mebibyte of stack, far more than loading uses, so that the stack has its pages
// before the address space is limited: a stack that cannot grow is a crash, not a failed
// allocation.
Q_NEVER_INLINE void growStack()
{
    volatile char reserve[1 << 20];
    for (size_t i = 0; i < sizeof reserve; i += 1024)
        reserve[i] = 0;
}

// Lets the process map only headroom bytes more than it has mapped now, for as long as it lives.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 headroom)
    {
        growStack();
        getrlimit(RLIMIT_AS, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = rlim_t(addressSpaceInUse() + headroom);
        m_set = setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_previous); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_previous {};
    bool m_set = false;
};

// Every slot named with a name of 255 bytes: a file of 342,736 bytes, large enough for a failed
// allocation to fall at every step of the reading in turn.
PrizeTable longNamesTable()
{
    PrizeTable table;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
            table.setSlot(design, slot,
                          QByteArray("\x8C\x69").repeated(127) + char('0' + slot % 10), 255);
    }
    return table;
}

// The largest file that loads: a name of all the room it has in every record.
QByteArray largestFile()
{
    return ("\"" + QByteArray(PrizeFileFormat::RoomPerName, 'x') + "\",255\r\n")
        .repeated(PrizeTable::RecordCount);
}

} // namespace

Q_DECLARE_METATYPE(PrizeFileError::Kind)

class PrizeFileMemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The code page tables are built on first use; build them before memory runs short.
        PrizeTable table;
        QVERIFY(!PrizeFileFormat::decode(fixture(QStringLiteral("golden.ini")), table,
                                         QStringLiteral("Data.ini")));
    }

    void allocationFailure_isAnErrorAndLeavesTheTable()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        const PrizeTable expected = longNamesTable();
        QVERIFY(writeBytes(path, PrizeFileFormat::encode(expected)));

        int failures = 0;
        int loads = 0;
        // From no room at all to room for everything, so the failure falls at every step of
        // the reading in turn: the file's bytes, the names, the table.
        for (qint64 headroom = 0; headroom <= 8 << 20; headroom += 64 << 10) {
            PrizeTable table;
            std::optional<PrizeFileError> error;
            {
                const AddressSpaceLimit limit(headroom);
                QVERIFY(limit.isSet());
                error = PrizeFile::load(path, table);
            }
            if (error) {
                QVERIFY2(error->kind() == PrizeFileError::Kind::OutOfMemory,
                         qPrintable(error->message()));
                QVERIFY2(error->message().startsWith(
                             path + QStringLiteral(": メモリが足りず、ファイルを読み込めません")),
                         qPrintable(error->message()));
                QCOMPARE(table, PrizeTable());
                ++failures;
            } else {
                QCOMPARE(table, expected);
                ++loads;
            }
        }
        QVERIFY2(failures > 0, "memory never ran short");
        QVERIFY2(loads > 0, "the file never loaded");
    }

    // Whatever Data.ini is, loading it maps at most 8 MiB more than the file's size.
    void anyFile_loadsWithinItsSizeAndEightMebibytes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<qint64>("sparseSize");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<PrizeFileError::Kind>("kind");

        using Kind = PrizeFileError::Kind;
        QTest::newRow("the largest file that loads")
            << largestFile() << QString() << qint64(0) << true << Kind::Missing;
        QTest::newRow("a name as long as the file")
            << '"' + QByteArray(PrizeFileFormat::MaxFileBytes - 2, 'x') + '"' << QString()
            << qint64(0) << false << Kind::Truncated;
        QTest::newRow("sparse file of 5 GiB")
            << QByteArray() << QString() << (qint64(5) << 30) << false << Kind::TooLarge;
        QTest::newRow("link to /dev/zero")
            << QByteArray() << QStringLiteral("/dev/zero") << qint64(0) << false << Kind::NotAFile;
    }

    void anyFile_loadsWithinItsSizeAndEightMebibytes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, linkTo);
        QFETCH(qint64, sparseSize);
        QFETCH(bool, loads);
        QFETCH(PrizeFileError::Kind, kind);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        if (!linkTo.isEmpty()) {
            QVERIFY(QFile::link(linkTo, path));
        } else {
            QVERIFY(writeBytes(path, text));
            if (sparseSize > 0)
                QVERIFY(QFile::resize(path, sparseSize));
        }

        PrizeTable table;
        std::optional<PrizeFileError> error;
        {
            const AddressSpaceLimit limit(text.size() + (8 << 20));
            QVERIFY(limit.isSet());
            error = PrizeFile::load(path, table);
        }
        QCOMPARE(!error, loads);
        if (error)
            QVERIFY2(error->kind() == kind, qPrintable(error->message()));
    }
};

QTEST_GUILESS_MAIN(PrizeFileMemoryTest)
#include "tst_prizefilememory.moc"
