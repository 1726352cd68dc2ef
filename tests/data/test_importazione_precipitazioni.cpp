// The rain and irrigation import turns a CSV file into a typed table of
// date, rain and irrigation, and reads that table back as rows.

#include "data_fixture.h"

#include "FailingReads.h"

#include "data/ImportazionePrecipitazioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using namespace ImportazionePrecipitazioni;

class ImportazionePrecipitazioniTest : public DataTest
{
protected:
    // A CSV file in a folder of its own (not the data folder), written byte by byte.
    QString csv(const QByteArray &bytes)
    {
        QDir().mkpath(m_dir.root() + "/csv");
        const QString path = m_dir.root() + "/csv/Piogge.csv";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QStringList dbfFiles() const
    {
        return QDir(dataDir()).entryList({ "*.dbf", "*.DBF" }, QDir::Files);
    }
};

TEST_F(ImportazionePrecipitazioniTest, TheTypedTableIsNamedWithARunNumber)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    const QString n = files.tabella.mid(dataDir().size() + 7).chopped(4);
    EXPECT_EQ(files.tabella, dataDir() + "Tabella" + n + ".dbf");
    bool numero = false;
    n.toLongLong(&numero);
    EXPECT_TRUE(numero) << n.toStdString();
}

TEST_F(ImportazionePrecipitazioniTest, EachCellIsStoredAsWritten)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    const QString errore = importa(csv("DATA,PREC,IRRI\r\n"
                                       "02/03/2026,12.3,123.4\r\n"
                                       "03/03/2026,,0\r\n"
                                       "\"29/02/2028\",0.0,-1.5\r\n"
                                       "04/03/26,999.9,5\r\n"),
        files);
    ASSERT_EQ(errore.toStdString(), "");
    EXPECT_EQ(dbfFiles(), QStringList { QFileInfo(files.tabella).fileName() });

    QString letto = "?";
    const std::vector<RigaPrecipitazioni> righe = leggi(files.tabella, &letto);
    EXPECT_EQ(letto, QString());
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0].data, QDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(righe[0].prec, 12.3);
    EXPECT_DOUBLE_EQ(righe[0].irri, 123.4);
    EXPECT_EQ(righe[1].data, QDate(2026, 3, 3));
    EXPECT_DOUBLE_EQ(righe[1].prec, 0); // an empty cell: no rain that day
    EXPECT_DOUBLE_EQ(righe[1].irri, 0);
    EXPECT_EQ(righe[2].data, QDate(2028, 2, 29));
    EXPECT_DOUBLE_EQ(righe[2].irri, -1.5); // the recomputation passes it over
    EXPECT_EQ(righe[3].data, QDate(2026, 3, 4));
    EXPECT_DOUBLE_EQ(righe[3].prec, 999.9);
}

TEST_F(ImportazionePrecipitazioniTest, AnyFiveCharacterValueIsKeptWhole)
{
    // The field keeps fewer decimals when that is what fits, so a whole
    // number of five characters is stored as it is (and later passed over by
    // the recomputation's limits), never cut to another number.
    const FileAppoggio files = fileAppoggio(dataDir());
    ASSERT_EQ(importa(csv("DATA,PREC,IRRI\r\n02/03/2026,99999,-9999\r\n"), files), QString());
    const std::vector<RigaPrecipitazioni> righe = leggi(files.tabella);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0].prec, 99999);
    EXPECT_DOUBLE_EQ(righe[0].irri, -9999);
}

struct Rifiutato
{
    const char *what;
    QByteArray csv;
    std::string errore;
};

void PrintTo(const Rifiutato &c, std::ostream *os)
{
    *os << c.what;
}

class FileRifiutati : public ImportazionePrecipitazioniTest,
                      public ::testing::WithParamInterface<Rifiutato>
{
};

// A refused file makes no table at all: nothing reaches the check dialog, and
// nothing stays in the data folder.
TEST_P(FileRifiutati, NothingIsMadeAndTheMessageSaysWhere)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    EXPECT_EQ(importa(csv(GetParam().csv), files).toStdString(), GetParam().errore);
    EXPECT_EQ(dbfFiles(), QStringList());
}

const std::string kRegola = "Il file deve avere le celle separate dalla virgola \",\" e il "
                            "punto \".\" come segno decimale.";
const std::string kNumero
    = "Formato richiesto: Numero con 1 decimale, il punto come segno decimale (es. 12.5).";

