#pragma once

#include "views/Report.h"

#include <QString>

// The parameter report "Parametri": a blank row, "TABELLA FORMULE" and the
// rows of the formula table, then a blank row, "TABELLA RA" and the rows of
// the radiation table, each table in record order; an empty table leaves only
// its heading. Both tables of the data folder are read shared and read-only,
// so another copy of the program holding them does not stop the print, and
// nothing is written anywhere.
//
// A table that cannot be read leaves the report empty and errore set to one
// sentence naming its file.
Report reportParametri(QString &errore);
