#pragma once

#include "gui/TableGrid.h"

// The balance window's grid: the general table grid, read-only, one row per
// day, in the balance's font. Its current row is the record current in the
// window's server, both ways; a double click on a row reports it once that
// row's record is current.
class BilancioBrowser : public TableGrid
{
    Q_OBJECT

public:
    explicit BilancioBrowser(QWidget *owner);
};
