/*
 * Tests that check how the parameter tables and the water balance become reports and printed
 * pages. reportParametri and reportBilancio turn the tables written by the fixtures into a Report
 * of columns and rows. impaginaReport and disegnaReport lay that Report out on a QPdfWriter page.
 * stampaParametri and stampaBilancio drive the whole print, and a ScriptedPrompt records what they
 * show, preview and propose as a file name. Each test first sets the session fields that the
 * report reads (level, saved archive, province) and writes its tables. When pdfinfo or pdftotext
 * is installed, it then reads the produced PDF back to check the page size and the text.
 */
#include "TempFolder.h"
#include "views/Report.h"

#include "PreviewOrientation.h"
#include "ReportingAsInTheProgram.h"
#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "gui/TableErrorReporting.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "views/BilancioBrowser.h"
#include "views/BilancioModel.h"
#include "views/MenuPrincipale.h"
#include "views/Principale.h"
#include "views/ReportBilancio.h"
#include "views/ReportPainter.h"
#include "views/ReportParametri.h"
#include "views/StampaReport.h"
#include "views_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMainWindow>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

// The text of a PDF as pdftotext reads it; empty when it is not installed.
QString testoPdf(const QString &pdf, const QStringList &opzioni = {})
{
    // The tool is looked up on the PATH at every call. A missing tool gives an empty text, so
    // callers must skip first (RICHIEDE_PDFTOTEXT) rather than compare against nothing.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return QString();
    QProcess lettore;
    // The options go before the file names. The output name "-" makes pdftotext write the text to
    // standard output, which is read below.
    lettore.start(pdftotext, opzioni + QStringList { pdf, "-" });
    // A run that hangs or fails is recorded as a test failure, but whatever output there is still
    // gets returned.
    EXPECT_TRUE(lettore.waitForFinished(30000));
    EXPECT_EQ(lettore.exitCode(), 0) << lettore.readAllStandardError().toStdString();
    return QString::fromUtf8(lettore.readAllStandardOutput());
}

// This is a macro and not a function because GTEST_SKIP returns from the function it is written
// in: only inside the test body does it end the test. The do/while(false) makes it one statement,
// safe after an if.
#define RICHIEDE_PDFTOTEXT()                                                                       \
    do {                                                                                           \
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {                               \
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the text is not read";    \
        }                                                                                          \
    } while (false)

// The page of pdfinfo in whole points ("842x595" for A4 landscape); empty
// when pdfinfo is not installed.
QString dimensioniPdf(const QString &pdf)
{
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty())
        return QString();
    QProcess lettore;
    lettore.start(pdfinfo, { pdf });
    EXPECT_TRUE(lettore.waitForFinished(30000));
    const QString uscita = QString::fromUtf8(lettore.readAllStandardOutput());
    // pdfinfo gives the size in points with decimals, such as "595.276 x 841.89". Rounding each
    // side gives "595x842" for A4 portrait.
    const QRegularExpressionMatch m
        = QRegularExpression("Page size:\\s*([0-9.]+) x ([0-9.]+)").match(uscita);
    return m.hasMatch() ? QStringLiteral("%1x%2")
                              .arg(qRound(m.captured(1).toDouble()))
                              .arg(qRound(m.captured(2).toDouble()))
                        : QString();
}

// Every whitespace character goes, line breaks included. A text that pdftotext split over several
// lines then compares as one string.
QString senzaSpazi(QString testo)
{
    return testo.remove(QRegularExpression("\\s"));
}

// A formula of 200 characters with no blank, as the editors store them.
QString formulaLunga(int riga)
{
    // Starts with "(N" and adds 10-character pieces "+MAXI*0.0D", where D is the last digit of the
    // length so far. Trace for riga 2: lengths run 2, 12, …, 192, 202, so every piece ends in 2.
    // Cutting to 199 characters and adding ")" gives exactly 200, which fills the FORMULA field.
    QString formula = QStringLiteral("(%1").arg(riga);
    while (formula.size() < 195)
        formula += QStringLiteral("+MAXI*0.0%1").arg(formula.size() % 10);
    formula = formula.left(199) + ")";
    return formula;
}

// The parameter tables of the data folder, written field by field.
class ParametriFixture
{
public:
    // Every test built on this fixture runs at the "Amministratore" level unless it changes the
    // session afterwards.
    ParametriFixture() { session().cAbilitazione = QStringLiteral("Amministratore"); }

    // The folder of the balance file, with its trailing slash. section('/', 0, -2) drops the last
    // path component, so "/x/y/f.irr" gives "/x/y/". The parameter tables are written beside the
    // balance.
    QString cartella() const { return m_bilancio.fileBilancio().section('/', 0, -2) + "/"; }

    // ELEM holds "ElemN". FORMULA holds " ET0*N " with a blank at each end, except row 2, which
    // holds the 200-character formula. This lets the tests check which blanks survive and that a
    // full field is printed whole.
    void scriviFormule(int righe, int cancellate = 0)
    {
        scrivi(
            "Formule.IRR", { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } }, righe,
            cancellate, [](int r) { return QStringLiteral("Elem%1").arg(r); },
            [](int r) { return r == 2 ? formulaLunga(r) : QStringLiteral(" ET0*%1 ").arg(r); });
    }
    // LATITUDINE is 36 + N written as "37.0", "38.0", …, which fits the 4-character field. FORMULA
    // is "NPROG*0.N".
    void scriviRa(int righe, int cancellate = 0)
    {
        scrivi(
            "Ra.IRR", { { "LATITUDINE", 'C', 4, 0 }, { "FORMULA", 'C', 200, 0 } }, righe,
            cancellate, [](int r) { return QStringLiteral("%1.0").arg(36 + r); },
            [](int r) { return QStringLiteral("NPROG*0.%1").arg(r); });
    }

    BilancioFixture m_bilancio;

private:
    // Creates the table, then appends the rows one by one. An ASSERT that fails here returns only
    // from this helper, so the calling test keeps running on a partial table.
    void scrivi(const QString &nome, const DBStructure &campi, int righe, int cancellate,
        const std::function<QString(int)> &primo, const std::function<QString(int)> &secondo)
    {
        DBFileSpec spec;
        ASSERT_TRUE(spec.create(cartella() + nome, campi)) << spec.error().toStdString();
        DBServer tabella(cartella() + nome, false);
        ASSERT_TRUE(tabella.isOpen());
        // The first `cancellate` records are written as "VIA"/"0" and deleted. The live rows
        // follow, numbered r - cancellate so that they always run from 1 to righe. With righe 2
        // and cancellate 2, records 1 and 2 are deleted and records 3 and 4 hold rows 1 and 2.
        for (int r = 1; r <= righe + cancellate; ++r) {
            ASSERT_TRUE(tabella.append());
            // The deleted records come first, so that they would show.
            const bool cancellata = r <= cancellate;
            EXPECT_TRUE(
                tabella.fieldPut(1, cancellata ? QStringLiteral("VIA") : primo(r - cancellate)));
            EXPECT_TRUE(
                tabella.fieldPut(2, cancellata ? QStringLiteral("0") : secondo(r - cancellate)));
            if (cancellata) {
                // Marks the record just filled. Its fields stay in the file, so a report that
                // ignored the mark would print "VIA".
                EXPECT_TRUE(tabella.deleteRecord());
            }
        }
        // The table is closed before the report reads it, so the test's own handle does not hold
        // the file.
        tabella.close();
    }
};

