#include "records/recordkeeper.h"

#include "prizes/sessionnotes.h"
#include "records/clock.h"
#include "records/keepernotes.h"

#include <QEventLoop>
#include <QFileInfo>

#include <utility>

namespace tessaron {

RecordKeeper::RecordKeeper(const QString &path, PrizeTable &table, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_session(path)
    , m_path(path)
    , m_target(m_session.target())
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
    m_target = m_session.target();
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

std::optional<PrizeFileError> RecordKeeper::load()
{
    if (auto failure = m_session.load(m_table))
        return failure;
    m_open = true;
    if (const auto note = m_session.startNote())
        emit noteWanted(*note);
    return std::nullopt;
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
    if (m_saving)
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
    m_saving = false;
    if (m_waits > 0) {
        m_waitedOutcome = outcome;
        m_waitedNotes << outcome.notes;
    } else {
        tell(outcome);
    }
    if (std::exchange(m_saveWhenDone, false) && m_open && !m_closing)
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
        if (!m_failing)
            emit noteWanted(saveFailedNote(outcome.cause));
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
    while (m_saving) {
        QEventLoop loop;
        connect(this, &RecordKeeper::saveEnded, &loop, &QEventLoop::quit);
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