INSTANTIATE_TEST_SUITE_P(Data, FileRifiutati,
    ::testing::Values(
        Rifiutato { "rain not available", "DATA,PREC,IRRI\n02/03/2026,4,0\n03/03/2026,n.d.,0\n",
            "Riga 3 del file \"Piogge.csv\", colonna 2 (precipitazioni): \"n.d.\" non è un "
            "numero. "
                + kNumero },
        Rifiutato { "two decimals", "DATA,PREC,IRRI\n02/03/2026,12.34,0\n",
            "Riga 2 del file \"Piogge.csv\", colonna 2 (precipitazioni): \"12.34\" non entra "
            "nella tabella, che tiene 5 caratteri con 1 decimale. "
                + kNumero },
        Rifiutato { "too much irrigation", "DATA,PREC,IRRI\n02/03/2026,0,1234.5\n",
            "Riga 2 del file \"Piogge.csv\", colonna 3 (irrigazioni): \"1234.5\" non entra "
            "nella tabella, che tiene 5 caratteri con 1 decimale. "
                + kNumero },
        Rifiutato { "a day that does not exist", "DATA,PREC,IRRI\n31/02/2010,1,0\n",
            "Riga 2 del file \"Piogge.csv\", colonna 1 (data): \"31/02/2010\" non è una data "
            "esistente. Formato richiesto: Data (GG/MM/AAAA)." },
        Rifiutato { "no date", "DATA,PREC,IRRI\n,1,0\n",
            "Riga 2 del file \"Piogge.csv\", colonna 1 (data): la cella è vuota. Formato "
            "richiesto: Data (GG/MM/AAAA)." },
        Rifiutato { "a decimal comma", "DATA,PREC,IRRI\n03/03/2026,12,5,7\n",
            "Riga 2 del file \"Piogge.csv\": 4 celle invece di 3 (una virgola usata come segno "
            "decimale divide la cella in due) (\"03/03/2026,12,5,7\"). Ogni riga deve avere 3 "
            "celle. "
                + kRegola },
        Rifiutato { "an Italian spreadsheet", "DATA;PREC;IRRI\r\n03/03/2026;12,5;0\r\n",
            "Riga 2 del file \"Piogge.csv\": le celle sono separate da \";\" "
            "(\"03/03/2026;12,5;0\"), come in un CSV salvato da un foglio di calcolo italiano. "
            "Ogni riga deve avere 3 celle. "
                + kRegola },
        Rifiutato { "tabs", "DATA\tPREC\tIRRI\n03/03/2026\t12.5\t0\n",
            "Riga 2 del file \"Piogge.csv\": le celle sono separate da tabulazioni "
            "(\"03/03/2026\t12.5\t0\"). Ogni riga deve avere 3 celle. "
                + kRegola },
        Rifiutato {
            "an empty file", "", "Il file \"Piogge.csv\" è vuoto: non c'è nulla da importare." },
        Rifiutato { "a header alone", "DATA,PREC,IRRI\r\n",
            "Il file \"Piogge.csv\" non ha righe di dati dopo l'intestazione: non c'è nulla "
            "da importare." },
        Rifiutato { "garbage bytes", QByteArray("\x89PNG\r\n\x1A\n\x00\x00", 10),
            "Il file \"Piogge.csv\" non è un file di testo: la riga 2 contiene al carattere 1 "
            "il byte 0x1a, che non è un carattere. "
                + kRegola }));

// A row the disk does not give ends no import short without a word: no row
// is handed on, and the driver's reason is.
TEST_F(ImportazionePrecipitazioniTest, ARowTheDiskCannotReadGivesNoRows)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    ASSERT_EQ(importa(csv("DATA,PREC,IRRI\r\n"
                          "02/03/2026,12.3,0\r\n"
                          "03/03/2026,4,0\r\n"
                          "04/03/2026,5,0\r\n"),
                  files),
        QString());
    const auto disco = FailingReads::ofRecords(files.tabella, 2, 2);
    QString errore;
    EXPECT_TRUE(leggi(files.tabella, &errore).empty());
    EXPECT_EQ(errore.toStdString(), FailingReads::sentenceFor(files.tabella).toStdString());
}

// The typed table is a file in the data folder, which a failing disk or
// another program may change before OK: a cell whose text is no number or
// date, or a table whose file disagrees with its header, gives no row at all
// (never a rain of 0, nor a day the balance seems to lack), and the driver's
// sentence names the table.
struct TabellaGuasta
{
    const char *what;
    std::function<void(const QString &tabella)> guasta;
    std::function<QString(const QString &nome)> errore; // from the table's file name
};

