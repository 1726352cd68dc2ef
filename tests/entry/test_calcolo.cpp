/*
 * Tests the entry dialog's computation against values worked out by hand from the fixture's
 * tables. Bad inputs must give one red message and one alert sound and write nothing, while
 * boundary values are accepted. Computed days, gap filling, manual inputs, reset rules and advice
 * levels must match the hand-worked numbers. Failures in formulas, in the temperature table or in
 * storing a day must be reported without damaging the balance. Entrata bundles the fixture, a
 * scripted prompt, a sound counter and the dialog; apri opens a fresh dialog, and calcola clicks
 * PbCalcola while conRisultato reads the advice window.
 */
#include "entry_fixture.h"

#include "FileBytes.h"
#include "ScriptedPrompt.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "entry/Inserimento.h"
#include "gui/AlertSound.h"
#include "runtime/XBaseFunctions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the alert sounds for the life of a test.
class SuoniContati
{
public:
    // Every alert sound raised while this object lives increments the counter.
    SuoniContati()
    {
        AlertSound::install([this] { ++m_suoni; });
    }
    // The empty callback is installed on destruction, so later sounds never reach a destroyed
    // counter.
    ~SuoniContati() { AlertSound::install({}); }
    int suoni() const { return m_suoni; }

private:
    int m_suoni = 0;
};

// The entry dialog open over the fixture's balance window, shown as the
// balance window shows it.
struct Entrata
{
    // Members are destroyed in reverse order, so the dialog goes first, then the sound hook and
    // prompt, and the fixture with its files last.
    EntryFixture f;
    ScriptedPrompt::Scope prompt;
    SuoniContati suoni;
    std::unique_ptr<Inserimento> d;

    // Replaces any earlier dialog, so one test can compute several days in turn.
    void apri()
    {
        d = std::make_unique<Inserimento>(&f.finestra(), f.bilancio());
        d->show();
    }
    RisultatoVisto calcola()
    {
        return conRisultato([this] { clicca(d.get(), "PbCalcola"); });
    }
};

// ---- Refusals ------------------------------------------------------------

struct Rifiuto
{
    const char *caso;
    std::function<void(Entrata &)> prepara;
    const char *messaggio;
};

void PrintTo(const Rifiuto &c, std::ostream *os)
{
    *os << c.caso;
}

// The year is fixed at 2025; the day comes before the month.
void data(Entrata &e, int giorno, int mese)
{
    digitaData(e.d.get(), QDate(2025, mese, giorno));
}

// RbManuali is clicked first so that the Min and Max edits are shown before they are typed into.
void temperatureManuali(Entrata &e, const char *min, const char *max)
{
    clicca(e.d.get(), "RbManuali");
    digita(e.d.get(), "Min", min);
    digita(e.d.get(), "Max", max);
}

// The answer is queued before the click, because choosing manual Kc asks for confirmation.
void kcManuale(Entrata &e, const char *kc)
{
    e.prompt->answerYes();
    clicca(e.d.get(), "RbManuale");
    digita(e.d.get(), "Kc", kc);
}

