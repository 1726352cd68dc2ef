/*
 * Tests the modification-and-recomputation dialog over the entry fixture's tables. Each test
 * writes a four-day balance, opens the dialog on one stored day and drives its widgets as a user
 * would. It then checks what the dialog shows, what it writes to the profile and the balance, and
 * whether the advice window opens. The fixture's SetUp writes the days and the profile, and apri
 * must come after any table a test rewrites, because the dialog reads the day when it is built.
 * Refusals and failures are checked through the red message line, the alert count, the prompt
 * record and the unchanged stored days.
 */
#include "test_winmodifica_fixture.h"

#include "Seam.h"

#include "controls/Informazioni.h"
#include "data/SessionState.h"
#include "engine/EsecuzioneComune.h"
#include "entry/WinModifica.h"
#include "gui/HelpTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

// The modification dialog over the entry fixture's tables: stored days hold
// RA 10, ET0CD 5, KC NPROG/200 and ETF NPROG/40; typed temperatures 34 and
// 10 give ET0 = RAA*(MAXI-MINI)/40 = 6; a Kc from 0.6 lets the water table
// count (ETF = ETC - PDFA/100); the volume is 20 mm.

namespace {

using namespace modifica;

// Shared fixture: d holds the dialog under test and owns it, so the dialog lives until the test
// ends or d is reset.
class WinModificaTest : public DialogoTest
{
protected:
    // 8 to 11 June 2025, days 159 to 162; the 8th ends at -13.
    void SetUp() override
    {
        auto righe = giorni(QDate(2025, 6, 8), 4);
        // This first day's deficit is the balance every later day is recomputed from, as in -13 -
        // 3.6 + 4 + 3 = -9.6 in the Calcola test.
        righe[0].deficit = -13;
        f.scriviBilancio(righe);
        // With the reset off, a positive balance is kept rather than turned into 0, which is why
        // the last-day test can expect 17.38.
        f.scriviProfilo(ProfiloUtente::AZZERA, QStringLiteral("N"));
        // Automatic Kc by default; tests that need the Kc edit write "M" before calling apri.
        f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("A"));
    }
    // The default is 9 June, the second stored day, so there is one day before it and two after it
    // for the recomputation to rewrite.
    void apri(const QDate &giorno = QDate(2025, 6, 9))
    {
        su(giorno);
        d = std::make_unique<WinModifica>(&f.finestra(), f.bilancio());
        d->show();
    }
    QAbstractButton *bottone(const char *nome) const
    {
        return d->findChild<QAbstractButton *>(nome);
    }
    // Assumes a button with that name exists, since the result of bottone is used without a check.
    bool premuto(const char *nome) const { return bottone(nome)->isChecked(); }
    QString campo(const char *nome) const { return d->findChild<QLineEdit *>(nome)->text(); }
    // aperto in the result is false when Calcola opened no advice window, which is how refusals
    // show up.
    RisultatoVisto calcola()
    {
        return conRisultato([this] { clicca(d.get(), "PbCalcola"); });
    }
    // Picks a depth in the list with the keyboard, as a user does.
    void scegliFalda(const QString &pdf)
    {
        auto *cb = d->findChild<QComboBox *>("CbPdf");
        cb->setFocus();
        // Moves up until the text matches or the first item is reached, then down until it matches
        // or the last item is reached. A missing depth therefore ends on the last item and fails
        // the assertion.
        while (cb->currentText() != pdf && cb->currentIndex() > 0)
            QTest::keyClick(cb, Qt::Key_Up);
        while (cb->currentText() != pdf && cb->currentIndex() < cb->count() - 1)
            QTest::keyClick(cb, Qt::Key_Down);
        // ASSERT_EQ in a void helper only returns from the helper; the calling test goes on after
        // the failure is recorded.
        ASSERT_EQ(cb->currentText(), pdf);
    }

    std::unique_ptr<WinModifica> d;
};

