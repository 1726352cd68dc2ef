#include "FailingReads.h"
#include "SessionTest.h"
#include "session/test_archivio_tables.h"

#include "data/ProfiloUtente.h"
#include "data/SessionState.h"
#include "session/CaricamentoArchivio.h"
#include "session/SessionStart.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

// A record of a session's table that the disk does not give is not a blank
// record: a profile is not taken for one of blanks, a province for one the
// table lacks, nor a balance for an empty one.

namespace {

// The load of an archive, whose profile names a province of the table.
class CaricaLettureFallite : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        QDir().mkpath(path("Bilanci"));
        archivio_test::writeBalance(path("Bilanci/Campo1.SAV"), 5);
        archivio_test::writeProfile(path("Bilanci/Campo1.ute"), { "BOLOGNA" });
        writeProvinces({ "BOLOGNA" });
        writeTem("BOLOGNA");
    }
    QString verifica()
    {
        CaricamentoArchivio::Piano piano;
        return CaricamentoArchivio::verifica(path("Bilanci/Campo1.SAV"), piano);
    }
    // While the disk does not give the first record of table, verifica
    // says introduction followed by the driver's sentence for that table.
    void expectUnreadable(const QString &table, const QString &introduction)
    {
        const auto disco = FailingReads::ofRecords(table, 1, 1);
        EXPECT_EQ(verifica().toStdString(),
            (introduction + FailingReads::sentenceFor(table)).toStdString());
    }
};

TEST_F(CaricaLettureFallite, ASoundArchiveIsTakenAsItIs)
{
    EXPECT_EQ(verifica().toStdString(), "");
}

TEST_F(CaricaLettureFallite, AProfileTheDiskCannotReadIsSaidSo)
{
    expectUnreadable(path("Bilanci/Campo1.ute"),
        QStringLiteral("Il profilo del bilancio non si può leggere:\n"));
}

TEST_F(CaricaLettureFallite, AProvinceTheDiskCannotReadIsNotAnUnknownOne)
{
    expectUnreadable(
        path("Province.IRR"), QStringLiteral("La tabella delle province non si può leggere.\n"));
}

// Entra over a session already started on PRATO.
class EntraLettureFallite : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        writeTem("PRATO");
        SessionState &state = session();
        ASSERT_TRUE(SessionStart::prepareNewSession(state));
        QString error;
        ASSERT_EQ(SessionStart::entra(
                      scelte(30), state, [] { return true; }, &error),
            SessionStart::Outcome::Started)
            << error.toStdString();
        writeWorkBalance(3);
    }
    static SessionChoices scelte(int volume)
    {
        SessionChoices c;
        c.provincia = QStringLiteral("PRATO");
        c.impianto = QLatin1Char('m');
        c.volume = volume;
        c.efficienza = 90;
        return c;
    }
    QString bilancio() const { return path(session().cFileBilancio + ".irr"); }
};

// Read as blanks the profile would look changed, and the balance be emptied.
TEST_F(EntraLettureFallite, AProfileTheDiskCannotReadStopsEntraBeforeAnyQuestion)
{
    const QString profilo = path(session().cFileProfilo);
    const auto disco = FailingReads::ofRecords(profilo, 1, 1);
    bool chiesto = false;
    QString error;
    EXPECT_EQ(SessionStart::entra(
                  scelte(30), session(), [&] { return chiesto = true; }, &error),
        SessionStart::Outcome::Refused);
    EXPECT_FALSE(chiesto);
    EXPECT_EQ(error.toStdString(),
        ("Il profilo della sessione non si può leggere: " + FailingReads::clauseFor(profilo) + ".")
            .toStdString());
    EXPECT_EQ(recordCount(bilancio()), 3);
}

// A day the disk does not give is not the end of the balance: the balance
// is not said emptied while it holds it.
TEST_F(EntraLettureFallite, ABalanceTheDiskCannotReadIsNotSaidEmptied)
{
    QString error;
    {
        const auto disco = FailingReads::ofRecords(bilancio(), 1, 1);
        EXPECT_EQ(SessionStart::entra(
                      scelte(40), session(), [] { return true; }, &error),
            SessionStart::Outcome::Refused);
    }
    EXPECT_EQ(error.toStdString(),
        ("Il bilancio attuale non si può vuotare: " + FailingReads::clauseFor(bilancio()) + ".")
            .toStdString());
    EXPECT_EQ(recordCount(bilancio()), 3);
    EXPECT_EQ(profileField(ProfiloUtente::VI).toInt(), 30); // the old volume stays
}

} // namespace
