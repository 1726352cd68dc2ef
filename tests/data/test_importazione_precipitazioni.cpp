// The rain and irrigation import turns a CSV file into a typed table of
// date, rain and irrigation, and reads that table back as rows.

#include "data_fixture.h"

#include "data/ImportazionePrecipitazioni.h"

#include <QDir>
#include <QFile>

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

TEST_F(ImportazionePrecipitazioniTest, StagingNamesShareOneRunNumber)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    const QString n = files.tabella.mid(dataDir().size() + 7).chopped(4);
    EXPECT_EQ(files.tabella, dataDir() + "Tabella" + n + ".dbf");
    EXPECT_EQ(files.testo, dataDir() + "TabTemp" + n + ".dbf");
    EXPECT_FALSE(n.isEmpty());
}

TEST_F(ImportazionePrecipitazioniTest, EachCellBecomesWhatTheTypedTableHolds)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    const QString errore = importa(csv("DATA,PREC,IRRI\r\n"
                                       "02/03/2026,12.34,123.456\r\n"
                                       "03/03/2026,12,5,7\r\n"
                                       "31/02/2010,,-1.5\r\n"
                                       "29/02/2028,x,0.0\r\n"),
        files);
    ASSERT_EQ(errore, QString());
    EXPECT_EQ(dbfFiles(), QStringList { QFileInfo(files.tabella).fileName() });

    QString letto = "?";
    const std::vector<RigaPrecipitazioni> righe = leggi(files.tabella, &letto);
    EXPECT_EQ(letto, QString());
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0].data, QDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(righe[0].prec, 12.3); // five characters kept, one decimal stored
    EXPECT_DOUBLE_EQ(righe[0].irri, 123.4);
    EXPECT_DOUBLE_EQ(righe[1].prec, 12); // a decimal comma splits the cell
    EXPECT_DOUBLE_EQ(righe[1].irri, 5);
    EXPECT_FALSE(righe[2].data.isValid()); // no such day
    EXPECT_DOUBLE_EQ(righe[2].prec, 0); // an empty cell
    EXPECT_DOUBLE_EQ(righe[2].irri, -1.5);
    EXPECT_EQ(righe[3].data, QDate(2028, 2, 29));
    EXPECT_DOUBLE_EQ(righe[3].prec, 0); // no number
}

TEST_F(ImportazionePrecipitazioniTest, AnyFiveCharacterValueIsKeptWhole)
{
    // The field keeps fewer decimals when that is what fits, so whatever
    // the staged cell holds is stored as it is (and later passed over by the
    // recomputation's limits), never cut to another number.
    const FileAppoggio files = fileAppoggio(dataDir());
    ASSERT_EQ(importa(csv("DATA,PREC,IRRI\r\n02/03/2026,99999,-9999\r\n"), files), QString());
    const std::vector<RigaPrecipitazioni> righe = leggi(files.tabella);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0].prec, 99999);
    EXPECT_DOUBLE_EQ(righe[0].irri, -9999);
}

TEST_F(ImportazionePrecipitazioniTest, HeaderOnlyGivesAnEmptyTable)
{
    const FileAppoggio files = fileAppoggio(dataDir());
    ASSERT_EQ(importa(csv("DATA,PREC,IRRI\r\n"), files), QString());
    EXPECT_TRUE(leggi(files.tabella).empty());
}

TEST_F(ImportazionePrecipitazioniTest, AMissingTableIsReported)
{
    QString errore;
    EXPECT_TRUE(leggi(dataDir() + "Tabella1.dbf", &errore).empty());
    EXPECT_TRUE(errore.contains("Tabella1.dbf")) << errore.toStdString();
}

} // namespace