TEST_F(WinModificaTest, OpensOnTheStoredDayWithItsTemperaturesAsTypedOnes)
{
    auto righe = f.righe();
    // The stored day is changed before apri so that the dialog reads these values when it opens.
    righe[1].prec = 4.5;
    righe[1].irri = 12;
    righe[1].max = 31.5;
    righe[1].min = 12.5;
    righe[1].pdf = QStringLiteral("150");
    f.scriviBilancio(righe);
    apri();

    EXPECT_EQ(d->objectName(), QStringLiteral("WinModifica"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Modifica e Ricalcolo"));
    EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()), QStringLiteral("WinModifica"));
    auto *data = d->findChild<rightSLE *>("SleDate");
    EXPECT_EQ(data->dateValue(), QDate(2025, 6, 9));
    EXPECT_FALSE(data->isEnabled());
    EXPECT_TRUE(data->isReadOnly());
    EXPECT_EQ(campo("Prec"), QStringLiteral("4.5"));
    // Irrigation is shown with one decimal even when it is whole, "12" stored giving "12.0".
    EXPECT_EQ(campo("Irri"), QStringLiteral("12.0"));
    EXPECT_EQ(campo("Max"), QStringLiteral("31.5"));
    EXPECT_EQ(campo("Min"), QStringLiteral("12.5"));
    EXPECT_EQ(d->CbPdf(), QStringLiteral("150"));
    // The dialog opens with manual temperatures, showing the stored ones as if typed, so their
    // edits and range label are visible.
    EXPECT_TRUE(premuto("RbManuali"));
    for (const char *w : { "Max", "Min", "Sc_Max", "Sc_Min", "FtTemp" })
        EXPECT_TRUE(visibile(d.get(), w)) << w;
    EXPECT_EQ(testo(d.get(), "FtTemp"), QStringLiteral("(-10 / +50)"));
    EXPECT_TRUE(visibile(d.get(), "ChbPdf"));
    EXPECT_FALSE(d->ChbPdf());
    EXPECT_FALSE(visibile(d.get(), "FtMsg"));
    // Profile: reset off, automatic Kc.
    EXPECT_FALSE(d->CbAzzera());
    EXPECT_TRUE(premuto("RbAutomatico"));
    EXPECT_FALSE(premuto("RbManuale"));
    for (const char *w : { "Kc", "FtKc", "ChbKc" })
        EXPECT_FALSE(visibile(d.get(), w)) << w;
    // The server stays on the day.
    EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 9));
}

TEST_F(WinModificaTest, ManualKcProfileShowsTheStoredKcAndItsBoxUnticked)
{
    f.scriviProfilo(ProfiloUtente::AZZERA, QStringLiteral("S"));
    f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
    apri();
    EXPECT_TRUE(d->CbAzzera());
    EXPECT_TRUE(premuto("RbManuale"));
    EXPECT_FALSE(premuto("RbAutomatico"));
    for (const char *w : { "Kc", "FtKc", "ChbKc" })
        EXPECT_TRUE(visibile(d.get(), w)) << w;
    // The stored Kc of day 160 is 160/200 = 0.8, shown with two decimals; its box stays unticked
    // until a Kc is typed.
    EXPECT_EQ(campo("Kc"), QStringLiteral("0.80")); // 160/200
    EXPECT_FALSE(d->ChbKc());
}

TEST_F(WinModificaTest, ChoosingADepthOrTypingAKcTicksTheirSuccessiviBoxes)
{
    // The Kc edit is shown only under a manual-Kc profile, so "M" is written before opening.
    f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
    apri();
    scegliFalda(QStringLiteral("120"));
    EXPECT_TRUE(d->ChbPdf());
    EXPECT_FALSE(d->ChbKc());
    digita(d.get(), "Kc", QStringLiteral("0.6"));
    EXPECT_TRUE(d->ChbKc());
    // The user can untick them again.
    clicca(d.get(), "ChbPdf");
    EXPECT_FALSE(d->ChbPdf());
}

