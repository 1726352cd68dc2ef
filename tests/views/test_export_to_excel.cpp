/*
 * Tests ExportToExcel by writing a workbook from a fixture balance and reading it back with a
 * Python openpyxl script run as a child process. The script prints as JSON each cell's value,
 * type, number format and header styling, plus the sheet names, row and column counts, first-row
 * height and column widths. The fixture's SetUp skips the test when python3 cannot import
 * openpyxl, then seeds three days with a few altered fields that later assertions look for. The
 * error tests check that a failed export leaves its folder empty and reports one sentence naming
 * the workbook. The last suite checks how nomeWorkbookExcel builds the workbook's path.
 */
#include "FailingReads.h"
#include "TempFolder.h"
#include "views/ExportToExcel.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"
#include "views_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Reads a workbook back with openpyxl: per cell its value, type, number
// format and header formatting, with the sheet names, row height and widths.
const char *const kLettore = R"(
import sys, json, datetime, openpyxl
from openpyxl.utils import get_column_letter
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def colour(c):
    return c.rgb if c is not None and isinstance(c.rgb, str) else None
rows = []
for row in ws.iter_rows():
    cells = []
    for c in row:
        v = c.value
        if isinstance(v, (datetime.datetime, datetime.date)):
            v = v.strftime("%Y-%m-%d")
        cells.append({"v": v, "t": c.data_type, "f": c.number_format, "b": bool(c.font.b),
            "fill": colour(c.fill.fgColor) if c.fill.fill_type else None,
            "pattern": c.fill.fill_type,
            "borders": [s.style for s in (c.border.left, c.border.right, c.border.top, c.border.bottom)],
            "bcol": [colour(s.color) for s in (c.border.left, c.border.right, c.border.top, c.border.bottom)],
            "valign": c.alignment.vertical})
    rows.append(cells)
print(json.dumps({"sheets": wb.sheetnames, "maxRow": ws.max_row, "maxCol": ws.max_column,
    "height": ws.row_dimensions[1].height, "rows": rows,
    "widths": [ws.column_dimensions[get_column_letter(i + 1)].width for i in range(ws.max_column)]}))
)";

// Counts openpyxl as present only when the import finished within 30 seconds, exited normally and
// returned 0, so a crash or a timeout makes SetUp skip rather than fail.
bool openpyxlPresente()
{
    QProcess prova;
    prova.start(QStringLiteral("/usr/bin/python3"), { "-c", "import openpyxl" });
    return prova.waitForFinished(30000) && prova.exitStatus() == QProcess::NormalExit
        && prova.exitCode() == 0;
}

// Passes the workbook path to kLettore as sys.argv[1]. A failing script is reported with its
// stderr, and its empty or broken stdout parses to an empty object, so the callers' field checks
// fail instead of reading stale data.
QJsonObject leggi(const QString &workbook)
{
    QProcess lettore;
    lettore.start(QStringLiteral("/usr/bin/python3"), { "-c", kLettore, workbook });
    EXPECT_TRUE(lettore.waitForFinished(60000));
    EXPECT_EQ(lettore.exitCode(), 0) << lettore.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(lettore.readAllStandardOutput()).object();
}

// Texts of row 0, the header; a cell whose value is not a string gives an empty text.
QStringList intestazione(const QJsonObject &foglio)
{
    QStringList testi;
    for (const QJsonValue &cella : foglio["rows"].toArray().at(0).toArray())
        testi << cella["v"].toString();
    return testi;
}

class ExportToExcelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!openpyxlPresente())
            GTEST_SKIP() << "python3-openpyxl is missing: the workbook cannot be read back";
        // Three days starting on 1 March 2010: header plus days fill rows 0 to 3 of the read-back
        // sheet.
        std::vector<GiornoFixture> giorni = BilancioFixture::stagione(QDate(2010, 3, 1), 3);
        // A PDF with a leading zero, which must come back as the text cell "090" and not as the
        // number 90.
        giorni[0].pdf = QStringLiteral("090");
        giorni[0].prec = 12.5;
        // Day 1 and day 2 carry a result and a deficit checked in rows 2 and 3 of the sheet, row 0
        // being the header.
        giorni[1].risultato = QStringLiteral("*** IRRIGA");
        giorni[2].deficit = -1143.27;
        fixture.scrivi(giorni);
        // The only file the replacement test expects in the folder afterwards, space in the name
        // included.
        workbook = cartella.filePath(QStringLiteral("Bilancio prova.xlsx"));
    }

    // The flag picks the administrator's fifteen columns or the operator's nine; a failed export
    // shows errore() and the workbook is still read back, so the sheet checks fail too.
    QJsonObject esporta(bool amministratore)
    {
        ExportToExcel esportazione(workbook);
        EXPECT_TRUE(esportazione.EsportaExcel(amministratore))
            << esportazione.errore().toStdString();
        return leggi(workbook);
    }

    BilancioFixture fixture;
    TempFolder cartella;
    QString workbook;
};

} // namespace

