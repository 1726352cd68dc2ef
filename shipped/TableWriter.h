#pragma once

#include "ShippedSources.h"

#include <QDate>
#include <QString>

// Writes the shipped tables with the program's own table driver, in the
// layouts the program opens. Each function answers an empty text on success,
// else one sentence naming the file.
namespace TableWriter {

// The non-leap year whose dates fill DATA of the temperature tables; the
// program finds a day by NPROG only.
constexpr int TemperatureYear = 2021;
// The campaign window every shipped temperature table covers: 1 January to
// 31 August, long enough for an autumn crop (January-July) and a spring crop
// (March-August).
constexpr int FirstCampaignDay = 1;
constexpr int LastCampaignDay = 243;

QString writeProvinces(const QString &path, const std::vector<ShippedProvince> &provinces);
// The name index "Province.ntx" on NOME beside the table (the program
// rebuilds it at every start, so a driver without index support only warns).
QString writeProvinceIndex(const QString &tablePath, const QString &indexPath);
QString writeRadiation(const QString &path, const std::vector<RadiationRow> &rows);
QString writeFormulas(const QString &path, const std::vector<FormulaRow> &rows);
// NPROG FirstCampaignDay..LastCampaignDay from the daily curves (index 0 =
// 1 January), values rounded to 0.1 degrees.
QString writeTemperatures(
    const QString &path, const std::vector<double> &tmax, const std::vector<double> &tmin);

} // namespace TableWriter