// Each case runs after the test has typed 10 June. Cases that combine two errors pin the order of
// the checks: date first, then temperatures, rain and irrigation.
const Rifiuto kRifiuti[] = {
    { "FuoriCampagna", [](Entrata &e) { data(e, 1, 1); }, "DATA 01/01/2025 FUORI CAMPAGNA!!" },
    { "GiornoAssenteDallaTabella", [](Entrata &e) { data(e, 19, 7); },
        "DATA 19/07/2025 FUORI CAMPAGNA!!" },
    { "FuoriCampagnaAncheConTemperatureManuali",
        [](Entrata &e) {
            // 1 October is day 274, one past the table's last day, 273.
            data(e, 1, 10);
            temperatureManuali(e, "10", "20");
        },
        "DATA 01/10/2025 FUORI CAMPAGNA!!" },
    { "CampagnaPrimaDiTutto",
        [](Entrata &e) {
            data(e, 1, 1);
            digita(e.d.get(), "Prec", "999");
        },
        "DATA 01/01/2025 FUORI CAMPAGNA!!" },
    { "DataVuota",
        [](Entrata &e) {
            // Delete after select all leaves the date edit empty.
            auto *date = e.d->findChild<QLineEdit *>("SleDate");
            date->selectAll();
            QTest::keyClick(date, Qt::Key_Delete);
        },
        "DATA ERRATA !!!" },
    { "DataInesistenteDigitata",
        [](Entrata &e) {
            // 31 June, typed over a good date and left: the edit must not
            // fall back to the good date and compute that day.
            auto *date = e.d->findChild<QLineEdit *>("SleDate");
            date->selectAll();
            QTest::keyClick(date, Qt::Key_Delete);
            date->setCursorPosition(0);
            QTest::keyClicks(date, "31062025");
            // The focus-out event makes the edit finish editing, as leaving the field would.
            QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(date, &away);
        },
        "DATA ERRATA !!!" },
    { "StessoGiornoDellUltimo", [](Entrata &e) { data(e, 9, 6); }, "DATA ERRATA !!!" },
    { "GiornoPrecedente", [](Entrata &e) { data(e, 2, 6); }, "DATA ERRATA !!!" },
    { "MassimaOltre50", [](Entrata &e) { temperatureManuali(e, "10", "50.1"); },
        "TEMPERATURE ERRATE!!!" },
    { "MinimaSotto10", [](Entrata &e) { temperatureManuali(e, "-11", "20"); },
        "TEMPERATURE ERRATE!!!" },
    { "MassimaSottoMinima", [](Entrata &e) { temperatureManuali(e, "20", "19.9"); },
        "TEMPERATURE ERRATE!!!" },
    { "TemperaturaNonNumero", [](Entrata &e) { temperatureManuali(e, "-", "20"); },
        "TEMPERATURE ERRATE!!!" },
    { "TemperatureSubitoDopoLaData",
        [](Entrata &e) {
            // Both the temperatures (minimum above maximum) and the rain are wrong; the
            // temperature message must win.
            temperatureManuali(e, "30", "20");
            digita(e.d.get(), "Prec", "300");
        },
        "TEMPERATURE ERRATE!!!" },
    { "PioggiaOltre200", [](Entrata &e) { digita(e.d.get(), "Prec", "200.1"); },
        "LIVELLO PRECIPITAZIONI ERRATO!!!" },
    { "PioggiaNegativa", [](Entrata &e) { digita(e.d.get(), "Prec", "-1"); },
        "LIVELLO PRECIPITAZIONI ERRATO!!!" },
    { "PioggiaNonNumero", [](Entrata &e) { digita(e.d.get(), "Prec", "."); },
        "LIVELLO PRECIPITAZIONI ERRATO!!!" },
    { "PioggiaPrimaDellIrrigazione",
        [](Entrata &e) {
            // Rain 201 and irrigation 101 are both out of range; the rain message must win.
            digita(e.d.get(), "Prec", "201");
            digita(e.d.get(), "Irri", "101");
        },
        "LIVELLO PRECIPITAZIONI ERRATO!!!" },
    { "IrrigazioneOltre100", [](Entrata &e) { digita(e.d.get(), "Irri", "100.1"); },
        "LIVELLO IRRIGAZIONI ERRATO!!!" },
    { "IrrigazioneNegativa", [](Entrata &e) { digita(e.d.get(), "Irri", "-0.1"); },
        "LIVELLO IRRIGAZIONI ERRATO!!!" },
    { "KcOltre15", [](Entrata &e) { kcManuale(e, "1.51"); }, "COEFFICIENTE COLTURALE ERRATO!!!" },
    { "KcNegativo", [](Entrata &e) { kcManuale(e, "-0.1"); }, "COEFFICIENTE COLTURALE ERRATO!!!" },
};

class InserimentoRifiuto : public ::testing::TestWithParam<Rifiuto>
{
};

// With 8 and 9 June stored, 10 June is the only valid date. Cases typing 9 June (same as the last)
// or 2 June (earlier) must be refused.
TEST_P(InserimentoRifiuto, ShowsTheMessageInTheRedLineAndChangesNothing)
{
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 8), -1),
        EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    e.apri();
    data(e, 10, 6);
    GetParam().prepara(e);
    // The volume is captured after the preparation, so only the click's effect is measured.
    const int volumePrima = int(session().nVolumeIrriguo);

    const RisultatoVisto v = e.calcola();
    EXPECT_FALSE(v.aperto);
    EXPECT_FALSE(e.d->isEnded());
    EXPECT_TRUE(visibile(e.d.get(), "FtMsg"));
    EXPECT_EQ(testo(e.d.get(), "FtMsg"), GetParam().messaggio);
    auto *msg = e.d->findChild<QLabel *>("FtMsg");
    // The message must be drawn in pure red.
    EXPECT_EQ(msg->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(e.suoni.suoni(), 1);
    // Still the two stored days: nothing was appended.
    EXPECT_EQ(e.f.righe().size(), 2u);
    EXPECT_EQ(session().nPrimoGiorno, 0);
    EXPECT_EQ(int(session().nVolumeIrriguo), volumePrima);
    EXPECT_FALSE(e.d->calcoloInCorso());
    // No Utente4711.ntx may appear in the data folder.
    EXPECT_FALSE(QFileInfo::exists(e.f.dir().zolvena() + "Utente4711.ntx"));
}

