/*
 * Tests for Modifica2, the date chooser, built over the fixture's balance window with a balance of
 * five days from SetUp. Each test may first place the window's cursor with su, then opens the
 * chooser with apri and presses Ok through ok or okCosi. Those helpers catch the modal WinModifica
 * that should open, record what it shows and close it with Esci. A stored date must open that
 * dialog with the server already on that day. Dates outside the balance, blank dates or impossible
 * dates must instead show the refusal text and play one sound, and the chooser stays open.
 */
#include "test_winmodifica_fixture.h"

#include "entry/Modifica2.h"
#include "entry/WinModifica.h"

#include <QLabel>

// The date chooser over the fixture's balance window: it finds the chosen day
// in the window's server and opens the modification dialog on it.

namespace {

using namespace modifica;

class Modifica2Test : public DialogoTest
{
protected:
    // 1 to 5 June 2025.
    void SetUp() override { f.scriviBilancio(giorni(QDate(2025, 6, 1), 5)); }
    // Builds a new chooser on the fixture's window and balance. Tests call su before it, since the
    // chooser's date field starts from the day under the window's cursor when it opens.
    void apri()
    {
        d = std::make_unique<Modifica2>(&f.finestra(), f.bilancio());
        d->show();
    }
    // Ok with this date typed. What the modification dialog showed, when it
    // opened: its date and the server's day meanwhile; it is closed with Esci.
    struct Aperta
    {
        bool aperta = false;
        bool modale = false;
        QWidget *owner = nullptr;
        QDate data;
        QDate giornoDelServer;
    };
    // Types the date into the SleData field, then presses Ok with okCosi.
    Aperta ok(const QDate &data)
    {
        digitaDataIn(d.get(), "SleData", data);
        return okCosi();
    }
    // Presses Ok on whatever the field holds, so a test can type raw text first. aperta stays
    // false when no modal WinModifica appears.
    Aperta okCosi()
    {
        Aperta a;
        a.aperta = conFinestraModale(
            "WinModifica",
            [&](QWidget *w) {
                auto *m = qobject_cast<WinModifica *>(w);
                a.modale = m->isModal();
                a.owner = m->parentWidget();
                a.data = m->SleDate();
                // Read while the modal dialog is still open, this proves the server was moved to
                // the chosen day before the dialog appeared.
                a.giornoDelServer = f.bilancio().Data().toDate();
                // Esci ends the modal dialog so that the Ok click can return.
                clicca(m, "PbEsci");
            },
            [&] { clicca(d.get(), "PbOk"); });
        return a;
    }

