#include "views/WinCalcoli.h"

#include "ControlsAtCentre.h"
#include "FailingReads.h"
#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "gui/AlertSound.h"
#include "views/BilancioBrowser.h"
#include "views/MenuPrincipale.h"
#include "views/Principale.h"
#include "views_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QDate giugno(int giorno)
{
    return QDate(2025, 6, giorno);
}

class WinCalcoliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<GiornoFixture> giorni = BilancioFixture::stagione(giugno(1), 10);
        giorni[2].prec = 0.1; // the 3rd: a rain day of a tenth of a millimetre
        giorni[3].irri = 25;
        fixture.scrivi(giorni);
        session().cAbilitazione = QStringLiteral("Amministratore"); // opens on the first day
        finestra = new Principale();
        precedente = AlertSound::install([this] { ++suoni; });
    }
    void TearDown() override
    {
        AlertSound::install(precedente);
        delete finestra;
    }

    QString testo(const WinCalcoli &d, const char *nome) const
    {
        return d.findChild<QLabel *>(QLatin1String(nome))->text();
    }
    void scrivi(WinCalcoli &d, const char *edit, const QString &data)
    {
        auto *e = d.findChild<QLineEdit *>(QLatin1String(edit));
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->setCursorPosition(0);
        QTest::keyClicks(e, data);
    }
    void premi(WinCalcoli &d, const char *pulsante)
    {
        QTest::mouseClick(d.findChild<QPushButton *>(QLatin1String(pulsante)), Qt::LeftButton);
    }

    BilancioFixture fixture;
    Principale *finestra = nullptr;
    int suoni = 0;
    std::function<void()> precedente;
};

// The last day the disk does not give: no period is judged by it, and the
// user reads why instead of a wrong date.
TEST_F(WinCalcoliTest, UnUltimoGiornoCheIlDiscoNonDaEDetto)
{
    ScriptedPrompt::Scope prompt;
    const QString file = finestra->server().filePath();
    {
        const auto disco = FailingReads::ofRecords(file, 10, 10);
        WinCalcoli d(finestra);
        EXPECT_FALSE(d.SleUltimoRec().isValid());
    }
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text.toStdString(),
        ("Il bilancio non si può leggere: " + FailingReads::clauseFor(file) + ".").toStdString());
}

TEST_F(WinCalcoliTest, SiApreDalGiornoCorrenteAllUltimo)
{
    finestra->server().goTo(4);
    WinCalcoli d(finestra);
    EXPECT_EQ(d.objectName(), "WinCalcoli");
    EXPECT_EQ(d.windowTitle(), "Calcoli statistici");
    EXPECT_EQ(d.SleNRec(), giugno(4));
    EXPECT_EQ(d.SleUltimoRec(), giugno(10));
    EXPECT_EQ(d.dPrimaData(), giugno(1));
    EXPECT_EQ(d.dUltimaData(), giugno(10));
    EXPECT_TRUE(d.findChild<QLabel *>("FtMsg")->isHidden());
    EXPECT_EQ(testo(d, "FtTotGG"), "");
    // The window's server did not move.
    EXPECT_EQ(finestra->server().Data().toDate(), giugno(4));
}

TEST_F(WinCalcoliTest, IntestazioniEPulsantiConILoroTesti)
{
    WinCalcoli d(finestra);
    const std::pair<const char *, const char *> intestazioni[] = {
        { "FtPioggeTot4", "TOT. GG              " },
        { "FtPioggeTot2", "PIOGGE               " },
        { "FtPioggeTot3", "IRRIGAZIONI            " },
        { "FSommaEtf", "SOMMA ETF" },
        { "FMediaEtf", "ETF MEDIA" },
        { "FSommaEtc", "SOMMA ETC            " },
        { "FMediaEtc", "ETC MEDIA             " },
    };
    for (const auto &[nome, atteso] : intestazioni)
        EXPECT_EQ(testo(d, nome), QString::fromLatin1(atteso)) << nome;
    auto *ok = d.findChild<QPushButton *>("PbOk");
    auto *esci = d.findChild<QPushButton *>("PbEsci");
    EXPECT_EQ(ok->text(), "Push");
    EXPECT_EQ(ok->toolTip(), "Esegui i calcoli");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(ok->icon().isNull());
    EXPECT_EQ(esci->text(), "esci");
    EXPECT_EQ(esci->toolTip(), "Esci");
    EXPECT_FALSE(esci->icon().isNull());
}

