/*
 * Each test builds its table file in a fresh data folder, either with a Crea function or with
 * writeRows, then writes through one object and checks the values through a second object on the
 * same file. Closing the writer before the reader opens the file ensures that the values come from
 * disk. The balance cases use a parameterised suite whose values lie on either side of each
 * numeric field's width.
 */
#include "data/Bilancio.h"
#include "data/Formule.h"
#include "data/ImportTables.h"
#include "data/ProfiloUtente.h"
#include "data/Province.h"
#include "data/RA.h"
#include "data/Tem.h"
#include "data_fixture.h"

#include <QDate>
#include <QFile>

// Values written through a table class's accessors read back through a new
// object on the same file; values wider than their field are refused and
// leave the record as it was.
namespace {

class BalanceAccess : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The session's balance name matches the file created next, which is the file the Bilancio
        // objects below open.
        session().cFileBilancio = "Utente45296";
        ASSERT_TRUE(CreaBilancio(dataFile("Utente45296.irr")));
    }
};

TEST_F(BalanceAccess, EveryFieldRoundTripsThroughItsAccessors)
{
    {
        // The scope closes the writer before the reader opens the file.
        Bilancio b;
        ASSERT_TRUE(b.append());
        EXPECT_TRUE(b.Nprog(64));
        EXPECT_TRUE(b.Data(QDate(2006, 3, 5)));
        EXPECT_TRUE(b.Max(18.5));
        EXPECT_TRUE(b.Min(-9.9));
        EXPECT_TRUE(b.Ra(12.34));
        EXPECT_TRUE(b.Et0(3.21));
        EXPECT_TRUE(b.Et0cd(2.5));
        EXPECT_TRUE(b.Kc(0.85));
        EXPECT_TRUE(b.Etc(2.73));
        EXPECT_TRUE(b.Pdf(QString("090")));
        EXPECT_TRUE(b.Etf(2.1));
        EXPECT_TRUE(b.Prec(999.9));
        EXPECT_TRUE(b.Irri(0));
        EXPECT_TRUE(b.Deficit(-9999.99));
        EXPECT_TRUE(b.Risultato(QString("*** IRRIGA")));
        ASSERT_TRUE(b.commit());
        b.close();
    }
    Bilancio b;
    ASSERT_EQ(b.recCount(), 1);
    EXPECT_EQ(b.Nprog().toDouble(), 64);
    EXPECT_EQ(b.Data().toDate(), QDate(2006, 3, 5));
    EXPECT_DOUBLE_EQ(b.Max().toDouble(), 18.5);
    EXPECT_DOUBLE_EQ(b.Min().toDouble(), -9.9);
    EXPECT_DOUBLE_EQ(b.Ra().toDouble(), 12.34);
    EXPECT_DOUBLE_EQ(b.Et0().toDouble(), 3.21);
    EXPECT_DOUBLE_EQ(b.Et0cd().toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(b.Kc().toDouble(), 0.85);
    EXPECT_DOUBLE_EQ(b.Etc().toDouble(), 2.73);
    EXPECT_EQ(b.Pdf().toString(), "090");
    EXPECT_DOUBLE_EQ(b.Etf().toDouble(), 2.1);
    EXPECT_DOUBLE_EQ(b.Prec().toDouble(), 999.9);
    EXPECT_DOUBLE_EQ(b.Irri().toDouble(), 0);
    EXPECT_DOUBLE_EQ(b.Deficit().toDouble(), -9999.99);
    // Character fields come back padded with spaces to their width: 10 characters plus 3 spaces
    // make 13.
    EXPECT_EQ(b.Risultato().toString(), "*** IRRIGA   ");
    // readers by position see the same values
    EXPECT_EQ(b.fieldGet(15).toString(), "*** IRRIGA   ");
}

TEST_F(BalanceAccess, AdviceTextsKeepTheirExactWidth)
{
    Bilancio b;
    ASSERT_TRUE(b.append());
    // The texts are 10, 13 and 11 characters long; each reads back padded to 13, so the longest
    // fills the field exactly.
    for (const QString advice : { "*** IRRIGA", "**  PREPARATI", "*   ASPETTA" }) {
        ASSERT_TRUE(b.Risultato(advice));
        EXPECT_EQ(b.Risultato().toString(), advice.leftJustified(13)) << advice.toStdString();
    }
}

// One write: the field name, the value to store, and whether the store should accept it.
struct WidthCase
{
    const char *field;
    double value;
    bool fits;
};

// Names each case by field and value in test output.
void PrintTo(const WidthCase &c, std::ostream *os)
{
    *os << c.field << " " << c.value;
}

// Takes the balance file set-up from BalanceAccess and the cases from the parameter interface.
class BalanceWidths : public BalanceAccess, public ::testing::WithParamInterface<WidthCase>
{
};

// A value is stored with fewer decimals when only that fits its width (a
// minimum of -10.0 in N 4.1 reads back as -10); a value that does not fit at
// all is refused, and the record keeps its old value and its neighbours.
TEST_P(BalanceWidths, ValuesFitOrAreRefusedWithoutHarm)
{
    const WidthCase &c = GetParam();
    Bilancio b;
    ASSERT_TRUE(b.append());
    // Neighbouring fields get known values, so the checks can show that a refused write leaves
    // them alone.
    ASSERT_TRUE(b.Nprog(7));
    ASSERT_TRUE(b.Risultato(QString("*   ASPETTA")));
    // Storing 1.0 first gives a refused write a visible value to leave behind.
    ASSERT_TRUE(b.fieldPut(c.field, 1.0));
    EXPECT_EQ(b.fieldPut(c.field, c.value), c.fits);
    ASSERT_TRUE(b.commit());
    b.close();

    Bilancio again;
    EXPECT_DOUBLE_EQ(again.fieldGet(c.field).toDouble(), c.fits ? c.value : 1.0);
    // When the case is NPROG itself, the value 7 has been overwritten.
    if (QString(c.field) != "NPROG") {
        EXPECT_EQ(again.Nprog().toDouble(), 7);
    }
    EXPECT_EQ(again.Risultato().toString(), "*   ASPETTA  ");
}

INSTANTIATE_TEST_SUITE_P(Data, BalanceWidths,
    ::testing::Values(WidthCase { "MAX", 99.9, true }, WidthCase { "MIN", -9.9, true },
        WidthCase { "MIN", -10.0, true }, WidthCase { "MAX", 100.0, true },
        WidthCase { "MIN", -1000.0, false }, WidthCase { "MAX", 10000.0, false },
        WidthCase { "PREC", -99.9, true }, WidthCase { "IRRI", 100000.0, false },
        WidthCase { "KC", -9.99, true }, WidthCase { "KC", 100000.0, false },
        WidthCase { "ETF", 9999.99, true }, WidthCase { "ET0", -1000000.0, false },
        WidthCase { "DEFICIT", 99999.99, true }, WidthCase { "DEFICIT", -10000000.0, false },
        WidthCase { "NPROG", 999, true }, WidthCase { "NPROG", -99, true },
        WidthCase { "NPROG", 1000, false }));

TEST_F(DataTest, ProvinceAccessorsRoundTripAndLeaveBacinoBlank)
{
    // No rows: the table starts empty and the accessors append the only record.
    writeRows(dataFile("Province.IRR"),
        { { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 }, { "LATITUD", 'C', 4, 0 } }, {});
    {
        Province p;
        ASSERT_TRUE(p.append());
        EXPECT_TRUE(p.Nome(QString("+ MIO")));
        EXPECT_TRUE(p.Latitud(QString("40.9")));
        ASSERT_TRUE(p.commit());
    }
    Province p;
    EXPECT_EQ(p.Nome().toString(), QString("+ MIO").leftJustified(20));
    EXPECT_EQ(p.Latitud().toString(), "40.9");
    // BACINO is never written and reads back as six blanks.
    EXPECT_EQ(p.Bacino().toString(), "      ");
    // LATITUD is the third field, and at its full width of 4 it carries no padding.
    EXPECT_EQ(p.fieldGet(3).toString(), "40.9");
}

TEST_F(DataTest, RadiationRowsReadBackUnchanged)
{
    writeRows(dataFile("Ra.IRR"), { { "LATITUDINE", 'C', 4, 0 }, { "FORMULA", 'C', 200, 0 } },
        { { " 4.1", "" } });
    // 11 characters × 18 + 2 = 200, exactly the width of FORMULA.
    const QString formula = QString("NPROG*0.01+").repeated(18) + QString("12");
    ASSERT_EQ(formula.size(), 200);
    {
        RA ra;
        EXPECT_EQ(ra.Latitudine().toString(), " 4.1"); // no conversion in the server
        EXPECT_TRUE(ra.Formula(formula));
        EXPECT_TRUE(ra.Latitudine(QString("41.1")));
        ASSERT_TRUE(ra.commit());
    }
    RA ra;
    EXPECT_EQ(ra.Formula().toString(), formula);
    EXPECT_EQ(ra.Latitudine().toString(), "41.1");
    EXPECT_EQ(ra.fieldGet(2).toString(), formula);
}

TEST_F(DataTest, FormulaRowsComeInFileOrderPaddedTo200)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 21; ++i)
        rows.push_back({ QString("Z%1").arg(22 - i), QString("%1").arg(i) });
    writeRows(
        dataFile("Formule.IRR"), { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } }, rows);
    Formule f;
    for (int i = 1; i <= 21; ++i) {
        ASSERT_FALSE(f.eof());
        EXPECT_EQ(f.Formula().toString(), QString::number(i).leftJustified(200));
        EXPECT_EQ(f.Elem().toString(), QString("Z%1").arg(22 - i).leftJustified(15));
        f.skip();
    }
    // Past the last record, FORMULA reads back blank and a write to ELEM is refused.
    EXPECT_TRUE(f.eof());
    EXPECT_TRUE(f.Formula().toString().trimmed().isEmpty());
    EXPECT_TRUE(f.Elem(QString("X")) == false); // nothing to write past the end
}

