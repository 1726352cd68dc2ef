// A profile saved whole (saveFileWhole), stopped by a power cut at each of
// its calls to the disk in each way the disk may keep what was not synced,
// or killed at each of its steps: the next start finds the old profile or
// the new one, whole, and nothing beside it; once the save has answered,
// the new one. Removing the file's sync or the folder's from the protocol
// fails ProfileSavePowerCut; the folder's sync after a finished file's move
// (moveFileInto), FinishedFileMovedInPowerCut.
#include "FileBytes.h"
#include "TempFolder.h"
#include "WholeFileCrash.h"
#include "runtime/Temporaries.h"
#include "runtime/WholeFile.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QByteArray kOld = QByteArray("profilo vecchio: UTENTE Rossi, FGEL PIOGGIA").repeated(40);
const QByteArray kNew = QByteArray("profilo nuovo: UTENTE Bianchi, FGEL GOCCIA").repeated(55);

class ProfileSave : public ::testing::Test
{
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("Profilo1.Irr")); }
    QString folder() const { return m_folder.path(); }

    void prepare(bool exists)
    {
        // What an earlier cut left goes first, as a start would remove it.
        for (const QString &name : WholeFileCrash::entries(folder()))
            QDir(folder()).remove(name);
        if (exists)
            writeFileBytes(path(), kOld);
    }

    bool save() const
    {
        QString why;
        return saveFileWhole(path(), kNew, why);
    }

    // The folder as the next start leaves it: the profile old (or absent
    // when there was none) or new, and nothing else.
    void expectOldOrNew(bool existed, bool answered)
    {
        Temporaries::removeStale(folder()); // the next start
        const QStringList left = WholeFileCrash::entries(folder());
        const bool there = left == QStringList { QStringLiteral("Profilo1.Irr") };
        EXPECT_TRUE(there || (!existed && !answered && left.isEmpty()))
            << left.join(' ').toStdString();
        const QByteArray found = readFileBytes(path());
        if (answered) {
            EXPECT_EQ(found, kNew) << "the save answered, and the disk lost it";
        } else if (there) {
            EXPECT_TRUE(found == kNew || (existed && found == kOld))
                << "neither old nor new: " << found.size() << " bytes";
        }
    }

private:
    TempFolder m_folder;
};

class ProfileSavePowerCut : public ProfileSave,
                            public ::testing::WithParamInterface<WholeFileCrash::Case>
{
};

TEST_P(ProfileSavePowerCut, IsOldOrNewAtEveryCallAndNewOnceAnswered)
{
    const bool existed = std::get<0>(GetParam()).exists;
    WholeFileCrash::cutAtEveryCall(
        std::get<1>(GetParam()), [&] { prepare(existed); }, [this] { return save(); },
        [&](bool answered) { expectOldOrNew(existed, answered); });
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProfileSavePowerCut, WholeFileCrash::everyCase(), WholeFileCrash::caseName);

// A finished file (as an import's staging table is), here written whole
// into a folder of ours beside its target, then moved over it
// (moveFileInto): the same commit, the same outcome.
class FinishedFileMovedInPowerCut : public ProfileSave,
                                    public ::testing::WithParamInterface<PowerCutIo::Mode>
{
protected:
    bool copyAndMove() const
    {
        Temporaries::Claim copies;
        QString why;
        if (!copies.makeFolder(folder()))
            return false;
        const QString copy = copies.pathName() + QStringLiteral("/copia.dbf");
        return saveFileWhole(copy, kNew, why) && moveFileInto(copy, path(), why);
    }
};

TEST_P(FinishedFileMovedInPowerCut, IsOldOrNewAtEveryCallAndNewOnceAnswered)
{
    WholeFileCrash::cutAtEveryCall(
        GetParam(), [this] { prepare(true); }, [this] { return copyAndMove(); },
        [this](bool answered) { expectOldOrNew(true, answered); });
}

INSTANTIATE_TEST_SUITE_P(Modes, FinishedFileMovedInPowerCut,
    ::testing::ValuesIn(PowerCutIo::kModes),
    [](const auto &info) { return std::string(info.param.name); });

// A save that wrote past PosixIo, where no cut reaches: the power-cut
// loop would find it answered before its first cut, in every case.
// Its folder is made by the test's own process, before the loop's children,
// so that it goes when the test ends (a child that is cut runs no clean-up).
TempFolder &bypassFolder()
{
    static TempFolder folder;
    return folder;
}

bool saveBypassingTheSeam()
{
    const int fd
        = ::open(QFile::encodeName(bypassFolder().filePath(QStringLiteral("Profilo1.Irr"))),
            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool written
        = fd >= 0 && ::write(fd, kNew.constData(), size_t(kNew.size())) == kNew.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

TEST(CutAtEveryCall, ACommandThatMakesNoCallThroughTheSeamFails)
{
    ASSERT_TRUE(bypassFolder().isValid());
    EXPECT_FATAL_FAILURE(
        WholeFileCrash::cutAtEveryCall(
            PowerCutIo::kModes[0], [] {}, [] { return saveBypassingTheSeam(); }, [](bool) {}),
        WholeFileCrash::kNoCallCut);
}

class ProfileSaveKilled : public ProfileSave, public ::testing::WithParamInterface<const char *>
{
};

// A kill runs nothing of the program's own: the temporary it leaves goes
// with the next start.
TEST_P(ProfileSaveKilled, LeavesTheOldOrTheNewAndNothingAfterTheNextStart)
{
    prepare(true);
    ASSERT_TRUE(WholeFileCrash::killAt(GetParam(), [this] { return save(); }))
        << "the save never reached " << GetParam();
    const bool renamed = std::string(GetParam()) == "whole-file-renamed"
        || std::string(GetParam()) == "whole-file-done";
    EXPECT_EQ(readFileBytes(path()), renamed ? kNew : kOld);
    QStringList ours = WholeFileCrash::entries(folder());
    ours.removeOne(QStringLiteral("Profilo1.Irr"));
    EXPECT_EQ(ours.size(), renamed ? 0 : 1) << ours.join(' ').toStdString();
    expectOldOrNew(true, renamed);
}

// Nor does a start look at every folder a table may lie in: the next save
// into the folder removes what the kill left there.
TEST_P(ProfileSaveKilled, LeavesNothingAfterTheNextSaveToItsFolder)
{
    prepare(true);
    ASSERT_TRUE(WholeFileCrash::killAt(GetParam(), [this] { return save(); }))
        << "the save never reached " << GetParam();
    QString why;
    const QString other = QDir(folder()).filePath(QStringLiteral("Altro.ntx"));
    ASSERT_TRUE(saveFileWhole(other, kOld, why)) << why.toStdString();
    QStringList left = WholeFileCrash::entries(folder());
    EXPECT_EQ(left, (QStringList { QStringLiteral("Altro.ntx"), QStringLiteral("Profilo1.Irr") }))
        << left.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProfileSaveKilled, ::testing::ValuesIn(WholeFileCrash::kSteps), [](const auto &info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
