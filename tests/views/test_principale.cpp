/*
 * Tests the Principale balance window: a grid over the window's Bilancio server, with a menu bar
 * and a toolbar of ten commands. Proprietario plays the owning main window: apri hides its toolbar
 * and disables its menu item while the window is open and restores both on the window's closed
 * signal. PrincipaleRegistrato overrides the commands that open other windows' dialogs, so tests
 * see which command ran without a dialog. The tests cover the columns per access level, the day
 * shown at opening, grid and server following each other, keyboard use of the menu bar, the
 * highlight of its current item, dialogs opened after the command returns, and a refused save
 * reported on closing.
 */
#include "views/Principale.h"

#include "ControlsAtCentre.h"
#include "CurrentMenuItem.h"
#include "FileSizeLimit.h"
#include "PressKey.h"
#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "ToolBarMenus.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "entry/CancellaRecord.h"
#include "entry/Modifica2.h"
#include "entry/WinModifica.h"
#include "runtime/DBServer.h"
#include "views/BilancioBrowser.h"
#include "views/BilancioModel.h"
#include "views/MenuPrincipale.h"
#include "views_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Records the commands whose dialogs belong to other windows.
class PrincipaleRegistrato : public Principale
{
public:
    using Principale::Principale;

    // Names of the overridden commands in the order they ran; tests clear it between runs.
    QStringList chiamate;
    // The server's date at the moment ApriWinModifica ran, that is the day the double click chose.
    QDate dataModifica;

    // Each override only records its name, so no dialog opens and nothing changes on disk.
    void Inserisci() override { chiamate << "Inserisci"; }
    void Modifica2() override { chiamate << "Modifica2"; }
    void ApriCancellaRecord() override { chiamate << "ApriCancellaRecord"; }
    void StampaBilancio() override { chiamate << "StampaBilancio"; }
    void EsportaFile() override { chiamate << "EsportaFile"; }
    void Calcoli() override { chiamate << "Calcoli"; }
    void Informazioni() override { chiamate << "Informazioni"; }
    // Reads the date before anything else can move the server, which the double-click test
    // compares with the row clicked.
    void ApriWinModifica() override
    {
        chiamate << "ApriWinModifica";
        dataModifica = server().Data().toDate();
    }
};

// Stands in for the main window: its menu goes off and its toolbar hides
// while a balance window is open, and they come back when it closes.
class Proprietario : public QMainWindow
{
public:
    // One action, put both in the menu bar and on the toolbar, stands for the owner's entry to the
    // balance window.
    Proprietario()
    {
        voce = menuBar()->addAction(QStringLiteral("&Bilancio"));
        barra = addToolBar(QStringLiteral("Principale"));
        barra->addAction(voce);
    }

    // Creates the window as the owner's child and disables the owner's entry before showing it.
    // The connection uses the owner as context, so it goes if the owner goes first; closed
    // restores the item and the toolbar.
    template <typename Finestra> Finestra *apri()
    {
        auto *finestra = new Finestra(this);
        barra->hide();
        voce->setEnabled(false);
        connect(finestra, &Principale::closed, this, [this] {
            voce->setEnabled(true);
            barra->show();
        });
        finestra->Show(1);
        return finestra;
    }

    QAction *voce;
    QToolBar *barra;
};

class PrincipaleTest : public ::testing::Test
{
protected:
    // Forty days from 1 April 2025, so row 0 is 1 April and row 39 is 10 May 2025.
    void SetUp() override
    {
        fixture.scrivi(BilancioFixture::stagione(QDate(2025, 4, 1), 40));
        proprietario.show();
    }

    // Counts columns through the window's model but reads captions from the grid's model, so both
    // must agree on the columns.
    QStringList captions(const Principale &w) const
    {
        QStringList out;
        for (int c = 0; c < w.model()->columnCount(); ++c)
            out << w.browser()->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }

    BilancioFixture fixture;
    Proprietario proprietario;
};

