#include "views/ModificaRA.h"

#include "data/RA.h"

#include <QLineEdit>

ModificaRA::ModificaRA(QWidget *owner, RA &server)
    : ParameterRowEditor(owner, server,
        Aspetto { "ModificaRA", QStringLiteral("Modifica"), "FtLati", QStringLiteral("LATITUDINE"),
            QStringLiteral("LATITUDINE"), QStringLiteral("Latitudine") },
        new QLineEdit, variabiliProvaRa())
{
}