// Flattens each row to one string for comparison: a title row gets a leading "#" and the cells are
// joined with "|". A title row with the cells "TABELLA RA" and "" becomes "#TABELLA RA|".
QStringList righeDi(const Report &report)
{
    QStringList out;
    for (const RigaReport &r : report.righe)
        out << (r.titolo ? "#" : "") + r.celle.join('|');
    return out;
}

struct CasoParametri
{
    const char *nome;
    int formule;
    int ra;
    int cancellate; // deleted records ahead of the live ones in each table
};

// Lets gtest print the case's name, instead of its raw bytes, in failure messages.
void PrintTo(const CasoParametri &caso, std::ostream *out)
{
    *out << caso.nome;
}

class ReportParametriCasi : public ::testing::TestWithParam<CasoParametri>
{
};

TEST_P(ReportParametriCasi, RigheNellOrdineDelleTabelle)
{
    ParametriFixture fixture;
    const CasoParametri caso = GetParam();
    fixture.scriviFormule(caso.formule, caso.cancellate);
    fixture.scriviRa(caso.ra, caso.cancellate);

    QString errore;
    const Report report = reportParametri(errore);
    EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    EXPECT_EQ(report.nome, "Parametri");
    EXPECT_EQ(report.orientamento, Report::Orientamento::Verticale);
    ASSERT_EQ(report.colonne.size(), 2u);
    // The value column is the wrapping one, which the 200-character formula needs.
    EXPECT_TRUE(report.colonne[1].aCapo);

    // The rows as stored, without the blanks that fill the fields.
    QStringList attese { "|", "#TABELLA FORMULE|" };
    // The expected layout is a blank row and a title row, then one row per formula, then the same
    // pair before the Ra rows. The formulas keep their leading blank but lose the trailing one,
    // and deleted records never appear.
    for (int r = 1; r <= caso.formule; ++r)
        attese << QStringLiteral("Elem%1|%2")
                      .arg(r)
                      .arg(r == 2 ? formulaLunga(r) : QStringLiteral(" ET0*%1").arg(r));
    attese << "|"
           << "#TABELLA RA|";
    for (int r = 1; r <= caso.ra; ++r)
        attese << QStringLiteral("%1.0|NPROG*0.%2").arg(36 + r).arg(r);
    EXPECT_EQ(righeDi(report), attese);
    // The 4 is the two blank rows plus the two title rows. With 21 formulas and 3 latitudes that
    // gives 28 rows.
    EXPECT_EQ(int(report.righe.size()), 4 + caso.formule + caso.ra);
}