// The operator opens on the last day, row 39 (10 May), and that row must lie inside the grid's
// viewport once the window is exposed.
TEST_F(PrincipaleTest, OperatoreVedeNoveColonneESiApreSullUltimoGiorno)
{
    auto *w = proprietario.apri<Principale>();
    EXPECT_EQ(captions(*w).join(','), "Nr.G.,Data,Max,Min,Pdf,Prec,Irri,Deficit,Risultato");
    EXPECT_EQ(w->browser()->model()->rowCount(), 40);
    EXPECT_EQ(w->server().Data().toDate(), QDate(2025, 5, 10));
    const QModelIndex corrente = w->browser()->currentIndex();
    EXPECT_EQ(corrente.row(), 39);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->browser()->viewport()->rect().intersects(w->browser()->visualRect(corrente)));
    w->close();
}

// The administrator opens on the first day, row 0, with fifteen captions.
TEST_F(PrincipaleTest, AmministratoreVedeQuindiciColonneESiApreSulPrimoGiorno)
{
    session().cAbilitazione = QStringLiteral("Amministratore");
    auto *w = proprietario.apri<Principale>();
    EXPECT_EQ(captions(*w).join(','),
        "Nr.G.,Data,Max,Min,Ra,Et0,Et0cd,Kc,Etc,Pdf,Etf,Prec,Irri,"
        "Deficit,Risultato");
    EXPECT_EQ(w->server().Data().toDate(), QDate(2025, 4, 1));
    EXPECT_EQ(w->browser()->currentIndex().row(), 0);
    w->close();
}

// The grid and the toolbar's buttons each take a click at their centre, for
// either level and its columns.
TEST_F(PrincipaleTest, OgniControlloPrendeIlClicAlSuoCentro)
{
    // Once with an empty level and once with the administrator's, each window opened and closed in
    // turn through the same owner.
    for (const char *livello : { "", "Amministratore" }) {
        SCOPED_TRACE(livello);
        session().cAbilitazione = QString::fromLatin1(livello);
        auto *w = proprietario.apri<Principale>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(everyControlAtItsCentre(w));
        w->close();
    }
}

struct CasoCaption
{
    const char *nome;
    const char *livello;
    const char *archivio;
    const char *atteso;
};

void PrintTo(const CasoCaption &caso, std::ostream *out)
{
    *out << caso.nome;
}

class CaptionPrincipale : public ::testing::TestWithParam<CasoCaption>
{
};

// The title joins the level, the province, "VI:" with the plant and "File:" with the saved archive
// path as it stands.
TEST_P(CaptionPrincipale, DiceLivelloProvinciaImpiantoEArchivio)
{
    BilancioFixture fixture;
    session().cAbilitazione = QString::fromLatin1(GetParam().livello);
    session().cBilancioSalvato = QString::fromLatin1(GetParam().archivio);
    session().cImpianto = QStringLiteral("Rotolone");
    Principale w;
    EXPECT_EQ(w.windowTitle(), QString::fromLatin1(GetParam().atteso));
}

INSTANTIATE_TEST_SUITE_P(Casi, CaptionPrincipale,
    ::testing::Values(CasoCaption { "OperatoreSenzaArchivio", "Operatore", "Predefinito",
                          "Operatore su Ferrara   VI: Rotolone  File:Predefinito" },
        CasoCaption { "AmministratoreConArchivio", "Amministratore", "/home/u/Bilanci/Mais2025.SAV",
            "Amministratore su Ferrara   VI: Rotolone  File:/home/u/Bilanci/Mais2025.SAV" }),
    [](const auto &info) { return info.param.nome; });

class LarghezzePrincipale : public ::testing::TestWithParam<const char *>
{
};

