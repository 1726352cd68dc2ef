/*
 * Builds the main window's menu bar and its toolbar from one table of commands. Each entry gives a
 * menu action named after its event and a toolbar action with a strip picture, a tooltip and a
 * caption without mnemonics. The toolbar action only triggers its menu action, and the menu
 * action's enabled changes are copied to it. Callers therefore connect to and enable only the menu
 * items, which they find by id through item().
 */
#include "views/MenuPrincipale.h"

#include "controls/Bitmaps.h"
#include "gui/AccessibleCaption.h"
#include "gui/FixedToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

namespace {

// One command: its ItemId, its menu caption with mnemonic, the event name used as objectName, its
// picture tile and its tooltip.
struct Voce
{
    int id;
    const char *testo;
    const char *evento;
    int immagine; // tile of the strip, 1-based
    const char *suggerimento;
};

// Menu and toolbar order; the tiles do not follow it.
constexpr Voce voci[] = {
    { MenuPrincipale::Inserisci, "&Inserisci", "Inserisci", 1, "Inserisci la nuova registrazione" },
    { MenuPrincipale::Modifica, "&Modifica", "Modifica2", 2, "Modifica la registrazione" },
    { MenuPrincipale::Cancella, "&Cancella", "ApriCancellaRecord", 3,
        "Cancella ultime registrazioni" },
    { MenuPrincipale::Inizio, "&Inizio", "Inizio", 4, "Vai alla prima registrazione" },
    { MenuPrincipale::Fine, "&Fine", "Fine", 5, "Vai all'ultima registrazione" },
    { MenuPrincipale::Stampa, "&Stampa", "StampaBilancio", 9, "Stampa il bilancio" },
    { MenuPrincipale::Esporta, "Esporta in E&xcel", "EsportaFile", 6, "Esporta in Excel" },
    { MenuPrincipale::Calcoli, "&Ca&lcoli", "Calcoli", 10, "Calcoli statistici" },
    { MenuPrincipale::Esci, "&Esci", "EndWindow", 7, "Esci dal foglio" },
    { MenuPrincipale::Aiuto, "&Aiuto", "Informazioni", 8, "Guida in linea" },
};

} // namespace

MenuPrincipale::MenuPrincipale(QMainWindow *window)
    : QMenuBar(window)
{
    setObjectName(QStringLiteral("MenuPrincipale"));
    // The toolbar is made and attached to the window before any action goes on it, and its icons
    // are shown at the strip's cell size.
    m_toolBar = addFixedToolBar(window, QStringLiteral("MenuPrincipaleToolBar"));
    m_toolBar->setIconSize(QSize(ImageStrip::cellSize, ImageStrip::cellSize));
    // One strip gives every button's icon, picked by tile number.
    const RPrincipale strip;

    for (const Voce &v : voci) {
        const QString testo = QString::fromUtf8(v.testo);
        const QString evento = QString::fromLatin1(v.evento);
        QAction *item = addAction(testo);
        item->setObjectName(evento);
        // Keyed by ItemId, so item() gives nullptr for an id that is not in voci.
        m_items.insert(v.id, item);

        const QString suggerimento = QString::fromUtf8(v.suggerimento);
        QAction *button = m_toolBar->addAction(AccessibleCaption::withoutMnemonics(testo));
        // The "Tb" prefix keeps the button's name apart from its item's, for example "TbInserisci"
        // beside "Inserisci".
        button->setObjectName(QStringLiteral("Tb") + evento);
        button->setToolTip(suggerimento);
        button->setData(v.immagine);
        button->setIcon(strip.cellIcon(v.immagine));
        // The button only forwards to the item, so a handler bound to the item serves both.
        connect(button, &QAction::triggered, item, &QAction::trigger);
        // Enabling flows one way, from item to button. Both start enabled, so only later changes
        // need copying.
        connect(item, &QAction::enabledChanged, button, &QAction::setEnabled);
    }
}