// The empty-table cases still expect the four heading rows. The last lambda turns each case's nome
// into its test name.
INSTANTIATE_TEST_SUITE_P(Casi, ReportParametriCasi,
    ::testing::Values(CasoParametri { "VentunoFormuleETreLatitudini", 21, 3, 0 },
        CasoParametri { "TabelleVuoteSoloLeIntestazioni", 0, 0, 0 },
        CasoParametri { "RigheCancellateNonSiVedono", 21, 2, 2 },
        CasoParametri { "SoloRaVuota", 21, 0, 0 }),
    [](const auto &info) { return info.param.nome; });

// The tables are held open by another handle while the report reads them. The file listing taken
// before shows whether the report leaves any extra file behind.
TEST(ReportParametri, LeggeTabelleTenuteApertaDaAltriENonLasciaFile)
{
    ParametriFixture fixture;
    fixture.scriviFormule(21);
    fixture.scriviRa(5);
    const QStringList prima = QDir(fixture.cartella()).entryList(QDir::Files);
    // Another window (or another copy of the program) is editing them.
    DBServer formule(fixture.cartella() + "Formule.IRR", true);
    DBServer ra(fixture.cartella() + "Ra.IRR", true);
    ASSERT_TRUE(formule.isOpen() && ra.isOpen());

    QString errore;
    const Report report = reportParametri(errore);
    EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    // 4 heading rows + 21 formulas + 5 latitudes = 30.
    EXPECT_EQ(report.righe.size(), 30u);
    EXPECT_EQ(QDir(fixture.cartella()).entryList(QDir::Files), prima);
}

struct CasoTabellaIlleggibile
{
    // The three ways a table can fail to be read: the file is gone, another handle holds it, or
    // its last record is incomplete.
    enum Modo { Mancante, TenutaInEsclusiva, Troncata };
    const char *nome;
    const char *file;
    Modo modo;
};

void PrintTo(const CasoTabellaIlleggibile &caso, std::ostream *out)
{
    *out << caso.nome;
}

class ReportParametriIlleggibile : public ::testing::TestWithParam<CasoTabellaIlleggibile>
{
};

TEST_P(ReportParametriIlleggibile, UnSoloErroreCheNominaIlFileENessunaAnteprima)
{
    ParametriFixture fixture;
    fixture.scriviFormule(21);
    fixture.scriviRa(3);
    const QString file = QString::fromLatin1(GetParam().file);
    // Kept outside the switch so that the holding handle stays open through the print and until
    // the test ends.
    std::unique_ptr<DBServer> esclusivo;
    switch (GetParam().modo) {
    case CasoTabellaIlleggibile::Mancante:
        ASSERT_TRUE(QFile::remove(fixture.cartella() + file));
        break;
    case CasoTabellaIlleggibile::TenutaInEsclusiva:
        esclusivo = std::make_unique<DBServer>(fixture.cartella() + file, false);
        ASSERT_TRUE(esclusivo->isOpen());
        break;
    case CasoTabellaIlleggibile::Troncata: {
        QFile f(fixture.cartella() + file);
        ASSERT_TRUE(f.resize(f.size() - 50)); // the last row is cut short
        break;
    }
    }
    // Listed after the damage, so only files created by the print would make the later listing
    // differ.
    const QStringList prima = QDir(fixture.cartella()).entryList(QDir::Files);

    // Given how it is used below, prompt collects what the command shows and previews during this
    // scope.
    ScriptedPrompt::Scope prompt;
    {
        // As in the program: the driver logs its failures, the command says them.
        const ReportingAsInTheProgram reporting;
        stampaParametri(nullptr);
    }

    // Exactly one message, which must be the error naming the file, with no preview. A second
    // message, such as one from the driver, would fail the test and print all the texts.
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_TRUE(prompt->shown()[0].text.contains(file)) << prompt->shown()[0].text.toStdString();
    EXPECT_TRUE(prompt->previews().isEmpty());
    EXPECT_EQ(QDir(fixture.cartella()).entryList(QDir::Files), prima);
}

INSTANTIATE_TEST_SUITE_P(Casi, ReportParametriIlleggibile,
    ::testing::Values(CasoTabellaIlleggibile { "FormuleMancante", "Formule.IRR",
                          CasoTabellaIlleggibile::Mancante },
        CasoTabellaIlleggibile { "RaMancante", "Ra.IRR", CasoTabellaIlleggibile::Mancante },
        CasoTabellaIlleggibile {
            "RaTenutaInEsclusiva", "Ra.IRR", CasoTabellaIlleggibile::TenutaInEsclusiva },
        CasoTabellaIlleggibile {
            "FormuleTroncata", "Formule.IRR", CasoTabellaIlleggibile::Troncata },
        CasoTabellaIlleggibile { "RaTroncata", "Ra.IRR", CasoTabellaIlleggibile::Troncata }),
    [](const auto &info) { return info.param.nome; });

struct CasoTitolo
{
    const char *nome;
    const char *archivio;
    const char *atteso;
};

void PrintTo(const CasoTitolo &caso, std::ostream *out)
{
    *out << caso.nome;
}