INSTANTIATE_TEST_SUITE_P(Controlli, InserimentoRifiuto, ::testing::ValuesIn(kRifiuti),
    [](const auto &info) { return std::string(info.param.caso); });

// After a refusal, the typed values stay. Correcting only the rain lets the same dialog compute;
// the sound count stays at the refusal's one.
TEST(InserimentoRifiuto, InputsStayAsTypedAndTheNextTryCanSucceed)
{
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    e.apri();
    data(e, 10, 6);
    digita(e.d.get(), "Prec", "250");
    digita(e.d.get(), "Irri", "3");
    EXPECT_FALSE(e.calcola().aperto);
    EXPECT_EQ(e.d->findChild<QLineEdit *>("Prec")->text(), "250");
    EXPECT_EQ(e.d->findChild<QLineEdit *>("Irri")->text(), "3");
    EXPECT_EQ(e.d->SleDate(), QDate(2025, 6, 10));

    digita(e.d.get(), "Prec", "2");
    const RisultatoVisto v = e.calcola();
    EXPECT_TRUE(v.aperto);
    EXPECT_TRUE(e.d->isEnded());
    EXPECT_EQ(e.f.righe().size(), 2u);
    EXPECT_EQ(e.suoni.suoni(), 1);
}

// ---- Accepted limits ---------------------------------------------------

struct Limite
{
    const char *caso;
    std::function<void(Entrata &)> prepara;
};

void PrintTo(const Limite &c, std::ostream *os)
{
    *os << c.caso;
}

// The limits are inclusive: -10 and 50 degrees, equal temperatures, 200 mm of rain, 100 mm of
// irrigation and Kc 1.5 are all accepted.
const Limite kLimiti[] = {
    { "TemperatureAgliEstremi", [](Entrata &e) { temperatureManuali(e, "-10", "50"); } },
    { "MassimaUgualeMinima", [](Entrata &e) { temperatureManuali(e, "15", "15"); } },
    { "PioggiaDuecento", [](Entrata &e) { digita(e.d.get(), "Prec", "200"); } },
    { "IrrigazioneCento", [](Entrata &e) { digita(e.d.get(), "Irri", "100"); } },
    { "KcUnoEMezzo", [](Entrata &e) { kcManuale(e, "1.5"); } },
    { "TemperatureNascosteNonControllate",
        [](Entrata &e) {
            // These would be refused if shown; switching back to automatic hides them and skips
            // their check.
            temperatureManuali(e, "90", "-5");
            clicca(e.d.get(), "RbAutomatiche");
        } },
    { "KcNascostoNonControllato",
        [](Entrata &e) {
            // 9.99 is above the Kc limit and is accepted only because the edit is hidden again.
            kcManuale(e, "9.99");
            clicca(e.d.get(), "RbAutomatico");
        } },
};

class InserimentoLimite : public ::testing::TestWithParam<Limite>
{
};

TEST_P(InserimentoLimite, IsAcceptedAndStored)
{
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    e.apri();
    data(e, 10, 6);
    GetParam().prepara(e);
    const RisultatoVisto v = e.calcola();
    EXPECT_TRUE(v.aperto);
    EXPECT_FALSE(visibile(e.d.get(), "FtMsg"));
    EXPECT_EQ(e.suoni.suoni(), 0);
    ASSERT_EQ(e.f.righe().size(), 2u);
    // The second row is the newly computed 10 June.
    EXPECT_EQ(e.f.righe()[1].data, QDate(2025, 6, 10));
}

INSTANTIATE_TEST_SUITE_P(Controlli, InserimentoLimite, ::testing::ValuesIn(kLimiti),
    [](const auto &info) { return std::string(info.param.caso); });

// ---- Computations --------------------------------------------------------