TEST_F(DataTest, TextLongerThanItsFieldIsCutToTheWidth)
{
    // A single record with no values set.
    writeRows(
        dataFile("Formule.IRR"), { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } }, { {} });
    const QString formula = QString("NPROG+").repeated(34); // 204 characters
    {
        Formule f;
        EXPECT_TRUE(f.Formula(formula));
        // This name is 17 characters long and is cut to the 15 of ELEM.
        EXPECT_TRUE(f.Elem(QString("SOGLIA DI PIOGGIA")));
        ASSERT_TRUE(f.commit());
    }
    Formule f;
    EXPECT_EQ(f.Formula().toString(), formula.left(200));
    EXPECT_EQ(f.Elem().toString(), "SOGLIA DI PIOGG");
}

TEST_F(DataTest, ANewProfileReadsBackItsDefaults)
{
    const QString path = dataFile("Profilo45296.Irr");
    // CreaUser builds the empty profile table, and appendDefaults adds its single record.
    ASSERT_TRUE(CreaUser(path));
    {
        DBServer profile(path);
        ASSERT_TRUE(ProfiloUtente::appendDefaults(profile));
        profile.close();
    }
    DBServer profile(path);
    ASSERT_EQ(profile.recCount(), 1);
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::UTENTE).toString(), QString(20, ' '));
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::FGEL).toString(), "EXCEL 2003");
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::BIETOLA).toString(), " ");
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::ROTOLONE).toString(), "i");
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::AZZERA).toString(), "S");
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::VI).toDouble(), 20);
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::KC).toString(), "A");
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::EFF).toDouble(), 100);
    // a blank season matches neither crop
    EXPECT_NE(profile.fieldGet(ProfiloUtente::BIETOLA).toString(), "P");
    EXPECT_NE(profile.fieldGet(ProfiloUtente::BIETOLA).toString(), "A");
}