class TitoloStampa : public ::testing::TestWithParam<CasoTitolo>
{
};

// The province is padded with blanks to check that it is returned untouched when no archive was
// saved.
TEST_P(TitoloStampa, ProvinciaOppureNomeDellArchivio)
{
    SessionState sessione;
    sessione.cProvincia = QStringLiteral("Ferrara             ");
    sessione.cBilancioSalvato = QString::fromUtf8(GetParam().archivio);
    EXPECT_EQ(titoloStampa(sessione), QString::fromUtf8(GetParam().atteso));
}

// Expected titles: for "Predefinito", the province with its blanks. Otherwise, the archive's file
// name without folder and extension, even when a folder holds dots ("a.b"). A name too short for
// an extension, such as "abc", gives an empty title.
INSTANTIATE_TEST_SUITE_P(Casi, TitoloStampa,
    ::testing::Values(
        CasoTitolo { "NessunArchivioLaProvinciaComeTenuta", "Predefinito", "Ferrara             " },
        CasoTitolo { "ArchivioNellaCartellaBilanci", "/home/u/Bilanci/Campo1.SAV", "Campo1" },
        CasoTitolo { "NomeSenzaCartella", "Campo1.SAV", "Campo1" },
        CasoTitolo { "PuntiNelleCartelle", "/home/u/a.b/Mais 2025.sav", "Mais 2025" },
        CasoTitolo { "NomePiuCortoDellEstensione", "/home/u/abc", "" }),
    [](const auto &info) { return info.param.nome; });

struct CasoLivello
{
    const char *nome;
    const char *livello;
    const char *report;
    int colonne;
};

void PrintTo(const CasoLivello &caso, std::ostream *out)
{
    *out << caso.nome;
}

class ReportBilancioLivelli : public ::testing::TestWithParam<CasoLivello>
{
};

// Checks that the balance report agrees with the grid at the same level, with the same headings,
// horizontal alignments and cell texts. Day 1 has no rain and no irrigation; day 2 has 12.5 and
// 30, to test blank and one-decimal cells.
TEST_P(ReportBilancioLivelli, ColonneETestiDellaGriglia)
{
    BilancioFixture fixture;
    std::vector<GiornoFixture> giorni = BilancioFixture::stagione(QDate(2025, 4, 1), 12);
    giorni[0].prec = 0;
    giorni[0].irri = 0;
    giorni[1].prec = 12.5;
    giorni[1].irri = 30;
    fixture.scrivi(giorni);
    session().cAbilitazione = QString::fromLatin1(GetParam().livello);

    QString errore;
    const Report report = reportBilancio(errore);
    ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    EXPECT_EQ(report.nome, GetParam().report);
    EXPECT_EQ(report.titolo, "Ferrara             ");
    ASSERT_EQ(int(report.colonne.size()), GetParam().colonne);
    // The 15-column report must be landscape and the 9-column one portrait.
    EXPECT_EQ(report.orientamento,
        GetParam().colonne == 15 ? Report::Orientamento::Orizzontale
                                 : Report::Orientamento::Verticale);
    ASSERT_EQ(report.righe.size(), 12u);

    // The grid of the same level, cell by cell.
    Bilancio bilancio;
    BilancioModel griglia(bilancio);
    griglia.setColonne(BilancioModel::colonneDelLivello(session().cAbilitazione));
    ASSERT_EQ(griglia.columnCount(), GetParam().colonne);
    for (int c = 0; c < griglia.columnCount(); ++c) {
        EXPECT_EQ(report.colonne[size_t(c)].intestazione,
            griglia.headerData(c, Qt::Horizontal).toString());
        const auto allineamento
            = griglia.index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Only the horizontal bits are compared, because the model's alignment may also carry a
        // vertical flag.
        EXPECT_EQ(report.colonne[size_t(c)].allineamento, allineamento & Qt::AlignHorizontal_Mask);
        for (int r = 0; r < griglia.rowCount(); ++r)
            EXPECT_EQ(report.righe[size_t(r)].celle.at(c), griglia.index(r, c).data().toString());
    }
    const int prec = griglia.colonnaDi(BilancioModel::Preci);
    const int irri = griglia.colonnaDi(BilancioModel::Irrig);
    // A zero amount prints as blanks, not as "0.0". The value 30 prints as "30.0".
    EXPECT_EQ(report.righe[0].celle.at(prec).trimmed(), "");
    EXPECT_EQ(report.righe[0].celle.at(irri).trimmed(), "");
    EXPECT_EQ(report.righe[1].celle.at(prec), "12.5");
    EXPECT_EQ(report.righe[1].celle.at(irri), "30.0");
    EXPECT_EQ(report.righe[0].celle.at(griglia.colonnaDi(BilancioModel::Data)), "01/04/2025");
}

