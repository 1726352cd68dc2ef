// The temperature import turns a CSV file into a user province's table: the
// names the file's name gives, and what each kind of cell becomes.

#include "data_fixture.h"

#include "data/CsvStaging.h"
#include "data/ImportTables.h"
#include "data/ImportazioneTemperature.h"
#include "data/Tem.h"
#include "runtime/DBFileSpec.h"

#include <QDir>
#include <QFile>

namespace {

using namespace ImportazioneTemperature;

// Fixture whose helpers write a CSV file byte by byte, run the import into a staging table and
// read its records back, and list the .dbf files left in the data folder, which every refusal test
// expects to find empty.
class ImportazioneTemperatureTest : public DataTest
{
protected:
    // A CSV file in a folder of its own (not the data folder), written byte by byte.
    QString csv(const QString &name, const QByteArray &bytes)
    {
        // mkpath also succeeds when the folder already exists, so a test may write several files.
        QDir().mkpath(m_dir.root() + "/csv");
        const QString path = m_dir.root() + "/csv/" + name;
        QFile f(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // returning a value; a failed open is reported and the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is opened without the text flag, so "\r\n" endings and non-text bytes reach the
        // importer exactly as given.
        f.write(bytes);
        // The QFile destructor closes and flushes the file before the caller imports it.
        return path;
    }

    // Imports the file; the staged table's records as read back.
    std::vector<std::vector<QVariant>> importato(const QString &path, QString *errore = nullptr)
    {
        // fileAppoggio gives the staging names; its tabella is the table the import fills, in the
        // data folder.
        const FileAppoggio files = fileAppoggio(dataDir());
        // With a pointer the error is handed back for the test to check; without one, any error
        // fails the test.
        const QString e = importa(path, files);
        if (errore)
            *errore = e;
        else
            EXPECT_EQ(e, QString());
        std::vector<std::vector<QVariant>> rows;
        // Tests that pass an error pointer expect no records here when the import refused the
        // file.
        DBServer tem(files.tabella, false);
        // Fields are numbered from 1, in the order NPROG, DATA, MAX, MIN, and become columns 0 to
        // 3 of each row.
        for (tem.goTop(); !tem.eof(); tem.skip())
            rows.push_back({ tem.fieldGet(1), tem.fieldGet(2), tem.fieldGet(3), tem.fieldGet(4) });
        return rows;
    }

    QStringList dbfFiles() const
    {
        return QDir(dataDir()).entryList({ "*.dbf", "*.DBF" }, QDir::Files);
    }
};

struct NamingCase
{
    const char *csv;
    const char *province;
    const char *table; // in the data folder
};

class TemperatureNaming : public ImportazioneTemperatureTest,
                          public ::testing::WithParamInterface<NamingCase>
{
};

// The table keeps the letters of the file's name with the extension "tem";
// the province is the same name in capitals.
TEST_P(TemperatureNaming, TheFileNameGivesProvinceAndTable)
{
    // Only the names are computed here; nothing is imported or created.
    const Nomi nomi = ImportazioneTemperature::nomi(GetParam().csv, dataDir());
    EXPECT_EQ(nomi.errore, QString());
    EXPECT_EQ(nomi.nuovaProvincia, GetParam().province);
    // dataDir() is joined with no separator, so it must already end with one.
    EXPECT_EQ(nomi.nomeFile, dataDir() + GetParam().table);
}

// The extension's letter case does not matter, the table keeps the name's own letter case while
// the province is in capitals with "+ " in front, and trailing spaces ("Val di Non  ") are dropped
// from both names.
INSTANTIATE_TEST_SUITE_P(Names, TemperatureNaming,
    ::testing::Values(NamingCase { "/home/u/Documenti/Bologna.CSV", "+ BOLOGNA", "+ Bologna.tem" },
        NamingCase { "/home/u/Kvarzo.CSV", "+ KVARZO", "+ Kvarzo.tem" },
        NamingCase { "/tmp/Nomeprovincia.csv", "+ NOMEPROVINCIA", "+ Nomeprovincia.tem" },
        NamingCase { "/tmp/ferrara.csv", "+ FERRARA", "+ ferrara.tem" },
        NamingCase { "/tmp/Val di Non  .csv", "+ VAL DI NON", "+ Val di Non.tem" }));

// With "+ Bologna.tem" already present, "bologna.csv" names that same file, so the import replaces
// it instead of adding a second table that differs only in letter case.
TEST_F(ImportazioneTemperatureTest, AnExistingTableInAnotherCaseIsReplacedUnderItsOwnName)
{
    ASSERT_TRUE(CreaFile(dataFile("+ Bologna.tem")));
    const Nomi nomi = ImportazioneTemperature::nomi("/tmp/bologna.csv", dataDir());
    EXPECT_EQ(nomi.nuovaProvincia, "+ BOLOGNA");
    EXPECT_EQ(nomi.nomeFile, dataFile("+ Bologna.tem"));
}

struct NameCase
{
    const char *file;
    const char *error;
};

class RefusedNames : public ImportazioneTemperatureTest,
                     public ::testing::WithParamInterface<NameCase>
{
};

// A refused name leaves both names empty, so the caller has nothing it could create.
TEST_P(RefusedNames, AreRefusedBeforeAnythingIsMade)
{
    const Nomi nomi = ImportazioneTemperature::nomi(
        QStringLiteral("/tmp/") + QString::fromUtf8(GetParam().file), dataDir());
    EXPECT_EQ(nomi.errore, QString::fromUtf8(GetParam().error));
    EXPECT_EQ(nomi.nuovaProvincia, QString());
    EXPECT_EQ(nomi.nomeFile, QString());
}

// The province name is limited to 20 characters including "+ ", the extension must have three
// letters after a non-empty name, and a character outside the table's code page is refused by
// name.
INSTANTIATE_TEST_SUITE_P(Data, RefusedNames,
    ::testing::Values(
        // 19 characters before the extension: 21 with "+ "
        NameCase { "Abcdefghijklmnopqrs.csv",
            "Il nome della provincia \"+ ABCDEFGHIJKLMNOPQRS\" ha 21 caratteri: il massimo "
            "è 20." },
        NameCase { "Bologna",
            "Il nome del file \"Bologna\" non termina con un'estensione di tre "
            "lettere come \".csv\"." },
        NameCase { "Bologna.cs",
            "Il nome del file \"Bologna.cs\" non termina con "
            "un'estensione di tre lettere come \".csv\"." },
        NameCase { ".csv",
            "Il nome del file \".csv\" non termina con un'estensione di tre "
            "lettere come \".csv\"." },
        NameCase { "Caffè €.csv",
            "Il nome della provincia \"+ CAFFÈ €\" contiene il carattere \"€\" (U+20AC), che la "
            "tabella delle province non può conservare." }));

// 18 letters plus "+ " make 20 characters, exactly the limit that 19 letters exceed.
TEST_F(ImportazioneTemperatureTest, EighteenCharactersMakeTheLongestName)
{
    const Nomi nomi = ImportazioneTemperature::nomi("/tmp/Abcdefghijklmnopqr.csv", dataDir());
    EXPECT_EQ(nomi.errore, QString());
    EXPECT_EQ(nomi.nuovaProvincia, "+ ABCDEFGHIJKLMNOPQR");
}

// One data line after a header, and what the table holds for it.
struct CellCase
{
    const char *what;
    const char *line;
    double nprog;
    QDate data;
    double max;
    double min;
};

// gtest finds this PrintTo for the parameter, so a failing case shows its label instead of a byte
// dump.
void PrintTo(const CellCase &c, std::ostream *os)
{
    *os << c.what;
}

class Cells : public ImportazioneTemperatureTest, public ::testing::WithParamInterface<CellCase>
{
};

TEST_P(Cells, AreConvertedAsTheHelpTextPromises)
{
    const auto rows = importato(
        csv("Prova.csv", QByteArray("NPROG,DATA,MAX,MIN\r\n") + GetParam().line + "\r\n"));
    // ASSERT stops the test here, so the indexes below are always in range.
    ASSERT_EQ(rows.size(), 1u);
    // EXPECT_DOUBLE_EQ allows a few units of rounding, so a value such as 12.34 read back from the
    // table still equals the literal.
    EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), GetParam().nprog);
    EXPECT_EQ(rows[0][1].toDate(), GetParam().data);
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), GetParam().max);
    EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), GetParam().min);
}

