// A start's look in the background, in a process of its own
// (FolderNote::lookOutsideInBackground), and that process's side of it
// (FolderNote::lookIfAsked).
#include "runtime/FolderNote.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// The argument that starts a program as a look, before the note's folder
// and the folders to clean.
constexpr char kLookArgument[] = "--tervanola-look-outside";

// Set by lookIfAsked before the program starts any thread, read afterwards.
struct Program
{
    bool startsLooks = false;
    QByteArray name; // its argv[0], for the look's own
};

Program &program()
{
    static Program current;
    return current;
}

// The looks running in the background, for the tests that wait for them;
// never destroyed, as a look's relay may outlive the rest of the process.
struct Looks
{
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

Looks &looks()
{
    static Looks *const running = new Looks;
    return *running;
}

void lookEnded()
{
    Looks &all = looks();
    {
        const std::lock_guard<std::mutex> lock(all.mutex);
        --all.running;
    }
    all.ended.notify_all();
}

// A look's lines go back to the program that started it, on the look's
// stderr (a pipe): its kind ('W' for a warning, 'I' for the rest), the
// text, then a NUL, which no line holds.
void toTheProgram(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const QByteArray record
        = (type == QtInfoMsg || type == QtDebugMsg ? "I" : "W") + text.toUtf8() + '\0';
    for (qsizetype done = 0; done < record.size();) {
        const ssize_t wrote
            = ::write(STDERR_FILENO, record.constData() + done, record.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return; // the program is gone: nobody reads the log
        done += wrote;
    }
}

// Logs here what the look at the other end of fd says, until it ends (the
// pipe's end: the look and its child closed it, however they ended); then
// closes fd.
void relay(int fd)
{
    QByteArray pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\0'); end >= 0; end = pending.indexOf('\0')) {
            const QByteArray record = pending.left(end);
            pending.remove(0, end + 1);
            const QString text = QString::fromUtf8(record.mid(1));
            if (record.startsWith('I'))
                qInfo().noquote() << text;
            else
                qWarning().noquote() << text;
        }
    }
    ::close(fd);
}

// The tests' stand-in for a share that does not answer (kTestStopFolder):
// says where it stopped, then opens the pipe, which the kernel holds until
// a writer opens it.
void stopAtTheTestsPipe(const QByteArray &folder, const QByteArray &pipe)
{
    FolderNote::setBeforeLookingAtFolder([folder, pipe](const QByteArray &path) {
        // A pipe that is gone stops nothing: the folder answers again.
        if (path != folder || ::access(pipe.constData(), F_OK) != 0)
            return;
        // Links, made without a descriptor that a test would find held.
        const QByteArray pid = QByteArray::number(::getpid());
        const QByteArray reached = pipe + FolderNote::kTestStopReachedSuffix;
        if (::symlink(pid.constData(), (reached + '-' + pid).constData()) != 0)
            qWarning() << "the stop at" << path << "is not marked";
        (void)::symlink(pid.constData(), reached.constData()); // the first look's
        const int held = ::open(pipe.constData(), O_RDONLY | O_CLOEXEC);
        if (held >= 0)
            ::close(held);
    });
}

// The look itself, in the process lookIfAsked found started as one.
int look(int argc, char **argv)
{
    // Nothing of the program that started it is kept: it passed 0, 1 and 2
    // alone, and a descriptor it left without O_CLOEXEC goes here.
    ::close_range(3, ~0U, 0);
    // The program collects this process's end at once: the look goes on in
    // a child of it, which the system takes over and reaps, so that nobody
    // waits for it and it is never left unreaped. This process has one
    // thread and has loaded nothing of the program's: fork is safe here.
    const pid_t child = ::fork();
    if (child != 0)
        return child > 0 ? 0 : 1;
    // A line to a program that has ended must not end the look.
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(toTheProgram);
    // The program's working folder may lie on a stick or a share: a look
    // waiting elsewhere must not keep it busy. Every path here is absolute.
    if (::chdir("/") != 0)
        qWarning() << "the look stays in the program's working folder:" << std::strerror(errno);
    const QByteArray stopFolder = qgetenv(FolderNote::kTestStopFolder);
    const QByteArray stopPipe = qgetenv(FolderNote::kTestStopPipe);
    if (!stopFolder.isEmpty() && !stopPipe.isEmpty())
        stopAtTheTestsPipe(stopFolder, stopPipe);
    FolderNote::set(QFile::decodeName(argv[2]));
    QStringList folders;
    for (int i = 3; i < argc; ++i)
        folders << QFile::decodeName(argv[i]);
    for (const QString &path : FolderNote::lookOutside(folders))
        qInfo().noquote() << "removed what an earlier run left:" << path;
    return 0;
}

// A look started: its first process, and the read end of its pipe.
struct Started
{
    pid_t pid = -1;
    int fd = -1;
};

// Starts this program again as a look, its stderr the write end of a pipe;
// no pid when it cannot be started. posix_spawn
// rather than fork: this process runs threads (Qt's, the relays), and a
// child forked from it may call nothing but what is safe in a signal
// handler until it execs, which posix_spawn keeps to.
Started spawnLook(const QStringList &folders)
{
    std::vector<QByteArray> arguments { program().name, kLookArgument,
        QFile::encodeName(FolderNote::noteFolder()) };
    for (const QString &folder : folders)
        arguments.push_back(QFile::encodeName(folder));
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    // A program started with 0, 1 or 2 closed gets the pipe there, and the
    // child's /dev/null would then take the place of its write end.
    for (int &end : ends) {
        if (end > STDERR_FILENO)
            continue;
        const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(end);
        end = moved;
    }
    if (ends[0] < 0 || ends[1] < 0) {
        for (const int end : ends)
            if (end >= 0)
                ::close(end);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Signals as a new program finds them, whatever this one set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t every;
    sigfillset(&every);
    sigdelset(&every, SIGKILL);
    sigdelset(&every, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &every);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed
        = ::posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        errno = failed;
        return {};
    }
    return { pid, ends[0] };
}

// The look's first process ends as soon as it has started the look's child
// (look): collected, never left unreaped.
void collect(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
}

} // namespace

namespace FolderNote {

std::optional<int> lookIfAsked(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], kLookArgument) == 0)
        return look(argc, argv);
    program().startsLooks = true;
    program().name = argc > 0 ? QByteArray(argv[0]) : QByteArray("look");
    return std::nullopt;
}

void lookOutsideInBackground(const QStringList &folders)
{
    if (!program().startsLooks) {
        qWarning() << "no look at the folders outside: this program cannot start one";
        return;
    }
    const Started started = spawnLook(folders);
    if (started.pid < 0) {
        // The next start looks again.
        qWarning().noquote() << "no look at the folders outside:" << qt_error_string(errno);
        return;
    }
    Looks &all = looks();
    {
        const std::lock_guard<std::mutex> lock(all.mutex);
        ++all.running;
    }
    try {
        std::thread([started] {
            collect(started.pid);
            relay(started.fd);
            lookEnded();
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the look goes on, unheard.
        collect(started.pid);
        ::close(started.fd);
        lookEnded();
    }
}

bool waitForLooks(std::chrono::milliseconds limit)
{
    Looks &all = looks();
    std::unique_lock<std::mutex> lock(all.mutex);
    return all.ended.wait_for(lock, limit, [&all] { return all.running == 0; });
}

} // namespace FolderNote
