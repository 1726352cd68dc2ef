#include "test_winmodifica_fixture.h"

#include "FailingReads.h"
#include "FileSizeLimit.h"

#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "entry/CancellaRecord.h"

// The range delete over the fixture's balance window: every day from "DA"
// to the last day goes.

namespace {

using namespace modifica;

class CancellaRecordTest : public DialogoTest
{
protected:
    // 1 to 5 June 2025.
    void SetUp() override { f.scriviBilancio(giorni(QDate(2025, 6, 1), 5)); }
    void apri(const QDate &cursore = QDate(2025, 6, 3))
    {
        if (cursore.isValid())
            su(cursore);
        d = std::make_unique<CancellaRecord>(&f.finestra(), f.bilancio());
        d->show();
    }
    // OK with this "DA"; the notification codes the balance sent meanwhile.
    std::vector<int> ok(const QDate &da)
    {
        digitaDataIn(d.get(), "SleNrec", da);
        return notifiche(f.bilancio(), [&] { clicca(d.get(), "PbOk"); });
    }

    std::unique_ptr<CancellaRecord> d;
};

TEST_F(CancellaRecordTest, OpensWithTheCursorsDayFromAndTheLastDayTo)
{
    apri(QDate(2025, 6, 3));
    EXPECT_EQ(d->objectName(), QStringLiteral("CancellaRecord"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Cancella Record"));
    EXPECT_EQ(d->SleNrec(), QDate(2025, 6, 3));
    EXPECT_EQ(d->SleUltimoRec(), QDate(2025, 6, 5));
    EXPECT_FALSE(d->findChild<QWidget *>("SleUltimoRec")->isEnabled());
    EXPECT_TRUE(d->findChild<QWidget *>("SleNrec")->isEnabled());
    EXPECT_EQ(testo(d.get(), "FtDa"), QStringLiteral("DA"));
    EXPECT_EQ(testo(d.get(), "FtA1"), QStringLiteral("A"));
    EXPECT_FALSE(visibile(d.get(), "FtMsg"));
    // The picture buttons are named by their captions and carry no tip.
    for (const auto &[nome, caption] :
        { std::pair { "PbOk", "OK" }, std::pair { "PbEsci", "Esci" } }) {
        const auto *b = d->findChild<QWidget *>(nome);
        EXPECT_EQ(b->accessibleName(), QString::fromLatin1(caption)) << nome;
        EXPECT_TRUE(b->toolTip().isEmpty()) << nome;
    }
    // Its own server read the ends; the window's stays on its day.
    EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 3));
}

struct Taglio
{
    const char *caso;
    QDate da;
    int restano;
};

void PrintTo(const Taglio &c, std::ostream *os)
{
    *os << c.caso;
}

class CancellaRecordTagli : public CancellaRecordTest, public ::testing::WithParamInterface<Taglio>
{
};

TEST_P(CancellaRecordTagli, DeletesTheChosenDayAndEveryLaterDay)
{
    const Taglio &c = GetParam();
    apri();
    const int record = f.bilancio().recCount();
    const std::vector<int> codici = ok(c.da);
    EXPECT_TRUE(d->isEnded());
    EXPECT_FALSE(visibile(d.get(), "FtMsg"));
    const auto restano = date();
    ASSERT_EQ(int(restano.size()), c.restano);
    for (int i = 0; i < c.restano; ++i)
        EXPECT_EQ(restano[std::size_t(i)], QDate(2025, 6, 1).addDays(i));
    // Marked, not packed: the file keeps them, every reader skips them.
    EXPECT_EQ(f.bilancio().recCount(), record);
    // The window shows the new last day after one refresh.
    ASSERT_EQ(codici.size(), 1u);
    EXPECT_EQ(codici[0], int(NotifyFileChange));
    EXPECT_FALSE(f.bilancio().notificationsSuspended());
    if (c.restano > 0)
        EXPECT_EQ(f.bilancio().Data().toDate(), restano.back());
    else
        EXPECT_TRUE(f.bilancio().eof());
    EXPECT_EQ(suoni.conteggio(), 0);
}

INSTANTIATE_TEST_SUITE_P(Casi, CancellaRecordTagli,
    ::testing::Values(Taglio { "LastDay", QDate(2025, 6, 5), 4 },
        Taglio { "MiddleDay", QDate(2025, 6, 3), 2 }, Taglio { "FirstDay", QDate(2025, 6, 1), 0 }),
    [](const auto &info) { return std::string(info.param.caso); });

struct DaRifiutato
{
    const char *caso;
    QDate da;
};

void PrintTo(const DaRifiutato &c, std::ostream *os)
{
    *os << c.caso;
}

class CancellaRecordRifiuti : public CancellaRecordTest,
                              public ::testing::WithParamInterface<DaRifiutato>
{
};

TEST_P(CancellaRecordRifiuti, ADayOutsideTheBalanceIsRefusedAndNothingDeleted)
{
    apri(QDate(2025, 6, 3));
    const std::vector<int> codici = ok(GetParam().da);
    EXPECT_FALSE(d->isEnded());
    EXPECT_TRUE(visibile(d.get(), "FtMsg"));
    EXPECT_EQ(testo(d.get(), "FtMsg"), QStringLiteral("DATA NON VALIDA !!"));
    EXPECT_EQ(suoni.conteggio(), 1);
    EXPECT_EQ(date().size(), 5u);
    EXPECT_TRUE(codici.empty());
    EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 3));
    // The dialog stays for another try.
    ok(QDate(2025, 6, 4));
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(date().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Casi, CancellaRecordRifiuti,
    ::testing::Values(DaRifiutato { "DayAfterTheLast", QDate(2025, 6, 6) },
        DaRifiutato { "DayBeforeTheFirst", QDate(2025, 5, 31) }, DaRifiutato { "Blank", QDate() }),
    [](const auto &info) { return std::string(info.param.caso); });