// The level is matched exactly: "amministratore" in lower case, and an empty level, both get the
// 9-column operator report.
INSTANTIATE_TEST_SUITE_P(Casi, ReportBilancioLivelli,
    ::testing::Values(CasoLivello { "Amministratore", "Amministratore", "BilancioIdrico1", 15 },
        CasoLivello { "Operatore", "Operatore", "BilancioIdrico2", 9 },
        CasoLivello { "LivelloScrittoDiversamente", "amministratore", "BilancioIdrico2", 9 },
        CasoLivello { "NessunLivello", "", "BilancioIdrico2", 9 }),
    [](const auto &info) { return info.param.nome; });

// The error must name the missing balance file, compared without regard to case.
TEST(ReportBilancio, UnBilancioIlleggibileNominaIlSuoFile)
{
    BilancioFixture fixture;
    ASSERT_TRUE(QFile::remove(fixture.fileBilancio()));
    QString errore;
    const Report report = reportBilancio(errore);
    EXPECT_TRUE(errore.contains("Utente4242.irr", Qt::CaseInsensitive)) << errore.toStdString();
    EXPECT_TRUE(report.righe.empty());
}

// Five days are written, then 20 bytes are cut. The header still counts 5 records, but only 4 are
// whole, and the message must state both numbers and print nothing.
TEST(ReportBilancio, UnBilancioTroncatoNonSiStampaEDiceIConti)
{
    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2010, 3, 1), 5));
    QFile f(fixture.fileBilancio());
    ASSERT_TRUE(f.resize(f.size() - 20));
    QString errore;
    const Report report = reportBilancio(errore);
    EXPECT_EQ(errore,
        QStringLiteral("Il file \"%1\" è danneggiato: registra 5 record ma ne contiene per "
                       "intero solo 4.")
            .arg(QFileInfo(fixture.fileBilancio()).fileName()));
    EXPECT_TRUE(report.righe.empty());
}

// The layout on a real page: every column within the page, every text of a
// plain column on one line inside its column, every row within its page.
TEST(ImpaginazioneReport, NienteTagliatoNeSovrapposto)
{
    BilancioFixture fixture;
    std::vector<GiornoFixture> giorni = BilancioFixture::stagione(QDate(2025, 4, 1), 200);
    // A large negative deficit and a long result text make those columns as wide as they can get.
    giorni[5].deficit = -1143.27;
    giorni[6].risultato = QStringLiteral("**  PREPARATI");
    fixture.scrivi(giorni);
    for (const char *livello : { "Amministratore", "Operatore" }) {
        for (const QPageLayout::Orientation orientamento :
            { QPageLayout::Portrait, QPageLayout::Landscape }) {
            SCOPED_TRACE(std::string(livello)
                + (orientamento == QPageLayout::Landscape ? " landscape" : " portrait"));
            session().cAbilitazione = QString::fromLatin1(livello);
            QString errore;
            const Report report = reportBilancio(errore);
            TempFolder cartella;
            QPdfWriter pdf(cartella.filePath("prova.pdf"));
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageOrientation(orientamento);
            // At 1200 dpi the layout's measures are in the writer's device units. The metrics
            // below use the same device, so the two compare directly.
            pdf.setResolution(1200);
            const ImpaginazioneReport imp = impaginaReport(report, pdf);

            double totale = 0;
            for (double l : imp.larghezze)
                totale += l;
            EXPECT_LE(totale, imp.pagina.width());
            const QFontMetricsF metriche(imp.corpo, &pdf);
            // Each cell must fit its column less the margin on both sides, so no plain column has
            // to wrap.
            const double riga = metriche.lineSpacing();
            for (size_t c = 0; c < report.colonne.size(); ++c) {
                for (const RigaReport &r : report.righe)
                    EXPECT_LE(metriche.horizontalAdvance(r.celle.at(qsizetype(c))),
                        imp.larghezze[c] - 2 * imp.margineCella);
            }
            for (double h : imp.altezzeRighe)
                EXPECT_DOUBLE_EQ(h, riga + imp.spazioRiga); // one line each: nothing wrapped

            // 200 days need several pages. The pages must follow each other without gaps, from row
            // 0 to row 200, and each page's rows must end before the bottom of its row area.
            ASSERT_GT(imp.pagine.size(), 1u);
            int attesa = 0;
            for (const ImpaginazioneReport::Pagina &p : imp.pagine) {
                EXPECT_EQ(p.prima, attesa);
                EXPECT_GT(p.fine, p.prima);
                double y = imp.inizioRighe();
                for (int r = p.prima; r < p.fine; ++r)
                    y += imp.altezzeRighe[size_t(r)];
                EXPECT_LE(y, imp.fineRighe());
                attesa = p.fine;
            }
            EXPECT_EQ(attesa, 200);
        }
    }
}

class StampaReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // messageChanged fires for every new message and also when the bar is cleared, so messaggi
        // records the empty message too.
        finestra.statusBar()->setObjectName("StatusBar");
        QObject::connect(finestra.statusBar(), &QStatusBar::messageChanged,
            [this](const QString &m) { messaggi << m; });
    }

    ScriptedPrompt::Scope prompt;
    QMainWindow finestra; // stands in for the main window and its status bar
    QStringList messaggi;
};

