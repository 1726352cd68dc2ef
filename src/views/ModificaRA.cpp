/*
 * Row editor of the radiation table: a plain line edit, the key read from LATITUDINE, and a trial
 * with the radiation variables.
 */
#include "views/ModificaRA.h"

#include "data/RA.h"
#include "engine/ProvaFormula.h"

#include <QLineEdit>

ModificaRA::ModificaRA(QWidget *owner, RA &server)
    : ParameterRowEditor(owner, server,
        Aspetto { "ModificaRA", QStringLiteral("Modifica"), "FtLati", QStringLiteral("LATITUDINE"),
            QStringLiteral("LATITUDINE"), QStringLiteral("Latitudine") },
        new QLineEdit)
{
}

QString ModificaRA::prova(const QString &formula) const
{
    return messaggioProva(provaFormula(formula, variabiliProvaRa()));
}
