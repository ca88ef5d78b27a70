#include "storage/recordkeeper.h"

#include "format/prizefiletext.h"
#include "storage/clock.h"
#include "storage/keepernotes.h"
#include "storage/sessionnotes.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>

#include <cerrno>

#include <utility>

namespace tessaron {

RecordKeeper::RecordKeeper(const QString &path, const PrizeTable &table, Clock &clock,
                           QObject *parent)
    : QObject(parent)
    , m_session(path)
    , m_path(path)
    , m_target(m_session.target())
    , m_versions(m_session.versions())
    , m_table(table)
    , m_clock(clock)
    , m_pacing(clock)
    , m_slowSave(clock.timer())
    , m_thread(m_session)
{
    connect(&m_pacing, &SavePacing::due, this, &RecordKeeper::saveWhenDue);
    connect(&m_thread, &SaveThread::finished, this, &RecordKeeper::saveEndedWith);
    connect(m_slowSave.get(), &ClockTimer::rang, this, [this] {
        m_toldWaiting = true;
        emit noteWanted(savingNote());
    });
}

RecordKeeper::~RecordKeeper() = default;

std::optional<PrizeFileError> RecordKeeper::claim()
{
    auto refusal = m_session.claim();
    followSession();
    return refusal;
}

std::optional<QString> RecordKeeper::leftoverQuestion() const
{
    if (const auto leftover = m_session.leftover())
        return takeBackQuestion(QFileInfo(m_path).fileName(), leftover->modified);
    return std::nullopt;
}

std::optional<PrizeFileError> RecordKeeper::settleLeftover(bool takeBack)
{
    if (takeBack)
        return m_session.takeBackLeftover();
    m_session.dropLeftover();
    return std::nullopt;
}

std::optional<PrizeFileError> RecordKeeper::load(PrizeTable &into)
{
    return opened(m_session.load(into));
}

std::optional<PrizeFileError> RecordKeeper::openRescue(PrizeTable &into)
{
    return opened(m_session.openRescue(into));
}

std::optional<PrizeFileError> RecordKeeper::createBlank(PrizeTable &into)
{
    return opened(m_session.createBlank(into));
}

std::optional<PrizeFileError> RecordKeeper::openBlankInstead(PrizeTable &into)
{
    return opened(m_session.openBlankInstead(into));
}

std::optional<PrizeFileError> RecordKeeper::readNamesAsUtf8(PrizeTable &into)
{
    return m_session.readNamesAsUtf8(into);
}

std::optional<PrizeFileError> RecordKeeper::opened(std::optional<PrizeFileError> failure)
{
    followSession();
    if (failure)
        return failure;
    m_open = true;
    if (const auto note = m_session.startNote())
        emit noteWanted(*note);
    return std::nullopt;
}

// Read only while the session is on this thread: where the file and its versions are now.
void RecordKeeper::followSession()
{
    m_target = m_session.target();
    m_versions = m_session.versions();
}

void RecordKeeper::changed()
{
    if (m_open && !m_closing)
        m_pacing.changed();
}

void RecordKeeper::saveWhenDue()
{
    if (!m_open || m_closing)
        return;
    if (busy())
        m_saveWhenDone = true;
    else
        startSave();
}

// The table is copied here, on the window's thread, as it is at this moment.
void RecordKeeper::startSave()
{
    m_pacing.started();
    m_saving = true;
    m_thread.save(m_table);
}

void RecordKeeper::saveEndedWith(const SaveOutcome &outcome)
{
    followSession();
    for (const QString &detail : outcome.details)
        qWarning("%s", qUtf8Printable(detail));
    if (m_waits > 0) {
        m_waitedOutcome = outcome;
        m_waitedNotes << outcome.notes;
    } else {
        tell(outcome);
    }
    // Merged while the save still counts as running: a save the merge calls for begins after.
    if (outcome.merged)
        emit outsideRecordsFound(*outcome.merged, QString());
    m_saving = false;
    if (!startWaitingWork() && std::exchange(m_saveWhenDone, false) && m_open && !m_closing)
        startSave();
    emit saveEnded();
}

// A save as the user goes ended.
void RecordKeeper::tell(const SaveOutcome &outcome)
{
    for (const QString &note : outcome.notes)
        emit noteWanted(note);
    // Said once for as long as it stays the same, not at every try.
    if (outcome.failure && outcome.failure->message() != m_loggedFailure) {
        m_loggedFailure = outcome.failure->message();
        qWarning("%s", qUtf8Printable(m_loggedFailure));
    }
    track(outcome, false);
}

// Failures are noted once and tried again; the note that the table is saved ends them, and a
// wait the user was told of.
void RecordKeeper::track(const SaveOutcome &outcome, bool toldWaiting)
{
    if (outcome.failure) {
        if (!m_failing) {
            emit noteWanted(outcome.failure->kind() == PrizeFileError::Kind::NotFlushed
                                ? notFlushedNote(outcome.cause)
                                : saveFailedNote(outcome.cause));
        }
        m_pacing.failed();
    } else {
        if (m_failing || toldWaiting)
            emit noteWanted(savedAgainNote());
        m_loggedFailure.clear();
    }
    m_failing = outcome.failure.has_value();
}

RecordKeeper::SaveOutcome RecordKeeper::saveNow()
{
    const SaveOutcome outcome = waitAndSave();
    if (m_open && !m_closing)
        track(outcome, m_toldWaiting);
    return outcome;
}

RecordKeeper::SaveOutcome RecordKeeper::saveAtClose()
{
    m_closing = true;
    return waitAndSave();
}

bool RecordKeeper::lookForOutsideChange()
{
    if (!m_open || m_closing || busy())
        return false;
    m_working = true;
    m_thread.run([](PrizeFileSession &session) { return session.noticeOutsideChange(); },
                 [this](const std::optional<PrizeFileSession::OutsideChange> &change) {
                     // Told while the look still counts as running, so that a save its merge
                     // calls for begins after the window's table has taken it.
                     if (change)
                         noticed(*change);
                     endWork();
                 });
    return true;
}

void RecordKeeper::keepVersion(KeptVersion::Kind kind, const PrizeTable &table, QObject *context,
                               std::function<void(const Kept &)> done)
{
    workOnVersions(
        [kind, table](const VersionShelf &versions) {
            return versions.keep(kind, PrizeFileText(table).pieces());
        },
        context, std::move(done));
}

void RecordKeeper::moveVersion(KeptVersion::Kind kind, const QString &from, const QDateTime &when,
                               QObject *context, std::function<void(const Kept &)> done)
{
    const auto move = [kind, from, when](const VersionShelf &versions) {
        return versions.move(kind, from, when);
    };
    workOnVersions(move, context, std::move(done));
}

// Runs work on the session's versions on the save thread, in turn; done(what it gave) follows on
// this thread, unless context has gone by then.
void RecordKeeper::workOnVersions(std::function<Kept(const VersionShelf &)> work, QObject *context,
                                  std::function<void(const Kept &)> done)
{
    inTurn([this, work = std::move(work), context = QPointer<QObject>(context),
            done = std::move(done)] {
        m_working = true;
        m_thread.run([work](PrizeFileSession &session) -> Kept { return work(session.versions()); },
                     [this, context, done](const Kept &kept) {
                         if (context)
                             done(kept);
                         endWork();
                     });
    });
}

void RecordKeeper::inTurn(std::function<void()> start)
{
    if (busy())
        m_waitingWork.push_back(std::move(start));
    else
        start();
}

// The work asked for while the thread was busy goes before a save that fell due meanwhile.
bool RecordKeeper::startWaitingWork()
{
    if (m_waitingWork.empty())
        return false;
    const auto start = std::move(m_waitingWork.front());
    m_waitingWork.pop_front();
    start();
    return true;
}

void RecordKeeper::noticed(const PrizeFileSession::OutsideChange &change)
{
    for (const QString &detail : change.details)
        qWarning("%s", qUtf8Printable(detail));
    for (const QString &note : change.notes)
        emit noteWanted(note);
    if (change.keptAt.isEmpty())
        emit outsideVersionNotKept(change.notKept.value_or(SystemError {EIO}).text());
    else if (change.records)
        emit outsideRecordsFound(*change.records, change.keptAt);
    else if (!change.notKept)
        emit outsideVersionKept(change.keptAt);
    // The run's records are in no file now: they are saved at once, as for a change.
    if (change.lacksRunsRecords)
        changed();
}

// The session is back on this thread; a save that fell due meanwhile begins.
void RecordKeeper::endWork()
{
    m_working = false;
    followSession();
    if (!startWaitingWork() && std::exchange(m_saveWhenDone, false) && m_open && !m_closing)
        startSave();
    emit workEnded();
}

RecordKeeper::SaveOutcome RecordKeeper::waitAndSave()
{
    m_pacing.stop();
    m_saveWhenDone = false;
    if (m_waits++ == 0) {
        m_toldWaiting = false;
        m_slowSave->ringAt(m_clock.now() + SlowSaveMs);
    }
    waitForSave();
    SaveOutcome outcome;
    // Unless a stop signal closed the window during the wait, and its save went first.
    if (m_open) {
        startSave();
        waitForSave();
        outcome = m_waitedOutcome;
    }
    outcome.notes = std::exchange(m_waitedNotes, {});
    if (--m_waits == 0)
        m_slowSave->stop();
    return outcome;
}

// The event loop runs meanwhile, but for the user's input: the window paints, a stop signal is
// heard, and nothing is edited that the save would miss.
void RecordKeeper::waitForSave()
{
    while (busy()) {
        QEventLoop loop;
        connect(this, &RecordKeeper::saveEnded, &loop, &QEventLoop::quit);
        connect(this, &RecordKeeper::workEnded, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void RecordKeeper::release()
{
    m_closing = true;
    m_pacing.stop();
    waitForSave();
    m_open = false;
    m_session.release();
}

} // namespace tessaron
