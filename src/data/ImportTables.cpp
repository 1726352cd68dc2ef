#include "data/ImportTables.h"

#include "runtime/DBFileSpec.h"

DBStructure ImportTables::appoggioTemperature()
{
    return {
        { QStringLiteral("NPROG"), 'C', 3, 0 },
        { QStringLiteral("DATA"), 'C', 10, 0 },
        { QStringLiteral("MAX"), 'C', 5, 0 },
        { QStringLiteral("MIN"), 'C', 5, 0 },
    };
}

DBStructure ImportTables::appoggioPrecipitazioni()
{
    return {
        { QStringLiteral("DATA"), 'C', 10, 0 },
        { QStringLiteral("PREC"), 'C', 5, 0 },
        { QStringLiteral("IRRI"), 'C', 5, 0 },
    };
}

DBStructure ImportTables::tabellaPrecipitazioni()
{
    return {
        { QStringLiteral("DATA"), 'D', 8, 0 },
        { QStringLiteral("PREC"), 'N', 5, 1 },
        { QStringLiteral("IRRI"), 'N', 5, 1 },
    };
}

bool CreaTemp(const QString &cFile)
{
    DBFileSpec spec;
    return spec.create(cFile, ImportTables::appoggioTemperature());
}

bool CreaTabTemp(const QString &cFile)
{
    DBFileSpec spec;
    return spec.create(cFile, ImportTables::appoggioPrecipitazioni());
}

bool CreaTabella(const QString &cFile)
{
    DBFileSpec spec;
    return spec.create(cFile, ImportTables::tabellaPrecipitazioni());
}