TEST_F(WinCalcoliTest, CalcoloAccettatoMostraIRisultatiESpostaLaFinestra)
{
    finestra->server().goBottom();
    WinCalcoli d(finestra);
    scrivi(d, "SleNRec", "02/06/2025");
    scrivi(d, "SleUltimoRec", "05/06/2025");
    premi(d, "PbOk");
    EXPECT_EQ(suoni, 0);
    EXPECT_EQ(testo(d, "FtTotGG"), "       4");
    // ETF: 2.25 + 2.50 + 2.75 + 3.00; ETC: 3.2 + 3.4 + 3.6 + 3.8.
    EXPECT_EQ(testo(d, "FtSommaEtf"), "   10.50");
    EXPECT_EQ(testo(d, "FtMediaEft"), "    2.63");
    EXPECT_EQ(testo(d, "FtSommaEtc"), "   14.00");
    EXPECT_EQ(testo(d, "FtMediaEtc"), "    3.50");
    EXPECT_EQ(testo(d, "FtPrecTot"), "     0.1");
    EXPECT_EQ(testo(d, "FtNrPiogge"), "       1");
    EXPECT_EQ(testo(d, "FtIrriTot"), "    45.0"); // 25 on the 4th, 20 on the 5th
    EXPECT_EQ(testo(d, "FtNrIrrigazioni"), "       2");
    // The balance window now stands on the first day of the period.
    EXPECT_EQ(finestra->server().Data().toDate(), giugno(2));
    EXPECT_EQ(finestra->browser()->currentIndex().row(), 1);
}

// What a screen reader reads for the label nome: its name, then what it
// tells of the value it shows.
std::pair<QString, QString> letto(const WinCalcoli &d, const char *nome)
{
    QAccessibleInterface *iface
        = QAccessible::queryAccessibleInterface(d.findChild<QLabel *>(QLatin1String(nome)));
    if (!iface)
        return {};
    return { iface->text(QAccessible::Name), iface->text(QAccessible::Description) };
}

// Each result is read with its caption and the value shown, without the
// blanks that pad it to its column on screen, and follows every change: a
// computation, then a refusal that empties some of them.
TEST_F(WinCalcoliTest, UnLettoreDiSchermoLeggeOgniRisultatoConLaSuaDidascalia)
{
    WinCalcoli d(finestra);
    const std::pair<const char *, const char *> risultati[] = {
        { "FtTotGG", "Giorni" },
        { "FtNrPiogge", "Giorni di pioggia" },
        { "FtPrecTot", "Pioggia totale" },
        { "FtNrIrrigazioni", "Giorni di irrigazione" },
        { "FtIrriTot", "Irrigazione totale" },
        { "FtSommaEtf", "SOMMA ETF" },
        { "FtMediaEft", "ETF MEDIA" },
        { "FtSommaEtc", "SOMMA ETC" },
        { "FtMediaEtc", "ETC MEDIA" },
    };
    scrivi(d, "SleNRec", "02/06/2025");
    scrivi(d, "SleUltimoRec", "05/06/2025");
    premi(d, "PbOk");
    // The screen keeps the figures in line.
    ASSERT_EQ(testo(d, "FtSommaEtf"), "   10.50");
    ASSERT_EQ(testo(d, "FtTotGG"), "       4");
    EXPECT_EQ(letto(d, "FtSommaEtf").second, "10.50");
    EXPECT_EQ(letto(d, "FtTotGG").second, "4");
    for (const auto &[nome, didascalia] : risultati) {
        EXPECT_EQ(
            letto(d, nome), std::make_pair(QString::fromUtf8(didascalia), testo(d, nome).trimmed()))
            << nome;
        EXPECT_FALSE(letto(d, nome).second.isEmpty()) << nome;
        EXPECT_FALSE(letto(d, nome).second.startsWith(QLatin1Char(' '))) << nome;
    }

    scrivi(d, "SleNRec", "");
    premi(d, "PbOk");
    ASSERT_EQ(testo(d, "FtMediaEft"), "");
    for (const auto &[nome, didascalia] : risultati)
        EXPECT_EQ(
            letto(d, nome), std::make_pair(QString::fromUtf8(didascalia), testo(d, nome).trimmed()))
            << nome;
    EXPECT_EQ(testo(d, "FtTotGG"), "       4");
    EXPECT_EQ(letto(d, "FtTotGG").second, "4");
    EXPECT_EQ(letto(d, "FtMsg").first, "DATA NON VALIDA !!");
}

