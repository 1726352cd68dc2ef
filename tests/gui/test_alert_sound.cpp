#include "gui/AlertSound.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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

} // namespace
