#pragma once

#include "FileBytes.h"
#include "KillAtStep.h"
#include "PowerCutIo.h"
#include "runtime/Temporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

// A command that writes to the disk (a save, an export, a group of table
// changes), run in a child process that a power cut (PowerCutIo) or a kill
// (KillAtStep) stops, so a test can look at the folder as the next start
// finds it.
namespace WholeFileCrash {

// The child's exit code when the command answered before a cut that came
// after it.
inline constexpr int kAnswered = 7;

// The steps of a whole-file replacement where a kill may come, in order
// (WholeFile and Temporaries reach them).
inline const std::vector<const char *> kSteps = { "temporary-file", "whole-file-temporary",
    "whole-file-written", "whole-file-synced", "whole-file-renamed", "whole-file-done" };

// body in a child with the power cut at call cutAt (0: no cut, the body
// runs whole); a body that answers is cut right after it. Returns the
// child's exit code: PowerCutIo::kCutExit when the cut came first,
// kAnswered when it came after, 0 without a cut, 3 when body failed.
inline int powerCut(int cutAt, const PowerCutIo::Mode &mode, const std::function<bool()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (cutAt > 0)
            PowerCutIo::install(cutAt, mode);
        if (!body())
            ::_exit(3);
        if (cutAt > 0)
            PowerCutIo::cutNow(kAnswered);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// body in a child killed (SIGKILL) the first time a step is reached.
// Returns true when the kill came, false when body ran to its end.
inline bool killAt(const char *step, const std::function<bool()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        KillAtStep::arm(step, 1);
        ::_exit(body() ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// command killed (KillAtStep) at the first step it reaches on its way to
// the disk, then at the second, and so on until it runs to its end: prepare()
// lays the folders out before each run, check(finished) looks at what the
// kill left (finished: nothing killed it). Stops at the first failure. A
// command that reaches no step fails: no case was killed.
inline void killAtEveryStep(const std::function<void()> &prepare,
    const std::function<bool()> &command, const std::function<void(bool finished)> &check)
{
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        prepare();
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillAtStep::armAtAnyStep(step);
            ::_exit(command() ? 0 : 3);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the command failed: " << status;
        ASSERT_FALSE(!killed && step == 1) << "the command reached no step";
        check(!killed);
        if (::testing::Test::HasFailure() || !killed)
            return;
        ASSERT_LT(step, 1000) << "it never ends";
    }
}

// Where the file lies before the command: replaced, or made anew.
struct Before
{
    const char *name;
    bool exists;
};

inline void PrintTo(const Before &b, std::ostream *out)
{
    *out << b.name;
}

inline const Before kBefore[] = { { "replaced", true }, { "new", false } };

// The parameters of a test cut in every mode with the file there or not, and
// their names ("replaced_unsynced_lost").
using Case = std::tuple<Before, PowerCutIo::Mode>;

inline auto everyCase()
{
    return ::testing::Combine(
        ::testing::ValuesIn(kBefore), ::testing::ValuesIn(PowerCutIo::kModes));
}

inline std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// What cutAtEveryCall says of a command that changed the disk through no
// call of PosixIo, which no cut can then stop.
inline constexpr const char *kNoCallCut
    = "the command made no call through PosixIo: no power cut could stop it";

// command cut at its first call to the disk, then at its second, and so on
// until it answers before the cut comes: prepare() lays the folder out
// before each run, check(answered) looks at what the cut left. Stops at the
// first failure. A command that answers before its first call fails: it
// wrote nothing, or wrote past the seam, and either way no case was cut.
inline void cutAtEveryCall(const PowerCutIo::Mode &mode, const std::function<void()> &prepare,
    const std::function<bool()> &command, const std::function<void(bool answered)> &check)
{
    for (int cutAt = 1;; ++cutAt) {
        SCOPED_TRACE("cut at call " + std::to_string(cutAt));
        prepare();
        const int code = powerCut(cutAt, mode, command);
        ASSERT_TRUE(code == PowerCutIo::kCutExit || code == kAnswered) << code;
        const bool answered = code == kAnswered;
        ASSERT_FALSE(answered && cutAt == 1) << kNoCallCut;
        check(answered);
        if (::testing::Test::HasFailure() || answered)
            return;
        ASSERT_LT(cutAt, 1000) << "it never ends";
    }
}

// Everything in folder, hidden names and folders included, sorted.
inline QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The names the programs give their temporaries in folder's listing.
inline QStringList temporariesIn(const QString &folder)
{
    QStringList ours;
    for (const QString &name : entries(folder)) {
        if (Temporaries::isOurs(name))
            ours << name;
    }
    return ours;
}

// The hidden workbook an earlier release's killed export left in folder
// beside the user's "Campo1.xlsx", and what only looks like it: files of
// names alike, a folder and a link of its very shape. All of these but the
// workbook must outlive any cleanup.
inline const QString kEarlierReleaseWorkbook = QStringLiteral(".esportazione-Ab12Cd.xlsx");
inline const QStringList kLookAlikes { ".esportazione-12345.xlsx", ".esportazione-1234567.xlsx",
    "esportazione-abcdef.xlsx", ".esportazione-abcdef.xlsx.bak", "BARLETTA.TEM.1700jyg" };

inline void layEarlierReleaseLeftovers(const QString &folder)
{
    const QDir dir(folder);
    writeFileBytes(dir.filePath(kEarlierReleaseWorkbook), "a hidden copy of the balance");
    for (const QString &name : kLookAlikes)
        writeFileBytes(dir.filePath(name), "the user's");
    ASSERT_TRUE(dir.mkdir(".esportazione-Fo1der.xlsx"));
    writeFileBytes(dir.filePath(".esportazione-Fo1der.xlsx/inside"), "the user's");
    ASSERT_TRUE(
        QFile::link(dir.filePath("Campo1.xlsx"), dir.filePath(".esportazione-L1nk00.xlsx")));
}

// The folder once the earlier release's workbook went, and nothing else.
inline void expectOnlyTheEarlierReleasesWorkbookGone(const QString &folder)
{
    const QDir dir(folder);
    QStringList expected = kLookAlikes;
    expected << "Campo1.xlsx"
             << ".esportazione-Fo1der.xlsx"
             << ".esportazione-L1nk00.xlsx";
    expected.sort();
    EXPECT_EQ(entries(folder), expected);
    for (const QString &name : kLookAlikes)
        EXPECT_EQ(readFileBytes(dir.filePath(name)), "the user's") << name.toStdString();
    EXPECT_EQ(readFileBytes(dir.filePath(".esportazione-Fo1der.xlsx/inside")), "the user's");
    EXPECT_TRUE(QFileInfo(dir.filePath(".esportazione-L1nk00.xlsx")).isSymLink());
}

} // namespace WholeFileCrash
