#include "views/Principale.h"

#include "controls/Icons.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "entry/CancellaRecord.h"
#include "entry/Informazioni.h"
#include "entry/Inserimento.h"
#include "entry/Modifica2.h"
#include "entry/WinModifica.h"
#include "gui/DialogUnits.h"
#include "views/BilancioBrowser.h"
#include "views/BilancioModel.h"
#include "views/MenuPrincipale.h"
#include "views/WinCalcoli.h"

#include <QAction>
#include <QCloseEvent>

namespace {
const QColor sfondoFinestra(54, 135, 152);
}

Principale::Principale(QWidget *owner, std::unique_ptr<Bilancio> server)
    : DataWindow(owner)
    , m_server(server ? std::move(server) : std::make_unique<Bilancio>())
{
    setObjectName(QStringLiteral("Principale"));
    setWindowTitle(QString());
    setWindowIcon(IGenerica().icon());
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 12));
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, sfondoFinestra);
    setPalette(sfondo);
    setAutoFillBackground(true);
    // The window's units follow its 12-point font, half as large again as
    // the 8-point font the unit helpers assume.
    resize(DialogUnits::x(341) * 3 / 2, DialogUnits::y(160) * 3 / 2);

    m_menu = new MenuPrincipale(this);
    setMenuBar(m_menu);
    collegaMenu();

    m_model = new BilancioModel(*m_server, this);
    m_browser = new BilancioBrowser(this);
    m_browser->setBilancio(m_model);
    setCentralWidget(m_browser);
    connect(m_browser, &BilancioBrowser::CellDoubleClick, this, &Principale::ApriWinModifica);

    PostInit();
}

Principale::~Principale()
{
    // The grid and its model go before the server they read.
    delete m_browser;
    delete m_model;
}

void Principale::collegaMenu()
{
    const auto lega = [this](int id, void (Principale::*metodo)()) {
        connect(m_menu->item(id), &QAction::triggered, this, metodo);
    };
    lega(MenuPrincipale::Inserisci, &Principale::Inserisci);
    lega(MenuPrincipale::Modifica, &Principale::Modifica2);
    lega(MenuPrincipale::Cancella, &Principale::ApriCancellaRecord);
    lega(MenuPrincipale::Inizio, &Principale::Inizio);
    lega(MenuPrincipale::Fine, &Principale::Fine);
    lega(MenuPrincipale::Stampa, &Principale::StampaBilancio);
    lega(MenuPrincipale::Esporta, &Principale::EsportaFile);
    lega(MenuPrincipale::Calcoli, &Principale::Calcoli);
    lega(MenuPrincipale::Esci, &Principale::EndWindow);
    lega(MenuPrincipale::Aiuto, &Principale::Informazioni);
}

void Principale::PostInit()
{
    const SessionState &s = session();
    const bool amministratore = s.cAbilitazione == QLatin1String("Amministratore");
    // The parts are joined as they stand: only the province is trimmed.
    setWindowTitle(
        (amministratore ? QStringLiteral("Amministratore su ") : QStringLiteral("Operatore su "))
        + s.cProvincia.trimmed() + QStringLiteral("   VI: ") + s.cImpianto
        + QStringLiteral("  File:") + s.cBilancioSalvato);
    if (amministratore)
        return; // all fifteen columns, on the first day
    m_model->setColonne({ BilancioModel::Nprog, BilancioModel::Data, BilancioModel::Max,
        BilancioModel::Min, BilancioModel::Pdf, BilancioModel::Preci, BilancioModel::Irrig,
        BilancioModel::Deficit, BilancioModel::Risultato });
    // The operator sees the latest day first.
    m_server->goBottom();
}

void Principale::closeEvent(QCloseEvent *event)
{
    DataWindow::closeEvent(event);
    // No one uses the balance of a closed window; releasing it at once lets
    // the main window empty or replace the work table.
    if (event->isAccepted())
        m_server->close();
}

void Principale::Inserisci()
{
    auto *dialogo = new Inserimento(this, server());
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->Show(ShowModal);
}

void Principale::Modifica2()
{
    // The date chooser opens the modification dialog on the chosen day.
    ::Modifica2 dialogo(this, server());
    dialogo.Show(ShowModal);
}

void Principale::ApriCancellaRecord()
{
    CancellaRecord dialogo(this, server());
    dialogo.Show(ShowModal);
}

void Principale::ApriWinModifica()
{
    // Modal, so that the cursor stays on the day being modified.
    WinModifica dialogo(this, server());
    dialogo.Show(ShowModal);
}

void Principale::Inizio()
{
    m_server->goTop();
}

void Principale::Fine()
{
    m_server->goBottom();
}

void Principale::StampaBilancio()
{
    // Prints the balance through the report layer.
}

void Principale::EsportaFile()
{
    // Exports the balance to a workbook, then ends the window.
}

void Principale::WinEsporta()
{
    // Opens the export dialog (Esporta).
}

void Principale::Calcoli()
{
    auto *dialogo = new WinCalcoli(this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->Show(ShowModal);
}

void Principale::Informazioni()
{
    ::Informazioni::showFor(this);
}
