#pragma once

#include "storage/keptversion.h"
#include "storage/prizefilesession.h"
#include "storage/savepacing.h"
#include "storage/savethread.h"
#include "storage/versionshelf.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tessaron {

class Clock;
class ClockTimer;
class PrizeTable;

// The keeper of the prize records for one run of the window. It holds the prize file
// (PrizeFileSession) from the start to the end of the run and saves the run's records: as the
// user goes, paced by SavePacing, and when the window asks (as it closes, when the desktop session
// ends). Every save runs on SaveThread with a copy of the table taken as it begins, so the window
// never waits for the disk while the user edits. Saves never overlap; a change made during a save
// is saved after it, with the table as it is then, so the newest table wins:
//     change A -> save of A begins -> changes B, C -> A ends -> save of C begins
// What else of the session touches the disk once the window is open runs there too, in turn with
// the saves: a look for another program's version, a version kept. What the user should know comes
// back as notes for the help label, or with the outcome of a save the window waited for; the
// questions to put come as texts. It needs no window.
class RecordKeeper : public QObject
{
    Q_OBJECT
public:
    using SaveOutcome = PrizeFileSession::SaveOutcome;

    // A save the window waits for says so past this time.
    static constexpr qint64 SlowSaveMs = 500;

    // path: the prize file, "Data.ini". table: the records of the run, copied at each save. clock
    // paces the saves. Both must outlive the keeper.
    RecordKeeper(const QString &path, const PrizeTable &table, Clock &clock,
                 QObject *parent = nullptr);
    // A save that runs is waited for; one only due is dropped, as the window saves before it goes.
    ~RecordKeeper() override;

    // The start, in this order. Takes the file for this run (PrizeFileSession::claim).
    std::optional<PrizeFileError> claim();
    // The question to put when claim() found an unfinished save newer than the file.
    std::optional<QString> leftoverQuestion() const;
    // The user's answer to it: the unfinished save becomes the file, or stays beside it as a
    // version (PrizeFileSession::takeBackLeftover, dropLeftover).
    std::optional<PrizeFileError> settleLeftover(bool takeBack);
    // Reads the file into a table, which the run's records then start from; from then on the
    // run's table is saved. What the user should know before the first change
    // (PrizeFileSession::startNote) comes as a note. The ways in below read into a table too.
    std::optional<PrizeFileError> load(PrizeTable &into);
    // Where load() failed, the ways in the window may offer before it opens:
    // the newest kept version that reads as a whole table, after the file's text was refused;
    std::optional<KeptVersion> rescue() const { return m_session.rescue(); }
    // the file kept as a version and the rescue's table opened and saved as the file
    // (PrizeFileSession::openRescue);
    std::optional<PrizeFileError> openRescue(PrizeTable &into);
    // a blank table made the file where there is none (PrizeFileSession::createBlank);
    std::optional<PrizeFileError> createBlank(PrizeTable &into);
    // the file kept as a version and made a blank table, after its text was refused with no
    // whole version kept (PrizeFileSession::openBlankInstead).
    std::optional<PrizeFileError> openBlankInstead(PrizeTable &into);

    // Once the file is read: whether it is UTF-8 text, and its names read so and saved in code
    // page 932 (PrizeFileSession::readNamesAsUtf8).
    bool wasUtf8Text() const { return m_session.wasUtf8Text(); }
    std::optional<PrizeFileError> readNamesAsUtf8(PrizeTable &into);

    // The table has changed: it is saved as the user goes. A save that fails is noted once
    // (saveFailedNote), tried again every five seconds and at the next change, and noted again
    // when it goes through (savedAgainNote).
    void changed();

    // Saves the table now, when the desktop session asks programs to save: waits for the save
    // that runs, then saves the table as it is, on the save thread as well, while the event loop
    // runs without the user's input, so the window paints and hears stop signals; past half a
    // second the note savingNote() says why it waits. The notes of both saves come with the
    // outcome, for the window to show; saving as the user goes goes on afterwards.
    SaveOutcome saveNow();
    // The save as the window closes: as saveNow(), but nothing more is saved as the user goes.
    // Called again after a failure, it tries again.
    SaveOutcome saveAtClose();
    // Looks on the save thread whether another program has changed the file
    // (PrizeFileSession::noticeOutsideChange); a version kept is told by outsideRecordsFound where
    // it reads as a whole table, else by outsideVersionKept; one that could not be kept by
    // outsideVersionNotKept (or, copied to a temporary file, by a note and on the error output).
    // Where it lacks the run's records, the table is saved at once, as for a change. Returns
    // whether the look began: none does before the file is read, once the window closes, or while
    // a save or other work runs (the save sees the change itself; look again once saveEnded or
    // workEnded comes).
    bool lookForOutsideChange();
    // What keepVersion() gives: the version's path, or why it could not be kept.
    using Kept = std::variant<QString, SystemError>;
    // Keeps table as a version of kind on the save thread, in turn with the saves and the looks
    // (after those that run or wait); done(what it gave) follows on this thread, unless context
    // has gone by then. The window goes on meanwhile.
    void keepVersion(KeptVersion::Kind kind, const PrizeTable &table, QObject *context,
                     std::function<void(const Kept &)> done);
    // Moves the file at from into the folder of versions as a version of kind, kept at when
    // (VersionShelf::move()), on the save thread in turn as keepVersion() keeps one.
    void moveVersion(KeptVersion::Kind kind, const QString &from, const QDateTime &when,
                     QObject *context, std::function<void(const Kept &)> done);