TEST_F(ExportToExcelTest, AmministratoreHaQuindiciColonneFormattate)
{
    const QJsonObject foglio = esporta(true);
    // The workbook has exactly one sheet, named Bilancio.
    EXPECT_EQ(foglio["sheets"].toArray(), QJsonArray { "Bilancio" });
    EXPECT_EQ(intestazione(foglio).join(','),
        "NPROG,DATA,MAX,MIN,RA,ET0,ET0CD,KC,ETC,PDF,ETF,PREC,IRRI,DEFICIT,RISULTATO");
    // Four rows: the header and the three seeded days.
    EXPECT_EQ(foglio["maxRow"].toInt(), 4);
    EXPECT_DOUBLE_EQ(foglio["height"].toDouble(), 25.5);
    // Every header cell: bold, solid light-grey fill, a thin black border on all four sides and
    // top vertical alignment.
    for (const QJsonValue &v : foglio["rows"].toArray().at(0).toArray()) {
        const QJsonObject cella = v.toObject();
        SCOPED_TRACE(cella["v"].toString().toStdString());
        EXPECT_TRUE(cella["b"].toBool());
        EXPECT_EQ(cella["pattern"].toString(), "solid");
        EXPECT_EQ(cella["fill"].toString(), "FFC0C0C0");
        EXPECT_EQ(cella["borders"].toArray(), (QJsonArray { "thin", "thin", "thin", "thin" }));
        for (const QJsonValue &colore : cella["bcol"].toArray())
            EXPECT_EQ(colore.toString(), "FF000000");
        EXPECT_EQ(cella["valign"].toString(), "top");
    }

    // The first day, column by column: value, cell type and number format.
    const QJsonArray giorno = foglio["rows"].toArray().at(1).toArray();
    // Expected value, openpyxl data type ("n" number, "d" date, "s" string) and number format per
    // column of the first day.
    const struct
    {
        int colonna;
        QJsonValue valore;
        const char *tipo;
        const char *formato;
    } attesi[] = {
        { 0, 60, "n", "0" },
        { 1, "2010-03-01", "d", "dd/mm/yyyy" },
        { 2, 25.0, "n", "0.0" },
        { 3, 12.5, "n", "0.0" },
        { 4, 15.2, "n", "0.00" },
        { 7, 0.85, "n", "0.00" },
        { 9, "090", "s", "General" },
        { 11, 12.5, "n", "0.0" },
        { 13, 0.0, "n", "0.00" },
        { 14, "*   ASPETTA", "s", "General" },
    };
    // Only the listed columns are checked; none of the day's cells is bold.
    for (const auto &a : attesi) {
        const QJsonObject cella = giorno.at(a.colonna).toObject();
        SCOPED_TRACE(a.colonna);
        EXPECT_EQ(cella["v"], a.valore);
        EXPECT_EQ(cella["t"].toString(), a.tipo);
        EXPECT_EQ(cella["f"].toString(), a.formato);
        EXPECT_FALSE(cella["b"].toBool());
    }
    // Row 2 is the second day, whose result was set in SetUp; column 14 is RISULTATO.
    EXPECT_EQ(foglio["rows"].toArray().at(2).toArray().at(14)["v"].toString(), "*** IRRIGA");
    // Row 3 is the third day; column 13 is DEFICIT, the negative value past a thousand.
    EXPECT_DOUBLE_EQ(foglio["rows"].toArray().at(3).toArray().at(13)["v"].toDouble(), -1143.27);
    EXPECT_EQ(foglio["rows"].toArray().at(3).toArray().at(1)["v"].toString(), "2010-03-03");
}

