#pragma once

#include <QHash>
#include <QMenuBar>

class QAction;
class QMainWindow;
class QToolBar;

// The balance window's menu: its ten commands in one row of items, and the
// toolbar with one picture button per command. Each item's QAction carries the
// command's event name as objectName; the owner window binds each to its
// method of that name. A button triggers its item, so both do the same and a
// button is enabled exactly when its item is.
class MenuPrincipale : public QMenuBar
{
    Q_OBJECT

public:
    enum ItemId : int {
        Inserisci = 22288,
        Modifica = 22289,
        Cancella = 22290,
        Inizio = 22291,
        Fine = 22292,
        Stampa = 22293,
        Esporta = 22294,
        Calcoli = 22295,
        Esci = 22296,
        Aiuto = 22297,
    };

    // Builds the items and the toolbar; the toolbar is added to window.
    explicit MenuPrincipale(QMainWindow *window);

    QAction *item(int id) const { return m_items.value(id); }
    QToolBar *ToolBar() const { return m_toolBar; }

private:
    QHash<int, QAction *> m_items;
    QToolBar *m_toolBar = nullptr;
};