    // Ends the run's hold on the file: a save that runs is waited for, the lock goes, and nothing
    // more is saved.
    void release();

    // A save runs, or is due and begins once the other work on the save thread ends.
    bool isSaving() const { return m_saving || (m_working && m_saveWhenDone); }
    bool isSavePending() const { return m_pacing.isPending(); }
    // Where the bytes go: the file with its links followed, as claim() found it.
    QString target() const { return m_target; }
    // The prize file as the window names it, "Data.ini".
    QString path() const { return m_path; }
    // Where the versions are kept, as the last save or look left them: the folder may have moved.
    VersionShelf versions() const { return m_versions; }

signals:
    // A note for the help label: another program's version kept, a backup that could not be
    // made, a save as the user goes that failed or went through again, a slow save waited for.
    void noteWanted(const QString &note);
    // A save ended, whatever its outcome; the next may begin.
    void saveEnded();
    // Another program's version of the file was noticed and kept at path; or could not be kept,
    // for cause. One that reads as a whole table comes as outsideRecordsFound instead.
    void outsideVersionKept(const QString &path);
    void outsideVersionNotKept(const QString &cause);
    // Another program's records, for the window to merge into its own at once: noticed by a look
    // (and kept at keptAt), or merged by a save already (keptAt empty; the save's notes tell
    // where its version went). The window's table must take them before the next save begins,
    // which waits meanwhile.
    void outsideRecordsFound(const tessaron::PrizeFileSession::OutsideRecords &records,
                             const QString &keptAt);
    // Work other than a save ended on the save thread.
    void workEnded();

private:
    void saveWhenDue();
    void noticed(const PrizeFileSession::OutsideChange &change);
    void startSave();
    void saveEndedWith(const SaveOutcome &outcome);
    void tell(const SaveOutcome &outcome);
    void track(const SaveOutcome &outcome, bool toldWaiting);
    std::optional<PrizeFileError> opened(std::optional<PrizeFileError> failure);
    bool busy() const { return m_saving || m_working; }
    void followSession();
    void endWork();
    // Runs start() now, or once the work and the save that run have ended.
    void inTurn(std::function<void()> start);
    bool startWaitingWork();
    void workOnVersions(std::function<Kept(const VersionShelf &)> work, QObject *context,
                        std::function<void(const Kept &)> done);
    SaveOutcome waitAndSave();
    void waitForSave();

    // Declared before the thread that uses it, so that it goes after the thread has ended.
    PrizeFileSession m_session;
    const QString m_path;
    // The session's, as it was claimed: read here while a save may change the session's own.
    QString m_target;
    VersionShelf m_versions;
    const PrizeTable &m_table;
    Clock &m_clock;
    SavePacing m_pacing;
    std::unique_ptr<ClockTimer> m_slowSave;
    SaveThread m_thread;
    // Read and not yet released: only then is the table saved.
    bool m_open = false;
    // Closing: nothing more is saved as the user goes.
    bool m_closing = false;
    bool m_saving = false;
    // Work other than a save runs on the save thread.
    bool m_working = false;
    // Work asked for while the save thread was busy, to begin in this order.
    std::deque<std::function<void()>> m_waitingWork;
    // A save fell due while another, or other work, ran.
    bool m_saveWhenDone = false;
    // The last save as the user goes failed.
    bool m_failing = false;
    QString m_loggedFailure;
    // Saves the window waits for, one inside another when a stop signal closes the window
    // during the session's save.
    int m_waits = 0;
    // The user was told of the last wait (savingNote()).
    bool m_toldWaiting = false;
    // While the window waits: the outcome of the last save, and the notes of every save.
    SaveOutcome m_waitedOutcome;
    QStringList m_waitedNotes;
};

} // namespace tessaron