// Prints 21 formulas and 7 latitudes (37.0 to 43.0). The 32 rows fit on one A4 portrait page,
// hence "Pag. 1 / 1".
TEST_F(StampaReportTest, ParametriInAnteprimaConTitoloIntestazioniEFormuleIntere)
{
    ParametriFixture fixture;
    fixture.scriviFormule(21);
    fixture.scriviRa(7);
    stampaParametri(&finestra);

    ASSERT_EQ(prompt->previews().size(), 1);
    EXPECT_EQ(prompt->shown().back().title, "Report di stampa");
    // "Stampa in corso" while the pages render, then gone.
    EXPECT_EQ(messaggi, QStringList({ "Stampa in corso", "" }));
    // The page size is checked only when pdfinfo is installed.
    if (const QString dimensioni = dimensioniPdf(prompt->previews().front());
        !dimensioni.isEmpty()) {
        EXPECT_EQ(dimensioni.toStdString(), "595x842"); // A4 portrait
    }

    // Ends the test as skipped when pdftotext is missing; the checks above still count.
    RICHIEDE_PDFTOTEXT();
    const QString testo = testoPdf(prompt->previews().front());
    for (const char *atteso : { "Parametri", "Descrizione", "Valore", "TABELLA FORMULE",
             "TABELLA RA", "Elem1", "Elem21", "37.0", "43.0", "NPROG*0.7", "Pag. 1 / 1" })
        EXPECT_TRUE(testo.contains(atteso)) << atteso << "\n" << testo.toStdString();
    // The formula of 200 characters wraps inside its column, whole.
    EXPECT_TRUE(senzaSpazi(testo).contains(formulaLunga(2))) << testo.toStdString();
}

struct CasoStampaBilancio
{
    const char *nome;
    const char *livello;
    const char *dimensioni;
    const char *intestazioni;
};

void PrintTo(const CasoStampaBilancio &caso, std::ostream *out)
{
    *out << caso.nome;
}

class StampaBilancioPdf : public StampaReportTest,
                          public ::testing::WithParamInterface<CasoStampaBilancio>
{
};

// 200 days from 1 April 2025 end on 17 October 2025. The title is "Campo1", taken from the saved
// archive. The page count m comes from "Pag. 1 / m", and the last page must read "Pag. m / m".
TEST_P(StampaBilancioPdf, TitoloIntestazioniPrimoEUltimoGiornoEPagine)
{
    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2025, 4, 1), 200));
    session().cAbilitazione = QString::fromLatin1(GetParam().livello);
    session().cBilancioSalvato = QStringLiteral("/home/u/Bilanci/Campo1.SAV");
    stampaBilancio(&finestra);

    ASSERT_EQ(prompt->previews().size(), 1);
    EXPECT_EQ(prompt->shown().back().title, "Report di stampa");
    EXPECT_EQ(messaggi, QStringList({ "Stampa in corso", "" }));
    if (const QString dimensioni = dimensioniPdf(prompt->previews().front());
        !dimensioni.isEmpty()) {
        EXPECT_EQ(dimensioni.toStdString(), GetParam().dimensioni);
    }

    RICHIEDE_PDFTOTEXT();
    const QString testo = testoPdf(prompt->previews().front());
    const QStringList atteso = QStringList { "Campo1", "01/04/2025", "17/10/2025", "Pag. 1 / " }
        + QString::fromLatin1(GetParam().intestazioni).split(',');
    for (const QString &a : atteso)
        EXPECT_TRUE(testo.contains(a)) << a.toStdString() << "\n" << testo.toStdString();
    const QRegularExpressionMatch pagine = QRegularExpression("Pag\\. 1 / (\\d+)").match(testo);
    ASSERT_TRUE(pagine.hasMatch());
    const int m = pagine.captured(1).toInt();
    EXPECT_GT(m, 1);
    EXPECT_TRUE(testo.contains(QStringLiteral("Pag. %1 / %1").arg(m)));
    // Every page repeats the title and the headings.
    EXPECT_EQ(testo.count("Campo1"), m);
    EXPECT_EQ(testo.count("Deficit"), m);
    EXPECT_EQ(testo.count(QChar('\f')), m);
}

// The administrator's 15 columns go landscape (842x595). The operator's 9 columns go portrait
// (595x842).
INSTANTIATE_TEST_SUITE_P(Casi, StampaBilancioPdf,
    ::testing::Values(
        CasoStampaBilancio { "AmministratoreQuindiciColonneOrizzontale", "Amministratore",
            "842x595",
            "Nr.G.,Data,Max,Min,Ra,Et0,Et0cd,Kc,Etc,Pdf,Etf,Prec,Irri,Deficit,Risultato" },
        CasoStampaBilancio { "OperatoreNoveColonneVerticale", "Operatore", "595x842",
            "Nr.G.,Data,Max,Min,Pdf,Prec,Irri,Deficit,Risultato" }),
    [](const auto &info) { return info.param.nome; });

