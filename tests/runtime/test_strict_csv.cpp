/*
 * Tests that write a CSV byte for byte into the fixture's folder and check that StrictCsv::read
 * either returns exactly one message with no rows or returns every cell exact. colonne() supplies
 * the same three column rules to every read. The parameterised suite runs each Refused case
 * through one test body. The fixed tests cover a file that is not UTF-8, a missing file, the
 * ImportFile size limit at its edge, and splitCells called on its own.
 */
#include "dbf_fixture.h"

#include "FileBytes.h"
#include "runtime/ImportFile.h"
#include "runtime/StrictCsv.h"

// The reader every CSV import shares: a file is taken whole or refused with
// one sentence naming the line, the column, the text found and the format
// asked for; nothing is ever read as 0, as a blank or as a rounded number.
namespace {

// A day number, a date, a value with one decimal whose cell may be empty.
std::vector<StrictCsv::Column> colonne()
{
    // The widths and decimals here drive the "non entra" refusals: "12.34" has two decimals for a
    // one-decimal field, "123456" has six characters for five, and "12.5" has decimals for a
    // zero-decimal field. Each format string is echoed after "Formato richiesto". Only pioggia may
    // be left empty.
    return {
        { .name = "giorno",
            .field = { "NPROG", 'N', 3, 0 },
            .minimum = 1,
            .maximum = 366,
            .format = "Numero con 0 decimali, da 1 a 366" },
        { .name = "data", .field = { "DATA", 'D', 8, 0 }, .format = "GG/MM/AAAA" },
        { .name = "pioggia",
            .field = { "PREC", 'N', 5, 1 },
            .emptyAllowed = true,
            .format = "Numero con 1 decimale" },
    };
}

// One refusal case: a label, the exact bytes of the file, and the whole message expected, compared
// as a std::string.
struct Refused
{
    // The only member PrintTo shows, so a failing case is named by its label instead of a dump of
    // its bytes.
    const char *what;
    QByteArray bytes;
    std::string message;
};

// gtest finds this overload by argument-dependent lookup in this namespace and uses it to print
// the parameter.
void PrintTo(const Refused &c, std::ostream *os)
{
    *os << c.what;
}

class StrictCsvTest : public DbfTest
{
};

class StrictCsvRefuses : public DbfTest, public ::testing::WithParamInterface<Refused>
{
};

// The separator rule that closes the messages for a wrong separator, a wrong cell count or a
// non-text byte.
const char *const kRule = "Il file deve avere le celle separate dalla virgola \",\" e il punto "
                          "\".\" come segno decimale.";

TEST_P(StrictCsvRefuses, TheWholeFileWithOneSentence)
{
    const QString path = folder() + "p.csv";
    writeFileBytes(path, GetParam().bytes);
    // The data line before the bad one is valid in most cases, yet the empty check below must
    // still hold: a refusal drops every row read so far.
    const StrictCsv::Result letto = StrictCsv::read(path, colonne());
    EXPECT_EQ(letto.error.toStdString(), GetParam().message);
    EXPECT_TRUE(letto.rows.empty()); // not even the lines before the refused one
}

// Used where a line has the wrong number of cells; a line with only empty cells after the last one
// gets a shorter ending without kRule.
const std::string kCountRule = std::string("Ogni riga deve avere 3 celle. ") + kRule;

INSTANTIATE_TEST_SUITE_P(Cases, StrictCsvRefuses,
    ::testing::Values(
        Refused { "not a number", "G,D,P\n1,01/01/2021,2.5\n2,02/01/2021,n.d.\n",
            "Riga 3 del file \"p.csv\", colonna 3 (pioggia): \"n.d.\" non è un numero. Formato "
            "richiesto: Numero con 1 decimale." },
        Refused { "an exponent", "G,D,P\n1,01/01/2021,1e2\n",
            "Riga 2 del file \"p.csv\", colonna 3 (pioggia): \"1e2\" non è un numero. Formato "
            "richiesto: Numero con 1 decimale." },
        Refused { "more decimals than the field keeps", "G,D,P\n1,01/01/2021,12.34\n",
            "Riga 2 del file \"p.csv\", colonna 3 (pioggia): \"12.34\" non entra nella tabella, "
            "che tiene 5 caratteri con 1 decimale. Formato richiesto: Numero con 1 decimale." },
        Refused { "wider than the field", "G,D,P\n1,01/01/2021,123456\n",
            "Riga 2 del file \"p.csv\", colonna 3 (pioggia): \"123456\" non entra nella tabella, "
            "che tiene 5 caratteri con 1 decimale. Formato richiesto: Numero con 1 decimale." },
        Refused { "day 1000", "G,D,P\n1000,01/01/2021,1\n",
            "Riga 2 del file \"p.csv\", colonna 1 (giorno): \"1000\" è fuori dall'intervallo da 1 "
            "a 366. Formato richiesto: Numero con 0 decimali, da 1 a 366." },
        Refused { "day 367", "G,D,P\n367,01/01/2021,1\n",
            "Riga 2 del file \"p.csv\", colonna 1 (giorno): \"367\" è fuori dall'intervallo da 1 "
            "a 366. Formato richiesto: Numero con 0 decimali, da 1 a 366." },
        Refused { "day 0", "G,D,P\n0,01/01/2021,1\n",
            "Riga 2 del file \"p.csv\", colonna 1 (giorno): \"0\" è fuori dall'intervallo da 1 a "
            "366. Formato richiesto: Numero con 0 decimali, da 1 a 366." },
        Refused { "a day with decimals", "G,D,P\n12.5,01/01/2021,1\n",
            "Riga 2 del file \"p.csv\", colonna 1 (giorno): \"12.5\" non entra nella tabella, che "
            "tiene 3 caratteri con 0 decimali. Formato richiesto: Numero con 0 decimali, da 1 a "
            "366." },
        Refused { "a date that does not exist", "G,D,P\n59,31/02/2010,1\n",
            "Riga 2 del file \"p.csv\", colonna 2 (data): \"31/02/2010\" non è una data "
            "esistente. Formato richiesto: GG/MM/AAAA." },
        Refused { "29 February of a common year", "G,D,P\n60,29/02/2021,1\n",
            "Riga 2 del file \"p.csv\", colonna 2 (data): \"29/02/2021\" non è una data "
            "esistente. Formato richiesto: GG/MM/AAAA." },
        Refused { "a date in another form", "G,D,P\n1,2021-01-01,1\n",
            "Riga 2 del file \"p.csv\", colonna 2 (data): \"2021-01-01\" non è una data "
            "esistente. Formato richiesto: GG/MM/AAAA." },
        Refused { "an empty cell that must hold a value", "G,D,P\n1,,1\n",
            "Riga 2 del file \"p.csv\", colonna 2 (data): la cella è vuota. Formato richiesto: "
            "GG/MM/AAAA." },
        Refused { "a decimal comma", "G,D,P\n1,01/01/2021,6,2\n",
            ("Riga 2 del file \"p.csv\": 4 celle invece di 3 (una virgola usata come segno "
             "decimale divide la cella in due) (\"1,01/01/2021,6,2\"). "
                + kCountRule) },
        Refused { "a comma after the last cell", "G,D,P\n1,01/01/2021,6.2,\n",
            "Riga 2 del file \"p.csv\": la cella 4, dopo l'ultima delle 3 attese, è vuota "
            "(\"1,01/01/2021,6.2,\"): la riga ha una virgola di troppo alla fine. Ogni riga deve "
            "avere 3 celle." },
        Refused { "two commas after the last cell, a blank between them",
            "G,D,P\r\n1,01/01/2021,6.2, ,\r\n",
            "Riga 2 del file \"p.csv\": le celle da 4 a 5, dopo l'ultima delle 3 attese, sono "
            "vuote (\"1,01/01/2021,6.2, ,\"): la riga ha delle virgole di troppo alla fine. Ogni "
            "riga deve avere 3 celle." },
        Refused { "a decimal comma in the last cell", "G,D,P\n1,01/01/2021,6,0\n",
            ("Riga 2 del file \"p.csv\": 4 celle invece di 3 (una virgola usata come segno "
             "decimale divide la cella in due) (\"1,01/01/2021,6,0\"). "
                + kCountRule) },
        Refused { "an Italian spreadsheet", "G;D;P\r\n1;01/01/2021;6,2\r\n",
            ("Riga 2 del file \"p.csv\": le celle sono separate da \";\" (\"1;01/01/2021;6,2\"), "
             "come in un CSV salvato da un foglio di calcolo italiano. "
                + kCountRule) },
        Refused { "an Italian spreadsheet whose commas give three cells",
            "G;D;P\r\n1;01/01/2021;6,5;0,5\r\n",
            "Riga 2 del file \"p.csv\": le celle sono separate da \";\" "
            "(\"1;01/01/2021;6,5;0,5\"), come in un CSV salvato da un foglio di calcolo "
            "italiano. "
                + kCountRule },
        Refused { "tabs", "G\tD\tP\n1\t01/01/2021\t6.2\n",
            ("Riga 2 del file \"p.csv\": le celle sono separate da tabulazioni "
             "(\"1\t01/01/2021\t6.2\"). "
                + kCountRule) },
        Refused { "too few cells", "G,D,P\n\n1,01/01/2021\n",
            ("Riga 3 del file \"p.csv\": 2 celle invece di 3 (\"1,01/01/2021\"). " + kCountRule) },
        Refused { "an empty file", "", "Il file \"p.csv\" è vuoto: non c'è nulla da importare." },
        Refused { "blank lines only", "\r\n  \r\n",
            "Il file \"p.csv\" è vuoto: non c'è nulla da importare." },
        Refused { "a header alone", "G,D,P\r\n",
            "Il file \"p.csv\" non ha righe di dati dopo l'intestazione: non c'è nulla da "
            "importare." },
        Refused { "one word", "abc",
            "Il file \"p.csv\" non ha righe di dati dopo l'intestazione: non c'è nulla da "
            "importare." },
        Refused { "binary garbage", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8),
            (std::string("Il file \"p.csv\" non è un file di testo: la riga 1 contiene al "
                         "carattere 3 il byte 0x03, che non è un carattere. ")
                + kRule) },
        Refused { "a NUL inside a later line", QByteArray("G,D,P\n1,01/01/2021,1\n2,0\x00,1\n", 28),
            (std::string("Il file \"p.csv\" non è un file di testo: la riga 3 contiene al "
                         "carattere 4 il byte 0x00, che non è un carattere. ")
                + kRule) }));

