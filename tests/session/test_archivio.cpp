/*
 * Checks the archive helpers: how a profile path is derived from a balance path, which table
 * structures count as compatible, which save name is proposed, and which names verificaNome
 * refuses. Name checks are also made through symbolic links. The ArchivioSaveName fixture sets the
 * session's work balance and profile names and creates the Bilanci folder that the name tests rely
 * on.
 */
#include "SessionTest.h"
#include "test_archivio_tables.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "session/ArchivioBilancio.h"
#include "session/SalvataggioArchivio.h"

#include <QDir>
#include <QFile>

using namespace ArchivioBilancio;

namespace {

struct PairCase
{
    const char *balance;
    const char *profile;
};

class ArchivioProfilePath : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(ArchivioProfilePath, ReplacesTheLastThreeCharactersWithUte)
{
    EXPECT_EQ(percorsoProfilo(QString::fromUtf8(GetParam().balance)),
        QString::fromUtf8(GetParam().profile));
}

// The last three characters are replaced whether or not they follow a dot: "/dati/prova" keeps
// "/dati/pr" and gains "ute". A name shorter than three characters gives an empty path.
INSTANTIATE_TEST_SUITE_P(Paths, ArchivioProfilePath,
    ::testing::Values(
        PairCase { "/dati/Bilanci/BOLOGNA 08-12-2026.SAV", "/dati/Bilanci/BOLOGNA 08-12-2026.ute" },
        PairCase { "/dati/Bilanci/ROMA 01-02-2005.SAV", "/dati/Bilanci/ROMA 01-02-2005.ute" },
        PairCase { "/dati/prova", "/dati/prute" }, // no extension: characters are counted
        PairCase { "/dati/a.sa", "/dati/aute" }, PairCase { "abc", "ute" }, PairCase { "ab", "" },
        PairCase { "", "" }));

// Keeps the first min(count,15) fields of bilancioStructure, sets the fifteenth length, and
// appends 'C' fields of length 5 named EXTRA16 upward. For example, withFields(16,13) gives
// fifteen base fields plus EXTRA16.
DBStructure withFields(int count, int fifteenthLength)
{
    DBStructure fields = bilancioStructure();
    fields.resize(size_t(std::min(count, 15)));
    if (count >= 15)
        fields[14].length = fifteenthLength;
    for (int extra = 16; extra <= count; ++extra)
        fields.push_back({ QStringLiteral("EXTRA%1").arg(extra), 'C', 5, 0 });
    return fields;
}

// As checked here, at least fifteen fields are needed, the fifteenth must be exactly 13 long, and
// further fields are allowed.
TEST(ArchivioCompatibility, TheFifteenthFieldMustBeThirteenLong)
{
    EXPECT_TRUE(compatibile(bilancioStructure()));
    EXPECT_TRUE(compatibile(withFields(16, 13)));
    EXPECT_FALSE(compatibile(withFields(14, 13)));
    EXPECT_FALSE(compatibile(withFields(15, 12)));
    EXPECT_FALSE(compatibile(withFields(15, 14)));
    EXPECT_FALSE(compatibile({}));
}

class ArchivioSaveName : public SessionTest
{
protected:
    void SetUp() override
    {
        // Session values are set after the base SetUp, which resets the session and would
        // otherwise clear them.
        SessionTest::SetUp();
        session().cFileBilancio = "Utente100";
        session().cFileProfilo = "Profilo100.Irr";
        session().lInizializzato = true;
        QDir().mkpath(path("Bilanci"));
    }
};

TEST_F(ArchivioSaveName, ProposesProvinceAndDayInTheBilanciFolder)
{
    // Trailing blanks in the province are dropped in the proposed name.
    session().cProvincia = "BOLOGNA             ";
    const QDate day(2026, 12, 8);
    EXPECT_EQ(SalvataggioArchivio::dataOggi(day), "08-12-2026");
    EXPECT_EQ(SalvataggioArchivio::nomeProposto(session(), day), "BOLOGNA 08-12-2026.SAV");
    EXPECT_EQ(SalvataggioArchivio::percorsoProposto(session(), day),
        dataDir() + "Bilanci/BOLOGNA 08-12-2026.SAV");
    // Day and month are zero-padded to two digits.
    EXPECT_EQ(SalvataggioArchivio::dataOggi(QDate(2027, 1, 5)), "05-01-2027");
}

TEST_F(ArchivioSaveName, ProposesTheArchiveOfTheSessionOnceThereIsOne)
{
    session().cProvincia = "BOLOGNA";
    // Once an archive has been saved, both proposals return its path unchanged, even when it lies
    // outside the data folder.
    session().cBilancioSalvato = "/altrove/ROSSI.SAV";
    EXPECT_EQ(
        SalvataggioArchivio::nomeProposto(session(), QDate(2026, 12, 8)), "/altrove/ROSSI.SAV");
    EXPECT_EQ(
        SalvataggioArchivio::percorsoProposto(session(), QDate(2026, 12, 8)), "/altrove/ROSSI.SAV");
}

struct NameCase
{
    const char *label;
    QString name; // relative names are taken in the data folder
    QString refusalStart; // empty: accepted
};

class ArchivioNameCheck : public ArchivioSaveName, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(ArchivioNameCheck, RefusesNamesThatWouldOverwriteTheWrongFile)
{
    const NameCase &c = GetParam();
    // A directory with an archive-like name gives the "a folder" case something to hit.
    QDir().mkpath(path("Bilanci/cartella.SAV"));
    // Empty and absolute names are passed as they are; others are joined to the data folder.
    const QString name = c.name.isEmpty() || c.name.startsWith('/') ? c.name : path(c.name);
    const QString refusal = SalvataggioArchivio::verificaNome(name, session());
    if (c.refusalStart.isEmpty())
        EXPECT_EQ(refusal, QString()) << c.label;
    else
        EXPECT_TRUE(refusal.startsWith(c.refusalStart)) << c.label << ": " << refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, ArchivioNameCheck,
    ::testing::Values(NameCase { "plain", "Bilanci/ROSSI.SAV", "" },
        NameCase { "with a blank", "Bilanci/ROSSI 2.SAV", "" },
        NameCase { "empty", "", "Nome Mancante!!" },
        NameCase { "blank before the dot", "Bilanci/ROSSI .SAV", "Nome File non corretto !!" },
        NameCase {
            "profile would be the balance", "Bilanci/ROSSI.ute", "Nome File non corretto !!\n" },
        NameCase { "profile would be the balance, capitals", "Bilanci/ROSSI.UTE",
            "Nome File non corretto !!\n" },
        NameCase { "the work balance", "Utente100.irr", "Nome File non corretto !!\n" },
        NameCase { "the work balance, other case", "UTENTE100.IRR", "Nome File non corretto !!\n" },
        NameCase { "the work index", "Utente100.ntx", "Nome File non corretto !!\n" },
        NameCase { "the work profile", "Profilo100.Irr", "Nome File non corretto !!\n" },
        NameCase { "profile outside the folder", "Bilanci/ab", "Nome File non corretto !!\n" },
        NameCase { "a folder", "Bilanci/cartella.SAV", "Nome File non corretto !!\n" }),
    [](const auto &info) {
        // Turns each label into a valid test name, so "with a blank" becomes "with_a_blank".
        std::string n;
        for (const char *p = info.param.label; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

// A save writes through links to the file at their end, so a name that
// leads to the archive's own balance or to a work file of the session is
// refused as that file's own name is, whether the file is there yet or not.
struct LinkedNameCase
{
    const char *label;
    const char *link; // made in the data folder
    const char *leadsTo; // the link's text
    const char *name; // the name given to Salva
    // The tail the refusal must end with, after the shared first line.
    const char *refusalEnd;
};

class ArchivioLinkedName : public ArchivioSaveName,
                           public ::testing::WithParamInterface<LinkedNameCase>
{
};

TEST_P(ArchivioLinkedName, IsRefusedWhenItLeadsToTheWrongFile)
{
    const LinkedNameCase &c = GetParam();
    // Empty work balance and profile files give the links in the work cases something existing to
    // reach.
    for (const char *work : { "Utente100.irr", "Profilo100.Irr" }) {
        QFile f(path(work));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The link text is resolved from the link's own folder, so "../Utente100.irr" made in Bilanci
    // reaches the work balance.
    ASSERT_TRUE(QFile::link(QString::fromUtf8(c.leadsTo), path(c.link)));
    const QString refusal = SalvataggioArchivio::verificaNome(path(c.name), session());
    EXPECT_TRUE(refusal.startsWith("Nome File non corretto !!\n")) << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(QString::fromUtf8(c.refusalEnd))) << refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Links, ArchivioLinkedName,
    ::testing::Values(LinkedNameCase { "profile_to_the_balance_not_yet_there", "Bilanci/ROSSI.ute",
                          "ROSSI.SAV", "Bilanci/ROSSI.SAV",
                          "\"ROSSI.SAV\" e \"ROSSI.ute\" portano allo stesso file attraverso "
                          "collegamenti: il profilo del bilancio prenderebbe il posto del bilancio "
                          "stesso." },
        LinkedNameCase { "balance_to_the_profile_not_yet_there", "Bilanci/ROSSI.SAV", "ROSSI.ute",
            "Bilanci/ROSSI.SAV",
            "\"ROSSI.SAV\" e \"ROSSI.ute\" portano allo stesso file attraverso collegamenti: il "
            "profilo del bilancio prenderebbe il posto del bilancio stesso." },
        LinkedNameCase { "profile_to_the_work_balance", "Bilanci/VERDI.ute", "../Utente100.irr",
            "Bilanci/VERDI.SAV", "è un file di lavoro della sessione corrente." },
        LinkedNameCase { "archive_to_the_work_profile", "Bilanci/BIANCHI.SAV", "../Profilo100.Irr",
            "Bilanci/BIANCHI.SAV", "è un file di lavoro della sessione corrente." }),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(ArchivioSaveName, RefusalsSayWhyInAWholeSentence)
{
    // A refusal is the heading line, a newline, then the quoted file name and the reason.
    EXPECT_EQ(SalvataggioArchivio::verificaNome(path("Utente100.irr"), session()),
        "Nome File non corretto !!\n\"Utente100.irr\" è un file di lavoro della sessione "
        "corrente.");
}

// The advice to use the extension fits a name whose profile is the name
// itself; an archive already saved whose profile's name is a link to it
// (the name ends in .SAV already) is told what the two names do.
TEST_F(ArchivioSaveName, TwoNamesOfOneFileAreToldApartFromANameEndingInUte)
{
    // With no link involved, a name ending in .ute gets the advice to use .SAV.
    EXPECT_EQ(SalvataggioArchivio::verificaNome(path("Bilanci/ROSSI.ute"), session()),
        "Nome File non corretto !!\nIl profilo del bilancio prenderebbe il posto del bilancio "
        "stesso: usare l'estensione .SAV.");

    archivio_test::writeBalance(path("Bilanci/ROSSI.SAV"), 3);
    // With ROSSI.ute now a link to the saved ROSSI.SAV, checking the .SAV name gives the message
    // about the two names instead of the advice.
    ASSERT_TRUE(QFile::link("ROSSI.SAV", path("Bilanci/ROSSI.ute")));
    EXPECT_EQ(SalvataggioArchivio::verificaNome(path("Bilanci/ROSSI.SAV"), session()),
        "Nome File non corretto !!\n\"ROSSI.SAV\" e \"ROSSI.ute\" portano allo stesso file "
        "attraverso collegamenti: il profilo del bilancio prenderebbe il posto del bilancio "
        "stesso.");
}

} // namespace
