/*
 * Builds one editor window's actions: for each of six commands, a captioned menu item and a
 * picture-only toolbar button that triggers it and copies its enabled state, both tagged with the
 * command's id; the File popup holds Apri and Importa. Items are found by id in a hash for
 * enabling and disabling, and buttons are kept in table order.
 */
#include "tempeditor/UnicaMenu.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QWidget>

namespace Pravello {

UnicaMenu::UnicaMenu(QWidget *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("UnicaMenu"));
    m_file = new QMenu(QStringLiteral("File"), owner);
    m_file->setObjectName(QStringLiteral("File"));
    m_file->menuAction()->setObjectName(QStringLiteral("FileMenu"));
    // The popup's action carries the File id but is kept out of the hash, so EnableItem and
    // DisableItem reach only the six items.
    m_file->menuAction()->setProperty("itemId", int(File));
    // The buttons show pictures only: their tips say what each one does.
    const struct
    {
        int id;
        const char *caption;
        const char *eventName;
        QStyle::StandardPixmap picture;
        const char *tip;
    } items[] = {
        { Apri, "Apri", "Apri", QStyle::SP_DialogOpenButton, "Apri un file .TEM" },
        { Importa, "Importa CSV", "Importa", QStyle::SP_FileDialogDetailedView,
            "Importa un file .CSV" },
        { Primo, "Primo", "Primo", QStyle::SP_MediaSkipBackward, "Vai alla prima data" },
        { Ultimo, "Ultimo", "Ultimo", QStyle::SP_MediaSkipForward, "Vai all'ultima data" },
        { Esci, "Esci", "Esci", QStyle::SP_DialogCloseButton, "Esci dal programma" },
        { Aiuto, "Aiuto", "Aiuto", QStyle::SP_DialogHelpButton, "Informazioni" },
    };
    for (const auto &entry : items) {
        auto *item = new QAction(QString::fromUtf8(entry.caption), this);
        item->setObjectName(QString::fromUtf8(entry.eventName));
        item->setProperty("itemId", entry.id);
        item->setStatusTip(QString::fromUtf8(entry.tip));
        m_items.insert(entry.id, item);

        auto *button = new QAction(
            owner->style()->standardIcon(entry.picture), QString::fromUtf8(entry.caption), this);
        button->setObjectName(QString::fromUtf8(entry.eventName) + QStringLiteral("Button"));
        button->setProperty("itemId", entry.id);
        button->setToolTip(QString::fromUtf8(entry.tip));
        // Clicking the button triggers the item, so a command connected to the item alone runs
        // from either.
        connect(button, &QAction::triggered, item, &QAction::trigger);
        // Only the item's enabled state is copied, and only when the item changes: disable the
        // item, not the button.
        connect(item, &QAction::changed, button,
            [item, button] { button->setEnabled(item->isEnabled()); });
        m_buttons << button;
    }
    m_file->addAction(m_items.value(Apri));
    m_file->addAction(m_items.value(Importa));
}

QList<QAction *> UnicaMenu::menuBarEntries() const
{
    return { m_file->menuAction(), m_items.value(Primo), m_items.value(Ultimo), m_items.value(Esci),
        m_items.value(Aiuto) };
}

void UnicaMenu::EnableItem(int id)
{
    // An unknown id does nothing.
    if (QAction *action = m_items.value(id))
        action->setEnabled(true);
}

void UnicaMenu::DisableItem(int id)
{
    if (QAction *action = m_items.value(id))
        action->setEnabled(false);
}

} // namespace Pravello
