/*
 * Tests BilancioModel, the grid model over a Bilancio server. Most tests write a 30-day season
 * starting 1 April 2025 through BilancioFixture, open a Bilancio and wrap it in a model. They
 * check the columns, headings, cell text and colours, and that the model's current row both
 * follows the server and moves it. They also check how the grid receives changes: appends, field
 * writes, deletions, a notice sent after a batch made with notices suspended, and changes from a
 * second server on the same file. These arrive as row insertions, single-row changes, removals or
 * resets. The last tests cover an empty file and reading only the rows asked for from a long
 * season.
 */
#include "views/BilancioModel.h"

#include "data/Bilancio.h"
#include "views_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Maps the logical column to its grid position through colonnaDi, because setColonne can drop or
// reorder columns, then returns the display text.
QString testo(const BilancioModel &model, int row, BilancioModel::Colonna colonna)
{
    return model.data(model.index(row, model.colonnaDi(colonna))).toString();
}

class BilancioModelTest : public ::testing::Test
{
protected:
    void SetUp() override { fixture.scrivi(BilancioFixture::stagione(QDate(2025, 4, 1), 30)); }

    BilancioFixture fixture;
};

TEST_F(BilancioModelTest, SuperaIlTesterDeiModelli)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    // Fatal mode stops the test at the first breach of the model contract the tester sees during
    // any of the changes below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(model.columnCount(), 15);

    // Every kind of change the grid follows, with the tester watching.
    bilancio.goBottom();
    ASSERT_TRUE(bilancio.append());
    ASSERT_TRUE(bilancio.Data(QDate(2025, 5, 1)));
    ASSERT_TRUE(bilancio.Etf(3.0));
    ASSERT_TRUE(bilancio.commit());
    bilancio.goTo(5);
    ASSERT_TRUE(bilancio.deleteRecord());
    bilancio.skip();
    // The whole-file notice, which other tests show makes the model reset and read again.
    bilancio.notify(NotifyFileChange);
    // Narrowing to two columns changes only the column count; the rows stay at 30.
    model.setColonne({ BilancioModel::Data, BilancioModel::Risultato });
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(model.columnCount(), 2);
}

TEST_F(BilancioModelTest, IntestazioniInOrdine)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    QStringList captions;
    // Collects all fifteen captions in grid order, so a change in order shows as a changed string.
    for (int c = 0; c < model.columnCount(); ++c)
        captions << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions.join(','),
        "Nr.G.,Data,Max,Min,Ra,Et0,Et0cd,Kc,Etc,Pdf,Etf,Prec,Irri,"
        "Deficit,Risultato");
}

TEST_F(BilancioModelTest, IntestazioniSenzaSuggerimenti)
{
    // The columns' labels carry no description, so pointing at a heading
    // shows nothing (no internal name such as the field rule's).
    Bilancio bilancio;
    BilancioModel model(bilancio);
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_FALSE(model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).isValid()) << c;
}

TEST_F(BilancioModelTest, FormatiDelleCelle)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    bilancio.goBottom(); // row 0 is then not the server's record
    EXPECT_EQ(testo(model, 0, BilancioModel::Nprog), "91");
    EXPECT_EQ(testo(model, 0, BilancioModel::Data), "01/04/2025");
    EXPECT_EQ(testo(model, 0, BilancioModel::Max), "25.0");
    EXPECT_EQ(testo(model, 0, BilancioModel::Kc), "0.85");
    EXPECT_EQ(testo(model, 0, BilancioModel::Pdf), "ASS");
    EXPECT_EQ(testo(model, 0, BilancioModel::Deficit), "0.00");
    EXPECT_EQ(testo(model, 3, BilancioModel::Risultato).trimmed(), "*** IRRIGA");
    // On row 0 the Deficit cell's background and the Risultato cell's text share the same colour.
    EXPECT_EQ(
        model.data(model.index(0, model.colonnaDi(BilancioModel::Deficit)), Qt::BackgroundRole)
            .value<QColor>(),
        QColor(0, 74, 74));
    EXPECT_EQ(
        model.data(model.index(0, model.colonnaDi(BilancioModel::Risultato)), Qt::ForegroundRole)
            .value<QColor>(),
        QColor(0, 74, 74));
}

// One water amount, written to both Prec and Irri, with the text both columns must show; nome
// names the instance.
struct CasoAcqua
{
    const char *nome;
    double valore;
    const char *atteso;
};

// Makes gtest print just the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const CasoAcqua &caso, std::ostream *out)
{
    *out << caso.nome;
}

class ColonneAcqua : public ::testing::TestWithParam<CasoAcqua>
{
};