// Quotes around cells are removed, a two-digit year such as 21 becomes 2021, and day 366 and 29
// February are accepted in leap years.
INSTANTIATE_TEST_SUITE_P(Data, Cells,
    ::testing::Values(
        CellCase { "plain day", "121,01/05/2021,24.5,11.2", 121, QDate(2021, 5, 1), 24.5, 11.2 },
        CellCase { "negative minimum", "10,10/01/2021,4.0,-5.5", 10, QDate(2021, 1, 10), 4, -5.5 },
        CellCase {
            "two decimals", "10,10/01/2021,12.34,-9.99", 10, QDate(2021, 1, 10), 12.34, -9.99 },
        // does not fit N 5.2 with two decimals; the field keeps it with one
        CellCase {
            "minus ten and a half", "10,10/01/2021,2.0,-10.5", 10, QDate(2021, 1, 10), 2, -10.5 },
        CellCase { "the last day of a leap year", "366,31/12/2020,2.0,1.0", 366,
            QDate(2020, 12, 31), 2, 1 },
        CellCase { "29 February", "60,29/02/2012,8.0,1.0", 60, QDate(2012, 2, 29), 8, 1 },
        CellCase { "quoted cells", "\"5\",\"05/01/2021\",\"7.5\",\"2.5\"", 5, QDate(2021, 1, 5),
            7.5, 2.5 },
        CellCase { "two-digit year", "5,05/01/21,7.5,2.5", 5, QDate(2021, 1, 5), 7.5, 2.5 }));

