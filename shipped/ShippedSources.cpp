/*
 * Validates the shipped CSV sources and collects them into public lists. load() clears the lists
 * and reads stations, radiation, provinces and formulas in that order. Each loader appends rows
 * and records problems through fail() instead of stopping, so one run reports every fault.
 * Formulas are compiled as Expressions and evaluated over a grid of the variables bound for their
 * row; an evaluation error or a non-finite value anywhere in that grid rejects the formula.
 */
#include "ShippedSources.h"

#include "CsvFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// The twelve monthly normals of stations.csv in calendar order; the index of a name is the month's
// index in the tmax and tmin arrays.
const QStringList monthColumns { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP",
    "OCT", "NOV", "DEC" };

// "dd.d": two digits, a point, one digit.
bool isLatitudeText(const QString &text)
{
    // The pattern is anchored at both ends, so 45.5 matches but 5.5, 45.55 and 45 do not.
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}\\.[0-9]$"));
    return re.match(text).hasMatch();
}

bool toNumber(const QString &text, double &value)
{
    bool ok = false;
    // trimmed() lets blanks around a number pass, and isfinite rejects infinite or NaN results
    // even when the conversion itself succeeded.
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// Lists only the variables set in the bound mask, in enum order, as NAME=value separated by
// blanks, for example NPROG=60.
QString bindingsText(const FormulaVariables &vars)
{
    QStringList parts;
    for (int i = 0; i < FormulaVariableCount; ++i) {
        const auto v = FormulaVariable(i);
        if (vars.bound() & variableBit(v))
            parts << QStringLiteral("%1=%2").arg(formulaVariableName(v)).arg(vars.value(v));
    }
    return parts.join(u' ');
}

QString evaluationFault(const Expression &expression, const FormulaVariables &vars)
{
    const ExpressionResult r = expression.evaluate(vars);
    if (r.ok() && std::isfinite(r.value))
        return QString();
    // The bindings that led to the failure are put in front of the evaluator's description, so the
    // message shows the point in the grid where the formula failed.
    return QStringLiteral("%1 (%2)").arg(bindingsText(vars), r.error.description);
}

} // namespace

const QStringList &ShippedSources::formulaRoles()
{
    // Position i holds the role of ROW i+1 in formule.csv; loadFormulas requires both the count of
    // 21 and each role to match.
    static const QStringList roles { "FormulaEt0Autunnale", "FormulaEt0Primaverile",
        "FormulaKcAutunnale", "FormulaKcPrimaverile", "FormulaEtc", "FormulaEtfFalda",
        "SogliaPioggia", "SogliaIrrigazione", "Et0cdPioggia", "Et0cdIrrigazione",
        "InizioKcAutunnale", "InizioKcPrimaverile", "FineKcAutunnale", "FineKcPrimaverile",
        "KcInizialeAutunnale", "KcInizialePrimaverile", "KcFinaleAutunnale", "KcFinalePrimaverile",
        "FattoreEtfAutunnale", "FattoreEtfPrimaverile", "SogliaKcFalda" };
    return roles;
}

FormulaVariableSet ShippedSources::boundVariables(int row)
{
    using V = FormulaVariable;
    // Only rows 1 to 6 have variables; each case lists the only ones that row's formula may name.
    // Any other row gets an empty set.
    switch (row) {
    case 1:
    case 2:
        return variableBit(V::MINI) | variableBit(V::MAXI) | variableBit(V::RAA);
    case 3:
    case 4:
        return variableBit(V::NPROG);
    case 5:
        return variableBit(V::ET0CD) | variableBit(V::KC);
    case 6:
        return variableBit(V::PDFA) | variableBit(V::ETC);
    default:
        return 0;
    }
}

QString ShippedSources::textFault(const QString &formula)
{
    if (formula.isEmpty())
        return QStringLiteral("empty formula");
    // The limit of 200 characters matches the width of the FORMULA field.
    if (formula.size() > 200)
        return QStringLiteral("%1 characters, more than the field's 200").arg(formula.size());
    if (formula.contains(u' ') || formula.contains(u','))
        return QStringLiteral("blanks or commas inside the formula");
    return QString();
}

