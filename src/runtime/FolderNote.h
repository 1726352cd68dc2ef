#pragma once

#include "runtime/TestStep.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// The note of the temporaries a run makes where no start of the programs
// looks: the file at the end of a link, a workbook exported to a stick or a
// share, a table Pravello opened from another folder. Such a temporary is a
// copy of the user's data; a kill leaves it there, and only the note tells
// the next start where to look.
//
// The note is a hidden file of the data folder, ".tervanola-cartelle-esterne":
// one entry per temporary, its full path (its folder as the system finds it,
// then its name), then a NUL, which no path holds. The path of a temporary
// on a disk of its own (a stick, a share) holds a second '/' after the
// folder that disk is mounted on, which tells a start that finds the
// temporary's folder gone whether its disk is there. A run picks its
// temporary's random name, notes it and syncs the note, and only then makes
// the temporary under exactly that name, holding the note's lock from the
// first to the last; when the temporary ends (renamed into place, or removed)
// the run forgets its own entry: its leading '/' becomes '-'. So only a kill
// or a power cut leaves an entry behind, and the random name makes each entry
// one of its own: a run's forget never hits another's. Bytes after the last
// NUL are an entry a crash cut short before it was synced, so before its
// temporary was made: no entry. The note is written in place, never replaced,
// so that the lock every run takes is always on the one file; nothing past
// the last entry still noted is kept.
//
// A start looks at the noted folders where nothing waits for it (a share
// that does not answer holds only that look, in a process of its own):
// lookOutsideInBackground.
namespace FolderNote {

// The most a note may hold. A run writes an entry of at most a path's
// length (4 KiB) and forgets it when its temporary ends, and no start keeps
// more than the entries whose temporaries a kill left: even at 4 KiB each,
// this holds the leftovers of 256 kills in folders no start could reach
// since. No run writes past it: a note that full takes no entry more, and
// the temporary is made unnoted, as where no note can be written. A larger
// note is no note of ours (a file damaged, or put there): it is set aside,
// and never read into memory.
inline constexpr qint64 kMostBytes = qint64(1) << 20;

// The name a note is set aside under, beside it: a name no cleaner removes
// and no user would give.
inline constexpr char kSetAsideSuffix[] = ".scartata";

// Where the note lies: in folder, which a start cleans itself, as it does
// alsoCleaned; a temporary made in any other folder is noted. Until this is
// called, or after it is called with an empty folder, nothing is noted.
void set(const QString &folder, const QStringList &alsoCleaned = QStringList());

// One temporary this run noted, to be forgotten when it ends.
struct Entry
{
    QByteArray note;
    QByteArray path;
    qint64 offset = -1; // where its entry starts in the note; -1: none
};

// Forgets entry, when the note still holds it where it was written. A
// forget that does not reach the disk, or that another run keeps from the
// note for more than a moment (it waits there itself, on a share that
// stopped answering), leaves an entry whose temporary is gone: the next
// start's look finds it so and forgets it.
void forget(const Entry &entry);

class HeldNote;

// The noting of a temporary about to be made in folder (Temporaries::Claim).
// While it lives, once a name has been noted, it holds the note locked, so
// that noting and making are one step to any start: a start that reads an
// entry finds its temporary made, or already gone. Best effort: a note that
// cannot be written, or that another run keeps locked for more than a
// moment (it waits itself, on a share that stopped answering), leaves the
// temporary to the next file written whole in its folder, which removes
// what a kill left there.
class Noting
{
public:
    explicit Noting(const QString &folder);
    ~Noting();
    Noting(const Noting &) = delete;
    Noting &operator=(const Noting &) = delete;

    // Notes the temporary name (no folder) is about to be made under,
    // forgetting the name noted before, when there was one.
    void note(const QByteArray &name);
    // The temporary of the name noted last was not made: its entry goes.
    void drop();
    // The temporary of the name noted last is made and locked: its entry,
    // for forget() when it ends.
    Entry keep();

private:
    // As the system finds it, marked where its disk begins; empty: nothing
    // to note.
    QByteArray m_folder;
    QByteArray m_note;
    std::unique_ptr<HeldNote> m_held;
    Entry m_last;
};

// A start's look beyond its own folder: removes what killed runs left
// (Temporaries::removeStale) in each of folders (the start's own folders
// that may lie on another disk, through a link); in a folder no start
// cleans, only the temporary each entry of the note names
// (Temporaries::removeStaleNamed), as that folder holds what its user keeps
// there; and forgets each entry whose temporary is gone (removed now,
// renamed, or never made) or whose folder no longer exists on a disk that is
// there, and each entry of an earlier build, which names a folder and no
// temporary. A folder that cannot be reached (a stick taken out, a share not
// mounted or not answering) keeps its entries for the next start. The note's
// lock is held only to read the note and to forget, never while a folder is
// looked at, so that no command of any run waits on a folder that does not
// answer. A note that is a link, no regular file or larger than kMostBytes is
// set aside (renamed with kSetAsideSuffix) with a line in the log, and a new
// one is begun. Returns the paths removed. Runs in the caller's thread.
QStringList lookOutside(const QStringList &folders = QStringList());

// The same in a process of its own (this program started again, as a look:
// lookIfAsked), which nothing waits for: not the window, not the user's
// commands, not the end of the program. A look at a share that took a
// request and does not answer waits in the kernel, where no signal ends it;
// in a thread of the program it would keep the whole process, and every
// descriptor of it (the data folder's lock among them), until the share
// answers. In a process of its own it holds nothing of the program's: it is
// started with only a pipe back and /dev/null (every other descriptor
// closed), takes what it needs on its command line, and goes on in a child
// of its own that the system reaps, so that the program's process ends when
// it is closed, whatever the look's disk does. Each path it removes, and
// each line it logs, comes back through the pipe into this program's log
// while the program runs. Without lookIfAsked in this program's main there
// is no look (one line in the log): the next start looks again.
void lookOutsideInBackground(const QStringList &folders = QStringList());

// The first step of the main of every program that starts looks in the
// background (both programs, the test programs): when the program was
// started as a look, runs it and answers the program's exit status; else
// answers nothing, and lookOutsideInBackground may start looks from then on.
// Called before anything else of the program's: a look must not start the
// program's threads, windows or files.
[[nodiscard]] std::optional<int> lookIfAsked(int argc, char **argv);

// The folder the note lies in (set), empty when nothing is noted.
QString noteFolder();

// For tests: true once every look this process started in the background has
// ended, false when some are still at it after limit.
[[nodiscard]] bool waitForLooks(std::chrono::milliseconds limit);

// For tests: a step run before a look opens a folder (with the folder's
// path), where a share that does not answer would hold it. Answers the step
// it replaces. A look in the background runs in a process of its own, where
// this process's steps are not: there, when the environment names a folder
// in kTestStopFolder and a pipe (a FIFO) in kTestStopPipe, the look makes a
// link named as the pipe with kTestStopReachedSuffix, '-' and its process id
// after it (and the first look one without the last two), whose target is
// its process id, then opens the pipe for reading before it opens that
// folder: an open the kernel holds until a writer opens the pipe, as a share
// holds it until it answers. A pipe that is gone stops nothing.
TestStep::Step setBeforeLookingAtFolder(TestStep::Step step);
inline constexpr char kTestStopFolder[] = "TERVANOLA_TEST_LOOK_STOPS_AT";
inline constexpr char kTestStopPipe[] = "TERVANOLA_TEST_LOOK_STOP_PIPE";
inline constexpr char kTestStopReachedSuffix[] = ".reached";

} // namespace FolderNote
