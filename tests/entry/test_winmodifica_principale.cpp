/*
 * Drives the balance window and the dialogs it opens, with the window built on five stored days.
 * Each test runs a user step (a double click on a grid row or a menu command) through
 * conFinestraModale; the callback reads the modal dialog's state while it is open and then closes
 * it, so the step can return. The test then checks the grid model and the window's own server.
 * riga and cella find grid rows by the date column's dd/MM/yyyy text.
 */
#include "test_winmodifica_fixture.h"

#include "RunCommand.h"
#include "entry/CancellaRecord.h"
#include "entry/Modifica2.h"
#include "entry/WinModifica.h"
#include "views/BilancioBrowser.h"
#include "views/BilancioModel.h"
#include "views/MenuPrincipale.h"
#include "views/Principale.h"

#include <QAction>

// The balance window opens the modification from its grid and its menu, and
// the range delete from its menu, each on the window's own server.

namespace {

using namespace modifica;

class PrincipaleModificaTest : public DialogoTest
{
protected:
    // 1 to 5 June 2025, shown to the operator on the last day.
    void SetUp() override
    {
        // Five consecutive days, each stored with the default deficit of -1.
        f.scriviBilancio(giorni(QDate(2025, 6, 1), 5));
        // The expected deficits of the grid test depend on this "N": the day after a positive day
        // starts from 0 and is not reset.
        f.scriviProfilo(ProfiloUtente::AZZERA, QStringLiteral("N"));
        f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("A"));
        finestra = std::make_unique<Principale>();
        finestra->show();
        // Lets pending events from show run before a test reads the model or the server.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        finestra->close();
        finestra.reset();
    }
    // Uses ADD_FAILURE rather than FAIL, because FAIL cannot be used in a function that returns a
    // value. The caller goes on with -1, which gives an invalid model index.
    int riga(const QDate &data) const
    {
        BilancioModel *m = finestra->model();
        const int colonna = m->colonnaDi(BilancioModel::Data);
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->data(m->index(r, colonna)).toString()
                == data.toString(QStringLiteral("dd/MM/yyyy")))
                return r;
        }
        ADD_FAILURE() << "no row for " << data.toString(Qt::ISODate).toStdString();
        return -1;
    }
    // Trimmed so that expected values ignore blanks around the grid's text.
    QString cella(int r, BilancioModel::Colonna c) const
    {
        BilancioModel *m = finestra->model();
        return m->data(m->index(r, m->colonnaDi(c))).toString().trimmed();
    }
    // Always clicks in column 1. scrollTo brings the row into the viewport first, so visualRect
    // gives a point the click actually reaches.
    void doppioClic(const QDate &data)
    {
        BilancioBrowser *b = finestra->browser();
        const QModelIndex i = finestra->model()->index(riga(data), 1);
        b->scrollTo(i);
        QTest::mouseDClick(b->viewport(), Qt::LeftButton, {}, b->visualRect(i).center());
    }

    std::unique_ptr<Principale> finestra;
};

TEST_F(PrincipaleModificaTest, DoubleClickOpensTheModificationOnThatDayModally)
{
    QDate data;
    QDate giornoDelServer;
    bool modale = false;
    QWidget *owner = nullptr;
    const bool aperta = conFinestraModale(
        "WinModifica",
        [&](QWidget *w) {
            auto *m = qobject_cast<WinModifica *>(w);
            data = m->SleDate();
            // Read while the dialog is still open: the window's server is already on the clicked
            // day.
            giornoDelServer = finestra->server().Data().toDate();
            modale = m->isModal();
            owner = m->parentWidget();
            // Closing the dialog lets the double click, and so the action, return.
            clicca(m, "PbEsci");
        },
        [&] { doppioClic(QDate(2025, 6, 2)); });
    ASSERT_TRUE(aperta);
    EXPECT_EQ(data, QDate(2025, 6, 2));
    EXPECT_EQ(giornoDelServer, QDate(2025, 6, 2));
    EXPECT_TRUE(modale);
    EXPECT_EQ(owner, finestra.get());
}