// With the results and the message line shown, as after a computation.
TEST_F(WinCalcoliTest, OgniControlloPrendeIlClicAlSuoCentro)
{
    WinCalcoli d(finestra);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    scrivi(d, "SleNRec", "02/06/2025");
    scrivi(d, "SleUltimoRec", "05/06/2025");
    premi(d, "PbOk");
    ASSERT_EQ(testo(d, "FtTotGG"), "       4");
    d.findChild<QLabel *>("FtMsg")->show();
    EXPECT_TRUE(everyControlAtItsCentre(&d));
}

struct CasoRifiuto
{
    const char *nome;
    const char *inizio;
    const char *fine;
};

void PrintTo(const CasoRifiuto &caso, std::ostream *out)
{
    *out << caso.nome;
}

class RifiutoWinCalcoli : public WinCalcoliTest, public ::testing::WithParamInterface<CasoRifiuto>
{
};

TEST_P(RifiutoWinCalcoli, DataNonValida)
{
    finestra->server().goTo(7);
    WinCalcoli d(finestra);
    premi(d, "PbOk"); // an accepted computation first: 07/06 to 10/06
    ASSERT_EQ(testo(d, "FtTotGG"), "       4");
    const QString sommaEtf = testo(d, "FtSommaEtf");
    const QString sommaEtc = testo(d, "FtSommaEtc");

    scrivi(d, "SleNRec", QString::fromLatin1(GetParam().inizio));
    scrivi(d, "SleUltimoRec", QString::fromLatin1(GetParam().fine));
    finestra->server().goTo(9);
    premi(d, "PbOk");
    QLabel *msg = d.findChild<QLabel *>("FtMsg");
    EXPECT_FALSE(msg->isHidden());
    EXPECT_EQ(msg->text(), "DATA NON VALIDA !!");
    EXPECT_EQ(suoni, 1);
    for (const char *vuoto :
        { "FtMediaEft", "FtMediaEtc", "FtIrriTot", "FtPrecTot", "FtNrPiogge", "FtNrIrrigazioni" })
        EXPECT_EQ(testo(d, vuoto), "") << vuoto;
    EXPECT_EQ(testo(d, "FtTotGG"), "       4");
    EXPECT_EQ(testo(d, "FtSommaEtf"), sommaEtf);
    EXPECT_EQ(testo(d, "FtSommaEtc"), sommaEtc);
    // A refusal leaves the balance window where it was.
    EXPECT_EQ(finestra->server().Data().toDate(), giugno(9));
}

