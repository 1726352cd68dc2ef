#pragma once

#include "views/ParameterTableWindow.h"

#include <QVariant>

class RA;

// "RA": the administrator's browse of the radiation table, one row per
// latitude with its formula in NPROG. A double click opens ModificaRA on the
// row.
class WinRA : public ParameterTableWindow
{
    Q_OBJECT

public:
    // server: a radiation table to browse instead of the data folder's own
    // (not owned); the main window gives none.
    explicit WinRA(QWidget *owner, RA *server = nullptr);

    // The current row's fields.
    QVariant Latitudine() const;
    QVariant Formula() const;

protected:
    void modifica(int riga) override;
};