TEST_F(PrincipaleModificaTest, ModificationFromTheGridShowsTheNewValuesInTheGrid)
{
    RisultatoVisto r;
    const bool aperta = conFinestraModale(
        "WinModifica",
        [&](QWidget *w) {
            digita(w, "Prec", QStringLiteral("30"));
            // The press on PbCalcola opens a result window, which conRisultato records in r.
            r = conRisultato([&] { clicca(w, "PbCalcola"); });
        },
        [&] { doppioClic(QDate(2025, 6, 3)); });
    ASSERT_TRUE(aperta);
    ASSERT_TRUE(r.aperto);
    EXPECT_EQ(r.owner, finestra.get());
    // Rain above 5 mm: ET0CD 1, ETF 0.77; -1 - 0.77 + 30 on 3 June, then 0
    // after a positive day (reset off), then -ETF of 5 June.
    EXPECT_EQ(cella(riga(QDate(2025, 6, 3)), BilancioModel::Preci), QStringLiteral("30.0"));
    EXPECT_EQ(cella(riga(QDate(2025, 6, 3)), BilancioModel::Deficit), QStringLiteral("28.23"));
    EXPECT_EQ(cella(riga(QDate(2025, 6, 4)), BilancioModel::Deficit), QStringLiteral("0.00"));
    EXPECT_EQ(cella(riga(QDate(2025, 6, 5)), BilancioModel::Deficit), QStringLiteral("-3.90"));
    // The grid's cursor on the last day.
    EXPECT_EQ(finestra->model()->rigaCorrente(), riga(QDate(2025, 6, 5)));
    // The server ends on the last day as well as the grid's cursor.
    EXPECT_EQ(finestra->server().Data().toDate(), QDate(2025, 6, 5));
}

TEST_F(PrincipaleModificaTest, ModificaProposesTheCurrentDayAndOpensTheModification)
{
    finestra->browser()->setFocus();
    // Puts the server on 2 June, which Modifica2 must then propose.
    finestra->server().goTop();
    finestra->server().skip(1); // 2 June
    QDate proposta;
    QDate modificata;
    const bool aperta = conFinestraModale(
        "Modifica2",
        [&](QWidget *w) {
            proposta = qobject_cast<Modifica2 *>(w)->SleData();
            digitaDataIn(w, "SleData", QDate(2025, 6, 4));
            // PbOk opens WinModifica on the typed day while Modifica2 is still modal, so a second
            // watcher handles it.
            conFinestraModale(
                "WinModifica",
                [&](QWidget *m) {
                    modificata = qobject_cast<WinModifica *>(m)->SleDate();
                    clicca(m, "PbEsci");
                },
                [&] { clicca(w, "PbOk"); });
        },
        [&] { runCommand(finestra->menuPrincipale()->item(MenuPrincipale::Modifica)); });
    ASSERT_TRUE(aperta);
    EXPECT_EQ(proposta, QDate(2025, 6, 2));
    EXPECT_EQ(modificata, QDate(2025, 6, 4));
}

TEST_F(PrincipaleModificaTest, CancellaDeletesFromTheChosenDayAndTheGridFollows)
{
    const bool aperta = conFinestraModale(
        "CancellaRecord",
        [&](QWidget *w) {
            // The dialog proposes the last stored day.
            EXPECT_EQ(qobject_cast<CancellaRecord *>(w)->SleNrec(), QDate(2025, 6, 5));
            digitaDataIn(w, "SleNrec", QDate(2025, 6, 4));
            clicca(w, "PbOk");
        },
        [&] { runCommand(finestra->menuPrincipale()->item(MenuPrincipale::Cancella)); });
    ASSERT_TRUE(aperta);
    // Deleting from 4 June drops 4 and 5 June, so 3 rows are left. The current row 2 is 3 June,
    // the new last day, and the server is on it too.
    EXPECT_EQ(finestra->model()->rowCount(), 3);
    EXPECT_EQ(finestra->model()->rigaCorrente(), 2);
    EXPECT_EQ(finestra->server().Data().toDate(), QDate(2025, 6, 3));
}

} // namespace