TEST_F(WinModificaTest, ManualKcAsksAboutLaterDaysYesShowsTheKcAndWritesTheProfile)
{
    apri();
    // The answer is queued before the click, because the question is modal and is answered when it
    // appears.
    prompt->answerYes();
    clicca(d.get(), "RbManuale");
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, QStringLiteral("question"));
    EXPECT_EQ(prompt->shown()[0].title, QStringLiteral("Attenzione!!"));
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("Tutte le registrazioni successive avranno questo KC. Confermi?"));
    EXPECT_TRUE(visibile(d.get(), "Kc"));
    EXPECT_TRUE(visibile(d.get(), "FtKc"));
    // Under this profile the dialog opened with automatic Kc, so switching to manual shows the
    // edit but not its box.
    EXPECT_FALSE(visibile(d.get(), "ChbKc")); // only when opened in manual mode
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), QStringLiteral("M"));
    // Esci keeps the profile's choice and the balance as it was.
    const auto prima = f.righe();
    clicca(d.get(), "PbEsci");
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), QStringLiteral("M"));
    EXPECT_DOUBLE_EQ(f.righe()[1].etc, prima[1].etc);
}

TEST_F(WinModificaTest, ManualKcAnsweredNoGoesBackToAutomaticWithoutWriting)
{
    apri();
    prompt->answerNo();
    clicca(d.get(), "RbManuale");
    EXPECT_TRUE(premuto("RbAutomatico"));
    EXPECT_FALSE(premuto("RbManuale"));
    EXPECT_FALSE(visibile(d.get(), "Kc"));
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), QStringLiteral("A"));
    // Checks that the queued No was consumed, meaning the question really was asked.
    EXPECT_TRUE(prompt->allAnswersUsed());
}

TEST_F(WinModificaTest, AutomaticKcAndTheTemperatureSourceNeedNoQuestion)
{
    f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
    apri();
    clicca(d.get(), "RbAutomatico");
    EXPECT_FALSE(visibile(d.get(), "Kc"));
    EXPECT_FALSE(visibile(d.get(), "FtKc"));
    // Going back to automatic writes "A" at once and asks nothing.
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), QStringLiteral("A"));
    clicca(d.get(), "RbAutomatiche");
    for (const char *w : { "Max", "Min", "Sc_Max", "Sc_Min", "FtTemp" })
        EXPECT_FALSE(visibile(d.get(), w)) << w;
    clicca(d.get(), "RbManuali");
    for (const char *w : { "Max", "Min", "Sc_Max", "Sc_Min", "FtTemp" })
        EXPECT_TRUE(visibile(d.get(), w)) << w;
    EXPECT_EQ(campo("Max"), QStringLiteral("30.0")); // the stored value is kept
    EXPECT_TRUE(prompt->shown().empty());
}

TEST_F(WinModificaTest, ResetChoiceIsWrittenAtEveryClickWithoutAQuestion)
{
    f.scriviProfilo(ProfiloUtente::AZZERA, QStringLiteral("S"));
    apri();
    clicca(d.get(), "CbAzzera");
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), QStringLiteral("N"));
    clicca(d.get(), "CbAzzera");
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), QStringLiteral("S"));
    // Any other click writes it too.
    f.scriviProfilo(ProfiloUtente::AZZERA, QStringLiteral("N"));
    clicca(d.get(), "RbManuali");
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), QStringLiteral("S"));
    EXPECT_TRUE(prompt->shown().empty());
}

