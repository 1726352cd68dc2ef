#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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
    // the user's default permissions (0666 less the umask). errno is the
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
    // goes.
    void release();
    // Removes the temporary (a folder with the files in it, when it holds
    // nothing else, as removeStale does), then the lock. Also what the
    // destructor does with a claim still held.
    void remove();

private:
    bool make(const QString &folder, bool folderKind);

    int m_fd = -1;
    bool m_folder = false;
    QByteArray m_path;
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

// The folders a start of this program cleans (removeStale): folder, which
// also holds the note, and alsoCleaned. A temporary made anywhere else (the
// file at the end of a link, a workbook exported to a stick) is a copy of the
// user's data in a folder no start looks at: before it is made, its folder is
// written in the note, a hidden file of folder named ".tervanola-cartelle-
// esterne", and the note synced, so that the next start finds what a kill
// left there (removeStaleInNotedFolders). Until this is called nothing is
// noted. A note that cannot be written does not stop the temporary: what a
// kill leaves there then goes with the next file written whole into that
// folder, as it always does. An empty folder: nothing is noted again.
void setFolderNote(const QString &folder, const QStringList &alsoCleaned = QStringList());

// removeStale of every folder in the note; then the note forgets each
// folder left with no temporary of ours. A folder that still holds one (a
// running program's, one that could not be removed) or that cannot be read
// (a stick taken out, a share not mounted, a folder gone) stays in it for the
// next start. Returns the paths removed, folder by folder.
QStringList removeStaleInNotedFolders();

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
using Step = std::function<void(const QByteArray &path)>;
Step setBetweenMakeAndLock(Step step);
Step setBetweenOpenAndLock(Step step);
// For tests: a step run while a folder of ours is removed, between the
// removal of its parts and that of the folder (with the folder's path),
// where another program may give the folder's name to a folder of its own.
Step setBetweenPartsAndFolder(Step step);

} // namespace Temporaries
