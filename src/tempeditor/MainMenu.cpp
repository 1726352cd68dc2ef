/*
 * Builds the frame's two QActions from a table of id, caption and event name, kept by id for
 * lookup and in table order.
 */
#include "tempeditor/MainMenu.h"

#include <QAction>

namespace Pravello {

MainMenu::MainMenu(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("MainMenu"));
    const struct
    {
        int id;
        const char *caption;
        const char *eventName;
    } items[] = {
        { Riapri, "Riapri", "Riapri" },
        { Esci, "Esci", "EndWindow" },
    };
    for (const auto &entry : items) {
        auto *action = new QAction(QString::fromUtf8(entry.caption), this);
        action->setObjectName(QString::fromUtf8(entry.eventName));
        action->setProperty("itemId", entry.id);
        m_items.insert(entry.id, action);
        // The hash keeps no order; this list gives the menu bar the table's order.
        m_order << action;
    }
}

} // namespace Pravello