TEST_F(DataTest, AVolumeTooWideForTheProfileLeavesItIntact)
{
    const QString path = dataFile("Profilo1.Irr");
    ASSERT_TRUE(CreaUser(path));
    DBServer profile(path);
    ASSERT_TRUE(ProfiloUtente::appendDefaults(profile));
    EXPECT_TRUE(profile.fieldPut(ProfiloUtente::VI, 99));
    // 99 fits and 100 does not, and the refusal keeps 99 as well as the neighbouring KC.
    EXPECT_FALSE(profile.fieldPut(ProfiloUtente::VI, 100));
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::VI).toDouble(), 99);
    EXPECT_EQ(profile.fieldGet(ProfiloUtente::KC).toString(), "A");
}

TEST_F(DataTest, TemperatureTablesHoldTwoDecimals)
{
    const QString path = dataFile("Provvisorio1.dbf");
    // CreaFile builds the temperature table, written here by field constant through DBServer.
    ASSERT_TRUE(CreaFile(path));
    DBServer tem(path);
    ASSERT_TRUE(tem.append());
    EXPECT_TRUE(tem.fieldPut(Tem::NPROG, 365));
    EXPECT_TRUE(tem.fieldPut(Tem::DATA, QDate(2006, 12, 31)));
    EXPECT_TRUE(tem.fieldPut(Tem::MAX, 99.99));
    EXPECT_TRUE(tem.fieldPut(Tem::MIN, -9.99));
    EXPECT_DOUBLE_EQ(tem.fieldGet(Tem::MIN).toDouble(), -9.99);
    // below the range: one decimal fewer still fits, a wider value does not
    EXPECT_TRUE(tem.fieldPut(Tem::MIN, -10.0));
    EXPECT_DOUBLE_EQ(tem.fieldGet(Tem::MIN).toDouble(), -10.0);
    EXPECT_FALSE(tem.fieldPut(Tem::MIN, -10000.0));
    EXPECT_DOUBLE_EQ(tem.fieldGet(Tem::MIN).toDouble(), -10.0);
    EXPECT_DOUBLE_EQ(tem.fieldGet(Tem::MAX).toDouble(), 99.99);
}

TEST_F(DataTest, TextStagingTablesTakeACsvFileAsText)
{
    const QString path = dataFile("Temp1.dbf");
    ASSERT_TRUE(CreaTemp(path));
    const QString csv = dataFile("temperature.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two CRLF-terminated lines, the header line included.
        f.write("NPROG,DATA,MAX,MIN\r\n64,05/03/2006,18.5,-2.25\r\n");
    }
    DBServer staging(path);
    // The count includes the header line, which the table stores as an ordinary record.
    EXPECT_EQ(staging.appendDelimited(csv), 2);
    staging.goTop();
    EXPECT_EQ(staging.fieldGet(1).toString(), "NPR"); // the header line, cut to its field
    staging.skip();
    EXPECT_EQ(staging.fieldGet(2).toString(), "05/03/2006");
    // Fields are stored as text, so the value keeps its exact characters.
    EXPECT_EQ(staging.fieldGet(4).toString(), "-2.25");
}

} // namespace
