#pragma once

#include "xlsx/XlsxModule.h"

#include <QString>

// Why the module could not write a workbook, as the end of the user's
// sentence ("Impossibile scrivere il foglio Excel "…": …"), in Italian
// whatever the locale. The errno the failing call left says it best (a full
// disk reads "il disco è pieno"); a library error without one has a text of
// our own, never the library's English one. Empty when the write succeeded.
QString xlsxFailureText(const XlsxWriteResult &result);