// The operator's grid: PDF moves to index 4, PREC to 5 and RISULTATO to 8, with no computed
// columns.
TEST_F(ExportToExcelTest, OperatoreHaLeNoveColonneDellaSuaGriglia)
{
    const QJsonObject foglio = esporta(false);
    EXPECT_EQ(intestazione(foglio).join(','), "NPROG,DATA,MAX,MIN,PDF,PREC,IRRI,DEFICIT,RISULTATO");
    EXPECT_EQ(foglio["maxCol"].toInt(), 9);
    const QJsonArray giorno = foglio["rows"].toArray().at(1).toArray();
    EXPECT_EQ(giorno.at(4)["v"].toString(), "090");
    EXPECT_EQ(giorno.at(4)["t"].toString(), "s");
    EXPECT_DOUBLE_EQ(giorno.at(5)["v"].toDouble(), 12.5);
    EXPECT_EQ(giorno.at(8)["v"].toString(), "*   ASPETTA");
}

TEST_F(ExportToExcelTest, OgniColonnaELargaQuantoIlSuoTestoPiuLungo)
{
    const QJsonObject foglio = esporta(false);
    const QJsonArray larghezze = foglio["widths"].toArray();
    ASSERT_EQ(larghezze.size(), 9);
    // Only the lengths of these texts matter, one per operator column: for column 7, "-1143.27"
    // has 8 characters, so its width must lie between 8 and 12.
    const QStringList testi = { "NPROG", "10/03/2010", "25.0", "12.5", "ASS", "12.5", "20.0",
        "-1143.27", "*   ASPETTA" };
    for (int c = 0; c < 9; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(larghezze.at(c).toDouble(), testi.at(c).size());
        EXPECT_LE(larghezze.at(c).toDouble(), testi.at(c).size() + 4);
    }
}

// An empty balance still gives the header, all fifteen administrator columns, and nothing below
// it.
TEST_F(ExportToExcelTest, BilancioVuotoDaSoloLIntestazione)
{
    fixture.scrivi({});
    const QJsonObject foglio = esporta(true);
    EXPECT_EQ(foglio["maxRow"].toInt(), 1);
    EXPECT_EQ(intestazione(foglio).size(), 15);
}

TEST_F(ExportToExcelTest, UnGiornoCancellatoNonVieneEsportatoNemmenoSeVisibile)
{
    {
        // The block closes the table before the export reopens the balance.
        DBServer tabella(fixture.fileBilancio(), false);
        ASSERT_TRUE(tabella.goTo(2));
        ASSERT_TRUE(tabella.deleteRecord());
        ASSERT_TRUE(tabella.commit());
    }
    // Even a driver that shows deleted records does not put them in the workbook.
    RuntimeSettings::setDeleted(false);
    // The setting is put back before any assertion runs, so a failure cannot leave it changed for
    // later tests.
    const QJsonObject foglio = esporta(false);
    RuntimeSettings::setDeleted(true);
    // Header plus two days; row 2 holds 3 March, so the deleted record 2 (2 March) is missing.
    EXPECT_EQ(foglio["maxRow"].toInt(), 3);
    EXPECT_EQ(foglio["rows"].toArray().at(2).toArray().at(1)["v"].toString(), "2010-03-03");
}

TEST_F(ExportToExcelTest, UnWorkbookGiaPresenteVieneSostituito)
{
    // A file that is no workbook stands where the export writes; it must be replaced, not refused.
    QFile vecchio(workbook);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("non un foglio");
    vecchio.close();
    const QJsonObject foglio = esporta(false);
    EXPECT_EQ(foglio["maxRow"].toInt(), 4);
    // Nothing of the writing is left beside it.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { "Bilancio prova.xlsx" });
}