TEST(InserimentoCalcolo, FirstDayOfAnEmptyBalance)
{
    Entrata e;
    e.apri();
    // 9 June is day 160 (31+28+31+30+31+9), so Kc is 160/200 = 0.8 and ETC is 5 * 0.8 = 4.
    data(e, 9, 6); // day 160: Kc 0.8, ETC 4
    digita(e.d.get(), "Prec", "3");
    const RisultatoVisto v = e.calcola();

    const auto righe = e.f.righe();
    ASSERT_EQ(righe.size(), 1u);
    const RigaBilancio &r = righe[0];
    EXPECT_EQ(r.nprog, 160);
    EXPECT_EQ(r.data, QDate(2025, 6, 9));
    EXPECT_EQ(r.max, 30);
    EXPECT_EQ(r.min, 10);
    EXPECT_DOUBLE_EQ(r.ra, 10);
    EXPECT_DOUBLE_EQ(r.et0, 5);
    EXPECT_DOUBLE_EQ(r.et0cd, 5); // 3 mm is not above the rain threshold
    EXPECT_DOUBLE_EQ(r.kc, 0.8);
    EXPECT_DOUBLE_EQ(r.etc, 4);
    EXPECT_EQ(r.pdf, "ASS");
    EXPECT_DOUBLE_EQ(r.etf, 4);
    EXPECT_DOUBLE_EQ(r.prec, 3);
    EXPECT_DOUBLE_EQ(r.irri, 0);
    EXPECT_DOUBLE_EQ(r.deficit, -1); // from 0: -4 + 3
    EXPECT_EQ(r.risultato.trimmed(), "*   ASPETTA");
    // The first day's number is recorded only when the balance was empty; the gap test expects 0.
    EXPECT_EQ(session().nPrimoGiorno, 160);

    EXPECT_TRUE(e.d->isEnded());
    EXPECT_FALSE(e.d->calcoloInCorso());
    ASSERT_TRUE(v.aperto);
    // The advice window belongs to the balance window, not to the closed entry dialog.
    EXPECT_EQ(v.owner, &e.f.finestra());
    EXPECT_EQ(v.data, "09/06/2025");
    EXPECT_EQ(v.deficit, "DEFICIT: -1.00");
    EXPECT_EQ(v.volume, "VOLUME IRRIGUO: 20.00");
    EXPECT_EQ(v.lampada, "rosso");
    EXPECT_EQ(v.messaggio, "     ASPETTA AD IRRIGARE ");
    // The owner's server ends on the last day.
    EXPECT_EQ(e.f.bilancio().Data().toDate(), QDate(2025, 6, 9));
}

TEST(InserimentoCalcolo, EnterInAnEditComputes)
{
    Entrata e;
    e.apri();
    data(e, 9, 6);
    auto *prec = e.d->findChild<QLineEdit *>("Prec");
    digita(e.d.get(), "Prec", "3");
    // Return in an edit must compute just as PbCalcola does.
    const RisultatoVisto v = conRisultato([&] { QTest::keyClick(prec, Qt::Key_Return); });
    EXPECT_TRUE(v.aperto);
    EXPECT_EQ(e.f.righe().size(), 1u);
}

// ETF of a day of the table's temperatures without a water table: 5 mm of
// ET0 times the Kc NPROG/200 as the day stores it, in hundredths.
double etfDalKcRegistrato(int nprog)
{
    // For day 162, Kc is 0.81 and ETF is 4.05.
    return 5 * Round(nprog / 200.0, 2);
}

TEST(InserimentoCalcolo, DayAfterAGapFillsTheMissingDaysFromTheTable)
{
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4, "150") });
    e.apri();
    // The dialog proposes the last stored water table depth.
    ASSERT_EQ(e.d->CbPdf(), "150");
    data(e, 12, 6);
    // Only the typed day takes "ASS"; the filled days keep the previous depth.
    e.d->findChild<QComboBox *>("CbPdf")->setCurrentText("ASS");
    digita(e.d.get(), "Prec", "2");
    const RisultatoVisto v = e.calcola();

    const auto righe = e.f.righe();
    ASSERT_EQ(righe.size(), 4u);
    // 10 and 11 June: the table's temperatures, no water, the previous depth
    // (150 cm takes 1.5 mm off ETC once Kc reaches 0.6).
    for (int i = 1; i <= 2; ++i) {
        const RigaBilancio &r = righe[i];
        EXPECT_EQ(r.data, QDate(2025, 6, 9).addDays(i));
        EXPECT_EQ(r.nprog, 160 + i);
        EXPECT_EQ(r.max, 30);
        EXPECT_EQ(r.min, 10);
        EXPECT_EQ(r.prec, 0);
        EXPECT_EQ(r.irri, 0);
        EXPECT_EQ(r.pdf, "150");
        // The 0.0051 tolerance absorbs stored values rounded to hundredths.
        EXPECT_NEAR(r.etf, etfDalKcRegistrato(r.nprog) - 1.5, 0.0051);
        EXPECT_NEAR(r.deficit, righe[i - 1].deficit - r.etf, 0.0051);
    }
    const RigaBilancio &scelto = righe[3];
    EXPECT_EQ(scelto.data, QDate(2025, 6, 12));
    EXPECT_EQ(scelto.pdf, "ASS");
    EXPECT_EQ(scelto.prec, 2);
    EXPECT_NEAR(scelto.etf, etfDalKcRegistrato(163), 0.0051);
    EXPECT_NEAR(scelto.deficit, righe[2].deficit - scelto.etf + 2, 0.0051);
    EXPECT_EQ(session().nPrimoGiorno, 0); // the balance was not empty

    ASSERT_TRUE(v.aperto);
    EXPECT_EQ(v.data, "12/06/2025");
    // The window shows the stored deficit to two decimals.
    EXPECT_EQ(v.deficit, QString("DEFICIT: %1").arg(scelto.deficit, 0, 'f', 2));
}

