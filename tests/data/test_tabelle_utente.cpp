// A user's own provinces: which are offered for removal, how the province
// row of an import is written, how the converted table takes its place and
// how a province is removed.

#include "data_fixture.h"

#include "FailingReads.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "data/ImportazioneTemperature.h"
#include "data/Province.h"
#include "data/TabelleUtente.h"
#include "data/Tem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const DBStructure kProvince { { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 },
    { "LATITUD", 'C', 4, 0 } };

class TabelleUtenteTest : public DataTest
{
protected:
    // The province table with these rows (name, latitude), indexed on the name.
    void province(const std::vector<std::pair<QString, QString>> &rows)
    {
        std::vector<std::vector<QVariant>> values;
        for (const auto &[nome, lat] : rows)
            values.push_back({ nome, QString(), lat });
        writeRows(dataFile("Province.IRR"), kProvince, values);
        DBServer table(dataFile("Province.IRR"));
        ASSERT_TRUE(table.createIndex(dataFile("Province.ntx"), "_Field->Nome"));
    }

    // Every live row, in record order, as "NOME|LATITUD" (name trimmed).
    QStringList righe()
    {
        QStringList out;
        DBServer table(dataFile("Province.IRR"));
        for (table.goTop(); !table.eof(); table.skip())
            out << table.fieldGet("NOME").toString().trimmed() + "|"
                    + table.fieldGet("LATITUD").toString().trimmed();
        return out;
    }

    int recordCount()
    {
        DBServer table(dataFile("Province.IRR"));
        return table.recCount();
    }

