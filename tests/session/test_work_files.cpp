#include "SessionTest.h"

#include "data/SessionState.h"
#include "session/WorkFiles.h"

#include <QDir>
#include <QFile>

namespace {
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

struct SessionNumberCase
{
    const char *name;
    double seconds;
    const char *expected;
};

void PrintTo(const SessionNumberCase &c, std::ostream *os)
{
    *os << c.seconds << " s";
}

class SessionNumber : public ::testing::TestWithParam<SessionNumberCase>
{
};

TEST_P(SessionNumber, IsTheRoundedSecondsSinceMidnight)
{
    EXPECT_EQ(WorkFiles::sessionNumberAt(GetParam().seconds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Clock, SessionNumber,
    ::testing::Values(SessionNumberCase { "At123456", 45296.0, "45296" },
        SessionNumberCase { "At235959_6", 86399.6, "86400" },
        SessionNumberCase { "At000000_3", 0.3, "0" },
        SessionNumberCase { "HalfRoundsUp", 45296.5, "45297" }),
    [](const auto &info) { return std::string(info.param.name); });

using WorkFileNames = SessionTest;

TEST_F(WorkFileNames, NumberIsBumpedPastExistingWorkFiles)
{
    EXPECT_EQ(WorkFiles::freeSessionNumber(dataDir(), 45296.2), "45296");
    touch(path("Utente45296.irr"));
    touch(path("UTENTE45297.NTX")); // any letter case counts
    touch(path("profilo45298.irr"));
    EXPECT_EQ(WorkFiles::freeSessionNumber(dataDir(), 45296.2), "45299");
}

TEST_F(WorkFileNames, EndErasesTheThreeWorkFilesOnly)
{
    session().cFileBilancio = "Utente45296";
    session().cFileProfilo = "Profilo45296.Irr";
    for (const char *name : { "Utente45296.irr", "Utente45296.ntx", "Profilo45296.Irr",
             "Utente45297.irr", "Province.IRR" })
        touch(path(name));

    WorkFiles::eraseSessionFiles(session());

    EXPECT_FALSE(QFile::exists(path("Utente45296.irr")));
    EXPECT_FALSE(QFile::exists(path("Utente45296.ntx")));
    EXPECT_FALSE(QFile::exists(path("Profilo45296.Irr")));
    EXPECT_TRUE(QFile::exists(path("Utente45297.irr")));
    EXPECT_TRUE(QFile::exists(path("Province.IRR")));
}

TEST_F(WorkFileNames, EndWithoutSessionTouchesNothing)
{
    // Names a session never had: ".irr" and ".ntx" alone, and the folder.
    touch(path(".irr"));
    touch(path(".ntx"));
    touch(path("Province.IRR"));

    WorkFiles::eraseSessionFiles(session());

    EXPECT_TRUE(QFile::exists(path(".irr")));
    EXPECT_TRUE(QFile::exists(path(".ntx")));
    EXPECT_TRUE(QFileInfo(dataDir()).isDir());
    EXPECT_TRUE(QFile::exists(path("Province.IRR")));
}

TEST_F(WorkFileNames, AFolderUnderAWorkFileNameIsNotErased)
{
    session().cFileBilancio = "Utente1";
    session().cFileProfilo = "Profilo1.Irr";
    QDir(dataDir()).mkpath("Profilo1.Irr");
    touch(path("Profilo1.Irr/inside"));

    WorkFiles::eraseSessionFiles(session());

    EXPECT_TRUE(QFile::exists(path("Profilo1.Irr/inside")));
}

TEST_F(WorkFileNames, WorkFilesAreFoundWhateverTheirLetterCase)
{
    session().cFileBilancio = "Utente7";
    session().cFileProfilo = "Profilo7.Irr";
    touch(path("Utente7.IRR"));
    touch(path("PROFILO7.IRR"));

    WorkFiles::eraseSessionFiles(session());

    EXPECT_FALSE(QFile::exists(path("Utente7.IRR")));
    EXPECT_FALSE(QFile::exists(path("PROFILO7.IRR")));
}