void PrintTo(const TabellaGuasta &c, std::ostream *os)
{
    *os << c.what;
}

// Puts text into field pos (from 1) of record r, byte for byte.
void scriviCella(const QString &tabella, int r, int pos, const QByteArray &testo)
{
    DBServer db(tabella);
    ASSERT_TRUE(db.isOpen() && db.goTo(r));
    const DBStructure campi = db.dbStruct();
    int at = 1; // after the deletion flag
    for (int i = 0; i < pos - 1; ++i)
        at += campi[std::size_t(i)].length;
    const int larghezza = campi[std::size_t(pos - 1)].length;
    QByteArray record = db.recordBytes();
    record.replace(at, larghezza, testo.rightJustified(larghezza, ' '));
    ASSERT_TRUE(db.restoreRecord(record));
    ASSERT_TRUE(db.commit());
}

// The header's count of rows and the length of its header and of a row.
void intestazione(const QString &tabella, int &lunghezza, int &riga)
{
    QFile f(tabella);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray testa = f.read(12);
    lunghezza = quint8(testa[8]) | quint8(testa[9]) << 8;
    riga = quint8(testa[10]) | quint8(testa[11]) << 8;
}

class TabelleGuaste : public ImportazionePrecipitazioniTest,
                      public ::testing::WithParamInterface<TabellaGuasta>
{
};

TEST_P(TabelleGuaste, GiveNoRowsAndTheDriversSentence)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    ASSERT_EQ(importa(csv("DATA,PREC,IRRI\r\n"
                          "02/03/2026,12.3,0\r\n"
                          "03/03/2026,4,1.5\r\n"
                          "04/03/2026,5,0\r\n"),
                  files),
        QString());
    GetParam().guasta(files.tabella);
    QString errore;
    EXPECT_TRUE(leggi(files.tabella, &errore).empty());
    EXPECT_EQ(
        errore.toStdString(), GetParam().errore(QFileInfo(files.tabella).fileName()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Guasti, TabelleGuaste,
    ::testing::Values(
        TabellaGuasta { "RainThatIsNoNumber", [](const QString &t) { scriviCella(t, 2, 2, "4x"); },
            [](const QString &nome) {
                return QStringLiteral("Tabella %1 danneggiata al record 2: il campo PREC "
                                      "contiene \"4x\", che non è un numero.")
                    .arg(nome);
            } },
        TabellaGuasta { "IrrigationThatIsNoNumber",
            [](const QString &t) { scriviCella(t, 3, 3, "-.-"); },
            [](const QString &nome) {
                return QStringLiteral("Tabella %1 danneggiata al record 3: il campo IRRI "
                                      "contiene \"-.-\", che non è un numero.")
                    .arg(nome);
            } },
        TabellaGuasta { "DateThatIsNoDate",
            [](const QString &t) { scriviCella(t, 1, 1, "2026x302"); },
            [](const QString &nome) {
                return QStringLiteral("Tabella %1 danneggiata al record 1: il campo DATA "
                                      "contiene \"2026x302\", che non è una data.")
                    .arg(nome);
            } },
        TabellaGuasta { "CutInTheMiddleOfARow",
            [](const QString &t) {
                int lunghezza = 0;
                int riga = 0;
                intestazione(t, lunghezza, riga);
                QFile f(t);
                ASSERT_TRUE(f.resize(lunghezza + riga + riga / 2));
            },
            [](const QString &nome) {
                return QStringLiteral("Il file \"%1\" è danneggiato: registra 3 record ma ne "
                                      "contiene per intero solo 1.")
                    .arg(nome);
            } },
        TabellaGuasta { "RowsBeyondTheCount",
            [](const QString &t) {
                QFile f(t);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.seek(4));
                ASSERT_EQ(f.write(QByteArray("\x02\x00\x00\x00", 4)), 4);
            },
            [](const QString &nome) {
                return QStringLiteral("Il file \"%1\" è danneggiato: registra 2 record ma ne "
                                      "contiene per intero 3.")
                    .arg(nome);
            } }),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(ImportazionePrecipitazioniTest, AMissingTableIsReported)
{
    QString errore;
    EXPECT_TRUE(leggi(dataDir() + "Tabella1.dbf", &errore).empty());
    EXPECT_TRUE(errore.contains("Tabella1.dbf")) << errore.toStdString();
}

} // namespace