// The fifteen columns of the administrator's balance come out on landscape
// pages from the first page on, with nothing left to the painter to turn.
TEST_F(StampaReportTest, IlBilancioDellAmministratoreEsceSuPagineOrizzontali)
{
    // Needs pdfinfo only: the page size is the whole check.
    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2025, 4, 1), 80));
    session().cAbilitazione = QStringLiteral("Amministratore");
    stampaBilancio(&finestra);
    ASSERT_EQ(prompt->previews().size(), 1);
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed: the PDF's page is not checked";
    EXPECT_EQ(dimensioniPdf(prompt->previews().front()).toStdString(), "842x595");
}

// No days are written, so the print has a single page holding only the province title and the
// headings.
TEST_F(StampaReportTest, BilancioVuotoSoloIntestazioni)
{
    BilancioFixture fixture;
    session().cAbilitazione = QStringLiteral("Operatore");
    stampaBilancio(&finestra);
    ASSERT_EQ(prompt->previews().size(), 1);
    RICHIEDE_PDFTOTEXT();
    const QString testo = testoPdf(prompt->previews().front());
    EXPECT_TRUE(testo.contains("Ferrara")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Risultato")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Pag. 1 / 1")) << testo.toStdString();
}

// The print reads the balance through its own server: the window stays on
// the day it showed, in the grid as in its server.
TEST_F(StampaReportTest, LaFinestraDelBilancioRestaSulSuoGiorno)
{
    // For each level, a balance window is opened and moved to row 23, which is 24 April since row
    // 0 is 1 April. The window's record and day are noted before printing through the menu
    // command. Afterwards the server's record, its day and the grid's current row must all be
    // unchanged.
    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2025, 4, 1), 60));
    for (const char *livello : { "Operatore", "Amministratore" }) {
        SCOPED_TRACE(livello);
        // The prompt and the messages are cleared so that each level's checks see only its own
        // print.
        prompt->clear();
        messaggi.clear();
        session().cAbilitazione = QString::fromLatin1(livello);
        auto *w = new Principale(&finestra);
        w->show();
        w->model()->vaiARiga(23);
        ASSERT_EQ(w->server().Data().toDate(), QDate(2025, 4, 24));
        const int record = w->server().recNo();

        QAction *stampa = w->menuPrincipale()->item(MenuPrincipale::Stampa);
        ASSERT_TRUE(stampa->isEnabled());
        runCommand(stampa);

        ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
        EXPECT_EQ(prompt->shown()[0].kind, "preview");
        EXPECT_EQ(messaggi, QStringList({ "Stampa in corso", "" }));
        EXPECT_EQ(w->server().recNo(), record);
        EXPECT_EQ(w->server().Data().toDate(), QDate(2025, 4, 24));
        EXPECT_EQ(w->browser()->currentIndex().row(), 23);
        EXPECT_EQ(w->model()->rigaCorrente(), 23);
        w->close();
        // Deleted inside the loop so that the next level starts with a new window.
        delete w;
    }
}

} // namespace

namespace {

// The desktop's own preview: the landscape report opens landscape, with all
// its pages and its landscape button checked, and the call returns when the
// preview closes.
TEST(AnteprimaDesktop, IlBilancioDellAmministratoreSiApreOrizzontale)
{
    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2025, 4, 1), 200));
    session().cAbilitazione = QStringLiteral("Amministratore");
    // The desktop prompt replaces the scripted one for this test only; the previous prompt is put
    // back after the print.
    std::unique_ptr<Prompt> precedente = Prompt::install(std::make_unique<DesktopPrompt>());
    QString titolo;
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    QPageLayout::Orientation dellaStampante = QPageLayout::Portrait;
    std::optional<QPageLayout::Orientation> pulsante;
    int pagine = 0;
    // A zero timer runs once the modal preview's event loop has started. It reads the dialog's
    // title, orientation, checked button and page count, then rejects the dialog so that
    // stampaBilancio returns. An ASSERT in the lambda returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto *anteprima = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(anteprima, nullptr);
        titolo = anteprima->windowTitle();
        auto *pagineAnteprima = anteprima->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(pagineAnteprima, nullptr);
        orientamento = pagineAnteprima->orientation();
        dellaStampante = anteprima->printer()->pageLayout().orientation();
        pulsante = checkedPreviewOrientation(*anteprima);
        pagine = pagineAnteprima->pageCount();
        anteprima->reject();
    });
    stampaBilancio(nullptr);
    Prompt::install(std::move(precedente));
    EXPECT_EQ(titolo, "Report di stampa");
    EXPECT_EQ(orientamento, QPageLayout::Landscape);
    EXPECT_EQ(dellaStampante, QPageLayout::Landscape);
    // The preview's own landscape button is the one checked: the printer was
    // landscape when the preview was built, before any page was drawn.
    EXPECT_EQ(pulsante, QPageLayout::Landscape);
    EXPECT_GT(pagine, 1);
}

} // namespace

