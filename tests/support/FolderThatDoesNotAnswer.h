#pragma once

#include "TempFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <sys/types.h>
#include <vector>

// How long a test waits for a start's look before it fails: far beyond what
// a look of a few folders takes on any machine, however loaded, so that only
// a look that never ends fails a test (and still before the suite's own
// timeout).
inline constexpr std::chrono::minutes kLookLimit(5);

// While it lives, a start's look (FolderNote) that comes to folder stops
// before it opens it, as at a share that does not answer, until release();
// the look then goes on. A look in the background runs in a process of its
// own, started by this test program or by a program it starts: the stop
// goes to it through the environment (FolderNote::kTestStopFolder), and the
// look waits there in the kernel, in the open of a pipe that has no writer.
// When it goes, it lets the looks go and waits for every look that stopped,
// and every look of this process, to end, so that none outlives the test.
class FolderThatDoesNotAnswer
{
public:
    explicit FolderThatDoesNotAnswer(const QString &folder);
    ~FolderThatDoesNotAnswer();
    FolderThatDoesNotAnswer(const FolderThatDoesNotAnswer &) = delete;
    FolderThatDoesNotAnswer &operator=(const FolderThatDoesNotAnswer &) = delete;

    // True once a look waits at the folder.
    [[nodiscard]] bool waitUntilReached() const;
    // The processes of the looks that stopped at the folder.
    std::vector<pid_t> looks() const;
    // What is there (a link) once a look stopped at the folder.
    QString reachedMark() const;

    // The folder answers again.
    void release();

private:
    TempFolder m_dir;
    QByteArray m_pipe;
    int m_writer = -1;
};

// What a process holds open: the target of each of its descriptors, in the
// order of their numbers.
QStringList descriptorsOf(pid_t pid);
// The process that pid's parent is, as the system says; -1 when it is gone.
pid_t parentOf(pid_t pid);
// Whether pid has ended (gone, or ended and not yet reaped).
bool hasEnded(pid_t pid);
// Whether pid ends within limit.
[[nodiscard]] bool endsWithin(pid_t pid, std::chrono::milliseconds limit);

// That the look of pid waits in a process of its own, which holds nothing of
// the program that started it (of this one, or of one it started): no child
// of this process, /dev/null for its input and output and its pipe back for
// its errors, nothing else, and the root as its working folder (a stick or a
// share the program was started in is not kept busy).
void expectALookApart(pid_t pid);

// The whole check of a built program (program, its exit variable, the data
// folder under dataRoot where it keeps its note, noteFolder, and what it
// prints when shown) while a noted folder does not answer: a temporary a
// killed save left there, noted; the program started, closed once its look
// waits at that folder, ends within 10 s, its look apart; the next start,
// with the folder answering, removes the temporary and forgets it while the
// first look still waits.
void expectTheBuiltProgramEndsWhileItsLookWaits(const QString &program, const char *exitWhenShown,
    const QString &dataRoot, const QString &noteFolder, const QString &shown);
