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
    m_file->menuAction()->setProperty("itemId", int(File));
    // The file dialogs and the question show their own titles: the tips say
    // what each button does, since the buttons carry pictures only.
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
        auto *action = new QAction(
            owner->style()->standardIcon(entry.picture), QString::fromUtf8(entry.caption), this);
        action->setObjectName(QString::fromUtf8(entry.eventName));
        action->setProperty("itemId", entry.id);
        action->setToolTip(QString::fromUtf8(entry.tip));
        action->setStatusTip(QString::fromUtf8(entry.tip));
        // The menu shows captions alone, as the toolbar shows pictures alone.
        action->setIconVisibleInMenu(false);
        m_items.insert(entry.id, action);
    }
    m_file->addAction(m_items.value(Apri));
    m_file->addAction(m_items.value(Importa));
}

QList<QAction *> UnicaMenu::menuBarEntries() const
{
    return { m_file->menuAction(), m_items.value(Primo), m_items.value(Ultimo), m_items.value(Esci),
        m_items.value(Aiuto) };
}

QList<QAction *> UnicaMenu::toolBarItems() const
{
    return { m_items.value(Apri), m_items.value(Importa), m_items.value(Primo),
        m_items.value(Ultimo), m_items.value(Esci), m_items.value(Aiuto) };
}

void UnicaMenu::EnableItem(int id)
{
    if (QAction *action = m_items.value(id))
        action->setEnabled(true);
}

void UnicaMenu::DisableItem(int id)
{
    if (QAction *action = m_items.value(id))
        action->setEnabled(false);
}

} // namespace Pravello