TEST(InserimentoCalcolo, MissingDayOutsideTheCampaignStopsTheRun)
{
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 7, 17), -4) });
    e.apri();
    // The last stored day is 198; day 199 is filled in, and day 200 is absent from the table.
    data(e, 20, 7); // 18 July can be filled in, 19 July is not in the table
    const RisultatoVisto v = e.calcola();

    const auto righe = e.f.righe();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1].data, QDate(2025, 7, 18));
    ASSERT_EQ(e.prompt->shown().size(), 1u);
    // This stop goes through the prompt, not the red line, and raises no sound. The trailing space
    // is part of the text.
    EXPECT_EQ(e.prompt->shown()[0].text, "Data 19/07/2025 Fuori Campagna ");
    EXPECT_FALSE(visibile(e.d.get(), "FtMsg"));
    EXPECT_EQ(e.suoni.suoni(), 0);
    EXPECT_TRUE(e.d->isEnded());
    ASSERT_TRUE(v.aperto);
    EXPECT_EQ(v.data, "18/07/2025");
}

TEST(InserimentoCalcolo, ManualTemperaturesAndKcAreTheDaysInputs)
{
    Entrata e;
    e.f.scriviProfilo(ProfiloUtente::KC, "M");
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    e.apri();
    // The Kc edit starts at the last stored Kc, 160/200 for 9 June.
    ASSERT_EQ(e.d->Kc(), 0.8);
    data(e, 10, 6);
    temperatureManuali(e, "8", "32"); // ET0 = 10 * 24 / 40 = 6
    digita(e.d.get(), "Kc", "0.5"); // ETC = 3
    e.calcola();

    const auto righe = e.f.righe();
    ASSERT_EQ(righe.size(), 2u);
    const RigaBilancio &r = righe[1];
    EXPECT_EQ(r.max, 32);
    EXPECT_EQ(r.min, 8);
    EXPECT_DOUBLE_EQ(r.et0, 6);
    EXPECT_DOUBLE_EQ(r.kc, 0.5);
    EXPECT_DOUBLE_EQ(r.etc, 3);
    EXPECT_DOUBLE_EQ(r.etf, 3);
    // -4 stored for 9 June, minus ETF 3.
    EXPECT_DOUBLE_EQ(r.deficit, -7);
}

TEST(InserimentoCalcolo, ManualKcFillsMissingDaysWithThePreviousKc)
{
    Entrata e;
    e.f.scriviProfilo(ProfiloUtente::KC, "M");
    RigaBilancio ieri = EntryFixture::giorno(QDate(2025, 6, 9), -4);
    ieri.kc = 0.3;
    e.f.scriviBilancio({ ieri });
    e.apri();
    data(e, 11, 6);
    // No answer is needed: the profile's "M" opens the dialog already in manual mode.
    digita(e.d.get(), "Kc", "1");
    e.calcola();

    const auto righe = e.f.righe();
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_DOUBLE_EQ(righe[1].kc, 0.3);
    // The filled 10 June keeps yesterday's 0.3, so ETC is 5 * 0.3 = 1.5; the typed day uses 1, so
    // ETC is 5.
    EXPECT_DOUBLE_EQ(righe[1].etc, 1.5);
    EXPECT_DOUBLE_EQ(righe[2].kc, 1);
    EXPECT_DOUBLE_EQ(righe[2].etc, 5);
}

// A dialog opened in manual Kc mode whose user then refuses the manual Kc
// computes with the formulas' Kc, whatever the hidden edit holds, and the
// profile keeps the manual mode for the next opening.
TEST(InserimentoCalcolo, ManualKcRefusedComputesWithTheFormulaKc)
{
    Entrata e;
    e.f.scriviProfilo(ProfiloUtente::KC, "M");
    RigaBilancio ieri = EntryFixture::giorno(QDate(2025, 6, 8), -4);
    ieri.kc = 0.3;
    e.f.scriviBilancio({ ieri });
    e.apri();
    // The hidden edit holds yesterday's 0.3, which the computation must ignore.
    ASSERT_EQ(e.d->Kc(), 0.3);
    e.prompt->answerNo();
    // Clicking the already pressed RbManuale asks again, and the refusal switches the dialog to
    // automatic.
    clicca(e.d.get(), "RbManuale");
    ASSERT_EQ(e.d->RbgKc(), "rbAutomatico");
    data(e, 9, 6); // day 160: Kc 0.8 from the formulas
    e.calcola();

    const auto righe = e.f.righe();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_DOUBLE_EQ(righe[1].kc, 0.8);
    EXPECT_DOUBLE_EQ(righe[1].etc, 4);
    // The refusal leaves the profile's manual mode as it was.
    EXPECT_EQ(e.f.leggiProfilo(ProfiloUtente::KC), "M");
}

