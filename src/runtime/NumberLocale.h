#pragma once

#include <QString>

// Qt's application object sets the C library's locale from the user's
// environment. Under an Italian, German or French desktop printf, strtod and
// the C libraries built on them (libxlsxwriter among them) then write and
// read "12,5", so a workbook or a table would hold bytes no reader takes.
// Called right after the application object is made, it puts numbers back
// in the C locale (LC_NUMERIC, and Qt's default QLocale) for the whole
// process; texts, messages and the desktop's calendar keep the user's.
void useLocaleFreeNumbers();

// 12.5 as printf writes it in this process: "12.5" once numbers are locale
// free, "12,5" on an Italian desktop otherwise. For the programs' start-up
// check.
QString numberAsTheCLibraryWritesIt();
