#pragma once

#include "runtime/FolderNote.h"
#include "runtime/TestStep.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files and folders the programs make for a while beside the user's
// files: a file being written before it replaces another, a folder where a
// writer keeps its parts. A program killed, crashed or logged out runs no
// clean-up of its own, so such a temporary must be recognised afterwards and
// removed by the next start or the next save into that folder, without ever
// touching a user's file or a temporary another running program is writing.
//
// Two things make that sound. The name: hidden, ".tervanola-", twelve
// letters or digits, then ".tmp" (a file) or ".tmpdir" (a folder); nothing
// else is ever removed. The lock: the program that makes a temporary holds
// an exclusive flock on it for as long as it works on it, and the kernel
// drops that lock the moment the process ends, however it ends. A temporary
// whose lock can be taken belongs to no running program. A process id in the
// name would not do as well: ids are used again, and a folder on a shared
// disk sees other machines' processes.
//
// A temporary made in a folder no start cleans is noted first (FolderNote),
// so that the next start knows where a kill left it.
namespace Temporaries {

// Whether fileName (no folder) is a name the programs give their temporaries.
bool isOurs(const QString &fileName);

// Whether fileName (no folder) is a name an earlier release gave a temporary
// file of its own and left behind when it was killed. No build writes such a
// name now; removeStale removes these too (a regular file only).
bool isLegacy(const QString &fileName);

// A temporary of this process, locked while the object lives.
class Claim
{
public:
    Claim() = default;
    ~Claim();
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;
    Claim(Claim &&other) noexcept;
    Claim &operator=(Claim &&other) noexcept;

    // Makes a new file in folder, empty, open for reading and writing, with
    // the user's default permissions (0666 less the umask); noted first
    // when no start cleans folder (FolderNote::Noting). errno is the
    // failing call's when false.
    [[nodiscard]] bool makeFile(const QString &folder);
    // Makes a new folder in folder, for this user only.
    [[nodiscard]] bool makeFolder(const QString &folder);

    bool isHeld() const { return m_fd >= 0; }
    // The descriptor of the file made (of the folder, for a folder); it
    // carries the lock.
    int fd() const { return m_fd; }
    const QByteArray &path() const { return m_path; }
    QString pathName() const;

    // The temporary has a name of the target's now (renamed): only the lock
    // goes, and its entry in the note.
    void release();
    // Removes the temporary (a folder with the files in it, when it holds
    // nothing else, as removeStale does), then the lock and its entry in
    // the note: a folder of ours that stays because someone put something
    // of theirs in it is never removed by a cleaner either. Also what the
    // destructor does with a claim still held.
    void remove();

private:
    bool make(const QString &folder, bool folderKind);

    int m_fd = -1;
    bool m_folder = false;
    QByteArray m_path;
    FolderNote::Entry m_noted;
};

// Removes from folder every temporary of ours that no running program
// holds, and every file an earlier release left under a name of isLegacy's.
// A folder of ours goes with the files in it only when it holds nothing
// else: a folder, a link, a pipe or a file with another name elsewhere in it
// was put there by someone else, and the folder stays whole. A file of such
// a name with another name elsewhere is not ours either (the programs never
// give a temporary a second name): it stays. Anything else is left as it
// is; a temporary that cannot be removed stays for the next time. Returns
// the names removed, sorted.
QStringList removeStale(const QString &folder);

// Removes from folder the one temporary of ours called name (no folder), as
// removeStale would, when no running program holds it; nothing else there.
// A folder no start cleans holds what its user keeps, whatever its name:
// there a start removes only what a run noted it made. True when it went.
bool removeStaleNamed(const QString &folder, const QString &name);

// Marks folder as worked in by this run, until the next call or the end of
// the process (a shared flock on the folder, dropped by the kernel however
// the process ends). True when no other run held it at the call: then the
// files a run keeps in the folder only while it runs (an import's staging
// tables) are left by runs that ended, and may go.
bool enterFolder(const QString &folder);

// For tests: a step run between the open of a temporary and the taking of
// its lock (for a folder, also between its making and its open). While a
// Claim makes one, a cleaner in another program may take the lock first
// and remove it; while removeStale looks at one, another
// program may give its name to another file. The programs run none. Each
// answers the step it replaces.
using Step = TestStep::Step;
Step setBetweenMakeAndLock(Step step);
Step setBetweenOpenAndLock(Step step);
// For tests: a step run while a folder of ours is removed, between the
// removal of its parts and that of the folder (with the folder's path),
// where another program may give the folder's name to a folder of its own.
Step setBetweenPartsAndFolder(Step step);

} // namespace Temporaries