TEST_P(LarghezzePrincipale, NienteTagliatoEOgniColonnaInVista)
{
    // Each case builds its own balance and window, without the owner.
    BilancioFixture fixture;
    // Enough days for the grid to scroll down.
    std::vector<GiornoFixture> giorni = BilancioFixture::stagione(QDate(2025, 4, 1), 40);
    // Values longer than the default ones: a four-digit negative deficit, three-digit rain and
    // irrigation, a long result and a negative minimum.
    giorni[1].deficit = -123.45;
    giorni[5].deficit = -1143.27; // a dry season runs past a thousand millimetres
    giorni[2].prec = 112.5;
    giorni[2].irri = 100;
    giorni[3].risultato = QStringLiteral("**  PREPARATI");
    giorni[4].min = -10.5;
    fixture.scrivi(giorni);
    session().cAbilitazione = QString::fromLatin1(GetParam());
    Principale w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    BilancioBrowser *griglia = w.browser();
    const QAbstractItemModel *model = griglia->model();
    const QFontMetrics metriche(griglia->font());
    // A cell's text keeps the style's margin on either side.
    const int margini
        = 2 * (griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, griglia) + 1);
    // Each column must be as wide as its header's size hint and as each cell's text plus the
    // margins, over all forty rows.
    for (int c = 0; c < model->columnCount(); ++c) {
        const std::string caption = model->headerData(c, Qt::Horizontal).toString().toStdString();
        EXPECT_GE(griglia->columnWidth(c), griglia->horizontalHeader()->sectionSizeHint(c))
            << caption;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString testo = model->index(r, c).data().toString();
            EXPECT_GE(griglia->columnWidth(c), metriche.horizontalAdvance(testo) + margini)
                << caption << " " << testo.toStdString();
        }
    }
    // Every column and every menu item is in sight at opening.
    EXPECT_LE(griglia->horizontalHeader()->length(), griglia->viewport()->width());
    // Every column fits without a horizontal scroll bar, and the menu bar is given at least the
    // width it asks for.
    EXPECT_FALSE(griglia->horizontalScrollBar()->isVisible());
    EXPECT_LE(w.menuPrincipale()->sizeHint().width(), w.menuPrincipale()->width());
}

INSTANTIATE_TEST_SUITE_P(
    Livelli, LarghezzePrincipale, ::testing::Values("Operatore", "Amministratore"));

// Grid and server follow each other both ways: moving the server moves the grid's current row, and
// clicking or keys move the server.
TEST_F(PrincipaleTest, LaGrigliaSegueIlServerEViceversa)
{
    auto *w = proprietario.apri<Principale>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QAction *inizio = w->menuPrincipale()->item(MenuPrincipale::Inizio);
    ASSERT_TRUE(inizio->isEnabled());
    inizio->trigger();
    EXPECT_EQ(w->browser()->currentIndex().row(), 0);
    EXPECT_EQ(w->server().Data().toDate(), QDate(2025, 4, 1));

    // From row 0, skipping five records lands on row 5.
    w->server().skip(5);
    EXPECT_EQ(w->browser()->currentIndex().row(), 5);

    // A click on a row makes its day the server's record.
    const QModelIndex riga3 = w->browser()->model()->index(3, 1);
    QTest::mouseClick(
        w->browser()->viewport(), Qt::LeftButton, {}, w->browser()->visualRect(riga3).center());
    // Row 3 is the fourth day, 4 April, since row 0 is 1 April.
    EXPECT_EQ(w->server().Data().toDate(), QDate(2025, 4, 4));

    // So does moving with the keyboard.
    QTest::keyClick(w->browser(), Qt::Key_Down);
    // Down from row 3 reaches row 4, 5 April.
    EXPECT_EQ(w->server().Data().toDate(), QDate(2025, 4, 5));

    w->menuPrincipale()->item(MenuPrincipale::Fine)->trigger();
    EXPECT_EQ(w->browser()->currentIndex().row(), 39);
    w->close();
}

TEST_F(PrincipaleTest, DopoLaNotificaDieciMostraIDatiNuovi)
{
    // The changes are made on the window's own server, as a daily-entry dialog would.
    auto *w = proprietario.apri<Principale>();
    Bilancio &server = w->server();
    // What a dialog of the daily entry does: a batch of changes, one notice.
    server.suspendNotification();
    // Record 10 is row 9; with notices suspended the grid is not told until the single notice
    // below.
    server.goTo(10);
    ASSERT_TRUE(server.Deficit(-77.5));
    server.goBottom();
    ASSERT_TRUE(server.append());
    ASSERT_TRUE(server.Data(QDate(2025, 5, 11)));
    ASSERT_TRUE(server.Risultato(QStringLiteral("*** IRRIGA")));
    server.resetNotification();
    // After one NotifyFileChange the grid shows 41 rows: record 10's deficit at column 7 (Deficit
    // in the operator's grid) with two decimals, the appended day as 11/05/2025, and the current
    // row on the appended record.
    server.notify(NotifyFileChange);

    const QAbstractItemModel *model = w->browser()->model();
    ASSERT_EQ(model->rowCount(), 41);
    EXPECT_EQ(model->index(9, 7).data().toString(), "-77.50");
    EXPECT_EQ(model->index(40, 1).data().toString(), "11/05/2025");
    EXPECT_EQ(w->browser()->currentIndex().row(), 40);
    w->close();
}

