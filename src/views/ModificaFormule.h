#pragma once

#include "views/ParameterRowEditor.h"

class Formule;

// "Modifica Formule": the editor of one row of the formula table. It shows
// the row's element name (FtElem) and its formula or number in the program's
// own edit; the trial evaluation binds all eleven formula variables to 10,
// whatever the row's role. A row the computation reads as a number takes
// only a number it can read (provaRigaFormule).
class ModificaFormule : public ParameterRowEditor
{
    Q_OBJECT

public:
    // server: the formula window's table, standing on the row to edit; riga:
    // that row's place in the table, 1 for the first, as the computation
    // counts the rows that give each its role.
    ModificaFormule(QWidget *owner, Formule &server, int riga);

protected:
    QString prova(const QString &formula) const override;

private:
    Formule &m_tabella;
    int m_riga;
};