    // Replaced on each apri; the fixture owns it for the whole test.
    std::unique_ptr<Modifica2> d;
};

TEST_F(Modifica2Test, OpensWithTheDateOfTheDayUnderTheCursor)
{
    su(QDate(2025, 6, 3));
    apri();
    EXPECT_EQ(d->objectName(), QStringLiteral("Modifica2"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleziona la data"));
    EXPECT_EQ(d->SleData(), QDate(2025, 6, 3));
    EXPECT_FALSE(visibile(d.get(), "FtMsg"));
    EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 3));
    // The picture buttons are named by their captions and carry no tip.
    for (const auto &[nome, caption] :
        { std::pair { "PbOk", "Ok" }, std::pair { "PbEsci", "Esci" } }) {
        const auto *b = d->findChild<QWidget *>(nome);
        EXPECT_EQ(b->accessibleName(), QString::fromLatin1(caption)) << nome;
        EXPECT_TRUE(b->toolTip().isEmpty()) << nome;
    }
}

class Modifica2Giorni : public Modifica2Test, public ::testing::WithParamInterface<int>
{
};

TEST_P(Modifica2Giorni, AStoredDayOpensTheModificationOnIt)
{
    // Parameters 0, 2 and 4 give 1, 3 and 5 June.
    const QDate giorno = QDate(2025, 6, 1).addDays(GetParam());
    apri();
    std::vector<int> codici;
    Aperta a;
    // notifiche collects the notification codes the balance sends while Ok runs.
    codici = notifiche(f.bilancio(), [&] { a = ok(giorno); });
    ASSERT_TRUE(a.aperta);
    EXPECT_TRUE(a.modale);
    EXPECT_EQ(a.owner, &f.finestra());
    EXPECT_EQ(a.data, giorno);
    EXPECT_EQ(a.giornoDelServer, giorno);
    EXPECT_TRUE(d->isEnded());
    EXPECT_FALSE(f.bilancio().notificationsSuspended());
    // The scan sends no step to the browser, only one refresh.
    ASSERT_EQ(codici.size(), 1u);
    EXPECT_EQ(codici[0], int(NotifyFileChange));
    // A date that is found plays no sound.
    EXPECT_EQ(suoni.conteggio(), 0);
}

// The first, a middle and the last stored day.
INSTANTIATE_TEST_SUITE_P(Giorni, Modifica2Giorni, ::testing::Values(0, 2, 4));

struct DataRifiutata
{
    const char *caso;
    QDate data;
};

void PrintTo(const DataRifiutata &c, std::ostream *os)
{
    *os << c.caso;
}

class Modifica2Rifiuti : public Modifica2Test, public ::testing::WithParamInterface<DataRifiutata>
{
};

TEST_P(Modifica2Rifiuti, ADateNotInTheBalanceIsRefusedAndTheDialogStays)
{
    // The cursor starts on 2 June, yet after a refusal the server is checked to be on 5 June. So a
    // failed search leaves the server on the last day, not where it began.
    su(QDate(2025, 6, 2));
    apri();
    const Aperta a = ok(GetParam().data);
    EXPECT_FALSE(a.aperta);
    EXPECT_FALSE(d->isEnded());
    EXPECT_TRUE(visibile(d.get(), "FtMsg"));
    EXPECT_EQ(testo(d.get(), "FtMsg"), QStringLiteral("DATA NON VALIDA !!"));
    EXPECT_EQ(suoni.conteggio(), 1);
    // The balance window is left on its last day, its notifications on.
    EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 5));
    EXPECT_FALSE(f.bilancio().notificationsSuspended());
    // The refused date stays in the field so the user can correct it.
    EXPECT_EQ(d->SleData(), GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(Casi, Modifica2Rifiuti,
    ::testing::Values(DataRifiutata { "DayAfterTheLast", QDate(2025, 6, 6) },
        DataRifiutata { "DayBeforeTheFirst", QDate(2025, 5, 31) },
        DataRifiutata { "Blank", QDate() }),
    [](const auto &info) { return std::string(info.param.caso); });

TEST_F(Modifica2Test, AWrongTypedDateIsRefusedInsteadOfOpeningThePreviousDay)
{
    su(QDate(2025, 6, 2));
    apri();
    // 31/02/2025 is no real date. It must be refused rather than read as some earlier valid day.
    digitaTestoDataIn(d.get(), "SleData", QStringLiteral("31022025"), "PbOk");
    const Aperta a = okCosi();
    EXPECT_FALSE(a.aperta);
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(testo(d.get(), "FtMsg"), QStringLiteral("DATA NON VALIDA !!"));
}

TEST_F(Modifica2Test, AfterARefusalAValidDateOpensTheModification)
{
    apri();
    EXPECT_FALSE(ok(QDate(2025, 6, 6)).aperta);
    const Aperta a = ok(QDate(2025, 6, 4));
    ASSERT_TRUE(a.aperta);
    EXPECT_EQ(a.giornoDelServer, QDate(2025, 6, 4));
    // The single sound comes from the first refusal; the valid date adds none.
    EXPECT_EQ(suoni.conteggio(), 1);
}

TEST_F(Modifica2Test, EmptyBalanceRefusesAnyDate)
{
    // Overwrites the five days from SetUp with an empty balance.
    f.scriviBilancio({});
    apri();
    EXPECT_FALSE(d->SleData().isValid());
    EXPECT_FALSE(okCosi().aperta);
    EXPECT_FALSE(ok(QDate(2025, 6, 1)).aperta);
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(testo(d.get(), "FtMsg"), QStringLiteral("DATA NON VALIDA !!"));
    // Two refusals, two sounds.
    EXPECT_EQ(suoni.conteggio(), 2);
}

TEST_F(Modifica2Test, EsciAfterARefusalLeavesTheLastDayWithNotificationsOn)
{
    su(QDate(2025, 6, 2));
    apri();
    // 1 July lies past the last stored day, so this is refused.
    ok(QDate(2025, 7, 1));
    clicca(d.get(), "PbEsci");
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 5));
    EXPECT_FALSE(f.bilancio().notificationsSuspended());
}

TEST_F(Modifica2Test, EsciAndCloseLeaveTheCursorWhereItWasAndOpenNothing)
{
    // Runs the same check twice, once leaving through Esci and once closing the chooser window.
    for (const bool chiudi : { false, true }) {
        su(QDate(2025, 6, 2));
        apri();
        f.bilancio().suspendNotification(); // as if a scan had been cut short
        // Any WinModifica that opens by mistake is closed at once, so the test cannot hang. The
        // result must still be false.
        const bool aperta = conFinestraModale(
            "WinModifica", [](QWidget *w) { w->close(); },
            [&] {
                if (chiudi)
                    d->close();
                else
                    clicca(d.get(), "PbEsci");
            });
        EXPECT_FALSE(aperta);
        EXPECT_TRUE(d->isEnded());
        // Even with notifications suspended just before, leaving puts the cursor back on 2 June
        // and turns notifications on.
        EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 2));
        EXPECT_FALSE(f.bilancio().notificationsSuspended());
    }
}

TEST_F(Modifica2Test, ModificationCalcolaFromTheChooserRecomputesAndShowsTheAdvice)
{
    f.scriviProfilo(ProfiloUtente::AZZERA, QStringLiteral("N"));
    apri();
    digitaDataIn(d.get(), "SleData", QDate(2025, 6, 4));
    RisultatoVisto r;
    const bool aperta = conFinestraModale(
        "WinModifica",
        [&](QWidget *w) {
            digita(w, "Irri", QStringLiteral("20"));
            // conRisultato catches the advice window that Calcola opens from inside the modal
            // dialog.
            r = conRisultato([&] { clicca(w, "PbCalcola"); });
        },
        [&] { clicca(d.get(), "PbOk"); });
    ASSERT_TRUE(aperta);
    ASSERT_TRUE(r.aperto);
    EXPECT_EQ(r.owner, &f.finestra());
    const auto g = f.righe();
    // g[3] is 4 June, the chosen day, and g[2] is 3 June. The 20 of irrigation lands only on the
    // chosen day.
    EXPECT_DOUBLE_EQ(g[3].irri, 20);
    EXPECT_DOUBLE_EQ(g[2].irri, 0);
    // The advice shows 5 June, the balance's last day, not the day that was modified.
    EXPECT_EQ(r.data, QStringLiteral("05/06/2025"));
}

} // namespace
