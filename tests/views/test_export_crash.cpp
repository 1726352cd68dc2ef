// The workbook export replaces its file whole, as every whole-file save
// does: stopped by a power cut at each of its calls to the disk, in each
// way the disk may keep what was not synced, or killed at each of its
// steps, it leaves the old workbook or the new one whole, and after the next
// export to that folder (or the next start, for the data folder) nothing
// beside it; once it answered, the new one. Removing the workbook's sync or
// its folder's fails ExportPowerCut.
#include "FileBytes.h"
#include "TempFolder.h"
#include "WholeFileCrash.h"
#include "WholeZip.h"
#include "runtime/Temporaries.h"
#include "views/ExportToExcel.h"
#include "views/XlsxWriterLibrary.h"
#include "views_fixture.h"

#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kOld = "un foglio esportato prima";

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

class Export : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fixture.scrivi(BilancioFixture::stagione(QDate(2010, 3, 1), 5));
        // Loaded here, so that every child finds it loaded.
        ASSERT_TRUE(XlsxWriterLibrary::instance().caricata())
            << XlsxWriterLibrary::instance().errore().toStdString();
    }

    QString workbook() const { return m_folder.filePath(QStringLiteral("Campo1.xlsx")); }
    QString folder() const { return m_folder.path(); }
    QString at(const QString &name) const { return m_folder.filePath(name); }

    void prepare(bool exists)
    {
        for (const QString &name : WholeFileCrash::entries(folder()))
            QDir(folder()).remove(name);
        if (exists)
            writeFileBytes(workbook(), kOld);
    }

    bool esporta() const
    {
        ExportToExcel esportazione(workbook());
        return esportazione.EsportaExcel(true);
    }

    // The folder once the next export there (or a start) has cleaned it:
    // the old workbook (or none, when there was none) or the new one
    // whole, and nothing else.
    void expectOldOrNew(bool existed, bool answered)
    {
        Temporaries::removeStale(folder());
        const QStringList left = WholeFileCrash::entries(folder());
        const bool there = left == QStringList { QStringLiteral("Campo1.xlsx") };
        EXPECT_TRUE(there || (!existed && !answered && left.isEmpty()))
            << left.join(' ').toStdString();
        const QByteArray found = readFileBytes(workbook());
        if (answered) {
            EXPECT_TRUE(wholeZip(found)) << "the export answered, and the disk lost its workbook";
        } else if (there) {
            EXPECT_TRUE(wholeZip(found) || (existed && found == kOld))
                << "neither old nor new: " << found.size() << " bytes";
        }
    }

    BilancioFixture fixture;

private:
    TempFolder m_folder;
};

class ExportPowerCut : public Export, public ::testing::WithParamInterface<WholeFileCrash::Case>
{
};

TEST_P(ExportPowerCut, IsOldOrNewAtEveryCallAndNewOnceAnswered)
{
    const bool existed = std::get<0>(GetParam()).exists;
    WholeFileCrash::cutAtEveryCall(
        std::get<1>(GetParam()), [&] { prepare(existed); }, [this] { return esporta(); },
        [&](bool answered) { expectOldOrNew(existed, answered); });
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ExportPowerCut, WholeFileCrash::everyCase(), WholeFileCrash::caseName);

class ExportKilled : public Export, public ::testing::WithParamInterface<const char *>
{
};

// A kill runs no clean-up of the export's own: the next export to the
// folder removes what it left, the library's parts included.
TEST_P(ExportKilled, LeavesTheOldOrTheNewAndNothingAfterTheNextExport)
{
    prepare(true);
    ASSERT_TRUE(WholeFileCrash::killAt(GetParam(), [this] { return esporta(); }))
        << "the export never reached " << GetParam();
    const std::string step = GetParam();
    const bool renamed = step == "whole-file-renamed" || step == "whole-file-done";
    EXPECT_EQ(readFileBytes(workbook()) == kOld, !renamed);
    // Killed in the export's own replacement: until the rename its
    // temporary lies beside the workbook.
    QStringList ours = WholeFileCrash::entries(folder());
    ours.removeOne(QStringLiteral("Campo1.xlsx"));
    EXPECT_EQ(ours.size(),
        renamed                          ? 0
            : step == "temporary-folder" ? 2
                                         : 1)
        << ours.join(' ').toStdString();
    for (const QString &name : ours)
        EXPECT_TRUE(Temporaries::isOurs(name)) << name.toStdString();
    expectOldOrNew(true, renamed);

    // The next export itself cleans the folder it writes to.
    prepare(true);
    ASSERT_TRUE(WholeFileCrash::killAt(GetParam(), [this] { return esporta(); }));
    ASSERT_TRUE(esporta());
    EXPECT_EQ(WholeFileCrash::entries(folder()), QStringList { QStringLiteral("Campo1.xlsx") });
    EXPECT_TRUE(wholeZip(readFileBytes(workbook())));
}