namespace {

// Fifteen columns of long unbroken texts do not fit a portrait page at any
// size: the columns share the page and their texts wrap, whole.
TEST(ImpaginazioneReport, TroppeColonneLarghePerLaPaginaVannoACapo)
{
    // A report built by hand, with 15 right-aligned columns and one row of long texts with no
    // break, repeated three times.
    Report report;
    report.titolo = QStringLiteral("Titolo");
    RigaReport riga;
    for (int c = 0; c < 15; ++c) {
        report.colonne.push_back({ QStringLiteral("C%1").arg(c), Qt::AlignRight, false });
        // A letter of its own per column, so that its count tells nothing
        // was cut, however the reader orders the wrapped lines.
        riga.celle << QString(30, QChar(c < 12 ? 'D' + c : 'E' + c)); // D to S but P
    }
    report.righe.assign(3, riga);
    TempFolder cartella;
    const QString file = cartella.filePath("stretta.pdf");
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(1200);
    const ImpaginazioneReport imp = impaginaReport(report, pdf);
    double totale = 0;
    for (double l : imp.larghezze)
        totale += l;
    EXPECT_LE(totale, imp.pagina.width());
    const double riga1 = QFontMetricsF(imp.corpo, &pdf).lineSpacing();
    for (double h : imp.altezzeRighe)
        EXPECT_GT(h, 1.5 * riga1); // wrapped onto more lines
    // The three rows fit on one page.
    EXPECT_EQ(disegnaReport(report, pdf), 1);

    RICHIEDE_PDFTOTEXT();
    const QString testo = testoPdf(file);
    for (const QString &t : riga.celle)
        EXPECT_EQ(testo.count(t.at(0)), 3 * 30) << t.toStdString() << "\n" << testo.toStdString();
}

} // namespace

struct CasoPdfProposto
{
    const char *nome;
    bool bilancio; // the balance print, else the parameters'
    const char *archivio; // cBilancioSalvato
    const char *provincia;
    const char *atteso; // in the data folder, before " DD-MM-YYYY.pdf"
};

void PrintTo(const CasoPdfProposto &caso, std::ostream *out)
{
    *out << caso.nome;
}

class PdfPropostoDallaStampa : public StampaReportTest,
                               public ::testing::WithParamInterface<CasoPdfProposto>
{
};

// A print to file proposes the report's own name and the day in the data
// folder, not one name for every report.
TEST_P(PdfPropostoDallaStampa, IlNomeEQuelloDelReportEDelGiorno)
{
    // Both the parameter tables and 3 balance days are written, so either print has data.
    ParametriFixture parametri;
    parametri.scriviFormule(21);
    parametri.scriviRa(2);
    parametri.m_bilancio.scrivi(BilancioFixture::stagione(QDate(2025, 4, 1), 3));
    session().cBilancioSalvato = QString::fromUtf8(GetParam().archivio);
    session().cProvincia = QString::fromUtf8(GetParam().provincia);
    if (GetParam().bilancio)
        stampaBilancio(&finestra);
    else
        stampaParametri(&finestra);
    ASSERT_EQ(prompt->proposedPdfFiles().size(), 1);
    const QString atteso = SessionState::dataDirectory() + QString::fromUtf8(GetParam().atteso)
        + QLatin1Char(' ') + QDate::currentDate().toString("dd-MM-yyyy") + ".pdf";
    EXPECT_EQ(prompt->proposedPdfFiles().front(), atteso);
}

// The third case has the province "MODENA", yet expects "Bilancio Campo1": a saved archive's name
// takes the place of the province.
INSTANTIATE_TEST_SUITE_P(Casi, PdfPropostoDallaStampa,
    ::testing::Values(CasoPdfProposto { "Parametri", false, "Predefinito", "MODENA", "Parametri" },
        CasoPdfProposto {
            "BilancioDellaProvincia", true, "Predefinito", "MODENA   ", "Bilancio MODENA" },
        CasoPdfProposto { "BilancioDellArchivio", true, "/home/u/Bilanci/Campo1.SAV", "MODENA",
            "Bilancio Campo1" }),
    [](const auto &info) { return std::string(info.param.nome); });

// A file already there under the proposed name is never proposed again: the
// next free number follows, and the files there stay as they were.
TEST(PdfProposto, UnFileGiaPresenteNonVieneMaiPropostoDiNuovo)
{
    // The day is fixed, so the names do not depend on the date the test runs.
    BilancioFixture fixture;
    Report report;
    report.documento = QStringLiteral("Bilancio MODENA");
    const QDate giorno(2010, 3, 3);
    const QString base = SessionState::dataDirectory() + "Bilancio MODENA 03-03-2010";
    EXPECT_EQ(pdfProposto(report, giorno), base + ".pdf");
    for (const QString &presente : { base + ".pdf", base + " (2).pdf" }) {
        QFile file(presente);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("prima stampa");
    }
    // With "base.pdf" and "base (2).pdf" present, the next free name is " (3)".
    EXPECT_EQ(pdfProposto(report, giorno), base + " (3).pdf");
    // Proposing a name does not touch the files already there: the first keeps its contents.
    QFile prima(base + ".pdf");
    ASSERT_TRUE(prima.open(QIODevice::ReadOnly));
    EXPECT_EQ(prima.readAll(), "prima stampa");
}