TEST_F(WinModificaTest, CalcolaRewritesTheDayAndTheLaterOnesThenShowsTheAdvice)
{
    f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
    apri();
    // 34 and 10 give ET0 = 10 x (34 - 10) / 40 = 6 through the fixture's formula.
    digita(d.get(), "Max", QStringLiteral("34"));
    digita(d.get(), "Min", QStringLiteral("10"));
    digita(d.get(), "Prec", QStringLiteral("4"));
    digita(d.get(), "Irri", QStringLiteral("3"));
    digita(d.get(), "Kc", QStringLiteral("0.6"));
    const RisultatoVisto r = calcola();

    ASSERT_TRUE(r.aperto);
    // The advice window belongs to the balance window, not to the dialog, which has already ended.
    EXPECT_EQ(r.owner, &f.finestra());
    EXPECT_TRUE(d->isEnded());
    const auto g = f.righe();
    ASSERT_EQ(g.size(), 4u);
    // 9 June: ET0 6, Kc 0.6, ETC = ETF = 3.6; -13 - 3.6 + 4 + 3 = -9.6.
    EXPECT_DOUBLE_EQ(g[1].max, 34);
    EXPECT_DOUBLE_EQ(g[1].ra, 10);
    EXPECT_DOUBLE_EQ(g[1].et0, 6);
    EXPECT_DOUBLE_EQ(g[1].kc, 0.6);
    EXPECT_DOUBLE_EQ(g[1].etf, 3.6);
    EXPECT_DOUBLE_EQ(g[1].prec, 4);
    EXPECT_DOUBLE_EQ(g[1].irri, 3);
    EXPECT_DOUBLE_EQ(g[1].deficit, -9.6);
    // Later days: the typed Kc (its box ticked by typing), ETC = 5 x 0.6.
    EXPECT_DOUBLE_EQ(g[2].kc, 0.6);
    EXPECT_DOUBLE_EQ(g[2].etf, 3);
    EXPECT_DOUBLE_EQ(g[2].deficit, -12.6);
    EXPECT_DOUBLE_EQ(g[3].deficit, -15.6);
    // -15.6 falls in the "PREPARATI" band, which the advice window shows as the yellow lamp.
    EXPECT_EQ(g[3].risultato, QStringLiteral("**  PREPARATI"));
    // The advice window reads the last day.
    EXPECT_EQ(r.data, QStringLiteral("11/06/2025"));
    EXPECT_EQ(r.deficit, QStringLiteral("DEFICIT: -15.60"));
    EXPECT_EQ(r.lampada, QStringLiteral("giallo"));
    // The balance window's server on the last day, its notifications on.
    EXPECT_EQ(f.bilancio().Data().toDate(), QDate(2025, 6, 11));
    EXPECT_FALSE(f.bilancio().notificationsSuspended());
    EXPECT_EQ(suoni.conteggio(), 0);
}

TEST_F(WinModificaTest, ChosenDepthGoesToEveryLaterDay)
{
    f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
    apri();
    digita(d.get(), "Kc", QStringLiteral("0.6"));
    scegliFalda(QStringLiteral("120"));
    ASSERT_TRUE(calcola().aperto);
    const auto g = f.righe();
    // With a water table at 120 cm: ETF = ETC - 1.2.
    EXPECT_EQ(g[0].pdf, QStringLiteral("ASS"));
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(g[i].pdf, QStringLiteral("120")) << i;
    // The water table at 120 cm takes off 120/100: 5 x 0.6 = 3, and 3 - 1.2 = 1.8.
    EXPECT_DOUBLE_EQ(g[1].etf, 1.8); // 5 x 0.6 - 1.2, stored temperatures 30 and 10
    EXPECT_DOUBLE_EQ(g[2].etf, 1.8);
}

// One refusal case; an empty messaggio means the value must pass and open the advice.
struct Rifiuto
{
    const char *caso;
    const char *campo;
    const char *valore;
    bool kcManuale;
    const char *messaggio;
};

void PrintTo(const Rifiuto &r, std::ostream *os)
{
    *os << r.caso;
}

class WinModificaRifiuti : public WinModificaTest, public ::testing::WithParamInterface<Rifiuto>
{
};

TEST_P(WinModificaRifiuti, RefusalGoesToTheRedLineWithTheSoundAndChangesNothing)
{
    const Rifiuto &c = GetParam();
    if (c.kcManuale)
        f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
    const auto prima = f.righe();
    apri();
    digita(d.get(), c.campo, QString::fromLatin1(c.valore));
    std::vector<int> codici;
    // codici receives what notifiche reports for the balance during the click; a refused value
    // must leave it empty.
    const RisultatoVisto r = conRisultato(
        [&] { codici = notifiche(f.bilancio(), [&] { clicca(d.get(), "PbCalcola"); }); });
    const QString atteso = QString::fromLatin1(c.messaggio);
    // For an accepted case only the opening of the advice is checked.
    if (atteso.isEmpty()) {
        EXPECT_TRUE(r.aperto);
        return;
    }
    EXPECT_FALSE(r.aperto);
    EXPECT_FALSE(d->isEnded());
    EXPECT_TRUE(visibile(d.get(), "FtMsg"));
    EXPECT_EQ(testo(d.get(), "FtMsg"), atteso);
    EXPECT_EQ(suoni.conteggio(), 1);
    EXPECT_TRUE(codici.empty());
    const auto dopo = f.righe();
    // Every stored day is compared with the copy read before opening, so a refusal must leave the
    // whole balance untouched.
    for (std::size_t i = 0; i < dopo.size(); ++i) {
        EXPECT_DOUBLE_EQ(dopo[i].deficit, prima[i].deficit);
        EXPECT_DOUBLE_EQ(dopo[i].max, prima[i].max);
    }
}

