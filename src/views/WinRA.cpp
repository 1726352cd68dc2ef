/*
 * Builds the radiation-table browse on ParameterTableWindow with two columns, latitude and
 * formula, and a factory lambda that makes a new RA. The field getters and the editor all read the
 * window's Server() as an RA, so they follow its current row.
 */
#include "views/WinRA.h"

#include "data/RA.h"
#include "gui/ModalDialog.h"
#include "views/ModificaRA.h"

WinRA::WinRA(QWidget *owner, RA *server)
    : ParameterTableWindow(owner, server, [] { return std::make_unique<RA>(); },
        Aspetto { "WinRA", QStringLiteral("RA"), "WinRABrowser",
            QStringLiteral("Formule della radiazione per latitudine") },
        { TableGridColumn(QStringLiteral("LATITUDINE"), QStringLiteral("Latitudine:"), 12),
            TableGridColumn(QStringLiteral("FORMULA"), QStringLiteral("Formula:"), 61) })
{
}

QVariant WinRA::Latitudine() const
{
    return static_cast<RA &>(Server()).Latitudine();
}

QVariant WinRA::Formula() const
{
    return static_cast<RA &>(Server()).Formula();
}

void WinRA::modifica(int)
{
    ModalDialog<ModificaRA> editor(this, static_cast<RA &>(Server()));
    // The dialog is filled from the current row before it runs, so it opens on that row's values.
    editor->FromServerToScreen();
    editor.run();
}
