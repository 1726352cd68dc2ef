#pragma once

#include "ShippedSources.h"

#include "runtime/DBServer.h"

#include <QString>
#include <QVariant>

#include <vector>

// Shared by the tests of the shipped tables: where the built tables and their
// sources are, the sources read once, and a whole table read through our
// driver.
namespace ShippedFixture {

// <build>/share/tervanola/tables, where the build writes the tables.
QString tablesDir();
// The text sources in the source tree.
QString sourcesDir();
// The sources, read and checked once per test program.
const ShippedSources &sources();

struct Table
{
    bool opened = false;
    QString status;
    DBStructure structure;
    std::vector<QVariantList> records; // values in field order
};
// Every live record of a table in the tables folder, read with our driver.
Table readTable(const QString &fileName);

struct ShippedFormula
{
    QString where;
    QString text;
};
// Every formula the tables ship: the radiation formulas untrimmed, the 21
// rows trimmed, as the engine hands them to the evaluator.
std::vector<ShippedFormula> shippedFormulas();

// Extraterrestrial radiation of FAO-56 Eq. 21-25 as equivalent evaporation
// in mm/day (Ra / 2.45), computed exactly.
double exactRadiationMm(double latitudeDeg, int dayOfYear);

// A Python 3 that can import dbfread, or empty when none is installed.
QString pythonWithDbfread();

} // namespace ShippedFixture
