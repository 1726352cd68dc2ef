#pragma once

#include "views/ParameterRowEditor.h"

class RA;

// "Modifica": the editor of one row of the radiation table. It shows the
// row's latitude (FtLati) and its formula in NPROG; the trial evaluation
// binds NPROG to 10.
class ModificaRA : public ParameterRowEditor
{
    Q_OBJECT

public:
    // server: the radiation window's table, standing on the row to edit.
    ModificaRA(QWidget *owner, RA &server);

protected:
    // Every row holds a formula in NPROG: the blank-or-comma test and the
    // trial.
    QString prova(const QString &formula) const override;
};