TEST_F(PrincipaleTest, IlDoppioClicModificaIlGiornoCliccato)
{
    // The recording window, so the double click reaches ApriWinModifica without opening its
    // dialog.
    auto *w = proprietario.apri<PrincipaleRegistrato>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->Inizio();
    // Row 6 is 7 April; the double click goes to the centre of its third column's cell.
    const QModelIndex riga = w->browser()->model()->index(6, 2);
    QTest::mouseDClick(
        w->browser()->viewport(), Qt::LeftButton, {}, w->browser()->visualRect(riga).center());
    EXPECT_EQ(w->chiamate, QStringList { "ApriWinModifica" });
    EXPECT_EQ(w->dataModifica, QDate(2025, 4, 7));
    // Nothing is edited in place.
    EXPECT_EQ(w->browser()->editTriggers(), QAbstractItemView::NoEditTriggers);
    w->close();
}

// Menu texts and object names are checked in one order, and none of the ten actions carries a
// submenu.
TEST_F(PrincipaleTest, MenuEBarraConIDieciComandi)
{
    auto *w = proprietario.apri<PrincipaleRegistrato>();
    const MenuPrincipale *menu = w->menuPrincipale();
    QStringList testi, nomi;
    for (QAction *a : menu->actions()) {
        testi << a->text();
        nomi << a->objectName();
        EXPECT_EQ(a->menu(), nullptr) << a->text().toStdString();
    }
    EXPECT_EQ(testi.join('|'),
        "&Inserisci|&Modifica|&Cancella|&Inizio|&Fine|&Stampa|"
        "Esporta in E&xcel|&Ca&lcoli|&Esci|&Aiuto");
    EXPECT_EQ(nomi.join('|'),
        "Inserisci|Modifica2|ApriCancellaRecord|Inizio|Fine|"
        "StampaBilancio|EsportaFile|Calcoli|EndWindow|Informazioni");

    QStringList suggerimenti, immagini;
    // Toolbar buttons are checked in their own order: tooltips, the data string each button holds,
    // and 49 by 49 icons.
    const QList<QAction *> pulsanti = menu->ToolBar()->actions();
    for (QAction *p : pulsanti) {
        suggerimenti << p->toolTip();
        immagini << p->data().toString();
    }
    EXPECT_EQ(suggerimenti.join('|'),
        "Inserisci la nuova registrazione|Modifica la registrazione|"
        "Cancella ultime registrazioni|Vai alla prima registrazione|"
        "Vai all'ultima registrazione|Stampa il bilancio|Esporta in Excel|"
        "Calcoli statistici|Esci dal foglio|Guida in linea");
    EXPECT_EQ(immagini.join(','), "1,2,3,4,5,9,6,10,7,8");
    EXPECT_EQ(menu->ToolBar()->iconSize(), QSize(49, 49));
    w->close();
}

// La barra fa parte della finestra: nessun clic destro né tasto menu la
// offre da nascondere.
TEST_F(PrincipaleTest, LaBarraNonHaMenuEResta)
{
    auto *w = proprietario.apri<Principale>();
    EXPECT_EQ(expectNoToolBarMenu(w), 1);
    w->close();
}