// One file that gathers every accepted oddity, read with no error and no loss.
TEST_F(StrictCsvTest, StrictCsvReadsEveryCellWholeAndExactly)
{
    const QString path = folder() + "p.csv";
    // A byte-order mark, CR LF, a blank line, quoted cells, a Latin-1 header,
    // a two-digit year, an empty cell that may be empty, an end-of-file mark.
    writeFileBytes(path,
        "\xEF\xBB\xBFGiorno,Data,Pioggia\r\n"
        "1,01/01/2021,0.0\r\n"
        "\r\n"
        "\" 366\",\"31/12/2020\",\"999.9\"\r\n"
        "2, 02/01/21 ,\r\n"
        "3,03/01/2021,-99.9\r\n\x1A");
    const StrictCsv::Result letto = StrictCsv::read(path, colonne());
    ASSERT_EQ(letto.error.toStdString(), "");
    // Four rows, not five: the blank third line yields no row.
    ASSERT_EQ(letto.rows.size(), 4u);
    const std::vector<int> lines { 2, 4, 5, 6 };
    const std::vector<double> days { 1, 366, 2, 3 };
    // The quoted " 366" keeps its range check despite the blank. "02/01/21" with blanks around it
    // is expected as 2021.
    const std::vector<QDate> dates { QDate(2021, 1, 1), QDate(2020, 12, 31), QDate(2021, 1, 2),
        QDate(2021, 1, 3) };
    const std::vector<double> rain { 0, 999.9, 0, -99.9 };
    for (size_t i = 0; i < letto.rows.size(); ++i) {
        // Tags each failure with the row index, so a mismatch names the row.
        SCOPED_TRACE(i);
        EXPECT_EQ(letto.rows[i].line, lines[i]);
        EXPECT_EQ(letto.rows[i].values[0].toDouble(), days[i]);
        EXPECT_EQ(letto.rows[i].values[1].toDate(), dates[i]);
        EXPECT_EQ(letto.rows[i].values[2].toDouble(), rain[i]);
    }
}

