/*
 * Puts the C library's and Qt's number formatting in the C locale, and reports how printf writes
 * 12.5 at the moment.
 */
#include "runtime/NumberLocale.h"

#include <QLocale>

#include <clocale>
#include <cstdio>

void useLocaleFreeNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

QString numberAsTheCLibraryWritesIt()
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 12.5);
    return QString::fromLatin1(text);
}
