#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QAction;

namespace Pravello {

// The frame's own two items, shown while no editor window is active: one more
// editor window, or the end of the program. Each QAction carries its event
// name as objectName and its item id as the property "itemId".
class MainMenu : public QObject
{
    Q_OBJECT

public:
    enum ItemId : int { Riapri = 28443, Esci = 28444 };

    explicit MainMenu(QObject *parent);

    QAction *item(int id) const { return m_items.value(id); }
    // The items in menu-bar order.
    QList<QAction *> items() const { return m_order; }

private:
    QHash<int, QAction *> m_items;
    QList<QAction *> m_order;
};

} // namespace Pravello
