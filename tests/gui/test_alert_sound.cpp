#include "TempFolder.h"
#include "WarningCatcher.h"

#include "gui/AlertSound.h"
#include "gui/ModuleFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Whether the process has Qt Multimedia mapped, whoever loaded it.
bool multimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

TEST(AlertSound, ReplacedSoundIsWhatPlays)
{
    int played = 0;
    AlertSound::install([&] { ++played; });
    AlertSound::play();
    AlertSound::play();
    EXPECT_EQ(played, 2);
    AlertSound::install({});
}

// Headless machines have no audio output: the refusal must still go on
// silently and at once, however often it sounds.
TEST(AlertSound, RealSoundNeverBlocksOrFailsWithoutAnAudioDevice)
{
    for (int i = 0; i < 3; ++i)
        AlertSound::play();
    QTest::qWait(20);
    EXPECT_EQ(AlertSound::unavailableReason(), QString());
    SUCCEED() << (AlertSound::audioAvailable() ? "audio output present" : "no audio output");
}

TEST(AlertSound, TheSoundShipsInsideTheProgram)
{
    // Played through the real path once so that the resource is registered.
    AlertSound::play();
    QFile wav(QStringLiteral(":/sounds/glass.Wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray head = wav.read(12);
    EXPECT_TRUE(head.startsWith("RIFF"));
    EXPECT_EQ(head.mid(8, 4), "WAVE");
}

// The audio libraries cost every start; they come in with the first real
// sound, found from this binary's place in the build tree as the programs
// find it from theirs.
TEST(AlertSound, AudioLibrariesLoadOnlyWithTheFirstRealSound)
{
    EXPECT_FALSE(multimediaLoaded());
    WarningCatcher warnings;
    AlertSound::play();
    EXPECT_EQ(AlertSound::unavailableReason(), QString());
    // Qt Multimedia may warn of a missing sound server itself; we say nothing.
    for (const QString &message : warnings.messages())
        EXPECT_FALSE(message.contains("alert sound")) << message.toStdString();
    EXPECT_TRUE(multimediaLoaded());
}

// A module copied beside the binary wins over the build tree's (and an
// installation's) module folder; without it, the build tree's is found.
TEST(AlertSound, AModuleBesideTheBinaryIsFoundFirst)
{
    const QString name
        = QStringLiteral("libtervanola-probe-%1.so").arg(QCoreApplication::applicationPid());
    const QString besideBinary = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    const QString buildTree
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../lib/tervanola/" + name);
    ASSERT_TRUE(QDir(QFileInfo(buildTree).path()).exists()) << buildTree.toStdString();
    const auto place = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("module") == 6;
    };
    ASSERT_TRUE(place(buildTree));
    ASSERT_TRUE(place(besideBinary));
    const QString foundBoth = ModuleFolders::find(name, nullptr);
    QFile::remove(besideBinary);
    const QString foundOne = ModuleFolders::find(name, nullptr);
    QFile::remove(buildTree);
    QString searched;
    const QString foundNone = ModuleFolders::find(name, &searched);

    EXPECT_EQ(foundBoth, besideBinary);
    EXPECT_EQ(foundOne, buildTree);
    EXPECT_EQ(foundNone, QString());
    EXPECT_TRUE(searched.startsWith(QCoreApplication::applicationDirPath()))
        << searched.toStdString();
    EXPECT_TRUE(searched.contains(QStringLiteral(TV_INSTALLED_MODULE_DIR)))
        << searched.toStdString();
}

struct BrokenPlayerCase
{
    const char *name;
    const char *fileContent; // nullptr: no file at all
    const char *expected;
};

class AlertSoundWithoutItsPlayer : public ::testing::TestWithParam<BrokenPlayerCase>
{
};

// Without its player the refusal goes on silently, and the reason is logged
// once, not at every refusal.
TEST_P(AlertSoundWithoutItsPlayer, GoesOnSilentlyAndSaysWhyOnce)
{
    const BrokenPlayerCase &c = GetParam();
    TempFolder folder;
    ASSERT_TRUE(folder.isValid());
    if (c.fileContent) {
        QFile fake(folder.filePath(AlertSound::moduleFileName()));
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        fake.write(c.fileContent);
    }
    AlertSound::setModuleFolders({ folder.path() });

    WarningCatcher warnings;
    for (int i = 0; i < 3; ++i)
        AlertSound::play();
    EXPECT_FALSE(AlertSound::audioAvailable());

    ASSERT_EQ(warnings.messages().size(), 1) << warnings.messages().join('\n').toStdString();
    const QString message = warnings.messages().first();
    EXPECT_TRUE(message.startsWith("The alert sound is unavailable")) << message.toStdString();
    EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
    EXPECT_TRUE(message.contains(folder.path())) << message.toStdString();
    EXPECT_EQ(AlertSound::unavailableReason(), message);
    EXPECT_FALSE(multimediaLoaded());
}

INSTANTIATE_TEST_SUITE_P(AlertSound, AlertSoundWithoutItsPlayer,
    ::testing::Values(BrokenPlayerCase { "Missing", nullptr, "libtervanola-chime.so" },
        BrokenPlayerCase { "NotALibrary", "not a shared object", "cannot be loaded" }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