struct Rifiutato
{
    const char *what;
    // A QByteArray, so the garbage case can carry its NUL byte with an explicit length of 4.
    QByteArray line;
    std::string errore;
};

void PrintTo(const Rifiutato &c, std::ostream *os)
{
    *os << c.what;
}

class Rifiutati : public ImportazioneTemperatureTest,
                  public ::testing::WithParamInterface<Rifiutato>
{
};

// A refused file makes no table: the check dialog never opens on it and the
// data folder is left as it was.
TEST_P(Rifiutati, NothingIsMadeAndTheMessageSaysWhere)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    const QString path = csv("Prova.csv",
        QByteArray("NPROG,DATA,MAX,MIN\r\n1,01/01/2021,6.2,0.0\r\n") + GetParam().line + "\r\n");
    EXPECT_EQ(importa(path, files).toStdString(), GetParam().errore);
    // Nothing remains in the data folder, not even the staging table of the valid line.
    EXPECT_EQ(dbfFiles(), QStringList());
}

// These shared tails end the messages below; a message must match them character for character.
const std::string kGradi
    = "Formato richiesto: Numero con 1 decimale, il punto come segno decimale (es. 12.5).";
const std::string kGiorno = "Formato richiesto: Numero con 0 decimali, da 1 a 366.";
const std::string kRegola = "Ogni riga deve avere 4 celle. Il file deve avere le celle "
                            "separate dalla virgola \",\" e il punto \".\" come segno decimale.";

