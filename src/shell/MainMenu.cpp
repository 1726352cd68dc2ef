/*
 * Builds the main menu bar with its popups and items, and a tool bar whose eight buttons mirror
 * eight of the items, and switches items on and off by numeric id. addPopup and addItem record
 * each popup in m_popups and each item in m_items, setting object names and a menuItemId property,
 * while m_switchedOn tracks which item ids are on. buildToolBar must run after the items exist,
 * since each button looks up its item by id. DisableMenu and EnableMenu walk commandItems, and
 * EnableMenu turns the three parameter items on only for the administrator.
 */
#include "shell/MainMenu.h"

#include "data/SessionState.h"
#include "gui/FixedToolBar.h"
#include "shell/ShellImages.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

MainMenu::MainMenu(QMainWindow *window)
    : QMenuBar(window)
{
    setObjectName(QStringLiteral("MainMenu"));

    // The popups and bar items appear on the bar in the order they are added here.
    QMenu *file = addPopup(File, QStringLiteral("&File"), QStringLiteral("File"));
    addItem(
        file, Abilitazione, QStringLiteral("&Abilitazione"), QStringLiteral("Abilitazione"), {});
    addItem(file, Ricomincia, QStringLiteral("&Ricomincia"), QStringLiteral("PrimaWin"), {});
    addItem(file, Bilancio, QStringLiteral("&Bilancio"), QStringLiteral("Principale"), {});
    addItem(file, Carica, QStringLiteral("&Carica"), QStringLiteral("Carica"),
        QStringLiteral("Open a file"));
    addItem(file, Salva, QStringLiteral("&Salva"), QStringLiteral("Salva"),
        QStringLiteral("Salva il Bilancio attuale"));
    addItem(file, Cancella, QStringLiteral("Ca&ncella"), QStringLiteral("Cancella"), {});
    addItem(file, Esci, QStringLiteral("&Esci"), QStringLiteral("Esci"),
        QStringLiteral("End of application"));

    // The parameter popup's event name is "Help" in the menu resource.
    QMenu *parametri = addPopup(Parametri, QStringLiteral("&Parametri"), QStringLiteral("Help"));
    addItem(parametri, RA, QStringLiteral("&RA"), QStringLiteral("WinRA"),
        QStringLiteral("Index of help"));
    addItem(parametri, Altri, QStringLiteral("&Altri"), QStringLiteral("WinFormule"),
        QStringLiteral("Commands of help"));
    addItem(parametri, StampaParametri, QStringLiteral("&Stampa Parametri"),
        QStringLiteral("StampaParametri"), {});

    addItem(nullptr, Info, QStringLiteral("I&nfo"), QStringLiteral("About"),
        QStringLiteral("About application"));

    QMenu *temperature
        = addPopup(Temperature, QStringLiteral("T&emperature"), QStringLiteral("_Temperature"));
    addItem(temperature, Aggiungi, QStringLiteral("A&ggiungi"), QStringLiteral("Aggiungi"), {});
    addItem(temperature, Rimuovi, QStringLiteral("R&imuovi"), QStringLiteral("Rimuovi"), {});

    addItem(nullptr, Precipitazioni, QStringLiteral("P&recipitazioni"),
        QStringLiteral("Precipitazioni"), {});

    buildToolBar(window);
}

const QList<int> &MainMenu::commandItems()
{
    // Fourteen item ids and no popup ids, so DisableMenu and EnableMenu never switch a popup's own
    // header.
    static const QList<int> ids { Abilitazione, Ricomincia, Bilancio, Carica, Salva, Cancella, Esci,
        RA, Altri, StampaParametri, Info, Aggiungi, Rimuovi, Precipitazioni };
    return ids;
}

QMenu *MainMenu::addPopup(int id, const QString &text, const QString &eventName)
{
    QMenu *menu = addMenu(text);
    menu->setObjectName(eventName);
    menu->menuAction()->setObjectName(eventName + QStringLiteral("Popup"));
    // The popup's header action carries its id too, so it can be told apart by id like an item.
    menu->menuAction()->setProperty("menuItemId", id);
    // A repeated id replaces the earlier popup in the map.
    m_popups.insert(id, menu);
    return menu;
}