// Zero and negative amounts both show a single blank. Positive ones show their value with one
// decimal, as 12.5 and 0.1 do.
TEST_P(ColonneAcqua, ValoreSoloSePositivo)
{
    BilancioFixture fixture;
    GiornoFixture g;
    g.data = QDate(2025, 6, 1);
    g.prec = GetParam().valore;
    g.irri = GetParam().valore;
    fixture.scrivi({ g, g });
    Bilancio bilancio;
    BilancioModel model(bilancio);
    // Row 0 is read from the server's buffer, row 1 from the file.
    for (int row : { 0, 1 }) {
        EXPECT_EQ(testo(model, row, BilancioModel::Preci), GetParam().atteso);
        EXPECT_EQ(testo(model, row, BilancioModel::Irrig), GetParam().atteso);
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, ColonneAcqua,
    ::testing::Values(CasoAcqua { "Zero", 0, " " }, CasoAcqua { "Pioggia", 12.5, "12.5" },
        CasoAcqua { "UnDecimo", 0.1, "0.1" }, CasoAcqua { "Negativo", -3, " " }),
    [](const auto &info) { return info.param.nome; });

TEST_F(BilancioModelTest, LaRigaCorrenteSegueIlServer)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    EXPECT_EQ(model.rigaCorrente(), 0);
    // The spy is attached after construction, so only the three moves below are counted, at least
    // one signal each.
    QSignalSpy spy(&model, &BilancioModel::currentRowChanged);
    bilancio.goBottom();
    EXPECT_EQ(model.rigaCorrente(), 29);
    // Three back from the last record, row 29, lands on row 26.
    bilancio.skip(-3);
    EXPECT_EQ(model.rigaCorrente(), 26);
    bilancio.goTop();
    EXPECT_EQ(model.rigaCorrente(), 0);
    EXPECT_GE(spy.count(), 3);
    bilancio.goBottom();
    bilancio.skip();
    EXPECT_EQ(model.rigaCorrente(), -1); // past the last record
}

TEST_F(BilancioModelTest, LaRigaSceltaMuoveIlServer)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    // Grid rows count from 0 and follow the dates, so row 12 is 1 April plus 12 days, 13 April.
    model.vaiARiga(12);
    EXPECT_EQ(bilancio.Data().toDate(), QDate(2025, 4, 13));
    EXPECT_EQ(model.rigaCorrente(), 12);
}

TEST_F(BilancioModelTest, UnGiornoAggiuntoInserisceUnaRiga)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    // An append must arrive as exactly one inserted row, never as a reset.
    QSignalSpy inserite(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    bilancio.goBottom();
    ASSERT_TRUE(bilancio.append());
    ASSERT_TRUE(bilancio.Data(QDate(2025, 5, 1)));
    ASSERT_TRUE(bilancio.Prec(4.5));
    // No commit has been made yet: the appended day is already row 30 of 31 and is the current
    // row.
    EXPECT_EQ(inserite.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.rowCount(), 31);
    EXPECT_EQ(model.rigaCorrente(), 30);
    EXPECT_EQ(testo(model, 30, BilancioModel::Data), "01/05/2025");
    EXPECT_EQ(testo(model, 30, BilancioModel::Preci), "4.5");
}

TEST_F(BilancioModelTest, UnCampoScrittoCambiaSoloLaSuaRiga)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    // Record numbers start at 1, so record 8 is grid row 7.
    bilancio.goTo(8);
    // Reads row 7 before the write, so the new value must replace a row already read rather than
    // come from a first read.
    EXPECT_EQ(testo(model, 7, BilancioModel::Etf), testo(model, 7, BilancioModel::Etf));
    QSignalSpy cambiate(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    ASSERT_TRUE(bilancio.Etf(9.99));
    ASSERT_GE(cambiate.count(), 1);
    // The last dataChanged must start at row 7, the row written, and no reset may happen.
    EXPECT_EQ(cambiate.last().at(0).toModelIndex().row(), 7);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(testo(model, 7, BilancioModel::Etf), "9.99");
    // Still right once the server has moved away and the row is read again.
    bilancio.goTop();
    EXPECT_EQ(testo(model, 7, BilancioModel::Etf), "9.99");
}

TEST_F(BilancioModelTest, UnGiornoCancellatoToglieLaRiga)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    QSignalSpy tolte(&model, &QAbstractItemModel::rowsRemoved);
    bilancio.goBottom();
    // Deleting the last day, 30 April, leaves 29 rows whose last is 29 April.
    ASSERT_TRUE(bilancio.deleteRecord());
    EXPECT_EQ(tolte.count(), 1);
    EXPECT_EQ(model.rowCount(), 29);
    EXPECT_EQ(testo(model, 28, BilancioModel::Data), "29/04/2025");
}

