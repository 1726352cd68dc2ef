#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace Pravello {

// The menu of one editor window: the popup "File" with "Apri" and
// "Importa CSV", then "Primo", "Ultimo", "Esci" and "Aiuto". The six command
// items are also the window's toolbar buttons: a button is the item's own
// QAction, so it runs the same command and is available exactly when the item
// is. Each QAction carries its event name as objectName and its item id as
// the property "itemId"; the toolbar shows each item's tip.
class UnicaMenu : public QObject
{
    Q_OBJECT

public:
    enum ItemId : int {
        File = 385,
        Apri = 386,
        Importa = 387,
        Primo = 388,
        Ultimo = 389,
        Esci = 390,
        Aiuto = 391,
    };

    // owner: the editor window, whose style gives the toolbar pictures.
    explicit UnicaMenu(QWidget *owner);

    QAction *item(int id) const { return m_items.value(id); }
    QMenu *file() const { return m_file; }
    // What the menu bar shows, in order: the "File" popup and the four items.
    QList<QAction *> menuBarEntries() const;
    // The six toolbar buttons, in the order of items 386 to 391.
    QList<QAction *> toolBarItems() const;

    void EnableItem(int id);
    void DisableItem(int id);

private:
    QHash<int, QAction *> m_items;
    QMenu *m_file = nullptr;
};

} // namespace Pravello