QString ShippedSources::radiationRangeFault(const Expression &expression)
{
    // Covers every day of a leap year and returns the fault of the first failing day.
    for (int day = 1; day <= 366; ++day) {
        FormulaVariables vars;
        vars.bind(FormulaVariable::NPROG, day);
        const QString fault = evaluationFault(expression, vars);
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

QString ShippedSources::rangeFault(int row, const Expression &expression)
{
    using V = FormulaVariable;
    switch (row) {
    case 1:
    case 2:
        // Radiation 0..20 mm/day; temperatures -10..50 with MINI <= MAXI, the
        // range the entry dialog accepts.
        for (int raa = 0; raa <= 20; raa += 2)
            for (int mini = -10; mini <= 50; ++mini)
                for (int maxi = mini; maxi <= 50; ++maxi) {
                    // There are 11 radiation values times 1891 pairs with MINI <= MAXI, so a
                    // formula that passes is evaluated 20,801 times.
                    FormulaVariables vars;
                    vars.bind(V::MINI, mini).bind(V::MAXI, maxi).bind(V::RAA, raa);
                    const QString fault = evaluationFault(expression, vars);
                    if (!fault.isEmpty())
                        return fault;
                }
        return QString();
    case 3:
    case 4:
        // Rows 3 and 4 bind only NPROG, so they share the day sweep used for the radiation
        // formulas.
        return radiationRangeFault(expression);
    case 5:
        // ET0CD runs from 0 to 15 in steps of 0.5 and KC from 0 to 1.5 in steps of 0.05, giving 31
        // × 31 = 961 points.
        for (int et0cd = 0; et0cd <= 30; ++et0cd)
            for (int kc = 0; kc <= 30; ++kc) {
                FormulaVariables vars;
                vars.bind(V::ET0CD, et0cd * 0.5).bind(V::KC, kc * 0.05);
                const QString fault = evaluationFault(expression, vars);
                if (!fault.isEmpty())
                    return fault;
            }
        return QString();
    case 6:
        // PDFA runs from 90 to 230 in steps of 5 (29 values) and ETC from 0 to 15 in steps of 0.25
        // (61 values), giving 1769 points.
        for (int pdfa = 90; pdfa <= 230; pdfa += 5)
            for (int etc = 0; etc <= 60; ++etc) {
                FormulaVariables vars;
                vars.bind(V::PDFA, pdfa).bind(V::ETC, etc * 0.25);
                const QString fault = evaluationFault(expression, vars);
                if (!fault.isEmpty())
                    return fault;
            }
        return QString();
    default:
        // Rows without variables are not evaluated here; loadFormulas checks their text as plain
        // numbers.
        return QString();
    }
}

bool ShippedSources::load(const QString &dir)
{
    // Every list is cleared first, so a second load does not append to the first. The result is
    // true only when no loader called fail().
    m_errors.clear();
    provinces.clear();
    stations.clear();
    radiation.clear();
    formulas.clear();
    const QDir d(dir);
    loadStations(d.filePath(QStringLiteral("stations.csv")));
    loadRadiation(d.filePath(QStringLiteral("ra.csv")));
    // Provinces must come after radiation and stations, because they look up radiation latitudes
    // and station names in the lists already filled.
    loadProvinces(d.filePath(QStringLiteral("province.csv")));
    loadFormulas(d.filePath(QStringLiteral("formule.csv")));
    return m_errors.isEmpty();
}

void ShippedSources::loadStations(const QString &path)
{
    CsvFile csv;
    if (!csv.read(path) || !csv.hasColumns(QStringList { "STATION", "VARIABLE" } + monthColumns)) {
        fail(csv.error());
        return;
    }
    std::map<QString, int> seen; // bit 1 TMAX, bit 2 TMIN
    for (int r = 0; r < csv.rowCount(); ++r) {
        const QString name = csv.cell(r, "STATION");
        const QString variable = csv.cell(r, "VARIABLE");
        if (variable != "TMAX" && variable != "TMIN") {
            fail(QStringLiteral("%1: VARIABLE must be TMAX or TMIN").arg(csv.where(r)));
            continue;
        }
        // operator[] creates the station on its first row, so the TMAX and TMIN rows for one name
        // fill the same entry.
        StationNormals &s = stations[name];
        s.name = name;
        std::array<double, 12> &values = variable == "TMAX" ? s.tmax : s.tmin;
        for (int m = 0; m < 12; ++m) {
            // When a month fails, toNumber has stored 0 and the loop goes on, so every bad month
            // of the row is reported.
            if (!toNumber(csv.cell(r, monthColumns[m]), values[std::size_t(m)]))
                fail(QStringLiteral(
                    "%1: %2 of %3 is not a number (a missing normal has no stand-in here)")
                         .arg(csv.where(r), monthColumns[m], name));
        }
        const int bit = variable == "TMAX" ? 1 : 2;
        // Each variable may appear once per station; a second row still overwrites the array
        // before it is reported.
        if (seen[name] & bit)
            fail(QStringLiteral("%1: %2 given twice for %3").arg(csv.where(r), variable, name));
        seen[name] |= bit;
    }
    for (const auto &[name, bits] : seen) {
        // A station seen with only one variable is reported here. The monthly TMIN check then runs
        // only when both arrays were filled.
        if (bits != 3)
            fail(QStringLiteral("stations.csv: %1 needs both TMAX and TMIN").arg(name));
        const StationNormals &s = stations[name];
        for (int m = 0; m < 12 && bits == 3; ++m) {
            if (s.tmin[std::size_t(m)] >= s.tmax[std::size_t(m)])
                fail(QStringLiteral("stations.csv: %1, %2: TMIN not below TMAX")
                         .arg(name, monthColumns[m]));
        }
    }
}

void ShippedSources::loadProvinces(const QString &path)
{
    CsvFile csv;
    if (!csv.read(path) || !csv.hasColumns({ "NOME", "LATITUD", "CAPOLUOGO_LAT", "STATION" })) {
        fail(csv.error());
        return;
    }
    // Upper-case ASCII letters, blanks and hyphens: safe as a file name on
    // every system and unchanged by the start dialog's upper-casing.
    static const QRegularExpression safeName(QStringLiteral("^[A-Z][A-Z -]*[A-Z]$"));
    QSet<QString> names;
    QSet<QString> latitudes;
    // Rows that failed their own checks are included, because loadRadiation appends every row it
    // reads.
    for (const RadiationRow &row : radiation)
        latitudes.insert(row.latitudine);
    for (int r = 0; r < csv.rowCount(); ++r) {
        ShippedProvince p;
        p.nome = csv.cell(r, "NOME");
        p.latitud = csv.cell(r, "LATITUD");
        p.station = csv.cell(r, "STATION");
        p.where = csv.where(r);
        // The pattern has no length limit, so the length of 20 is checked separately; the pattern
        // also requires the first and last characters to be letters.
        if (p.nome.size() > 20 || !safeName.match(p.nome).hasMatch())
            fail(
                QStringLiteral("%1: NOME \"%2\" must be 1-20 upper-case letters, blanks or hyphens")
                    .arg(p.where, p.nome));
        if (p.nome == QLatin1String("VESK"))
            fail(QStringLiteral("%1: VESK is the start dialog's special value").arg(p.where));
        // A duplicate is reported but still appended, so provinces can hold both entries.
        if (names.contains(p.nome))
            fail(QStringLiteral("%1: province %2 listed twice").arg(p.where, p.nome));
        names.insert(p.nome);
        // The radiation lookup is tried only when the latitude text is well formed.
        if (!isLatitudeText(p.latitud))
            fail(QStringLiteral("%1: LATITUD \"%2\" is not dd.d").arg(p.where, p.latitud));
        else if (!latitudes.contains(p.latitud))
            fail(
                QStringLiteral("%1: no radiation formula for latitude %2").arg(p.where, p.latitud));
        // The limit of 0.0501 allows half a tenth plus a small margin for binary rounding. A
        // CAPOLUOGO_LAT of 45.43 with LATITUD 45.4 differs by 0.03 and passes; 45.47 differs by
        // 0.07 and fails.
        if (!toNumber(csv.cell(r, "CAPOLUOGO_LAT"), p.capoluogoLatitude)
            || std::fabs(p.capoluogoLatitude - p.latitud.toDouble()) > 0.0501)
            fail(QStringLiteral("%1: LATITUD %2 is not the cited latitude rounded to 0.1")
                     .arg(p.where, p.latitud));
        if (!stations.count(p.station))
            fail(QStringLiteral("%1: no normals for station %2").arg(p.where, p.station));
        // Each row is appended even when it failed a check, so the list follows the file and its
        // where text stays available.
        provinces.push_back(p);
    }
    if (provinces.empty())
        fail(QStringLiteral("province.csv: no province"));
}

void ShippedSources::loadRadiation(const QString &path)
{
    CsvFile csv;
    if (!csv.read(path) || !csv.hasColumns({ "LATITUDINE", "FORMULA" })) {
        fail(csv.error());
        return;
    }
    QSet<QString> seen;
    for (int r = 0; r < csv.rowCount(); ++r) {
        RadiationRow row { csv.cell(r, "LATITUDINE"), csv.cell(r, "FORMULA"), csv.where(r) };
        if (!isLatitudeText(row.latitudine))
            fail(
                QStringLiteral("%1: LATITUDINE \"%2\" is not dd.d").arg(row.where, row.latitudine));
        // Duplicate latitudes are reported but kept in radiation.
        if (seen.contains(row.latitudine))
            fail(
                QStringLiteral("%1: latitude %2 listed twice (the program would use only the last)")
                    .arg(row.where, row.latitudine));
        seen.insert(row.latitudine);
        const QString textFaultText = textFault(row.formula);
        // Compiling is tried only when the text passes textFault, so a single row gives one
        // message about its formula text.
        if (!textFaultText.isEmpty()) {
            fail(QStringLiteral("%1: %2").arg(row.where, textFaultText));
        } else {
            const Expression e = Expression::compile(row.formula);
            if (!e.isValid())
                fail(QStringLiteral("%1: the formula does not compile: %2")
                         .arg(row.where, e.error().description));
            else if (e.variables() & ~variableBit(FormulaVariable::NPROG)
                || !e.unknownName().isEmpty())
                fail(QStringLiteral("%1: a radiation formula may name only NPROG").arg(row.where));
            else if (const QString f = radiationRangeFault(e); !f.isEmpty())
                fail(QStringLiteral("%1: the formula fails at %2").arg(row.where, f));
        }
        radiation.push_back(row);
    }
}

void ShippedSources::loadFormulas(const QString &path)
{
    CsvFile csv;
    if (!csv.read(path) || !csv.hasColumns({ "ROW", "ROLE", "ELEM", "FORMULA" })) {
        fail(csv.error());
        return;
    }
    const QStringList &roles = formulaRoles();
    // A count mismatch is reported once, and the rows are still checked one by one against roles.
    if (csv.rowCount() != roles.size())
        fail(QStringLiteral("formule.csv: %1 rows, the program reads exactly %2")
                 .arg(csv.rowCount())
                 .arg(roles.size()));
    for (int r = 0; r < csv.rowCount(); ++r) {
        FormulaRow row;
        row.row = csv.cell(r, "ROW").toInt();
        row.role = csv.cell(r, "ROLE");
        row.elem = csv.cell(r, "ELEM");
        row.formula = csv.cell(r, "FORMULA");
        row.where = csv.where(r);
        // Because || stops at the first true test, the r >= roles.size() test keeps an extra row
        // from reading roles[r]. A row out of place is recorded and skipped without further
        // checks.
        if (row.row != r + 1 || r >= roles.size() || row.role != roles[r]) {
            fail(QStringLiteral("%1: expected row %2 (%3)")
                     .arg(row.where)
                     .arg(r + 1)
                     .arg(r < roles.size() ? roles[r] : QStringLiteral("none")));
            formulas.push_back(row);
            continue;
        }
        if (row.elem.isEmpty() || row.elem.size() > 15)
            fail(QStringLiteral("%1: ELEM must have 1 to 15 characters").arg(row.where));
        if (const QString f = textFault(row.formula); !f.isEmpty()) {
            fail(QStringLiteral("%1: %2").arg(row.where, f));
        } else if (isExpressionRow(row.row)) {
            const Expression e = Expression::compile(row.formula);
            if (!e.isValid())
                fail(QStringLiteral("%1: the formula does not compile: %2")
                         .arg(row.where, e.error().description));
            else if (!e.unknownName().isEmpty() || (e.variables() & ~boundVariables(row.row)))
                fail(QStringLiteral(
                    "%1: the formula names a variable the program does not bind for %2")
                         .arg(row.where, row.role));
            else if (const QString f = rangeFault(row.row, e); !f.isEmpty())
                fail(QStringLiteral("%1: the formula fails at %2").arg(row.where, f));
        } else {
            double value = 0.0;
            if (!toNumber(row.formula, value) || value < 0.0)
                fail(
                    QStringLiteral("%1: %2 must be a number not below 0").arg(row.where, row.role));
            else if (row.row >= 11 && row.row <= 14
                && (value != std::floor(value) || value < 1 || value > 366))
                fail(QStringLiteral("%1: %2 must be a day of the year").arg(row.where, row.role));
        }
        // A row that failed its checks is appended as well, so formulas keeps the same order as
        // the file.
        formulas.push_back(row);
    }
}