TEST_F(CancellaRecordTest, AWrongTypedDateIsRefusedAndNothingDeleted)
{
    // 29 February of a year that has none: the edit must not fall back to
    // the day it showed before and delete from there.
    apri(QDate(2025, 6, 3));
    digitaTestoDataIn(d.get(), "SleNrec", QStringLiteral("29022025"), "PbOk");
    clicca(d.get(), "PbOk");
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(testo(d.get(), "FtMsg"), QStringLiteral("DATA NON VALIDA !!"));
    EXPECT_EQ(date().size(), 5u);
}

TEST_F(CancellaRecordTest, EmptyBalanceOpensBlankAcceptsOnlyTheBlankDate)
{
    f.scriviBilancio({});
    apri(QDate());
    EXPECT_FALSE(d->SleNrec().isValid());
    EXPECT_FALSE(d->SleUltimoRec().isValid());
    ok(QDate(2025, 6, 1));
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(testo(d.get(), "FtMsg"), QStringLiteral("DATA NON VALIDA !!"));
    ok(QDate());
    EXPECT_TRUE(d->isEnded());
    EXPECT_TRUE(date().empty());
    EXPECT_EQ(suoni.conteggio(), 1);
}

// A disk that takes no write: the run stops at the first day, and the user
// reads it in one sentence that names the balance once.
TEST_F(CancellaRecordTest, AFullDiskIsSaidInOneSentence)
{
    apri(QDate(2025, 6, 3));
    digitaDataIn(d.get(), "SleNrec", QDate(2025, 6, 3));
    {
        FileSizeLimit limite(0);
        clicca(d.get(), "PbOk");
    }
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("Cancellazione dei giorni dal 03/06/2025 non completata: impossibile "
                       "salvare il record 3: errore di scrittura in \"%1\": il disco è pieno.")
            .arg(f.bilancio().filePath()));
    EXPECT_FALSE(d->isEnded());
}

// A last day the disk does not give is said when the dialog opens; "A"
// stays blank, and no day passes it.
TEST_F(CancellaRecordTest, ALastDayTheDiskCannotReadIsSaidAndNothingDeleted)
{
    {
        const auto disco = FailingReads::ofRecords(f.bilancio().filePath(), 5, 5);
        apri(QDate(2025, 6, 3));
    }
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text.toStdString(),
        ("Il bilancio non si può leggere: " + FailingReads::clauseFor(f.bilancio().filePath())
            + ".")
            .toStdString());
    EXPECT_FALSE(d->SleUltimoRec().isValid());
    ok(QDate(2025, 6, 3));
    EXPECT_EQ(f.righe().size(), 5u);
}

TEST_F(CancellaRecordTest, EsciDeletesNothingAndLeavesTheCursor)
{
    apri(QDate(2025, 6, 2));
    digitaDataIn(d.get(), "SleNrec", QDate(2025, 6, 1));
    clicca(d.get(), "PbEsci");
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(date().size(), 5u);
    EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 2));
}

TEST_F(CancellaRecordTest, TheDailyEntryContinuesFromTheDayAfterTheNewLastDay)
{
    apri();
    ok(QDate(2025, 6, 4));
    ASSERT_EQ(date().back(), QDate(2025, 6, 3));
    InserimentoGiorno giorno;
    giorno.data = QDate(2025, 6, 5);
    const EsitoCalcolo esito = calcolaGiornaliero(f.bilancio(), session(), giorno);
    ASSERT_EQ(esito.stato, EsitoCalcolo::Eseguito) << esito.messaggio.toStdString();
    EXPECT_EQ(esito.giorniScritti, 2);
    const auto dopo = date();
    ASSERT_EQ(dopo.size(), 5u);
    EXPECT_EQ(dopo[3], QDate(2025, 6, 4));
    EXPECT_EQ(dopo[4], QDate(2025, 6, 5));
}

} // namespace
