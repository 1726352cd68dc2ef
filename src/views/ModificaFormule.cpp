/*
 * Row editor of the formula table: it gives ParameterRowEditor an edit bound to the FORMULA field
 * rule and tries each formula against the row's place in the table.
 */
#include "views/ModificaFormule.h"

#include "controls/rightSLE.h"
#include "data/Formule.h"
#include "engine/ProvaFormula.h"

namespace {
rightSLE *editFormula()
{
    // The field rule is set here, but ParameterRowEditor lifts the length limit afterwards and
    // checks the width at OK.
    auto *edit = new rightSLE;
    edit->setFieldSpec(std::make_shared<Formule_FORMULA>());
    return edit;
}
} // namespace

ModificaFormule::ModificaFormule(QWidget *owner, Formule &server, int riga)
    : ParameterRowEditor(owner, server,
        Aspetto { "ModificaFormule", QStringLiteral("Modifica Formule"), "FtElem",
            QStringLiteral("ELEMENTO"), QStringLiteral("ELEM"), QStringLiteral("Elemento") },
        editFormula())
    , m_tabella(server)
    , m_riga(riga)
{
}

QString ModificaFormule::prova(const QString &formula) const
{
    // The row number is passed because a row's role depends on its position.
    return provaRigaFormule(formula, m_tabella.filePath(), m_riga);
}
