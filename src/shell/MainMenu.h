#pragma once

#include <QHash>
#include <QMenuBar>
#include <QSet>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The main window's menu bar with its toolbar. Items are known by their
// numeric ids; each command item's QAction carries the item's event name as
// objectName and is shared with its toolbar button, so a button is enabled
// exactly when its item is.
class MainMenu : public QMenuBar
{
    Q_OBJECT

public:
    enum ItemId : int {
        File = 22029,
        Abilitazione = 22030,
        Ricomincia = 22031,
        Bilancio = 22032,
        Carica = 22033,
        Salva = 22034,
        Cancella = 22035,
        Esci = 22036,
        Parametri = 22037,
        RA = 22038,
        Altri = 22039,
        StampaParametri = 22040,
        Info = 22041,
        Temperature = 22042,
        Aggiungi = 22043,
        Rimuovi = 22044,
        Precipitazioni = 22045,
    };

    // Builds the items and the toolbar; the toolbar is added to window.
    explicit MainMenu(QMainWindow *window);

    // The fourteen command items, in id order.
    static const QList<int> &commandItems();
    // Every command item off (the popup titles stay usable).
    void DisableMenu();
    // Every command item on, the three parameter items only for "Amministratore".
    void EnableMenu();
    // Switches an item on or off for the session; an item shows enabled when
    // it is switched on and built.
    void EnableItem(int id);
    void DisableItem(int id);
    // Whether the session has the item switched on, built or not.
    bool isSwitchedOn(int id) const { return m_switchedOn.contains(id); }

    QAction *item(int id) const { return m_items.value(id); }
    QMenu *popup(int id) const { return m_popups.value(id); }
    QToolBar *ToolBar() const { return m_toolBar; }

private:
    QMenu *addPopup(int id, const QString &text, const QString &eventName);
    QAction *addItem(QMenu *popup, int id, const QString &text, const QString &eventName,
        const QString &description);
    void buildToolBar(QMainWindow *window);

    QHash<int, QAction *> m_items;
    QHash<int, QMenu *> m_popups;
    QSet<int> m_switchedOn;
    QToolBar *m_toolBar = nullptr;
};