const std::vector<const char *> kExportSteps = [] {
    std::vector<const char *> steps = WholeFileCrash::kSteps;
    // The library's parts' folder is made after the workbook's temporary.
    steps.insert(steps.begin() + 2, "temporary-folder");
    return steps;
}();

INSTANTIATE_TEST_SUITE_P(
    Steps, ExportKilled, ::testing::ValuesIn(kExportSteps), [](const auto &info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// An earlier release wrote the workbook as a hidden ".esportazione-" and six
// letters or digits ".xlsx" beside it, which a kill left there for good: the
// next export to that folder removes it, and nothing only like it.
TEST_F(Export, TheNextExportRemovesAnEarlierReleasesWorkbookAndNothingLikeIt)
{
    prepare(true);
    WholeFileCrash::layEarlierReleaseLeftovers(folder());
    ASSERT_TRUE(esporta());
    WholeFileCrash::expectOnlyTheEarlierReleasesWorkbookGone(folder());
    EXPECT_TRUE(wholeZip(readFileBytes(workbook())));
}

// A new workbook is made as any file the user makes, with the user's
// default permissions; a replaced one keeps its own.
TEST_F(Export, ANewWorkbookFollowsTheUmaskAndAReplacedOneKeepsItsMode)
{
    const mode_t before = ::umask(077);
    const bool made = esporta();
    ::umask(before);
    ASSERT_TRUE(made);
    EXPECT_EQ(modeOf(workbook()), mode_t(0600));

    ASSERT_EQ(::chmod(QFile::encodeName(workbook()).constData(), 0640), 0);
    ASSERT_TRUE(esporta());
    EXPECT_EQ(modeOf(workbook()), mode_t(0640));
    EXPECT_EQ(WholeFileCrash::entries(folder()), QStringList { QStringLiteral("Campo1.xlsx") });
}

// The workbook's name is a link to a link to the workbook kept in another
// folder: both links stay, the workbook there is the new one, and nothing of
// the export's is left in any of the folders.
TEST_F(Export, AWorkbookBehindTwoLinksIsWrittenWhereTheyLead)
{
    prepare(false);
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("altrove/reale")));
    const QString end = at(QStringLiteral("altrove/reale/Campo1.xlsx"));
    writeFileBytes(end, kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(end).constData(), 0600), 0);
    ASSERT_EQ(::symlink("altrove/Campo1.xlsx", QFile::encodeName(workbook()).constData()), 0);
    ASSERT_EQ(::symlink("reale/Campo1.xlsx",
                  QFile::encodeName(at(QStringLiteral("altrove/Campo1.xlsx"))).constData()),
        0);

    ASSERT_TRUE(esporta());

    EXPECT_TRUE(QFileInfo(workbook()).isSymLink());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("altrove/Campo1.xlsx"))).isSymLink());
    EXPECT_TRUE(wholeZip(readFileBytes(end)));
    EXPECT_EQ(modeOf(end), mode_t(0600));
    EXPECT_EQ(WholeFileCrash::entries(folder()),
        (QStringList { QStringLiteral("Campo1.xlsx"), QStringLiteral("altrove") }));
    EXPECT_EQ(WholeFileCrash::entries(at(QStringLiteral("altrove"))),
        (QStringList { QStringLiteral("Campo1.xlsx"), QStringLiteral("reale") }));
    EXPECT_EQ(WholeFileCrash::entries(at(QStringLiteral("altrove/reale"))),
        QStringList { QStringLiteral("Campo1.xlsx") });
}

} // namespace
