#include "shell/MainWindow.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "gui/DataDialog.h"
#include "gui/DataWindow.h"
#include "gui/MenuBarKey.h"
#include "gui/MessageBoxes.h"
#include "gui/ModalDialog.h"
#include "runtime/DriverMessages.h"
#include "session/SessionStart.h"
#include "session/WorkFiles.h"
#include "shell/About.h"
#include "shell/Carica.h"
#include "shell/MainMenu.h"
#include "shell/Password.h"
#include "shell/PrimaWin.h"
#include "shell/Salva.h"
#include "shell/ShellImages.h"

#include "views/Principale.h"
#include "views/StampaReport.h"
#include "views/WinAggiungi.h"
#include "views/WinFormule.h"
#include "views/WinPrecipitazioni.h"
#include "views/WinRA.h"
#include "views/WinRimuovi.h"

#include <QAction>
#include <QCloseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace {
const QString kAttenzione = QStringLiteral("Attenzione!!");
const QString kVuoiSalvare = QStringLiteral("Vuoi salvare il bilancio corrente? ");
const QString kChiudereComunque
    = QStringLiteral("Il bilancio corrente non è stato salvato: chiudendo il programma andrà "
                     "perso.\nChiudere comunque?");
const QString kCaricareComunque
    = QStringLiteral("Il bilancio corrente non è stato salvato: caricandone un altro andrà "
                     "perso.\nCaricare comunque?");
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Irrigazione"));
    setAccessibleName(QStringLiteral("Irrigazione"));
    setWindowIcon(ShellImages::mainIcon());
    move(16, 125);
    resize(800, 600);

    m_menu = new MainMenu(this);
    setMenuBar(m_menu);
    addMenuBarKey(this);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(false);

    // Every command item runs the window's method of its event name.
    const std::pair<int, void (MainWindow::*)()> commands[] = {
        { MainMenu::Abilitazione, &MainWindow::Abilitazione },
        { MainMenu::Ricomincia, &MainWindow::PrimaWin },
        { MainMenu::Bilancio, &MainWindow::Principale },
        { MainMenu::Carica, &MainWindow::Carica },
        { MainMenu::Salva, &MainWindow::Salva },
        { MainMenu::Cancella, &MainWindow::Cancella },
        { MainMenu::Esci, &MainWindow::Esci },
        { MainMenu::RA, &MainWindow::WinRA },
        { MainMenu::Altri, &MainWindow::WinFormule },
        { MainMenu::StampaParametri, &MainWindow::StampaParametri },
        { MainMenu::Info, &MainWindow::About },
        { MainMenu::Aggiungi, &MainWindow::Aggiungi },
        { MainMenu::Rimuovi, &MainWindow::Rimuovi },
        { MainMenu::Precipitazioni, &MainWindow::Precipitazioni },
    };
    // A command that opens a modal dialog runs once the trigger has
    // returned: an assistive tool that triggers it through the accessibility
    // interface gets its answer at once instead of waiting until the dialog
    // closes. The balance window is modeless and opens at once.
    for (const auto &[id, method] : commands) {
        const auto run = method;
        connect(
            m_menu->item(id), &QAction::triggered, this, [this, run] { (this->*run)(); },
            id == MainMenu::Bilancio ? Qt::AutoConnection : Qt::QueuedConnection);
    }
}

MainWindow::~MainWindow()
{
    // Child windows are deleted after this object's own members are gone:
    // stop listening to them first (a closed one may still await deletion).
    m_ended = true;
    for (QObject *child : children())
        disconnect(child, nullptr, this, nullptr);
    m_openWindows.clear();
}

DataWindow *MainWindow::createBalanceWindow()
{
    auto *window = new ::Principale(this);
    // A balance that does not open would show an empty window whose every
    // command fails: the user hears why instead, and no window opens.
    if (!window->server().isOpen()) {
        const QString perche = window->server().status();
        delete window;
        ErrorBox(this, QStringLiteral("Il bilancio non si può aprire: %1.").arg(asClause(perche)));
        return nullptr;
    }
    return window;
}

DataWindow *MainWindow::openBalanceWindow(bool store, bool onLastDay)
{
    DataWindow *window = createBalanceWindow();
    if (!window)
        return nullptr;
    // Before it shows: the user never sees it jump from the first day.
    if (auto *balance = qobject_cast<::Principale *>(window); balance && onLastDay)
        balance->Fine();
    if (store) {
        oPrincipale = window;
        m_principaleStored = true;
    }
    m_menu->ToolBar()->hide();
    m_menu->DisableMenu();

    // The window's end counts once, whether it says closed() or just goes away.
    m_openWindows.insert(window);
    connect(window, &DataWindow::closed, this, [this, window] { forgetBalanceWindow(window); });
    connect(window, &QObject::destroyed, this, [this, window] { forgetBalanceWindow(window); });
    placeOverMainWindow(window);
    window->Show(ShowNormal);
    return window;
}

