/*
 * Gives the layouts of the CSV import staging tables and three creators. Each creator passes one
 * layout to DBFileSpec::create. The spec's error text is copied into error only when creation
 * fails and a pointer was given; otherwise error is left unchanged.
 */
#include "data/ImportTables.h"

#include "data/StrutturaBilancio.h"
#include "runtime/DBFileSpec.h"

DBStructure ImportTables::appoggioTemperature()
{
    // DATA is 10 characters wide, exactly the length of a "GG/MM/AAAA" cell; NPROG has 3 and each
    // temperature 5.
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
    // The balance's own fields: a value the table takes is one the balance takes.
    return {
        StrutturaBilancio::campoDbf(StrutturaBilancio::Data),
        StrutturaBilancio::campoDbf(StrutturaBilancio::Prec),
        StrutturaBilancio::campoDbf(StrutturaBilancio::Irri),
    };
}

bool CreaTemp(const QString &cFile, QString *error)
{
    DBFileSpec spec;
    const bool made = spec.create(cFile, ImportTables::appoggioTemperature());
    if (!made && error)
        *error = spec.error();
    return made;
}

bool CreaTabTemp(const QString &cFile, QString *error)
{
    DBFileSpec spec;
    const bool made = spec.create(cFile, ImportTables::appoggioPrecipitazioni());
    if (!made && error)
        *error = spec.error();
    return made;
}

bool CreaTabella(const QString &cFile, QString *error)
{
    DBFileSpec spec;
    const bool made = spec.create(cFile, ImportTables::tabellaPrecipitazioni());
    if (!made && error)
        *error = spec.error();
    return made;
}