struct Azzeramento
{
    const char *caso;
    bool azzera;
    double deficitIeri;
    const char *prec;
    const char *irri;
    double atteso; // day 160: ETF 4 (rain above 5 mm: ETF 0.8)
};

void PrintTo(const Azzeramento &c, std::ostream *os)
{
    *os << c.caso;
}

// With reset off, -3 - 4 + 2 gives -5, and -1 - 0.8 + 10 gives 8.2, which is kept. With reset on,
// -20 - 4 + 5 = -19 is kept while 5.1 mm of irrigation stores 0.
const Azzeramento kAzzeramenti[] = {
    { "SpentoSaldoPositivoIeri", false, 3, "0", "20", 0 },
    { "SpentoSaldoNegativo", false, -3, "0", "2", -5 },
    { "SpentoGiornoPositivoRestaPositivo", false, -1, "10", "0", 8.2 },
    { "AccesoGiornoPositivo", true, -1, "10", "0", 0 },
    { "AccesoIrrigazioneSopra5", true, -20, "0", "5.1", 0 },
    { "AccesoIrrigazioneDi5", true, -20, "0", "5", -19 },
    { "AccesoSaldoNegativo", true, -3, "0", "2", -5 },
};

class InserimentoAzzeramento : public ::testing::TestWithParam<Azzeramento>
{
};

TEST_P(InserimentoAzzeramento, AppliesTheResetChoiceOfTheCheckBox)
{
    const Azzeramento &c = GetParam();
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 8), c.deficitIeri) });
    e.apri();
    // The dialog opens with reset on from the profile's "S"; turning it off needs the confirmation
    // and a click.
    if (!c.azzera) {
        e.prompt->answerYes();
        clicca(e.d.get(), "CbAzzera");
        ASSERT_FALSE(e.d->CbAzzera());
    }
    data(e, 9, 6);
    digita(e.d.get(), "Prec", c.prec);
    digita(e.d.get(), "Irri", c.irri);
    e.calcola();

    const auto righe = e.f.righe();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_NEAR(righe[1].deficit, c.atteso, 1e-9);
    // The profile's AZZERA follows the check box.
    EXPECT_EQ(e.f.leggiProfilo(ProfiloUtente::AZZERA), c.azzera ? "S" : "N");
}

INSTANTIATE_TEST_SUITE_P(Regole, InserimentoAzzeramento, ::testing::ValuesIn(kAzzeramenti),
    [](const auto &info) { return std::string(info.param.caso); });

TEST(InserimentoCalcolo, ResetOnAndAPositiveFirstDayStoresZero)
{
    Entrata e;
    e.apri();
    data(e, 9, 6);
    digita(e.d.get(), "Prec", "10"); // ET0CD 1, ETF 0.8, balance +9.2
    const RisultatoVisto v = e.calcola();
    ASSERT_EQ(e.f.righe().size(), 1u);
    // An exact comparison: the stored deficit must be exactly zero, not a rounding leftover.
    EXPECT_EQ(e.f.righe()[0].deficit, 0);
    EXPECT_DOUBLE_EQ(e.f.righe()[0].et0cd, 1);
    EXPECT_EQ(v.deficit, "DEFICIT: 0.00");
}

TEST(InserimentoCalcolo, AdviceFollowsTheVolume)
{
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 8), -13) });
    e.apri();
    data(e, 9, 6); // -13 - 4 = -17: between -20 and -14
    RisultatoVisto v = e.calcola();
    EXPECT_EQ(e.f.righe()[1].risultato.trimmed(), "**  PREPARATI");
    EXPECT_EQ(v.lampada, "giallo");

    // A new dialog is needed because the previous one ended; it works on the same balance, now
    // holding 9 June.
    e.apri();
    data(e, 10, 6); // -17 - 4.025 = -21.025
    v = e.calcola();
    EXPECT_EQ(e.f.righe()[2].risultato.trimmed(), "*** IRRIGA");
    EXPECT_EQ(v.lampada, "verde");
    EXPECT_EQ(v.messaggio, "     PROCEDI AD IRRIGARE ");
}