// F10 porta la tastiera sulla barra dei menu: le frecce la percorrono,
// Invio esegue la voce, Esc rende la tastiera alla griglia.
TEST_F(PrincipaleTest, F10PortaLaTastieraSullaBarraDeiMenu)
{
    // The window must be active with the grid focused, or F10 and the arrows would go elsewhere.
    auto *w = proprietario.apri<PrincipaleRegistrato>();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->browser()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->browser()->hasFocus(); }));
    const MenuPrincipale *menu = w->menuPrincipale();

    // F10 makes the first item, Inserisci, the active one; Escape clears it and gives focus back
    // to the grid.
    pressKey(Qt::Key_F10);
    ASSERT_EQ(menu->activeAction(), menu->actions().at(0)); // Inserisci
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(menu->activeAction(), nullptr);
    EXPECT_TRUE(w->browser()->hasFocus());

    // Calcoli, otto passi a destra.
    pressKey(Qt::Key_F10);
    // Seven presses from index 0 reach index 7, the eighth item, Calcoli.
    for (int i = 0; i < 7; ++i)
        pressKey(Qt::Key_Right);
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->objectName(), "Calcoli");
    // Return triggers the item; flushing posted events runs the queued command, so the recorded
    // call is there and focus is back on the grid.
    pressKey(Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w->chiamate, QStringList({ "Calcoli" }));
    EXPECT_TRUE(w->browser()->hasFocus());
    w->close();
}

// La voce corrente della barra si vede sul verde acqua della finestra: dove
// F10 e le frecce portano la tastiera, e dove passa il mouse, e solo lì.
TEST_F(PrincipaleTest, LaVoceCorrenteDellaBarraSiVede)
{
    // The same focus preparation as the F10 test, then a picture of the bar with no current item
    // to compare against.
    auto *w = proprietario.apri<PrincipaleRegistrato>();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->browser()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->browser()->hasFocus(); }));
    MenuPrincipale *menu = w->menuPrincipale();
    QAction *inserisci = menu->item(MenuPrincipale::Inserisci);
    QAction *modifica = menu->item(MenuPrincipale::Modifica);
    const QImage ferma = barPicture(menu);

    // After F10 only Inserisci is marked; after Right only Modifica. Both items' areas must differ
    // between the two pictures, so the mark moved rather than spread.
    pressKey(Qt::Key_F10);
    expectOnlyCurrentItemMarked(menu, inserisci, ferma);
    const QImage suInserisci = barPicture(menu);
    pressKey(Qt::Key_Right);
    expectOnlyCurrentItemMarked(menu, modifica, ferma);
    const QImage suModifica = barPicture(menu);
    for (QAction *voce : { inserisci, modifica }) {
        const QRect dove = menu->actionGeometry(voce);
        EXPECT_NE(suInserisci.copy(dove), suModifica.copy(dove)) << voce->text().toStdString();
    }
    // Esc rende la tastiera alla griglia e la barra torna com'era.
    pressKey(Qt::Key_Escape);
    // Escape leaves the bar pixel for pixel as it was before F10.
    ASSERT_EQ(menu->activeAction(), nullptr);
    EXPECT_EQ(barPicture(menu), ferma);

    // Il mouse, senza clic.
    pointAt(menu, modifica);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->activeAction() == modifica; }));
    expectOnlyCurrentItemMarked(menu, modifica, ferma);
    EXPECT_TRUE(w->chiamate.isEmpty());
    w->close();
}

// For each item but Esci, the menu action and the toolbar button at the same index must produce
// the same recorded calls, so both orders must match over all ten.
TEST_F(PrincipaleTest, OgniPulsanteFaCioCheFaLaSuaVoce)
{
    auto *w = proprietario.apri<PrincipaleRegistrato>();
    const QList<QAction *> voci = w->menuPrincipale()->actions();
    const QList<QAction *> pulsanti = w->menuPrincipale()->ToolBar()->actions();
    ASSERT_EQ(pulsanti.size(), 10);
    // All but Esci, which ends the window (tested below).
    for (int i = 0; i < 10; ++i) {
        if (voci[i]->objectName() == "EndWindow")
            continue;
        // Every command is on when the window opens, with its button.
        ASSERT_TRUE(voci[i]->isEnabled()) << voci[i]->objectName().toStdString();
        w->chiamate.clear();
        runCommand(voci[i]);
        const QStringList dallaVoce = w->chiamate;
        w->chiamate.clear();
        ASSERT_TRUE(pulsanti[i]->isEnabled());
        runCommand(pulsanti[i]);
        EXPECT_EQ(w->chiamate, dallaVoce) << voci[i]->objectName().toStdString();
    }
    w->close();
}

