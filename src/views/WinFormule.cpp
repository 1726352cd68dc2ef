/*
 * Browses the formula table on top of ParameterTableWindow. The constructor gives the base a
 * factory for a Formule, the window and browser names, and the ELEM and FORMULA columns with their
 * widths. Editing a row opens ModificaFormule modally on the same table.
 */
#include "views/WinFormule.h"

#include "data/Formule.h"
#include "gui/ModalDialog.h"
#include "views/ModificaFormule.h"

WinFormule::WinFormule(QWidget *owner, Formule *server)
    : ParameterTableWindow(owner, server, [] { return std::make_unique<Formule>(); },
        Aspetto { "WinFormule", QStringLiteral("Formule"), "WinFormuleBrowser",
            QStringLiteral("Formule e soglie del calcolo") },
        { TableGridColumn(QStringLiteral("ELEM"), QStringLiteral("Elemento:"), 14),
            TableGridColumn(QStringLiteral("FORMULA"), QStringLiteral("Formula:"), 73) })
{
}

QVariant WinFormule::Elem() const
{
    return static_cast<Formule &>(Server()).Elem();
}

QVariant WinFormule::Formula() const
{
    return static_cast<Formule &>(Server()).Formula();
}

void WinFormule::modifica(int riga)
{
    ModalDialog<ModificaFormule> editor(this, static_cast<Formule &>(Server()), riga);
    // The editor is filled from the server before run() shows it, so it opens on the row's current
    // values.
    editor->FromServerToScreen();
    editor.run();
}
