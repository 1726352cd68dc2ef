#pragma once

#include "views/ParameterRowEditor.h"

class Formule;

// "Modifica Formule": the editor of one row of the formula table. It shows
// the row's element name (FtElem) and its formula or number in the program's
// own edit; the trial evaluation binds all eleven formula variables to 10,
// whatever the row's role.
class ModificaFormule : public ParameterRowEditor
{
    Q_OBJECT

public:
    // server: the formula window's table, standing on the row to edit.
    ModificaFormule(QWidget *owner, Formule &server);
};