    void file(const QString &name, const QByteArray &bytes = "x")
    {
        QFile f(dataFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QStringList files() const { return QDir(dataDir()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(TabelleUtenteTest, OnlyUserProvincesOtherThanTheCurrentOneAreOffered)
{
    province({ { "FERRARA", "44.8" }, { "+ ZETA", "45.0" }, { "+ ALFA", "44.0" },
        { "+ CORRENTE", "41.0" }, { "+BETA", "40.0" } });
    EXPECT_EQ(TabelleUtente::elenco("+ CORRENTE          "), (QStringList { "+ ALFA", "+ ZETA" }));
    EXPECT_EQ(TabelleUtente::elenco("FERRARA"), (QStringList { "+ ALFA", "+ CORRENTE", "+ ZETA" }));
}

// A row the disk does not give may be the province written: it is not
// added again, and the list does not pass over it unsaid.
TEST_F(TabelleUtenteTest, ARowTheDiskCannotReadIsNeitherAddedAgainNorLeftOut)
{
    province({ { "FERRARA", "44.8" }, { "+ ALFA", "44.0" }, { "+ ZETA", "45.0" } });
    const QString file = dataFile("Province.IRR");
    const QString motivo = FailingReads::clauseFor(file);
    {
        const auto disco = FailingReads::ofRecords(file, 2, 2);
        EXPECT_EQ(TabelleUtente::scriviProvincia("+ ALFA", "44.5").toStdString(),
            QStringLiteral("La provincia \"+ ALFA\" non è stata registrata: %1.")
                .arg(motivo)
                .toStdString());
        QString errore;
        EXPECT_EQ(TabelleUtente::elenco("FERRARA", &errore), QStringList());
        EXPECT_EQ(errore.toStdString(),
            QStringLiteral("L'elenco delle tabelle è incompleto: %1.").arg(motivo).toStdString());
    }
    EXPECT_EQ(righe(), (QStringList { "FERRARA|44.8", "+ ALFA|44.0", "+ ZETA|45.0" }));
}

TEST_F(TabelleUtenteTest, WithNoUserProvinceTheListIsEmpty)
{
    province({ { "FERRARA", "44.8" }, { "+ SOLA", "44.0" } });
    EXPECT_EQ(TabelleUtente::elenco("+ SOLA"), QStringList());
}

TEST_F(TabelleUtenteTest, AProvinceTableThatDoesNotOpenGivesNoListAndSaysWhy)
{
    province({ { "FERRARA", "44.8" }, { "+ ALFA", "44.0" } });
    QString errore;
    EXPECT_EQ(TabelleUtente::elenco("FERRARA", &errore), QStringList { "+ ALFA" });
    EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    ASSERT_TRUE(QFile::remove(dataFile("Province.IRR")));
    EXPECT_EQ(TabelleUtente::elenco("FERRARA", &errore), QStringList());
    // The driver's sentence, which names the file once.
    EXPECT_EQ(errore,
        QStringLiteral("Impossibile aprire la tabella \"%1\": il file non esiste.")
            .arg(dataFile("Province.IRR")));
}

TEST_F(TabelleUtenteTest, ANewProvinceGetsARowOfItsOwn)
{
    province({ { "FERRARA", "44.8" }, { "+ BOLOGNA BIS", "41.0" } });
    ASSERT_EQ(TabelleUtente::scriviProvincia("+ BOLOGNA", "44.5"), QString());
    EXPECT_EQ(righe(), (QStringList { "FERRARA|44.8", "+ BOLOGNA BIS|41.0", "+ BOLOGNA|44.5" }));
    // the name index follows the new row
    Province byName;
    EXPECT_TRUE(byName.seek(QStringLiteral("+ BOLOGNA").leftJustified(20)));
}

TEST_F(TabelleUtenteTest, AnExistingRowTakesOnlyTheLatitude)
{
    // "+ BO" begins "+ BOLOGNA" but is another province
    province({ { "+ BOLOGNA", "41.0" }, { "+ BO", "40.0" }, { "FERRARA", "44.8" } });
    ASSERT_EQ(TabelleUtente::scriviProvincia("+ BO", "44.5"), QString());
    EXPECT_EQ(righe(), (QStringList { "+ BOLOGNA|41.0", "+ BO|44.5", "FERRARA|44.8" }));
}

TEST_F(TabelleUtenteTest, TheConvertedTableReplacesTheOldOneWhole)
{
    file("+ BOLOGNA.TEM", "old");
    file("Provvisorio7.dbf", "new");
    ASSERT_EQ(TabelleUtente::installa(dataFile("Provvisorio7.dbf"), dataFile("+ BOLOGNA.TEM")),
        QString());
    EXPECT_EQ(files(), QStringList { "+ BOLOGNA.TEM" });
    QFile f(dataFile("+ BOLOGNA.TEM"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new");
}

// A table the user keeps elsewhere through a link, and made private: the
// converted table takes the place of the one the link leads to, with its
// mode, and the link stays.
TEST_F(TabelleUtenteTest, TheConvertedTableReplacesTheOneALinkLeadsToAndKeepsItsMode)
{
    ASSERT_TRUE(QDir().mkpath(dataFile("proprie")));
    file("proprie/+ BOLOGNA.TEM", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(dataFile("proprie/+ BOLOGNA.TEM")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("proprie/+ BOLOGNA.TEM",
                  QFile::encodeName(dataFile("+ BOLOGNA.TEM")).constData()),
        0);
    file("Provvisorio7.dbf", "new");

    ASSERT_EQ(TabelleUtente::installa(dataFile("Provvisorio7.dbf"), dataFile("+ BOLOGNA.TEM")),
        QString());

    EXPECT_TRUE(QFileInfo(dataFile("+ BOLOGNA.TEM")).isSymLink());
    EXPECT_EQ(readFileBytes(dataFile("proprie/+ BOLOGNA.TEM")), "new");
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(dataFile("proprie/+ BOLOGNA.TEM")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(files(), QStringList { "+ BOLOGNA.TEM" });
    EXPECT_EQ(
        QDir(dataFile("proprie")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "+ BOLOGNA.TEM" });
}

TEST_F(TabelleUtenteTest, AReplacementThatFailsLeavesTheOldTableAndNoStaging)
{
    // a folder in the table's place cannot be replaced by a file
    ASSERT_TRUE(QDir().mkpath(dataFile("+ BOLOGNA.TEM")));
    QFile(dataFile("+ BOLOGNA.TEM/old")).open(QIODevice::WriteOnly);
    file("Provvisorio7.dbf", "new");
    const QString errore
        = TabelleUtente::installa(dataFile("Provvisorio7.dbf"), dataFile("+ BOLOGNA.TEM"));
    EXPECT_TRUE(errore.startsWith("Impossibile scrivere la tabella")) << errore.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dataFile("+ BOLOGNA.TEM/old")));
    EXPECT_FALSE(QFileInfo::exists(dataFile("Provvisorio7.dbf")));
}

TEST_F(TabelleUtenteTest, RemovalErasesTableIndexAndRow)
{
    province({ { "FERRARA", "44.8" }, { "+ BOLOGNA", "44.5" }, { "+ BOLOGNA BIS", "41.0" } });
    // found whatever the letter case of the files
    file("+ Bologna.tem");
    file("+ BOLOGNA.NTX");
    file("+ BOLOGNA BIS.tem");
    ASSERT_EQ(TabelleUtente::rimuovi("+ BOLOGNA", dataDir()), QString());
    EXPECT_EQ(righe(), (QStringList { "FERRARA|44.8", "+ BOLOGNA BIS|41.0" }));
    EXPECT_EQ(recordCount(), 2); // packed
    EXPECT_EQ(files().filter("+ "), QStringList { "+ BOLOGNA BIS.tem" });
    EXPECT_EQ(TabelleUtente::elenco("FERRARA"), QStringList { "+ BOLOGNA BIS" });
}

TEST_F(TabelleUtenteTest, AProvinceNeverUsedHasNoIndexAndIsRemovedAllTheSame)
{
    province({ { "+ NUOVA", "44.5" } });
    file("+ NUOVA.TEM");
    ASSERT_EQ(TabelleUtente::rimuovi("+ NUOVA", dataDir()), QString());
    EXPECT_EQ(righe(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(dataFile("+ NUOVA.TEM")));
}

TEST_F(TabelleUtenteTest, ARefusedPackLeavesTheRowHidden)
{
    province({ { "+ NUOVA", "44.5" }, { "FERRARA", "44.8" } });
    file("+ NUOVA.TEM");
    DBServer other(dataFile("Province.IRR")); // another window holds the table
    ASSERT_EQ(TabelleUtente::rimuovi("+ NUOVA", dataDir()), QString());
    EXPECT_EQ(righe(), QStringList { "FERRARA|44.8" });
    EXPECT_EQ(recordCount(), 2);
}

TEST_F(TabelleUtenteTest, ATableThatCannotBeErasedRemovesNothing)
{
    province({ { "+ NUOVA", "44.5" } });
    ASSERT_TRUE(QDir().mkpath(dataFile("+ NUOVA.TEM")));
    QFile(dataFile("+ NUOVA.TEM/x")).open(QIODevice::WriteOnly);
    const QString errore = TabelleUtente::rimuovi("+ NUOVA", dataDir());
    EXPECT_TRUE(errore.startsWith("La tabella non è stata rimossa")) << errore.toStdString();
    EXPECT_EQ(righe(), QStringList { "+ NUOVA|44.5" });
}

// A province table whose file was cut short takes no change: the table file
// is not erased either, so the tables and their list never part.
TEST_F(TabelleUtenteTest, ADamagedProvinceTableRemovesNothing)
{
    province({ { "FERRARA", "44.8" }, { "+ NUOVA", "44.5" } });
    file("+ NUOVA.TEM", "tabella");
    QByteArray elenco = readFileBytes(dataFile("Province.IRR"));
    elenco.chop(10); // the end-of-file mark and part of the last row
    writeFileBytes(dataFile("Province.IRR"), elenco);
    EXPECT_EQ(TabelleUtente::rimuovi("+ NUOVA", dataDir()),
        "La tabella non è stata rimossa: il file \"Province.IRR\" è danneggiato: registra 2 "
        "record ma ne contiene per intero solo 1.");
    EXPECT_EQ(readFileBytes(dataFile("+ NUOVA.TEM")), "tabella");
    EXPECT_EQ(readFileBytes(dataFile("Province.IRR")), elenco);
}

TEST_F(TabelleUtenteTest, ARowTheFileDoesNotLetGoIsSaid)
{
    province({ { "FERRARA", "44.8" }, { "+ NUOVA", "44.5" } });
    file("+ NUOVA.TEM");
    QFile f(dataFile("Province.IRR"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(12);
    const qint64 secondRow
        = (quint8(head[8]) | quint8(head[9]) << 8) + (quint8(head[10]) | quint8(head[11]) << 8);
    f.close();
    QString errore;
    {
        FileSizeLimit limit(secondRow); // the row of "+ NUOVA" cannot be rewritten
        errore = TabelleUtente::rimuovi("+ NUOVA", dataDir());
    }
    // One sentence, naming the table once.
    EXPECT_EQ(errore,
        QStringLiteral("La tabella è stata rimossa, ma non la sua riga nell'elenco delle "
                       "province: impossibile salvare il record 2: errore di scrittura in "
                       "\"%1\": il disco è pieno.")
            .arg(dataFile("Province.IRR")));
    EXPECT_FALSE(QFileInfo::exists(dataFile("+ NUOVA.TEM")));
}

// A user table's name as the file's name gives it, however the system that
// made the file spelt it: the same letters make the same province, stored
// in the table's code page; a character it cannot keep is refused by name.
struct StoredName
{
    const char *file; // UTF-8
    const char *province; // as the import names it, UTF-8
    const char *table; // in the data folder, UTF-8
    QByteArray nome; // NOME as the file keeps it, code page 850
};

void PrintTo(const StoredName &c, std::ostream *os)
{
    *os << c.file;
}

class StoredNames : public TabelleUtenteTest, public ::testing::WithParamInterface<StoredName>
{
};

TEST_P(StoredNames, AreStoredAsTheLettersTheyShow)
{
    province({ { "FERRARA", "44.8" } });
    const StoredName c = GetParam();
    const ImportazioneTemperature::Nomi nomi
        = ImportazioneTemperature::nomi("/tmp/" + QString::fromUtf8(c.file), dataDir());
    ASSERT_EQ(nomi.errore, QString());
    EXPECT_EQ(nomi.nuovaProvincia, QString::fromUtf8(c.province));
    EXPECT_EQ(nomi.nomeFile, dataFile(QString::fromUtf8(c.table)));
    ASSERT_EQ(TabelleUtente::scriviProvincia(nomi.nuovaProvincia, "44.5"), QString());
    const QByteArray bytes = readFileBytes(dataFile("Province.IRR"));
    EXPECT_TRUE(bytes.contains(c.nome.leftJustified(20, ' ')))
        << QString::fromLatin1(bytes.toHex(' ')).toStdString();
    EXPECT_EQ(righe(),
        (QStringList { "FERRARA|44.8", QString::fromUtf8(c.province) + QStringLiteral("|44.5") }));
}

INSTANTIATE_TEST_SUITE_P(Names, StoredNames,
    ::testing::Values(
        // "i" and a combining grave accent, as another system may write "ì"
        StoredName { "Forli\xCC\x80.csv", "+ FORLÌ", "+ Forlì.tem", "+ FORL\xDE" },
        // the accent inside a longer name
        StoredName { "Citta\xCC\x80 di Castello.csv", "+ CITTÀ DI CASTELLO",
            "+ Città di Castello.tem", "+ CITT\xB7 DI CASTELLO" },
        // already composed: the same
        StoredName { "Forlì.csv", "+ FORLÌ", "+ Forlì.tem", "+ FORL\xDE" },
        // the apostrophe a word processor types
        StoredName { "Sant’Agata.csv", "+ SANT'AGATA", "+ Sant'Agata.tem", "+ SANT'AGATA" }));

struct RefusedName
{
    const char *file; // UTF-8
    const char *error;
};

void PrintTo(const RefusedName &c, std::ostream *os)
{
    *os << c.file;
}

class RefusedNames : public TabelleUtenteTest, public ::testing::WithParamInterface<RefusedName>
{
};

TEST_P(RefusedNames, NameTheCharacterTheTableCannotKeep)
{
    const ImportazioneTemperature::Nomi nomi
        = ImportazioneTemperature::nomi("/tmp/" + QString::fromUtf8(GetParam().file), dataDir());
    EXPECT_EQ(nomi.errore.toStdString(), GetParam().error);
    EXPECT_EQ(nomi.nuovaProvincia, QString());
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedNames,
    ::testing::Values(RefusedName { "Euro€.csv",
                          "Il nome della provincia \"+ EURO€\" contiene il carattere \"€\" "
                          "(U+20AC), che la tabella delle province non può conservare." },
        // an accent no letter of the code page composes with
        RefusedName { "Q\xCC\x80.csv",
            "Il nome della provincia \"+ Q\xCC\x80\" contiene il carattere \"\xCC\x80\" "
            "(U+0300), che la tabella delle province non può conservare." },
        // the first one only, beyond the basic plane as well
        RefusedName { "Orto🌱€.csv",
            "Il nome della provincia \"+ ORTO🌱€\" contiene il carattere \"🌱\" (U+1F331), "
            "che la tabella delle province non può conservare." }));

} // namespace