TEST_F(PrincipaleTest, EsciRidaAlProprietarioMenuEBarra)
{
    // QPointer becomes null once the window is deleted, which shows it was deleted after Esci.
    QPointer<Principale> w = proprietario.apri<Principale>();
    EXPECT_FALSE(proprietario.voce->isEnabled());
    EXPECT_TRUE(proprietario.barra->isHidden());

    // The ninth button; its tooltip confirms it is Esci before it is triggered.
    QAction *esci = w->menuPrincipale()->ToolBar()->actions().at(8);
    ASSERT_EQ(esci->toolTip(), "Esci dal foglio");
    esci->trigger();
    EXPECT_TRUE(proprietario.voce->isEnabled());
    EXPECT_FALSE(proprietario.barra->isHidden());
    // Flushing deferred deletions deletes the closed window, so the pointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    // The balance is released: the main window may empty it now.
    DBServer esclusivo(fixture.fileBilancio(), false);
    EXPECT_TRUE(esclusivo.isOpen()) << esclusivo.status().toStdString();
}

// A change the disk refuses when the window goes is said once, in one
// sentence that names the balance once.
TEST_F(PrincipaleTest, UnaModificaCheIlDiscoRifiutaEDettaAllaChiusura)
{
    // The scope records every prompt shown instead of showing it, for the count and text checks
    // below.
    ScriptedPrompt::Scope prompt;
    QPointer<Principale> w = proprietario.apri<Principale>();
    // The change to record 2 is left unsaved, so closing has to write it.
    ASSERT_TRUE(w->server().goTo(2));
    ASSERT_TRUE(w->server().fieldPut("PREC", 7.5));
    {
        // The write on closing happens while the limit is in force, so the disk refuses it; the
        // limit ends with the block.
        FileSizeLimit limite(0);
        w->close();
    }
    // Exactly one prompt, an error, whose single sentence names the record and the balance file
    // once.
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("L'ultima modifica del bilancio non è stata salvata: impossibile salvare il "
                       "record 2: errore di scrittura in \"%1\": il disco è pieno.")
            .arg(fixture.fileBilancio()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// On an empty balance, Inizio and Fine leave the server at end of file and the grid with no
// current index.
TEST_F(PrincipaleTest, InizioEFineSuBilancioVuoto)
{
    fixture.scrivi({});
    auto *w = proprietario.apri<Principale>();
    EXPECT_EQ(w->browser()->model()->rowCount(), 0);
    w->Inizio();
    w->Fine();
    EXPECT_TRUE(w->server().eof());
    EXPECT_FALSE(w->browser()->currentIndex().isValid());
    w->close();
}

TEST_F(PrincipaleTest, InserisciApreLInserimentoSulServerDellaFinestra)
{
    // Inizio first, so the check below shows the entry moved the grid to the last day.
    auto *w = proprietario.apri<Principale>();
    w->Inizio();
    QString aperto;
    QWidget *proprietarioDialogo = nullptr;
    // A timer, not a queued call: the command's own queued call runs first.
    QTimer::singleShot(1, [&] {
        QWidget *modale = QApplication::activeModalWidget();
        if (modale) {
            aperto = modale->objectName();
            proprietarioDialogo = modale->parentWidget();
            modale->close();
        }
    });
    runCommand(w->menuPrincipale()->item(MenuPrincipale::Inserisci));
    EXPECT_EQ(aperto, "Inserimento");
    EXPECT_EQ(proprietarioDialogo, w);
    // The entry works on the last day of the window's own balance.
    EXPECT_EQ(w->browser()->currentIndex().row(), 39);
    w->close();
}

// Runs azione, which opens a modal dialog, and reads that dialog before it
// is closed: its objectName and the date it proposes.
std::pair<QString, QDate> dialogoAperto(const std::function<void()> &azione)
{
    std::pair<QString, QDate> visto;
    // A timer, not a queued call: the command's own queued call runs first.
    QTimer::singleShot(1, [&] {
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale)
            return;
        visto.first = modale->objectName();
        // Each dialog exposes its proposed date through a different member, chosen by its class.
        if (auto *m = qobject_cast<Modifica2 *>(modale))
            visto.second = m->SleData();
        else if (auto *c = qobject_cast<CancellaRecord *>(modale))
            visto.second = c->SleNrec();
        else if (auto *w = qobject_cast<WinModifica *>(modale))
            visto.second = w->SleDate();
        modale->close();
    });
    azione();
    return visto;
}

TEST_F(PrincipaleTest, ModificaECancellaPropongonoIlGiornoCorrente)
{
    auto *w = proprietario.apri<Principale>();
    w->Inizio();
    // From row 0, nine records on is row 9, 10 April, which Modifica2 must propose.
    w->server().skip(9);
    EXPECT_EQ(
        dialogoAperto([&] { runCommand(w->menuPrincipale()->item(MenuPrincipale::Modifica)); }),
        std::make_pair(QStringLiteral("Modifica2"), QDate(2025, 4, 10)));
    // Record 10 is the same day, 10 April, which CancellaRecord must propose.
    w->server().goTo(10);
    EXPECT_EQ(
        dialogoAperto([&] { runCommand(w->menuPrincipale()->item(MenuPrincipale::Cancella)); }),
        std::make_pair(QStringLiteral("CancellaRecord"), QDate(2025, 4, 10)));
    w->close();
}

TEST_F(PrincipaleTest, IlDoppioClicApreLaModificaDelGiornoCliccato)
{
    auto *w = proprietario.apri<Principale>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->Inizio();
    // The cell's rectangle is taken before the action runs; row 6 is 7 April.
    const QRect riga = w->browser()->visualRect(w->browser()->model()->index(6, 2));
    EXPECT_EQ(dialogoAperto([&] {
        QTest::mouseDClick(w->browser()->viewport(), Qt::LeftButton, {}, riga.center());
    }),
        std::make_pair(QStringLiteral("WinModifica"), QDate(2025, 4, 7)));
    w->close();
}

TEST_F(PrincipaleTest, IComandiConDialogoRispondonoPrimaDiAprirlo)
{
    // An assistive tool triggers the item as trigger() does: the call must
    // come back at once, and the dialog open right after.
    auto *w = proprietario.apri<Principale>();
    // The five commands that open a dialog. A trigger must return before the dialog opens, so the
    // timer finds no dialog then; running the queued commands opens it, and the timer closes it.
    for (int voce : { MenuPrincipale::Inserisci, MenuPrincipale::Modifica, MenuPrincipale::Cancella,
             MenuPrincipale::Calcoli, MenuPrincipale::Aiuto }) {
        QString aperto;
        // A timer, not a queued call: the command's own queued call runs first.
        QTimer::singleShot(1, [&] {
            if (QWidget *modale = QApplication::activeModalWidget()) {
                aperto = modale->objectName();
                modale->close();
            }
        });
        w->menuPrincipale()->item(voce)->trigger();
        EXPECT_TRUE(aperto.isEmpty()) << voce << ": the dialog ran inside the trigger";
        runQueuedCommands();
        EXPECT_FALSE(aperto.isEmpty()) << voce;
    }
    w->close();
}

// Aiuto opens the Informazioni dialog, whose text box must hold this window's help text.
TEST_F(PrincipaleTest, AiutoApreLaGuidaDelFoglio)
{
    auto *w = proprietario.apri<Principale>();
    QString aperto, testoAiuto;
    // A timer, not a queued call: the command's own queued call runs first.
    QTimer::singleShot(1, [&] {
        QWidget *modale = QApplication::activeModalWidget();
        if (modale) {
            aperto = modale->objectName();
            // The help of this window, chosen by its class.
            testoAiuto = modale->findChild<QPlainTextEdit *>()->toPlainText();
            modale->close();
        }
    });
    runCommand(w->menuPrincipale()->item(MenuPrincipale::Aiuto));
    EXPECT_EQ(aperto, "Informazioni");
    EXPECT_FALSE(testoAiuto.isEmpty());
    w->close();
}

} // namespace
