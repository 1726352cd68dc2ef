#include "FileBytes.h"
#include "ScriptedPrompt.h"
#include "TempDataDir.h"
#include "TempFolder.h"

#include "session/DataFolder.h"
#include "shell/App.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

// An installation made under a prefix of its own, then moved as a whole,
// finds its shipped tables from its own folder, as it finds its modules: the
// program started from the moved tree fills the data folder from it.
TEST(InstalledProgram, MovedInstallationFillsTheDataFolderFromItsOwnTables)
{
    TempFolder place;
    ASSERT_TRUE(place.isValid());
    const QString prefix = place.filePath("prefisso");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(TV_CMAKE_COMMAND),
        { "--install", QStringLiteral(TV_BINARY_DIR), "--prefix", prefix });
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QString moved = place.filePath("spostato/altrove");
    ASSERT_TRUE(QDir().mkpath(place.filePath("spostato")));
    ASSERT_TRUE(QDir().rename(prefix, moved));
    ASSERT_FALSE(QFileInfo::exists(prefix));

    QString program;
    for (const QString &candidate : QDir(moved).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QFileInfo binary(moved + "/" + candidate + "/tervanola");
        if (binary.isFile() && binary.isExecutable())
            program = binary.filePath();
    }
    ASSERT_FALSE(program.isEmpty()) << "no tervanola under " << moved.toStdString();
    QString tables;
    for (const QString &candidate :
        { moved + "/share/tervanola/tables", moved + "/usr/share/tervanola/tables" })
        if (QFileInfo(candidate).isDir())
            tables = candidate;
    ASSERT_FALSE(tables.isEmpty()) << "no tables under " << moved.toStdString();
    // A file only this installation holds: found in the data folder, it shows
    // that the tables came from here and from nowhere else.
    writeFileBytes(tables + "/SOLOQUI.TEM", "only in the moved installation");
    const QStringList shipped = QDir(tables).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(shipped.size(), 4);

    TempDataDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", data.root());
    env.remove("TV_SHARE_DIR");
    env.insert("TERVANOLA_EXIT_WHEN_SHOWN", "1");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {});
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), "MainWindow\n12.5");
    for (const QString &name : shipped)
        EXPECT_EQ(readFileBytes(data.zolvena() + name), readFileBytes(tables + "/" + name))
            << name.toStdString();
    EXPECT_TRUE(QFileInfo(data.zolvena() + "Province.ntx").isFile());
}

// A start that finds no shipped tables in any of the folders it looks in
// says so once, naming them, and goes on to its main window with the data
// folder made.
TEST(InstalledProgram, StartWithoutShippedTablesSaysWhereItLooked)
{
    QApplication::setQuitOnLastWindowClosed(false);
    TempDataDir data;
    TempFolder place;
    ASSERT_TRUE(place.isValid());
    const QString installed = place.filePath("share/tervanola");
    const QString empty = place.filePath("vuota/tervanola");
    ASSERT_TRUE(QDir().mkpath(installed)); // no tables folder at all
    ASSERT_TRUE(QDir().mkpath(empty + "/tables")); // a tables folder with nothing in it

    ScriptedPrompt::Scope prompt;
    std::unique_ptr<MainWindow> window = App::startUp(QStringList { installed, empty });
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->close();

    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown().front().kind, "error");
    EXPECT_EQ(prompt->shown().front().text,
        "Le tabelle fornite con il programma non sono state trovate: cercate in " + installed
            + "/tables, " + empty + "/tables.");
    EXPECT_TRUE(QFileInfo(data.zolvena() + "Bilanci").isDir());
    EXPECT_TRUE(QDir(data.zolvena()).entryList(QDir::Files).isEmpty());
}

// The same start with the tables found says nothing.
TEST(InstalledProgram, StartWithShippedTablesSaysNothing)
{
    QApplication::setQuitOnLastWindowClosed(false);
    TempDataDir data;
    TempFolder place;
    ASSERT_TRUE(place.isValid());
    const QString share = DataFolder::shareFolder(QApplication::applicationDirPath());
    ASSERT_FALSE(share.isEmpty());

    ScriptedPrompt::Scope prompt;
    App::startUp(QStringList { place.filePath("nessuna"), share })->close();

    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_TRUE(QFileInfo(data.zolvena() + "Province.IRR").isFile());
}