// Two decimals fit (see the cell cases) but three do not; "-100.5" needs six characters against
// the five of the field; a comma, semicolon or tab used wrongly each gets its own explanation;
// non-text bytes are reported by line, position and byte value.
INSTANTIATE_TEST_SUITE_P(Data, Rifiutati,
    ::testing::Values(
        Rifiutato { "a maximum that is no number", "2,02/01/2021,abc,1.0",
            "Riga 3 del file \"Prova.csv\", colonna 3 (temp. max): \"abc\" non è un numero. "
                + kGradi },
        Rifiutato { "an empty minimum", "2,02/01/2021,5.0,",
            "Riga 3 del file \"Prova.csv\", colonna 4 (temp. min): la cella è vuota. " + kGradi },
        Rifiutato { "three decimals", "2,02/01/2021,12.345,1.0",
            "Riga 3 del file \"Prova.csv\", colonna 3 (temp. max): \"12.345\" non entra nella "
            "tabella, che tiene 5 caratteri con 2 decimali. "
                + kGradi },
        Rifiutato { "a minimum below what the table holds", "2,02/01/2021,5.0,-100.5",
            "Riga 3 del file \"Prova.csv\", colonna 4 (temp. min): \"-100.5\" non entra nella "
            "tabella, che tiene 5 caratteri con 2 decimali. "
                + kGradi },
        Rifiutato { "day 1000", "1000,02/01/2021,5.0,1.0",
            "Riga 3 del file \"Prova.csv\", colonna 1 (nr. progressivo del giorno): \"1000\" è "
            "fuori dall'intervallo da 1 a 366. "
                + kGiorno },
        Rifiutato { "day 1234", "1234,02/01/2021,5.0,1.0",
            "Riga 3 del file \"Prova.csv\", colonna 1 (nr. progressivo del giorno): \"1234\" è "
            "fuori dall'intervallo da 1 a 366. "
                + kGiorno },
        Rifiutato { "a date that does not exist", "59,31/02/2010,8.0,1.0",
            "Riga 3 del file \"Prova.csv\", colonna 2 (data): \"31/02/2010\" non è una data "
            "esistente. Formato richiesto: GG/MM/AAAA." },
        Rifiutato { "a decimal comma", "10,10/01/2021,10,5,3.5",
            "Riga 3 del file \"Prova.csv\": 5 celle invece di 4 (una virgola usata come segno "
            "decimale divide la cella in due) (\"10,10/01/2021,10,5,3.5\"). "
                + kRegola },
        Rifiutato { "an Italian spreadsheet", "10;10/01/2021;10,5;3,5",
            "Riga 3 del file \"Prova.csv\": le celle sono separate da \";\" "
            "(\"10;10/01/2021;10,5;3,5\"), come in un CSV salvato da un foglio di calcolo "
            "italiano. "
                + kRegola },
        Rifiutato { "too few cells", "x,,abc",
            "Riga 3 del file \"Prova.csv\": 3 celle invece di 4 (\"x,,abc\"). " + kRegola },
        Rifiutato { "tabs", "2\t02/01/2021\t5.0\t1.0",
            "Riga 3 del file \"Prova.csv\": le celle sono separate da tabulazioni "
            "(\"2\t02/01/2021\t5.0\t1.0\"). "
                + kRegola },
        Rifiutato { "garbage bytes", QByteArray("\x01\xFF\x00\xFE", 4),
            "Il file \"Prova.csv\" non è un file di testo: la riga 3 contiene al carattere 1 il "
            "byte 0x01, che non è un carattere. Il file deve avere le celle separate dalla "
            "virgola \",\" e il punto \".\" come segno decimale." }));

TEST_F(ImportazioneTemperatureTest, AFirstLineHoldingDataIsLost)
{
    // No header detection takes place: the first line is dropped even when it holds data, so only
    // day 2 survives.
    const auto rows = importato(csv("Prova.csv", "1,01/01/2021,6.2,0.0\n2,02/01/2021,6.3,0.1\n"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 2);
}

TEST_F(ImportazioneTemperatureTest, BlankLinesAndAHeaderAloneAreRefused)
{
    QString errore;
    // A header followed only by blank lines is reported apart from a file with no bytes at all; in
    // neither case is a table left.
    EXPECT_EQ(importato(csv("Vuoto.csv", "NPROG,DATA,MAX,MIN\n\n\n"), &errore).size(), 0u);
    EXPECT_EQ(errore.toStdString(),
        "Il file \"Vuoto.csv\" non ha righe di dati dopo l'intestazione: non c'è nulla da "
        "importare.");
    EXPECT_EQ(importato(csv("Nulla.csv", ""), &errore).size(), 0u);
    EXPECT_EQ(errore.toStdString(), "Il file \"Nulla.csv\" è vuoto: non c'è nulla da importare.");
    EXPECT_EQ(dbfFiles(), QStringList());
}

TEST_F(ImportazioneTemperatureTest, KeepsTheOrderOfTheFile)
{
    // The blank line is skipped, and records keep the file's order with no sorting and no removal
    // of the repeated day 3.
    const auto rows = importato(
        csv("Prova.csv", "h\n3,03/01/2021,1,1\n\n1,01/01/2021,1,1\n3,03/01/2021,1,1\n"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].toInt(), 3);
    EXPECT_EQ(rows[1][0].toInt(), 1);
    EXPECT_EQ(rows[2][0].toInt(), 3);
}

TEST_F(ImportazioneTemperatureTest, OnlyTheConvertedTableIsLeft)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    EXPECT_TRUE(files.tabella.startsWith(dataDir() + "Provvisorio"));
    ASSERT_EQ(importa(csv("Prova.csv", "h\n1,01/01/2021,1,1\n"), files), QString());
    // After a successful import the staging table is the only .dbf in the data folder.
    EXPECT_EQ(dbfFiles(), QStringList { QFileInfo(files.tabella).fileName() });
}