void MainWindow::placeOverMainWindow(QWidget *window) const
{
    // The balance is the main window's child: it opens over it, a little in,
    // and wholly inside the screen the main window is on.
    const QRect area = screen()->availableGeometry();
    const QSize size = window->size().boundedTo(area.size());
    QPoint topLeft = frameGeometry().topLeft() + QPoint(24, 48);
    topLeft.setX(qBound(area.left(), topLeft.x(), area.right() + 1 - size.width()));
    topLeft.setY(qBound(area.top(), topLeft.y(), area.bottom() + 1 - size.height()));
    window->move(topLeft);
}

void MainWindow::forgetBalanceWindow(QObject *window)
{
    if (!m_openWindows.remove(window))
        return;
    if (!m_openWindows.isEmpty() || m_ended)
        return;
    showMenuAgain();
}

void MainWindow::showMenuAgain()
{
    m_menu->EnableMenu();
    m_menu->ToolBar()->show();
}

bool MainWindow::offerToSave(const QString &ifLost)
{
    // No lets the balance go: Enter, Esc and the box's close answer Annulla,
    // which keeps it and calls the command off.
    switch (YesNoCancelBox(this, kAttenzione, kVuoiSalvare)) {
    case Prompt::Answer::Cancel:
        return false;
    case Prompt::Answer::No:
        return true;
    case Prompt::Answer::Yes:
        break;
    }
    if (runSaveDialog())
        return true;
    // The user wanted the balance kept and it was not (the save failed or
    // the dialog was left): what comes next would lose it, so it goes only
    // when the user says so once more.
    return YesNoBox(this, kAttenzione, ifLost);
}

void MainWindow::Abilitazione()
{
    ModalDialog<Password> dialog(this);
    connect(dialog.get(), &Password::enableItem, m_menu, &MainMenu::EnableItem);
    connect(dialog.get(), &Password::disableItem, m_menu, &MainMenu::DisableItem);
    dialog.run();
}

void MainWindow::PrimaWin()
{
    ModalDialog<::PrimaWin>(this).run();
}

void MainWindow::Principale()
{
    openBalanceWindow(false);
}

void MainWindow::Carica()
{
    // A load replaces the work balance.
    if (session().lInizializzato && !offerToSave(kCaricareComunque))
        return;
    // The loaded balance opens in the session's balance window.
    if (runLoadDialog())
        openBalanceWindow(true);
}

bool MainWindow::runLoadDialog()
{
    ModalDialog<::Carica> dialog(this);
    dialog.run();
    return dialog && dialog->caricato();
}

void MainWindow::Salva()
{
    // The dialog itself says why a save failed; the command has nothing to add.
    static_cast<void>(runSaveDialog());
}

bool MainWindow::runSaveDialog()
{
    ModalDialog<::Salva> dialog(this);
    dialog.run();
    return dialog && dialog->salvato();
}

void MainWindow::Cancella()
{
    if (!YesNoBox(this, QStringLiteral("Attenzione il bilancio attuale sarà vuotato!!"),
            QStringLiteral(" Confermi? ")))
        return;
    // Every day goes and the table is packed; without a session there is
    // nothing to empty.
    QString why;
    if (!SessionStart::emptyWorkBalance(session(), QStringLiteral(".IRR"), &why) && !why.isEmpty())
        ErrorBox(
            this, QStringLiteral("Il bilancio attuale non si può vuotare: %1.").arg(asClause(why)));
}

void MainWindow::Esci()
{
    close();
}

void MainWindow::WinRA()
{
    ModalDialog<::WinRA> window(this);
    if (window->tableOpened())
        window.run();
}

void MainWindow::WinFormule()
{
    ModalDialog<::WinFormule> window(this);
    if (window->tableOpened())
        window.run();
}

void MainWindow::StampaParametri()
{
    stampaParametri(this);
}
void MainWindow::About()
{
    ModalDialog<::About>(this).run();
}
void MainWindow::Aggiungi()
{
    ModalDialog<::WinAggiungi>(this).run();
}

void MainWindow::Rimuovi()
{
    ModalDialog<::WinRimuovi>(this).run();
}
void MainWindow::Precipitazioni()
{
    ModalDialog<::WinPrecipitazioni> dialog(this);
    dialog.run();
    // The import has rewritten the balance: a new balance window shows it
    // on its last day, at every user level. It is not kept as the session's
    // balance window.
    if (dialog && dialog->Applicata())
        openBalanceWindow(false, true);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted() || m_ended)
        return;
    if (!endOfProgram())
        event->ignore();
}

bool MainWindow::endOfProgram()
{
    m_ended = true;
    if (m_principaleStored && oPrincipale)
        oPrincipale->close();
    // A balance window opened by "&Bilancio" is not stored, yet it must not
    // outlive the main window (the program would not end) nor hold the work
    // balance while it is erased.
    const QList<QPointer<QObject>> stillOpen(m_openWindows.cbegin(), m_openWindows.cend());
    for (const QPointer<QObject> &window : stillOpen) {
        if (auto *widget = qobject_cast<QWidget *>(window.data()))
            widget->close();
    }
    if (m_principaleStored && !offerToSave(kChiudereComunque)) {
        // The program goes on with its work files, as after its balance
        // window closed; a later close asks again from the start.
        m_ended = false;
        if (m_openWindows.isEmpty())
            showMenuAgain();
        return false;
    }
    WorkFiles::eraseSessionFiles(session());
    return true;
}
