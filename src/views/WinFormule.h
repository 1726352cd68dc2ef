#pragma once

#include "views/ParameterTableWindow.h"

#include <QVariant>

class Formule;

// "Formule": the administrator's browse of the 21 rows of the formula table
// (formulas and thresholds, in the order that gives each its role). A double
// click opens ModificaFormule on the row.
class WinFormule : public ParameterTableWindow
{
    Q_OBJECT

public:
    // server: a formula table to browse instead of the data folder's own
    // (not owned); the main window gives none.
    explicit WinFormule(QWidget *owner, Formule *server = nullptr);

    // The current row's fields.
    QVariant Elem() const;
    QVariant Formula() const;

protected:
    void modifica(int riga) override;
};