TEST_F(ImportazioneTemperatureTest, AnUnreadableFileLeavesNothing)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    // This file was never written, so the error must name it and no table may appear.
    const QString errore = importa(m_dir.root() + "/csv/Manca.csv", files);
    EXPECT_TRUE(errore.contains("Manca.csv")) << errore.toStdString();
    EXPECT_EQ(dbfFiles(), QStringList());
}

TEST_F(ImportazioneTemperatureTest, StagingNumbersAreNeverShared)
{
    const FileAppoggio first = fileAppoggio(dataDir());
    // Creating the first staging table takes its number, so the next call must pick a different
    // name.
    ASSERT_TRUE(CreaFile(first.tabella));
    const FileAppoggio second = fileAppoggio(dataDir());
    EXPECT_NE(second.tabella, first.tabella);
}

// A value the table refuses although the file reads stops the conversion
// with the CSV line that holds it, and leaves nothing. The temperature layout
// cannot produce one, so a narrower typed table shows the rule.
TEST_F(ImportazioneTemperatureTest, AValueTheTableRefusesStopsAtItsLine)
{
    const QString path
        = csv("Largo.csv", "NPROG,DATA,MAX,MIN\n1,01/01/2021,5,1\n\n2,02/01/2021,99.99,1\n");
    const QString tabella = dataFile("Provvisorio1.dbf");
    // The creator handed to the conversion makes MAX an N 2.0 field, which cannot hold 99.99
    // although the CSV cell reads as a number.
    const auto stretta = [](const QString &file, QString *) {
        DBFileSpec spec;
        return spec.create(file,
            { { "NPROG", 'N', 3, 0 }, { "DATA", 'D', 8, 0 }, { "MAX", 'N', 2, 0 },
                { "MIN", 'N', 5, 2 } });
    };
    const QString errore = CsvStaging::converti(path, colonne(), tabella, stretta);
    EXPECT_TRUE(errore.startsWith("Riga 4 del file \"Largo.csv\": ")) << errore.toStdString();
    EXPECT_TRUE(errore.contains("99.99")) << errore.toStdString();
    // The table created by the lambda is removed when the conversion stops.
    EXPECT_EQ(dbfFiles(), QStringList());
}

TEST_F(ImportazioneTemperatureTest, TheShippedExampleBecomesATableOfItsDays)
{
    // TV_SOURCE_DIR points to the source tree, so the example is read where it is kept, not
    // copied.
    const auto rows = importato(QString(TV_SOURCE_DIR) + "/shipped/examples/Nomeprovincia.csv");
    // The example holds days 1 to 243, the first of them on 1 January 2021.
    ASSERT_EQ(rows.size(), 243u);
    EXPECT_EQ(rows.front()[0].toInt(), 1);
    EXPECT_EQ(rows.front()[1].toDate(), QDate(2021, 1, 1));
    EXPECT_EQ(rows.back()[0].toInt(), 243);
    EXPECT_EQ(ImportazioneTemperature::nomi(
                  QString(TV_SOURCE_DIR) + "/shipped/examples/Nomeprovincia.csv", dataDir())
                  .nuovaProvincia,
        "+ NOMEPROVINCIA");
}

} // namespace