INSTANTIATE_TEST_SUITE_P(Casi, RifiutoWinCalcoli,
    ::testing::Values(CasoRifiuto { "InizioDopoLaFine", "05/06/2025", "03/06/2025" },
        CasoRifiuto { "InizioPrimaDelPrimoGiorno", "31/05/2025", "03/06/2025" },
        CasoRifiuto { "FineDopoLUltimoGiorno", "02/06/2025", "11/06/2025" },
        CasoRifiuto { "InizioVuoto", "", "03/06/2025" },
        CasoRifiuto { "FineVuota", "02/06/2025", "" }),
    [](const auto &info) { return info.param.nome; });

TEST_F(WinCalcoliTest, UnCalcoloAccettatoSvuotaIlMessaggioMaLoLasciaVisibile)
{
    WinCalcoli d(finestra);
    scrivi(d, "SleNRec", "");
    premi(d, "PbOk");
    scrivi(d, "SleNRec", "01/06/2025");
    premi(d, "PbOk");
    QLabel *msg = d.findChild<QLabel *>("FtMsg");
    EXPECT_FALSE(msg->isHidden());
    EXPECT_EQ(msg->text(), "");
    EXPECT_EQ(testo(d, "FtTotGG"), "      10");
}

TEST_F(WinCalcoliTest, FinestraOltreLUltimoGiornoLasciaVuotoLInizio)
{
    finestra->server().goBottom();
    finestra->server().skip();
    WinCalcoli d(finestra);
    EXPECT_FALSE(d.SleNRec().isValid());
    premi(d, "PbOk");
    EXPECT_EQ(testo(d, "FtMsg"), "DATA NON VALIDA !!");
}

TEST_F(WinCalcoliTest, BilancioVuotoRifiutaTutto)
{
    delete finestra;
    fixture.scrivi({});
    finestra = new Principale();
    WinCalcoli d(finestra);
    scrivi(d, "SleNRec", "01/06/2025");
    scrivi(d, "SleUltimoRec", "01/06/2025");
    premi(d, "PbOk");
    EXPECT_EQ(testo(d, "FtMsg"), "DATA NON VALIDA !!");
    EXPECT_EQ(suoni, 1);
}

// The balance's report names its file and says why: the window's sentence
// takes it as its end, with one full stop and no capital in the middle.
TEST_F(WinCalcoliTest, UnBilancioTroncatoEDettoInUnaFrase)
{
    delete finestra;
    finestra = nullptr;
    {
        QFile f(fixture.fileBilancio());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray testa = f.read(12);
        const int lunghezzaRecord = quint8(testa[10]) | quint8(testa[11]) << 8;
        ASSERT_TRUE(f.resize(f.size() - 1 - lunghezzaRecord)); // the last day and the end mark
    }
    ScriptedPrompt::Scope prompt;
    finestra = new Principale();
    prompt->clear();
    WinCalcoli d(finestra);
    scrivi(d, "SleNRec", "01/06/2025");
    scrivi(d, "SleUltimoRec", "09/06/2025");
    premi(d, "PbOk");
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown().front().kind, "error");
    EXPECT_EQ(prompt->shown().front().text,
        QStringLiteral("Statistiche non calcolate: il file \"%1\" è danneggiato: registra 10 "
                       "record ma ne contiene per intero solo 9.")
            .arg(QFileInfo(fixture.fileBilancio()).fileName()));
    EXPECT_EQ(testo(d, "FtTotGG"), "");
}

TEST_F(WinCalcoliTest, IlComandoCalcoliApreIlDialogoEdEsciLoChiude)
{
    bool aperto = false;
    // A timer, not a queued call: the command's own queued call runs first.
    QTimer::singleShot(1, [&] {
        auto *d = qobject_cast<WinCalcoli *>(QApplication::activeModalWidget());
        if (!d)
            return;
        aperto = true;
        QTest::mouseClick(d->findChild<QPushButton *>("PbEsci"), Qt::LeftButton);
    });
    runCommand(finestra->menuPrincipale()->item(MenuPrincipale::Calcoli));
    EXPECT_TRUE(aperto);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestra->findChild<WinCalcoli *>(), nullptr);
}

} // namespace