// The workbook's folder does not exist: the export fails, names the full path, and creates neither
// the folder nor the file.
TEST(ExportToExcelErrori, UnaCartellaCheNonCeNonLasciaNullaEDiceIlPercorso)
{
    BilancioFixture fixture;
    TempFolder cartella;
    const QString workbook = cartella.filePath(QStringLiteral("manca/Campo1.xlsx"));
    ExportToExcel esportazione(workbook);
    EXPECT_FALSE(esportazione.EsportaExcel(true));
    EXPECT_TRUE(esportazione.errore().contains(workbook)) << esportazione.errore().toStdString();
    EXPECT_FALSE(QFile::exists(workbook));
    // An empty list means the missing folder was not created either.
    EXPECT_TRUE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A plain file named Bilanci stands where the workbook's folder should be; afterwards it is the
// only entry, hidden ones included.
TEST(ExportToExcelErrori, UnFileAlPostoDellaCartellaNonLasciaNulla)
{
    BilancioFixture fixture;
    TempFolder cartella;
    QFile ostacolo(cartella.filePath(QStringLiteral("Bilanci")));
    ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    ExportToExcel esportazione(cartella.filePath(QStringLiteral("Bilanci/Campo1.xlsx")));
    EXPECT_FALSE(esportazione.EsportaExcel(false));
    EXPECT_FALSE(esportazione.errore().isEmpty());
    EXPECT_EQ(
        QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "Bilanci" });
}