TEST_F(BilancioModelTest, RileggeDopoLaNotificaDieci)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    EXPECT_EQ(testo(model, 20, BilancioModel::Deficit), "-20.00");
    // A batch of changes with the notices off, then one notice.
    bilancio.suspendNotification();
    // Writes -1.5 into records 15 to 30, grid rows 14 to 29, while no notice reaches the model.
    for (bilancio.goTo(15); !bilancio.eof(); bilancio.skip())
        ASSERT_TRUE(bilancio.Deficit(-1.5));
    bilancio.goTo(21);
    // With notices suspended the grid still shows the old value of row 20.
    EXPECT_EQ(testo(model, 20, BilancioModel::Deficit), "-20.00");
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Notices back on, one whole-file notice gives exactly one reset. Rows 20 and 29 then show the
    // batch's value, and the current row follows the server to record 21, row 20.
    bilancio.resetNotification();
    bilancio.notify(NotifyFileChange);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(testo(model, 20, BilancioModel::Deficit), "-1.50");
    EXPECT_EQ(testo(model, 29, BilancioModel::Deficit), "-1.50");
    EXPECT_EQ(model.rigaCorrente(), 20);
}

TEST_F(BilancioModelTest, LavoroSenzaNotificheNonConfondeLeRighe)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    bilancio.goTo(3);
    const QString giorno3 = testo(model, 2, BilancioModel::Data);
    // A dialog moves the server with the notices off and writes elsewhere;
    // a repaint meanwhile still shows each row its own day.
    bilancio.suspendNotification();
    // With notices off the server moves to record 20 and writes there. The model still takes row 2
    // as current, and row 2 still reads day 3. Only the notice moves the current row to 19.
    bilancio.goTo(20);
    ASSERT_TRUE(bilancio.Etf(7.77));
    EXPECT_EQ(testo(model, 2, BilancioModel::Data), giorno3);
    EXPECT_EQ(model.rigaCorrente(), 2);
    bilancio.resetNotification();
    bilancio.notify(NotifyFileChange);
    EXPECT_EQ(model.rigaCorrente(), 19);
    EXPECT_EQ(testo(model, 19, BilancioModel::Etf), "7.77");
}

TEST_F(BilancioModelTest, SegueIModificheDiUnAltroServerSulloStessoFile)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    EXPECT_EQ(testo(model, 10, BilancioModel::Pdf), "ASS");
    {
        // Scoped so the second server is gone before the checks. Its write to record 11, row 10,
        // and its appended day must both reach the first server's model.
        Bilancio altro;
        altro.goTo(11);
        ASSERT_TRUE(altro.Pdf(QStringLiteral("120")));
        altro.goBottom();
        ASSERT_TRUE(altro.append());
        ASSERT_TRUE(altro.Data(QDate(2025, 5, 1)));
        ASSERT_TRUE(altro.commit());
    }
    EXPECT_EQ(testo(model, 10, BilancioModel::Pdf), "120");
    EXPECT_EQ(model.rowCount(), 31);
}

TEST_F(BilancioModelTest, ChiusuraDelServerSvuotaLaGriglia)
{
    Bilancio bilancio;
    BilancioModel model(bilancio);
    // A closed server leaves no rows and no current row.
    bilancio.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.rigaCorrente(), -1);
}

TEST(BilancioModel, BilancioVuoto)
{
    // A fixture with nothing written gives an empty file: no rows, and moving to either end keeps
    // the current row at -1.
    BilancioFixture fixture;
    Bilancio bilancio;
    BilancioModel model(bilancio);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.rigaCorrente(), -1);
    bilancio.goBottom();
    bilancio.goTop();
    EXPECT_EQ(model.rigaCorrente(), -1);
}

TEST(BilancioModel, LeggeSoloLeRigheRichieste)
{
    BilancioFixture fixture;
    // Ten years of days from 1 January 2015, so reading everything would cost 3650 rows.
    fixture.scrivi(BilancioFixture::stagione(QDate(2015, 1, 1), 3650));
    Bilancio bilancio;
    BilancioModel model(bilancio);
    EXPECT_EQ(model.rowCount(), 3650);
    // Building the model and counting its rows reads no row at all.
    EXPECT_EQ(model.righeLette(), 0);
    EXPECT_EQ(testo(model, 2000, BilancioModel::Data),
        QDate(2015, 1, 1).addDays(2000).toString("dd/MM/yyyy"));
    const qint64 lette = model.righeLette();
    EXPECT_GT(lette, 0);
    // Reading row 2000 reads a block of at most 64 rows. Rows 2001 and 2010 then come from it
    // without reading more.
    EXPECT_LE(lette, 64);
    // Rows near it come from the cache.
    testo(model, 2001, BilancioModel::Max);
    testo(model, 2010, BilancioModel::Max);
    EXPECT_EQ(model.righeLette(), lette);
}

} // namespace