TEST(InserimentoCalcolo, FormulaThatCannotRunIsReportedAndNothingIsWritten)
{
    Entrata e;
    // Record 5 is the ETC formula, here made incomplete.
    e.f.scriviFormula(5, "ET0CD*");
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    e.apri();
    // 11 June needs the 10 June gap day as well, and neither is written.
    data(e, 11, 6);
    const RisultatoVisto v = e.calcola();

    EXPECT_FALSE(v.aperto);
    EXPECT_FALSE(e.d->isEnded());
    EXPECT_FALSE(e.d->calcoloInCorso());
    ASSERT_EQ(e.prompt->shown().size(), 1u);
    EXPECT_EQ(e.prompt->shown()[0].kind, "error");
    EXPECT_FALSE(e.prompt->shown()[0].text.isEmpty());
    EXPECT_EQ(e.f.righe().size(), 1u);
}

TEST(InserimentoCalcolo, DamagedTemperatureTableIsSaidOnceAndNothingIsWritten)
{
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    const QString bilancio = e.f.dir().zolvena() + session().cFileBilancio + ".irr";
    const QByteArray prima = readFileBytes(bilancio);
    {
        // The table cut after 40 whole days and a few bytes of the 41st, its
        // header still counting every day: 10 June lies past the cut.
        QFile tem(e.f.dir().zolvena() + "PROVA.TEM");
        ASSERT_TRUE(tem.open(QIODevice::ReadWrite));
        const QByteArray testa = tem.read(12);
        // The 16-bit little-endian header length and record length at bytes 8 to 11 of the dBase
        // header.
        const int intestazione = uchar(testa[8]) | uchar(testa[9]) << 8;
        const int record = uchar(testa[10]) | uchar(testa[11]) << 8;
        // 40 whole records cover days 121 to 160, and 5 bytes of the 41st remain. The run needs
        // day 161, 10 June.
        ASSERT_TRUE(tem.resize(intestazione + 40 * record + 5));
    }
    e.apri();
    data(e, 11, 6);
    const RisultatoVisto v = e.calcola();

    EXPECT_FALSE(v.aperto);
    EXPECT_FALSE(e.d->isEnded());
    EXPECT_FALSE(e.d->calcoloInCorso());
    ASSERT_EQ(e.prompt->shown().size(), 1u);
    EXPECT_EQ(e.prompt->shown()[0].kind, "error");
    EXPECT_EQ(e.prompt->shown()[0].text,
        "Il file \"PROVA.TEM\" è danneggiato: registra 152 record ma ne contiene per intero "
        "solo 40.");
    EXPECT_FALSE(visibile(e.d.get(), "FtMsg"));
    EXPECT_EQ(e.f.righe().size(), 1u);
    // The balance file is compared byte for byte with its state before the run.
    EXPECT_EQ(readFileBytes(bilancio), prima);
}

TEST(InserimentoCalcolo, TemperatureTableHeldByAnotherProgramIsSaidInUseNotMissing)
{
    Entrata e;
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    const QString bilancio = e.f.dir().zolvena() + session().cFileBilancio + ".irr";
    const QString tem = e.f.dir().zolvena() + "PROVA.TEM";
    const QByteArray prima = readFileBytes(bilancio);
    const QByteArray temPrima = readFileBytes(tem);
    // The temperature editor holds the table exclusively while it is open there.
    QProcess editore;
    // The child process takes an exclusive flock on PROVA.TEM and keeps it until its standard
    // input closes.
    editore.start(QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
        { "-c",
            "import fcntl, sys\n"
            "f = open(sys.argv[1], 'rb')\n"
            "fcntl.flock(f, fcntl.LOCK_EX)\n"
            "print('held', flush=True)\n"
            "sys.stdin.read()\n",
            tem });
    // The dialog is opened only once the child reports that the lock is held.
    ASSERT_TRUE(editore.waitForReadyRead(30000));
    ASSERT_EQ(editore.readAllStandardOutput().trimmed(), "held");

    e.apri();
    data(e, 10, 6);
    const RisultatoVisto v = e.calcola();

    // One message, in the red line, naming the table and the cause.
    EXPECT_FALSE(v.aperto);
    EXPECT_FALSE(e.d->isEnded());
    EXPECT_TRUE(e.prompt->shown().empty()) << e.prompt->texts().join('\n').toStdString();
    EXPECT_TRUE(visibile(e.d.get(), "FtMsg"));
    const QString messaggio = testo(e.d.get(), "FtMsg");
    EXPECT_EQ(messaggio,
        QString::fromUtf8("TABELLA TEMPERATURE PROVA.TEM IN USO IN UN ALTRO PROGRAMMA: CHIUDERLA "
                          "L\u00cc!!!"));
    EXPECT_FALSE(messaggio.contains("NON TROVATA"));
    EXPECT_EQ(e.suoni.suoni(), 1);
    // Nothing written.
    EXPECT_EQ(e.f.righe().size(), 1u);
    EXPECT_EQ(readFileBytes(bilancio), prima);
    EXPECT_EQ(readFileBytes(tem), temPrima);

    // Once the editor lets it go, the same day computes.
    editore.closeWriteChannel();
    ASSERT_TRUE(editore.waitForFinished(30000));
    // The first refusal left the same dialog open, so it computes again once the lock is gone.
    EXPECT_TRUE(e.calcola().aperto);
    EXPECT_EQ(e.f.righe().size(), 2u);
}

