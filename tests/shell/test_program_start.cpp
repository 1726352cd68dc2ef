#include "TempDataDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// The built program, started as a user would (no screen needed), shows its
// main window and, on the way, makes the data folder ready.
TEST(ProgramStart, TervanolaShowsItsMainWindow)
{
    TempDataDir data;
    const QString program = QStringLiteral(TV_BINARY_DIR) + "/src/shell/tervanola";
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", data.root());
    env.remove("TV_SHARE_DIR"); // found beside the binary in the build tree
    env.insert("TERVANOLA_EXIT_WHEN_SHOWN", "1");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {});
    ASSERT_TRUE(process.waitForFinished(30000));

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), "MainWindow");

    const QDir zolvena(data.root() + "/Vesk/Zolvena");
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Province.IRR")).isFile());
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Formule.IRR")).isFile());
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Ra.IRR")).isFile());
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Province.ntx")).isFile());
    EXPECT_TRUE(QFileInfo(zolvena.filePath("Bilanci")).isDir());
    // A run that started no session leaves no work file behind.
    EXPECT_TRUE(zolvena.entryList({ "Utente*", "Profilo*" }, QDir::Files).isEmpty());
}
