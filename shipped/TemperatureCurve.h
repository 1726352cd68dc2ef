#pragma once

#include <array>
#include <vector>

// Daily values from twelve monthly means, for the shipped temperature tables.
//
// The curve is the smoothest periodic daily series of a non-leap year (the
// least sum of squared second differences, 31 December joining 1 January)
// whose average over the days of each calendar month equals that month's
// mean exactly. Unlike pinning each mean to the 15th and joining the points
// with straight lines, it neither flattens the summer peak nor bends at
// mid-month, and the month's mean survives: a table made from it gives back
// the normals it came from.
namespace TemperatureCurve {

constexpr int DaysInYear = 365;

// Days of each month of a non-leap year.
const std::array<int, 12> &monthLengths();

// First day number (1-based, non-leap numbering) of month 1..12.
int firstDayOfMonth(int month);

// The 365 daily values, index 0 = 1 January.
std::vector<double> fromMonthlyMeans(const std::array<double, 12> &means);

} // namespace TemperatureCurve