// Each round builds its own four-day balance and damages it in one of two ways, then checks the
// single sentence and the empty folder.
TEST(ExportToExcelErrori, UnBilancioDanneggiatoNonDiventaUnFoglioEDiceIlRecord)
{
    // Two kinds of damage: a rainfall that is no number, a file cut short.
    for (const bool troncato : { false, true }) {
        SCOPED_TRACE(troncato ? "troncato" : "valore");
        BilancioFixture fixture;
        fixture.scrivi(BilancioFixture::stagione(QDate(2010, 3, 1), 4));
        QFile file(fixture.fileBilancio());
        if (troncato) {
            // Dropping the last 20 bytes leaves the header counting 4 records while only 3 are
            // whole.
            ASSERT_TRUE(file.resize(file.size() - 20));
        } else {
            // Starts one byte before the first field's data, then adds the lengths of every field
            // before PREC, giving PREC's position inside a record.
            int offset = 1;
            {
                DBServer b(fixture.fileBilancio());
                for (int i = 1; i < b.fieldPos("PREC"); ++i)
                    offset += b.dbStruct().at(i - 1).length;
            }
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray testa = file.read(12);
            // Bytes 8 to 9 and 10 to 11 of the file, read little-endian, give where the records
            // begin and each record's length.
            const int inizio = quint8(testa[8]) | quint8(testa[9]) << 8;
            const int lunghezza = quint8(testa[10]) | quint8(testa[11]) << 8;
            // Skipping two whole records lands in the third record, at the start of its PREC
            // field.
            ASSERT_TRUE(file.seek(inizio + 2 * lunghezza + offset));
            file.write("x"); // over the blank before the third day's " 8.5"
            file.close();
        }
        TempFolder cartella;
        const QString workbook = cartella.filePath(QStringLiteral("Campo1.xlsx"));
        ExportToExcel esportazione(workbook);
        EXPECT_FALSE(esportazione.EsportaExcel(true));
        // The balance's report ends the sentence, which names the workbook.
        const QString atteso = troncato
            ? QStringLiteral("il file \"%1\" è danneggiato: registra 4 record ma ne contiene "
                             "per intero solo 3")
            : QStringLiteral(
                "tabella %1 danneggiata al record 3: il campo PREC contiene \"x 8.5\", "
                "che non è un numero");
        // The workbook's path, in native separators, appears once, and the balance's report closes
        // the same sentence.
        EXPECT_EQ(esportazione.errore(),
            QStringLiteral("Impossibile scrivere il foglio Excel \"%1\": %2.")
                .arg(QDir::toNativeSeparators(workbook),
                    atteso.arg(QFileInfo(fixture.fileBilancio()).fileName())));
        EXPECT_TRUE(QDir(cartella.path())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
    }
}

// A day the disk does not give is not the end of the balance: no workbook
// of the days before it, and the reason, once.
TEST(ExportToExcelErrori, UnGiornoCheIlDiscoNonDaNonDiventaLaFineDelFoglio)
{
    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2010, 3, 1), 4));
    TempFolder cartella;
    const QString workbook = cartella.filePath(QStringLiteral("Campo1.xlsx"));
    ExportToExcel esportazione(workbook);
    {
        // The export runs while disco is alive, so the balance's reads fail as FailingReads
        // arranges; the later checks run after it is gone.
        const auto disco = FailingReads::ofRecords(fixture.fileBilancio(), 3, 3);
        EXPECT_FALSE(esportazione.EsportaExcel(true));
    }
    // The whole message is the workbook's sentence plus FailingReads' clause, so the reason
    // appears exactly once.
    EXPECT_EQ(esportazione.errore().toStdString(),
        QStringLiteral("Impossibile scrivere il foglio Excel \"%1\": %2.")
            .arg(
                QDir::toNativeSeparators(workbook), FailingReads::clauseFor(fixture.fileBilancio()))
            .toStdString());
    EXPECT_TRUE(QDir(cartella.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

// Another program holds the balance for itself: the user reads the
// workbook and the balance named once each, and why.
TEST(ExportToExcelErrori, UnBilancioTenutoDaUnAltroProgrammaEDettoInUnaFrase)
{
    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2010, 3, 1), 4));
    // An exclusive non-blocking flock on a separate descriptor stands for the other program;
    // closing it after the export releases the lock.
    const int altro = ::open(QFile::encodeName(fixture.fileBilancio()).constData(), O_RDONLY);
    ASSERT_GE(altro, 0);
    ASSERT_EQ(::flock(altro, LOCK_EX | LOCK_NB), 0);
    TempFolder cartella;
    const QString workbook = cartella.filePath(QStringLiteral("Campo1.xlsx"));
    ExportToExcel esportazione(workbook);
    EXPECT_FALSE(esportazione.EsportaExcel(true));
    ::close(altro);
    // The balance is named with its full path as fixture.fileBilancio() gives it, while the
    // workbook uses native separators.
    EXPECT_EQ(esportazione.errore(),
        QStringLiteral("Impossibile scrivere il foglio Excel \"%1\": impossibile aprire la "
                       "tabella \"%2\": è in uso esclusivo da un altro programma.")
            .arg(QDir::toNativeSeparators(workbook), fixture.fileBilancio()));
    EXPECT_TRUE(QDir(cartella.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

// One case of the workbook name: test name, archive path or "Predefinito", province, and the
// expected path.
struct CasoNome
{
    const char *nome;
    const char *archivio;
    const char *provincia;
    const char *atteso; // "@" stands for the data folder
};

// Makes gtest print a failing case by its name instead of the struct's bytes.
void PrintTo(const CasoNome &caso, std::ostream *out)
{
    *out << caso.nome;
}

class NomeWorkbook : public ::testing::TestWithParam<CasoNome>
{
};

// The date 3 March 2010 becomes "03-03-2010" in names built from the province.
TEST_P(NomeWorkbook, SegueLArchivioOLaProvinciaEIlGiorno)
{
    BilancioFixture fixture;
    const CasoNome &c = GetParam();
    QString atteso = QString::fromUtf8(c.atteso);
    // Every "@" in the expectation becomes the session's data folder, which BilancioFixture sets
    // for the test.
    atteso.replace(QLatin1Char('@'), SessionState::dataDirectory());
    EXPECT_EQ(nomeWorkbookExcel(
                  QString::fromUtf8(c.archivio), QString::fromUtf8(c.provincia), QDate(2010, 3, 3)),
        atteso);
}

// With "Predefinito" the name is the trimmed province plus the date in the data folder; otherwise
// the archive's extension, whatever its case, is replaced by .xlsx, one is added when missing, and
// a dot in a folder name is left alone.
INSTANTIATE_TEST_SUITE_P(Casi, NomeWorkbook,
    ::testing::Values(
        CasoNome { "SenzaArchivio", "Predefinito", "MODENA          ", "@MODENA 03-03-2010.xlsx" },
        CasoNome { "ProvinciaConSpaziDavanti", "Predefinito", "  + Mia prova  ",
            "@+ Mia prova 03-03-2010.xlsx" },
        CasoNome {
            "Archivio", "/home/u/Bilanci/Campo1.SAV", "MODENA", "/home/u/Bilanci/Campo1.xlsx" },
        CasoNome { "ArchivioMinuscolo", "/home/u/Bilanci/Campo1.sav", "MODENA",
            "/home/u/Bilanci/Campo1.xlsx" },
        CasoNome { "ArchivioSenzaEstensione", "/home/u/Bilanci/Campo1", "MODENA",
            "/home/u/Bilanci/Campo1.xlsx" },
        CasoNome { "PuntoNellaCartella", "/home/u/a.b/c", "MODENA", "/home/u/a.b/c.xlsx" }),
    [](const auto &info) { return info.param.nome; });
