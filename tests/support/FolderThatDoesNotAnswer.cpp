/*
 * Makes a folder stop answering the program's background look, so tests can watch the program end
 * while its look waits. The constructor makes a named pipe in its own folder and names the pipe
 * and the stopped folder in the environment variables FolderNote reads. A look that reaches the
 * folder leaves a mark named after the pipe with its pid, and waits at the pipe until release
 * opens it. looks() reads those marks, the /proc helpers check a look's parent, descriptors,
 * working folder and end, and the end-to-end check runs the built program twice over such a
 * folder.
 */
#include "FolderThatDoesNotAnswer.h"

#include "FileBytes.h"
#include "WholeFileCrash.h"
#include "runtime/FolderNote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kPoll(10);

// done is tested before the clock, so a condition already true passes at once even with a zero
// limit; otherwise it is retried every 10 ms until limit has passed.
template <typename Done> bool pollUntil(std::chrono::milliseconds limit, Done done)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

} // namespace

// m_pipe is built from m_dir, which relies on m_dir being constructed first, as member declaration
// order decides.
FolderThatDoesNotAnswer::FolderThatDoesNotAnswer(const QString &folder)
    : m_pipe(QFile::encodeName(m_dir.filePath(QStringLiteral("share"))))
{
    EXPECT_EQ(::mkfifo(m_pipe.constData(), 0600), 0) << std::strerror(errno);
    // The canonical path has links and "." or ".." resolved; it is empty when the folder does not
    // exist.
    qputenv(FolderNote::kTestStopFolder, QFile::encodeName(QFileInfo(folder).canonicalFilePath()));
    qputenv(FolderNote::kTestStopPipe, m_pipe);
}

FolderThatDoesNotAnswer::~FolderThatDoesNotAnswer()
{
    // Release comes first so every waiting look can go on; the variables are cleared so later
    // starts from this process are not stopped, then each marked look and FolderNote::waitForLooks
    // get kLookLimit to end.
    release();
    qunsetenv(FolderNote::kTestStopFolder);
    qunsetenv(FolderNote::kTestStopPipe);
    for (const pid_t look : looks())
        EXPECT_TRUE(endsWithin(look, kLookLimit)) << "a start's look never ended: " << look;
    EXPECT_TRUE(FolderNote::waitForLooks(kLookLimit)) << "a start's look never ended";
    if (m_writer >= 0)
        ::close(m_writer);
}

bool FolderThatDoesNotAnswer::waitUntilReached() const
{
    // Reached as soon as any one mark exists.
    return pollUntil(kLookLimit, [this] { return !looks().empty(); });
}

std::vector<pid_t> FolderThatDoesNotAnswer::looks() const
{
    // For a mark named M, "M-4711" gives pid 4711; a name whose tail is not a number is skipped.
    // QDir::System lists special files too, not only plain ones.
    const QString prefix = QFileInfo(reachedMark()).fileName() + '-';
    std::vector<pid_t> found;
    for (const QString &name : QDir(m_dir.path()).entryList({ prefix + '*' }, QDir::System)) {
        bool ok = false;
        const pid_t pid = name.mid(prefix.size()).toInt(&ok);
        if (ok)
            found.push_back(pid);
    }
    return found;
}

QString FolderThatDoesNotAnswer::reachedMark() const
{
    return QFile::decodeName(m_pipe + FolderNote::kTestStopReachedSuffix);
}

