#include "views/Principale.h"

#include "controls/Icons.h"
#include "controls/Informazioni.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "entry/CancellaRecord.h"
#include "entry/Inserimento.h"
#include "entry/Modifica2.h"
#include "entry/WinModifica.h"
#include "gui/DialogStyle.h"
#include "gui/MenuBarKey.h"
#include "gui/MessageBoxes.h"
#include "gui/ModalDialog.h"
#include "runtime/DriverMessages.h"
#include "views/BilancioBrowser.h"
#include "views/BilancioModel.h"
#include "views/Esporta.h"
#include "views/EsportazioneBilancio.h"
#include "views/MenuPrincipale.h"
#include "views/StampaReport.h"
#include "views/WinCalcoli.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolBar>
#include <algorithm>

namespace {
}

Principale::Principale(QWidget *owner, std::unique_ptr<Bilancio> server)
    : DataWindow(owner)
    , m_server(server ? std::move(server) : std::make_unique<Bilancio>())
{
    setObjectName(QStringLiteral("Principale"));
    setWindowTitle(QString());
    setWindowIcon(IGenerica().icon());
    setFont(DialogStyle::font(DialogStyle::Face::MicrosoftSansSerif, 12));
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, DialogStyle::teal);
    setPalette(sfondo);
    setAutoFillBackground(true);

    m_menu = new MenuPrincipale(this);
    setMenuBar(m_menu);
    addMenuBarKey(this);
    collegaMenu();

    m_model = std::make_unique<BilancioModel>(*m_server);
    m_browser = new BilancioBrowser(this);
    m_browser->setTableModel(m_model.get());
    setCentralWidget(m_browser);
    connect(m_browser, &BilancioBrowser::CellDoubleClick, this, &Principale::ApriWinModifica);

    PostInit();
    adattaDimensioni();
}

void Principale::adattaDimensioni()
{
    // The window is 341 by 160 units of its own 12-point font (a unit is a
    // quarter of the average character across and an eighth of the line
    // down), below its menu; it grows when the grid needs more room to show
    // every column of the user's level side by side, or the menu its ten items.
    const QFontMetrics metriche = fontMetrics();
    const int larghezza = 341 * metriche.averageCharWidth() / 4;
    const int altezza = 160 * metriche.height() / 8 + m_menu->sizeHint().height();
    resize(std::max({ larghezza, m_browser->columnsWidth(), m_menu->sizeHint().width(),
               m_menu->ToolBar()->sizeHint().width() }),
        altezza);
}

Principale::~Principale() = default;

void Principale::collegaMenu()
{
    const auto lega = [this](int id, void (Principale::*metodo)()) {
        connect(m_menu->item(id), &QAction::triggered, this, metodo);
    };
    // A command that opens a modal dialog runs once the trigger has
    // returned: an assistive tool that triggers it through the accessibility
    // interface gets its answer at once instead of waiting until the dialog
    // closes.
    const auto legaModale = [this](int id, void (Principale::*metodo)()) {
        connect(m_menu->item(id), &QAction::triggered, this, metodo, Qt::QueuedConnection);
    };
    legaModale(MenuPrincipale::Inserisci, &Principale::Inserisci);
    legaModale(MenuPrincipale::Modifica, &Principale::Modifica2);
    legaModale(MenuPrincipale::Cancella, &Principale::ApriCancellaRecord);
    lega(MenuPrincipale::Inizio, &Principale::Inizio);
    lega(MenuPrincipale::Fine, &Principale::Fine);
    legaModale(MenuPrincipale::Stampa, &Principale::StampaBilancio);
    legaModale(MenuPrincipale::Esporta, &Principale::EsportaFile);
    legaModale(MenuPrincipale::Calcoli, &Principale::Calcoli);
    lega(MenuPrincipale::Esci, &Principale::EndWindow);
    legaModale(MenuPrincipale::Aiuto, &Principale::Informazioni);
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
    m_model->setColonne(BilancioModel::colonneDelLivello(s.cAbilitazione));
    // The operator sees the latest day first.
    m_server->goBottom();
}

void Principale::closeEvent(QCloseEvent *event)
{
    DataWindow::closeEvent(event);
    // No one uses the balance of a closed window; releasing it at once lets
    // the main window empty or replace the work table.
    if (!event->isAccepted())
        return;
    // A change the file did not take would go with the window unsaid.
    if (m_server->isOpen() && !m_server->commit())
        ErrorBox(this,
            QStringLiteral("L'ultima modifica del bilancio non è stata salvata: %1.")
                .arg(asClause(m_server->status())));
    m_server->close();
}

void Principale::Inserisci()
{
    ModalDialog<Inserimento>(this, server()).run();
}

void Principale::Modifica2()
{
    // The date chooser opens the modification dialog on the chosen day.
    ModalDialog<::Modifica2>(this, server()).run();
}

void Principale::ApriCancellaRecord()
{
    ModalDialog<CancellaRecord>(this, server()).run();
}

void Principale::ApriWinModifica()
{
    // Modal, so that the cursor stays on the day being modified.
    ModalDialog<WinModifica>(this, server()).run();
}

void Principale::Inizio()
{
    // Refused when the day being left keeps a change the file did not take
    // (the cursor stays on it) or the first day cannot be read: the user
    // hears why.
    if (m_server->isOpen() && !m_server->goTop())
        ErrorBox(this, m_server->status());
}

void Principale::Fine()
{
    if (m_server->isOpen() && !m_server->goBottom())
        ErrorBox(this, m_server->status());
}

void Principale::StampaBilancio()
{
    // The report reads the balance through a server of its own: the grid
    // stays on its day.
    stampaBilancio(this);
}

void Principale::EsportaFile()
{
    // The window's table is closed by the export, so the window ends after
    // it, whether or not the workbook could be written.
    esportaBilancio(*this, this);
    EndWindow();
}

void Principale::WinEsporta()
{
    ModalDialog<Esporta>(this).run();
}

void Principale::Calcoli()
{
    ModalDialog<WinCalcoli>(this).run();
}

void Principale::Informazioni()
{
    ::Informazioni::showFor(this);
}
