#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace Pravello {

// The menu of one editor window: the popup "File" with "Apri" and
// "Importa CSV", then "Primo", "Ultimo", "Esci" and "Aiuto", and a toolbar
// button for each of the six. A menu item shows its caption, its button a
// picture with the item's tip; the button runs the item and is available
// exactly when the item is. Each item's QAction carries its event name as
// objectName; items and buttons carry the item id as the property "itemId".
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
    QList<QAction *> toolBarItems() const { return m_buttons; }

    void EnableItem(int id);
    void DisableItem(int id);

private:
    QHash<int, QAction *> m_items;
    QList<QAction *> m_buttons;
    QMenu *m_file = nullptr;
};

} // namespace Pravello