void FolderThatDoesNotAnswer::release()
{
    // A second call does nothing once the writer is open; the destructor closes it.
    if (m_writer >= 0)
        return;
    // Opened for reading and writing, a pipe never waits for the other end,
    // and the looks waiting for a writer go on; gone, it stops no look after.
    m_writer = ::open(m_pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(m_writer, 0) << std::strerror(errno);
    EXPECT_EQ(::unlink(m_pipe.constData()), 0) << std::strerror(errno);
}

QStringList descriptorsOf(pid_t pid)
{
    // Sorted by number so 0, 1 and 2 come first, since text order puts "10" before "2". readlink
    // adds no ending zero, hence the explicit size; an unreadable link shows as "?".
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    QStringList numbers
        = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    std::sort(numbers.begin(), numbers.end(),
        [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    QStringList targets;
    for (const QString &number : numbers) {
        char target[4096];
        const QByteArray link = QFile::encodeName(folder + '/' + number);
        const ssize_t size = ::readlink(link.constData(), target, sizeof target);
        targets << (size < 0 ? QStringLiteral("?") : QFile::decodeName(QByteArray(target, size)));
    }
    return targets;
}

pid_t parentOf(pid_t pid)
{
    // "PPid:\t1" gives 1; a process that is gone reads as empty and gives -1.
    for (const QByteArray &line :
        readFileBytes(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith("PPid:"))
            return line.mid(5).trimmed().toInt();
    }
    return -1;
}

bool hasEnded(pid_t pid)
{
    // "pid (name) S ...": the state after the name, which may hold blanks.
    const QByteArray stat = readFileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    // lastIndexOf finds the closing parenthesis even when the name holds one; the state letter is
    // two bytes on. A missing file reads empty and counts as ended, and Z and X are ended though
    // maybe not yet reaped.
    const qsizetype name = stat.lastIndexOf(')');
    if (name < 0 || name + 2 >= stat.size())
        return true;
    const char state = stat.at(name + 2);
    return state == 'Z' || state == 'X';
}

bool endsWithin(pid_t pid, std::chrono::milliseconds limit)
{
    return pollUntil(limit, [pid] { return hasEnded(pid); });
}

void expectALookApart(pid_t pid)
{
    // The look is neither this process nor its child, holds exactly three descriptors (0 and 1 on
    // /dev/null, 2 on a pipe) and works in "/".
    EXPECT_NE(pid, ::getpid());
    EXPECT_NE(parentOf(pid), ::getpid());
    const QStringList held = descriptorsOf(pid);
    ASSERT_EQ(held.size(), 3) << held.join(' ').toStdString();
    EXPECT_EQ(held.at(0), "/dev/null");
    EXPECT_EQ(held.at(1), "/dev/null");
    EXPECT_TRUE(held.at(2).startsWith("pipe:")) << held.at(2).toStdString();
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(pid)), "/");
}

namespace {

// The built program over the data folders of dataRoot, until it has shown
// its window; closed when exitWhenShown's value says.
void startTheBuiltProgram(QProcess &process, const QString &program, const char *exitWhenShown,
    const QString &when, const QString &dataRoot)
{
    // Offscreen needs no display; XDG_DATA_HOME points the data folders at dataRoot; the variable
    // named by exitWhenShown gets when.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", dataRoot);
    env.remove("TV_SHARE_DIR"); // found beside the binary in the build tree
    env.insert(exitWhenShown, when);
    process.setProcessEnvironment(env);
    process.start(program, {});
}

void expectShown(QProcess &process, const QString &shown)
{
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // On a nonzero exit the program's error output is shown with the failure.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), shown);
}

} // namespace

void expectTheBuiltProgramEndsWhileItsLookWaits(const QString &program, const char *exitWhenShown,
    const QString &dataRoot, const QString &noteFolder, const QString &shown)
{
    TempFolder share;
    const QString folder = QFileInfo(share.path()).canonicalFilePath();
    const QString archive = folder + "/Campo1.SAV";
    const QString temporary = folder + "/.tervanola-0123456789ab.tmp";
    // An archive and a leftover temporary of a half-done save, the note naming the temporary ended
    // by a zero byte; noted keeps the note to compare later.
    writeFileBytes(archive, "old");
    writeFileBytes(temporary, "half a save");
    const QString note = noteFolder + "/.tervanola-cartelle-esterne";
    writeFileBytes(note, QFile::encodeName(temporary) + '\0');
    const QByteArray noted = readFileBytes(note);

    FolderThatDoesNotAnswer notAnswering(folder);
    QProcess first;
    // The first start gets the reached mark's path as its value of exitWhenShown.
    startTheBuiltProgram(first, program, exitWhenShown, notAnswering.reachedMark(), dataRoot);
    ASSERT_TRUE(notAnswering.waitUntilReached());
    // Closed once its look waits at the folder.
    ASSERT_TRUE(first.waitForFinished(10000)) << "the program did not end while its look waited";
    expectShown(first, shown);
    // front() is the first start's look, the only one so far.
    const pid_t look = notAnswering.looks().front();
    ASSERT_FALSE(hasEnded(look));
    expectALookApart(look);
    // Nothing holds the data folder's lock: the program's own went with it.
    const int dataFolder = ::open(QFile::encodeName(noteFolder).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(dataFolder, 0);
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    EXPECT_EQ(::flock(dataFolder, LOCK_EX | LOCK_NB), 0);
    ::close(dataFolder);
    // The waiting look has touched nothing: temporary and note are as written.
    EXPECT_TRUE(QFile::exists(temporary));
    EXPECT_EQ(readFileBytes(note), noted);

    // The next start, the folder answering it: its look, which goes on after
    // the program, takes the temporary, while the first look still waits.
    qunsetenv(FolderNote::kTestStopFolder);
    QProcess second;
    // This start gets "1" rather than a mark's path.
    startTheBuiltProgram(second, program, exitWhenShown, QStringLiteral("1"), dataRoot);
    ASSERT_TRUE(second.waitForFinished(60000)) << "the next start did not end";
    expectShown(second, shown);
    // The second look outlives its program, so its cleanup is polled for up to kLookLimit.
    EXPECT_TRUE(pollUntil(
        kLookLimit, [&] { return !QFile::exists(temporary) && readFileBytes(note).isEmpty(); }));
    // Only the archive is left, with its old content, and the first look still waits until the
    // destructor releases it.
    EXPECT_EQ(WholeFileCrash::entries(folder), QStringList { "Campo1.SAV" });
    EXPECT_EQ(readFileBytes(archive), "old");
    EXPECT_FALSE(hasEnded(look));
}
