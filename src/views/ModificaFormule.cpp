#include "views/ModificaFormule.h"

#include "controls/rightSLE.h"
#include "data/Formule.h"

namespace {
rightSLE *editFormula()
{
    auto *edit = new rightSLE;
    edit->setFieldSpec(std::make_shared<Formule_FORMULA>());
    return edit;
}
} // namespace

ModificaFormule::ModificaFormule(QWidget *owner, Formule &server)
    : ParameterRowEditor(owner, server,
        Aspetto { "ModificaFormule", QStringLiteral("Modifica Formule"), "FtElem",
            QStringLiteral("ELEMENTO"), QStringLiteral("ELEM"), QStringLiteral("Elemento") },
        editFormula(), variabiliProvaFormule())
{
}