QAction *MainMenu::addItem(
    QMenu *popup, int id, const QString &text, const QString &eventName, const QString &description)
{
    // An item of the bar itself when popup is null ("I&nfo", "P&recipitazioni").
    QAction *action = popup ? popup->addAction(text) : addAction(text);
    action->setObjectName(eventName);
    action->setProperty("menuItemId", id);
    if (!description.isEmpty())
        action->setProperty("description", description);
    // On until the start-up sets the menu.
    m_switchedOn.insert(id);
    // A repeated id replaces the earlier action in the map; that earlier action stays in its menu
    // but is no longer reachable by id.
    m_items.insert(id, action);
    return action;
}

void MainMenu::buildToolBar(QMainWindow *window)
{
    struct Button
    {
        int item;
        const char *tip;
    };
    static const Button buttons[] = {
        { Abilitazione, "Inserire la password" },
        { Ricomincia, "Ricomincia" },
        { Bilancio, "Riapri il bilancio attuale" },
        { Carica, "Carica un bilancio salvato" },
        { Salva, "Salva il bilancio attuale" },
        { Cancella, "Cancella il bilancio" },
        { Esci, "Esci" },
        { Info, "Informazioni" },
    };

    m_toolBar = addFixedToolBar(window, QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(ShellImages::toolBarTileSize, ShellImages::toolBarTileSize));

    // tiles.value gives an empty icon for any button beyond the number of tiles.
    const QList<QIcon> tiles = ShellImages::toolBarTiles();
    int index = 0;
    for (const Button &b : buttons) {
        // All eight ids in the table are added by the constructor before buildToolBar runs, so
        // each lookup finds an action.
        QAction *item = m_items.value(b.item);
        // A button of its own (a menu bar would show an item's picture in place
        // of its text), bound to its item: it runs the item's command and is on
        // exactly when the item is.
        auto *button = new QAction(item->text(), m_toolBar);
        button->setObjectName(item->objectName() + QStringLiteral("Button"));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setIcon(tiles.value(index));
        // The item's current state is copied first, because enabledChanged reports only later
        // changes.
        button->setEnabled(item->isEnabled());
        connect(item, &QAction::enabledChanged, button, &QAction::setEnabled);
        // Triggering the item means any handler connected to the item also serves its button.
        connect(button, &QAction::triggered, item, &QAction::trigger);
        m_toolBar->addAction(button);
        // The widget is named only when the tool bar made one for the action; the numbers follow
        // the table's order, from ToolBarButton1 to ToolBarButton8.
        if (QWidget *widget = m_toolBar->widgetForAction(button)) {
            widget->setObjectName(QStringLiteral("ToolBarButton%1").arg(index + 1));
            widget->setAccessibleName(QString::fromUtf8(b.tip));
        }
        ++index;
    }
}

void MainMenu::DisableMenu()
{
    for (int id : commandItems())
        DisableItem(id);
}

void MainMenu::EnableMenu()
{
    for (int id : commandItems()) {
        // All items except the three parameter items go on for every user.
        if (id != RA && id != Altri && id != StampaParametri)
            EnableItem(id);
    }
    // An exact, case-sensitive comparison; for any other value the three parameter items keep
    // whatever state they already had.
    if (session().cAbilitazione == QStringLiteral("Amministratore")) {
        EnableItem(RA);
        EnableItem(Altri);
        EnableItem(StampaParametri);
    }
}

void MainMenu::EnableItem(int id)
{
    QAction *action = m_items.value(id);
    // An id with no item, such as a popup's id, is ignored without effect.
    if (!action)
        return;
    // m_switchedOn is updated together with the action, so the set always matches the enabled
    // state that these two methods set.
    m_switchedOn.insert(id);
    action->setEnabled(true);
}

void MainMenu::DisableItem(int id)
{
    QAction *action = m_items.value(id);
    if (!action)
        return;
    m_switchedOn.remove(id);
    action->setEnabled(false);
}
