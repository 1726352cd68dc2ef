#pragma once

#include <cstdio>
#include <optional>

// Every benchmark ends with its figures, one a line, in one form that a reader
// (or a script) finds by its first word:
//   figure <name>: <value> (goal <= <goal>) met|MISSED
// A figure without a goal of the project's is printed without the parenthesis.
inline void printFigure(const char *name, double value, std::optional<double> goal = std::nullopt,
    const char *unit = "")
{
    if (!goal) {
        std::printf("figure %s: %.3f%s\n", name, value, unit);
        return;
    }
    std::printf("figure %s: %.3f%s (goal <= %.2f%s) %s\n", name, value, unit, *goal, unit,
        value <= *goal ? "met" : "MISSED");
}