TEST(InserimentoCalcolo, DayThatCannotBeStoredStopsTheRunKeepingTheDaysBefore)
{
    Entrata e;
    // From 11 June (day 162) on the crop coefficient explodes and ETC no
    // longer fits its field.
    e.f.scriviFormula(3, "NPROG/200+(ABS(NPROG-161.5)+NPROG-161.5)*1000000");
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    e.apri();
    data(e, 12, 6);
    const RisultatoVisto v = e.calcola();

    ASSERT_EQ(e.f.righe().size(), 2u);
    EXPECT_EQ(e.f.righe()[1].data, QDate(2025, 6, 10));
    ASSERT_EQ(e.prompt->shown().size(), 1u);
    EXPECT_EQ(e.prompt->shown()[0].kind, "error");
    EXPECT_TRUE(e.prompt->shown()[0].text.contains("11/06/2025"));
    EXPECT_TRUE(e.d->isEnded());
    ASSERT_TRUE(v.aperto);
    // The advice shows the last day stored, 10 June.
    EXPECT_EQ(v.data, "10/06/2025");
}

TEST(InserimentoCalcolo, FirstDayThatCannotBeStoredLeavesTheDialogOpen)
{
    Entrata e;
    // Day 161 already gets Kc 161000000, so not even the first day can be stored.
    e.f.scriviFormula(3, "NPROG*1000000");
    e.f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    e.apri();
    data(e, 10, 6);
    const RisultatoVisto v = e.calcola();

    EXPECT_EQ(e.f.righe().size(), 1u);
    ASSERT_EQ(e.prompt->shown().size(), 1u);
    EXPECT_EQ(e.prompt->shown()[0].kind, "error");
    EXPECT_FALSE(v.aperto);
    EXPECT_FALSE(e.d->isEnded());
}

// A prompt that, while it shows the out-of-campaign message, tries to close
// the dialog the way a user would.
class ChiusuraDuranteMessaggio : public Prompt
{
public:
    // Starts true, so it fails the test unless textBox runs and the close is refused.
    QWidget *dialogo = nullptr;
    bool chiusoDurante = true;
    QString testo;

    void errorBox(QWidget *, const QString &, const QString &) override { }
    // Records the text, asks the dialog to close while the computation is still running, and notes
    // whether the dialog is still visible.
    void textBox(QWidget *, const QString &, const QString &text) override
    {
        testo = text;
        dialogo->close();
        chiusoDurante = !dialogo->isVisible();
    }
    void warningBox(QWidget *, const QString &, const QString &) override { }
    bool question(QWidget *, const QString &, const QString &) override { return true; }
    Answer questionWithCancel(QWidget *, const QString &, const QString &) override
    {
        return Answer::Cancel;
    }
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    void printPreview(QWidget *, const QString &, const PaintPages &, QPageLayout::Orientation,
        const QString &) override
    {
    }
    bool openDocument(const QString &) override { return false; }
};

// The gap from 17 to 20 July meets the missing 19 July, which shows the message through this
// prompt. The dialog must stay open through the close request and still end normally with the
// advice for 18 July.
TEST(InserimentoCalcolo, CloseRequestDuringTheRunIsRefused)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 7, 17), -4) });
    auto prompt = std::make_unique<ChiusuraDuranteMessaggio>();
    ChiusuraDuranteMessaggio *p = prompt.get();
    // install returns the prompt it replaces, which is put back after the run.
    auto previous = Prompt::install(std::move(prompt));

    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    // The dialog pointer is set before the computation that shows the message.
    p->dialogo = &d;
    digitaData(&d, QDate(2025, 7, 20));
    const RisultatoVisto v = conRisultato([&] { clicca(&d, "PbCalcola"); });
    // The scripted prompt comes back here, so that what it saw can still be read.
    const std::unique_ptr<Prompt> usato = Prompt::install(std::move(previous));

    EXPECT_EQ(p->testo, "Data 19/07/2025 Fuori Campagna ");
    EXPECT_FALSE(p->chiusoDurante);
    EXPECT_TRUE(v.aperto);
    EXPECT_TRUE(d.isEnded());
}

} // namespace