// The header holds a byte that is not valid UTF-8 on its own; the read must still succeed, and the
// data line after it must come through unchanged.
TEST_F(StrictCsvTest, StrictCsvReadsAWindowsFileThatIsNotUtf8)
{
    const QString path = folder() + "p.csv";
    writeFileBytes(path, "Giorno,Data,Pioggia (\xE8 in mm)\n7,07/01/2021,1.5\n");
    const StrictCsv::Result letto = StrictCsv::read(path, colonne());
    ASSERT_EQ(letto.error.toStdString(), "");
    ASSERT_EQ(letto.rows.size(), 1u);
    EXPECT_EQ(letto.rows[0].values[2].toDouble(), 1.5);
}

// A path that does not exist: the message names the whole path given, not only the file name.
TEST_F(StrictCsvTest, StrictCsvNamesAFileItCannotRead)
{
    const StrictCsv::Result letto = StrictCsv::read(folder() + "manca.csv", colonne());
    EXPECT_EQ(letto.error.toStdString(),
        "Impossibile leggere \"" + folder().toStdString() + "manca.csv\": il file non esiste.");
    EXPECT_TRUE(letto.rows.empty());
}

// The size limit at its edge: a file of exactly the limit is read whole,
// one byte more is refused, whatever the file holds.
TEST_F(StrictCsvTest, AFileOfTheLimitIsReadAndOneByteMoreRefused)
{
    const QString path = folder() + "p.csv";
    QByteArray bytes = "G,D,P\n1,01/01/2021,2.5\n";
    // Pads with newlines to exactly kMaxBytes; trailing blank lines give no rows, so the file
    // still holds one row.
    bytes.append(QByteArray(ImportFile::kMaxBytes - bytes.size(), '\n'));
    writeFileBytes(path, bytes);
    const StrictCsv::Result letto = StrictCsv::read(path, colonne());
    EXPECT_EQ(letto.error.toStdString(), "");
    ASSERT_EQ(letto.rows.size(), 1u);
    EXPECT_EQ(letto.rows[0].values[2].toDouble(), 2.5);

    // One byte over the limit: the size alone refuses it, before any line is looked at.
    bytes.append('\n');
    writeFileBytes(path, bytes);
    const StrictCsv::Result troppo = StrictCsv::read(path, colonne());
    // Unlike the format refusals, which name only "p.csv", this message carries the full path.
    EXPECT_EQ(troppo.error.toStdString(),
        "Il file \"" + path.toStdString()
            + "\" è più grande di 1 MB: un file di importazione non lo è mai.");
    EXPECT_TRUE(troppo.rows.empty());
}

// The delimited append splits its lines with this same function.
TEST_F(StrictCsvTest, SplitsQuotedCellsAndKeepsBlanksOfPlainOnes)
{
    // A blank before an opening quote is dropped, and so is the " x" after a closing quote. A
    // doubled quote inside a quoted cell gives one quote. Blanks in an unquoted cell stay, as in
    // "c ". The final comma yields a last empty cell, so there are four cells in all.
    const QStringList cells
        = StrictCsv::splitCells(" \"a,\"\"b\"\" \" x,c ,\"\",", QLatin1Char(','));
    EXPECT_EQ(cells, QStringList({ "a,\"b\" ", "c ", "", "" }));
}

} // namespace
