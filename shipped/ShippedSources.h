#pragma once

#include "runtime/Expression.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

// The text sources of the shipped tables (province.csv, stations.csv, ra.csv,
// formule.csv), read and checked before any table is written. Every check
// that would make a table unusable by the program fails here, at build time.

struct ShippedProvince
{
    QString nome; // NOME, upper case, also the temperature table's file name
    QString latitud; // LATITUD, "dd.d"
    double capoluogoLatitude = 0.0;
    QString station; // the station whose normals make the temperature table
    QString where; // file:line, for messages
};

struct StationNormals
{
    QString name;
    std::array<double, 12> tmax {};
    std::array<double, 12> tmin {};
};

struct RadiationRow
{
    QString latitudine; // "dd.d"
    QString formula;
    QString where;
};

struct FormulaRow
{
    int row = 0;
    QString role;
    QString elem;
    QString formula;
    QString where;
};

class ShippedSources
{
public:
    // Reads the four files from dir and checks them all; false when anything
    // is wrong, with one message per fault in errors().
    bool load(const QString &dir);
    const QStringList &errors() const { return m_errors; }

    std::vector<ShippedProvince> provinces; // as listed
    std::map<QString, StationNormals> stations; // by station name
    std::vector<RadiationRow> radiation; // as listed
    std::vector<FormulaRow> formulas; // rows 1..21 in order

    // The roles of the 21 rows of Formule.IRR, in row order.
    static const QStringList &formulaRoles();
    // Rows 1..6 hold expressions; the others numbers.
    static bool isExpressionRow(int row) { return row >= 1 && row <= 6; }
    // The variables the program binds when it evaluates an expression row.
    static FormulaVariableSet boundVariables(int row);
    // Why a formula text cannot be stored (empty when it can): longer than the
    // field, blanks or commas inside, empty.
    static QString textFault(const QString &formula);
    // The first input (as text) where the formula fails or is not finite,
    // over the whole range the program can give it; empty when none.
    static QString rangeFault(int row, const Expression &expression);
    static QString radiationRangeFault(const Expression &expression);

private:
    void loadStations(const QString &path);
    void loadProvinces(const QString &path);
    void loadRadiation(const QString &path);
    void loadFormulas(const QString &path);
    void fail(const QString &message) { m_errors << message; }

    QStringList m_errors;
};
