#include "FolderThatDoesNotAnswer.h"
#include "ObeyFilePermissions.h"
#include "TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(TV_BINARY_DIR) + "/src/shell/tervanola";

// The built program started as a user starts it, over the data folder of
// data, until it has shown its main window and gone; true when it ended
// well, having shown it. inChild, when given, runs in the child before the
// program does.
bool startTheBuiltProgram(const TempDataDir &data, void (*inChild)() = nullptr)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", data.root());
    env.remove("TV_SHARE_DIR"); // found beside the binary in the build tree
    env.insert("TERVANOLA_EXIT_WHEN_SHOWN", "1");
    QProcess process;
    process.setProcessEnvironment(env);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(kProgram, {});
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << "the program did not end";
        return false;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), "MainWindow\n12.5");
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// The built program, started as a user would (no screen needed), shows its
// main window and, on the way, makes the data folder ready.
TEST(ProgramStart, TervanolaShowsItsMainWindow)
{
    TempDataDir data;
    ASSERT_TRUE(QFileInfo(kProgram).isExecutable()) << kProgram.toStdString();
    ASSERT_TRUE(startTheBuiltProgram(data));

    const QDir zolvena(data.root() + "/Vesk/Zolvena");
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Province.IRR")).isFile());
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Formule.IRR")).isFile());
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Ra.IRR")).isFile());
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Province.ntx")).isFile());
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Bilanci")).isDir());
    // A run that started no session leaves no work file behind.
    EXPECT_TRUE(zolvena.entryList({ "Utente*", "Profilo*" }, QDir::Files).isEmpty());
}

// Reference tables installed read-only, the program run by a user who cannot
// write them (root too, without the capabilities that override the permission
// bits): it starts to its main window as usual and changes none of them.
TEST(ProgramStart, ReadOnlyReferenceTablesDoNotStopTheStart)
{
    const ObeyFilePermissions probe;
    if (!probe.enforced())
        GTEST_SKIP() << probe.whyNot().toStdString();
    if (!ObeyFilePermissions::canDropForGood())
        GTEST_SKIP() << "root without CAP_SETPCAP: the program would get the overrides back";
    TempDataDir data;
    data.copyAllShipped();
    const QDir zolvena(data.zolvena());
    QMap<QString, QByteArray> before;
    for (const QString name :
        { "Province.IRR", "Province.ntx", "Formule.IRR", "Ra.IRR", "BOLOGNA.TEM" }) {
        QFile file(zolvena.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        before[file.fileName()] = file.readAll();
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }

    ASSERT_TRUE(startTheBuiltProgram(data, &ObeyFilePermissions::dropForGood));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QFile file(it.key());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), it.value()) << it.key().toStdString();
    }
}

// Another run holds the note of the folders outside for good (it waits
// there on a share that does not answer): the program shows its main window
// and ends all the same.
TEST(ProgramStart, TervanolaComesUpWhileAnotherRunHoldsTheNote)
{
    TempDataDir data;
    const QByteArray note = QFile::encodeName(data.zolvena() + ".tervanola-cartelle-esterne");
    const int held = ::open(note.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const bool ended = startTheBuiltProgram(data);
    ::close(held);
    EXPECT_TRUE(ended);
}

// A save killed in a folder outside left its temporary there, noted; at
// the next start that folder does not answer (a share that took the look's
// request and is gone). The look waits there in a process of its own, which
// holds nothing of the program's: the program ends when it is closed, and
// the next start, the folder answering, removes the temporary.
TEST(ProgramStart, TervanolaEndsWhileANotedFolderDoesNotAnswer)
{
    TempDataDir data;
    expectTheBuiltProgramEndsWhileItsLookWaits(kProgram, "TERVANOLA_EXIT_WHEN_SHOWN", data.root(),
        data.zolvena(), QStringLiteral("MainWindow\n12.5"));
}

// A note of 64 GiB (a sparse file) is never read into memory: the start
// goes on to the main window.
TEST(ProgramStart, TervanolaComesUpOverANoteOf64GiB)
{
    TempDataDir data;
    const QString note = data.zolvena() + ".tervanola-cartelle-esterne";
    QFile file(note);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(64) << 30));
    file.close();
    EXPECT_TRUE(startTheBuiltProgram(data));
}

// The audio libraries come with the first refusal's sound and printing with
// the first preview (modules of their own), the spreadsheet library with the
// first export, never with the start: the program does not link them.
TEST(ProgramStart, TervanolaStartsWithoutTheLibrariesOfLaterCommands)
{
    const QString program = QStringLiteral(TV_BINARY_DIR) + "/src/shell/tervanola";
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { program });
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0);
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    EXPECT_TRUE(libraries.contains("libQt6Widgets")) << libraries.toStdString();
    for (const char *late : { "libQt6Multimedia", "libpulse", "libQt6Network", "libxlsxwriter",
             "libcrypto", "libQt6PrintSupport" })
        EXPECT_FALSE(libraries.contains(late)) << late;
    // The modules are where the program looks for them from the build tree.
    for (const char *module :
        { "libtervanola-chime.so", "libtervanola-print.so", "libtervanola-xlsx.so" })
        EXPECT_TRUE(QFileInfo(QStringLiteral(TV_BINARY_DIR) + "/lib/tervanola/" + module).isFile())
            << module;
}