// Boundaries: 50 is accepted and 50.5 refused; -11 lies below -10; Max 9 lies below the stored Min
// 10. A Kc of 1.6 under automatic Kc is not checked, because its edit is hidden.
INSTANTIATE_TEST_SUITE_P(Casi, WinModificaRifiuti,
    ::testing::Values(Rifiuto { "MaxFiftyAccepted", "Max", "50", false, "" },
        Rifiuto { "MaxAboveFifty", "Max", "50.5", false, "TEMPERATURE ERRATE!!!" },
        Rifiuto { "MinBelowMinusTen", "Min", "-11", false, "TEMPERATURE ERRATE!!!" },
        Rifiuto { "MaxBelowMin", "Max", "9", false, "TEMPERATURE ERRATE!!!" },
        Rifiuto { "RainAbove200", "Prec", "200.5", false, "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        Rifiuto { "RainNotANumber", "Prec", "-", false, "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        Rifiuto { "IrrigationAbove100", "Irri", "100.5", false, "LIVELLO IRRIGAZIONI ERRATO!!!" },
        Rifiuto { "ManualKcAbove1_5", "Kc", "1.6", true, "COEFFICIENTE COLTURALE ERRATO!!!" },
        Rifiuto { "AutomaticKcNotChecked", "Kc", "1.6", false, "" }),
    [](const auto &info) { return std::string(info.param.caso); });

TEST_F(WinModificaTest, AutomaticTemperaturesForADayOutsideTheTableAreRefusedByDate)
{
    // 19 July 2025 is missing from the temperature table.
    f.scriviBilancio(giorni(QDate(2025, 7, 18), 3));
    apri(QDate(2025, 7, 19));
    // Automatic temperatures are read from the temperature table by date, so a date missing from
    // it is refused with that date.
    clicca(d.get(), "RbAutomatiche");
    const RisultatoVisto r = calcola();
    EXPECT_FALSE(r.aperto);
    EXPECT_EQ(testo(d.get(), "FtMsg"), QStringLiteral("DATA 19/07/2025 FUORI CAMPAGNA!!"));
    EXPECT_EQ(suoni.conteggio(), 1);
    // The same day with its stored temperatures typed in is computed.
    clicca(d.get(), "RbManuali");
    EXPECT_TRUE(calcola().aperto);
}

TEST_F(WinModificaTest, LastDayAloneIsRewritten)
{
    // The last stored day has no later day, so only that record is rewritten.
    apri(QDate(2025, 6, 11));
    digita(d.get(), "Irri", QStringLiteral("20"));
    const RisultatoVisto r = calcola();
    ASSERT_TRUE(r.aperto);
    const auto g = f.righe();
    EXPECT_DOUBLE_EQ(g[3].irri, 20);
    // ET0CD 2 above 10 mm: ETC 2 x 0.81; -1 - 1.62 + 20.
    EXPECT_DOUBLE_EQ(g[3].deficit, 17.38);
    EXPECT_EQ(r.deficit, QStringLiteral("DEFICIT: 17.38"));
    // The positive deficit is kept, since the reset is off in SetUp.
    EXPECT_EQ(r.lampada, QStringLiteral("rosso"));
}

TEST_F(WinModificaTest, FormulaThatCannotRunIsReportedAndTheDialogStays)
{
    // Formula 5 is the one whose failure is reported as FormulaEtc.
    f.scriviFormula(5, QStringLiteral("ET0CD*KC*NPROG")); // NPROG is not bound for ETC
    const auto prima = f.righe();
    apri();
    // The formula fails on the edited day itself, so nothing is written, one error is shown and
    // the dialog stays open for another try.
    EXPECT_FALSE(calcola().aperto);
    EXPECT_FALSE(d->isEnded());
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(prompt->shown()[0].text.contains(QStringLiteral("FormulaEtc")))
        << prompt->shown()[0].text.toStdString();
    EXPECT_DOUBLE_EQ(f.righe()[1].etc, prima[1].etc);
}

TEST_F(WinModificaTest, FormulaFailingOnALaterDayKeepsTheDaysBeforeAndShowsTheAdvice)
{
    // Day 161 (10 June) has the automatic Kc 0.805, stored 0.81: a division
    // by zero. Days 159 and 160 are stored with 0.80.
    f.scriviFormula(5, QStringLiteral("ET0CD*KC+0/(KC-0.81)"));
    const auto prima = f.righe();
    // Starting on 8 June makes 9 June a correctly rewritten later day before the failure on 10
    // June.
    apri(QDate(2025, 6, 8));
    digita(d.get(), "Irri", QStringLiteral("2"));
    const RisultatoVisto r = calcola();
    // The advice still opens and the dialog ends, although one error was reported.
    EXPECT_TRUE(r.aperto);
    EXPECT_TRUE(d->isEnded());
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(prompt->shown()[0].text.contains(QStringLiteral("10/06/2025")))
        << prompt->shown()[0].text.toStdString();
    const auto g = f.righe();
    EXPECT_DOUBLE_EQ(g[0].irri, 2);
    EXPECT_DOUBLE_EQ(g[0].etc, 4.0); // 5 x 0.795 as stored, 0.80
    EXPECT_DOUBLE_EQ(g[1].kc, 0.8);
    EXPECT_DOUBLE_EQ(g[1].etc, EntryFixture::etf(160));
    EXPECT_DOUBLE_EQ(g[2].etc, prima[2].etc); // the failed day keeps what it held
    EXPECT_DOUBLE_EQ(g[2].deficit, prima[2].deficit);
    // Notifications are resumed even when the recomputation stops early.
    EXPECT_FALSE(f.bilancio().notificationsSuspended());
}

// A day the table refuses, whose record cannot be put back either, is said
// so in the one box that stops the recomputation: here the server is moved
// off the record before the put-back.
TEST_F(WinModificaTest, ADayThatCannotBePutBackIsSaidInTheBox)
{
    // Deficits of -9999999 make the 9 June result -10000003, which the expected message says does
    // not fit DEFICIT.
    f.scriviBilancio(giorni(QDate(2025, 6, 8), 4, -9999999)); // DEFICIT N 8.2
    const QString percorso = f.bilancio().filePath();
    {
        // The seam runs only inside this block. It moves the server past its last record just
        // before the put-back, so the put-back finds no current record and is refused too.
        const Seam primaDelRipristino(EsecuzioneComune::setBeforePutBack, [](DBServer &b) {
            ASSERT_TRUE(b.goBottom());
            b.skip(1);
            ASSERT_TRUE(b.eof());
        });
        apri(QDate(2025, 6, 9));
        // The outcome of Calcola is not checked here; the single error box is what this test is
        // about.
        calcola();
    }
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt->shown()[0].text.toStdString(),
        QStringLiteral("Ricalcolo interrotto al giorno 09/06/2025: un valore non entra nel suo "
                       "campo (record 2 di \"%1\": il valore -10000003 non entra nel campo "
                       "DEFICIT (N 8.2); il giorno non torna com'era: nessun record corrente in "
                       "\"%1\": scrittura rifiutata). I giorni precedenti restano ricalcolati, "
                       "quelli dal 10/06/2025 in poi restano come erano.")
            .arg(percorso)
            .toStdString());
}

TEST_F(WinModificaTest, HelpShowsTheModificationText)
{
    apri();
    QString mostrato;
    // conFinestraModale runs the handler on the "Informazioni" window opened by the click; the
    // handler closes it so the modal call can return.
    const bool aperto = conFinestraModale(
        "Informazioni",
        [&](QWidget *aiuto) {
            mostrato = qobject_cast<Informazioni *>(aiuto)->MleInfo();
            aiuto->close();
        },
        [&] { clicca(d.get(), "PbHelp"); });
    ASSERT_TRUE(aperto);
    EXPECT_FALSE(mostrato.isEmpty());
    EXPECT_EQ(mostrato, helpTextFor(QStringLiteral("WinModifica")));
    // The help text given for "WinModifica" opens with its title line, which shows that the dialog
    // asked for its own text.
    EXPECT_TRUE(mostrato.startsWith(QStringLiteral("MODIFICA E RICALCOLO")));
}

} // namespace
