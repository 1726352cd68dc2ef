#include "Figures.h"
#include "runtime/DayNumberTable.h"
#include "runtime/Expression.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <map>
#include <string>

// Our evaluation per call against muparser's, on the shipped Hargreaves ET0
// formula and the radiation formula of latitude 44.8 of the shipped tables. The ratios
// ours / muparser are printed at the end as figures against the project's goals.
// The evaluator is measured on its own; the daily computation reads the
// radiation formula from its day table, whose price per day and whose one-off
// construction are printed beside it.

namespace {

const char *const Et0Text = "0.0023*RAA*((MAXI+MINI)/2+17.8)*SQRT(ABS(MAXI-MINI))";
// muparser's built-in functions are lower case; everything else is the same.
const char *const Et0TextMu = "0.0023*RAA*((MAXI+MINI)/2+17.8)*sqrt(abs(MAXI-MINI))";
const char *const RaText
    = "10.789-6.330*COS(0.0172142*NPROG)+1.223*SIN(0.0172142*NPROG)-0.090*COS(0.0344284*NPROG)"
      "+0.012*SIN(0.0344284*NPROG)+0.041*COS(0.0516426*NPROG)-0.025*SIN(0.0516426*NPROG)";
const char *const RaTextMu
    = "10.789-6.330*cos(0.0172142*NPROG)+1.223*sin(0.0172142*NPROG)-0.090*cos(0.0344284*NPROG)"
      "+0.012*sin(0.0344284*NPROG)+0.041*cos(0.0516426*NPROG)-0.025*sin(0.0516426*NPROG)";

void Ours_Et0(benchmark::State &state)
{
    const Expression e = Expression::compile(QString::fromLatin1(Et0Text));
    FormulaVariables v;
    int day = 0;
    for (auto _ : state) {
        day = day % 365 + 1;
        v.bind(FormulaVariable::RAA, 10.0 + day * 0.01)
            .bind(FormulaVariable::MAXI, 25.0 + day * 0.001)
            .bind(FormulaVariable::MINI, 12.0);
        benchmark::DoNotOptimize(e.evaluate(v).value);
    }
}

void Muparser_Et0(benchmark::State &state)
{
    mu::Parser p;
    double raa = 0, maxi = 0, mini = 0;
    p.DefineVar("RAA", &raa);
    p.DefineVar("MAXI", &maxi);
    p.DefineVar("MINI", &mini);
    p.SetExpr(Et0TextMu);
    p.Eval(); // compiles to bytecode
    int day = 0;
    for (auto _ : state) {
        day = day % 365 + 1;
        raa = 10.0 + day * 0.01;
        maxi = 25.0 + day * 0.001;
        mini = 12.0;
        benchmark::DoNotOptimize(p.Eval());
    }
}

void Ours_Ra(benchmark::State &state)
{
    const Expression e = Expression::compile(QString::fromLatin1(RaText));
    FormulaVariables v;
    int day = 0;
    for (auto _ : state) {
        day = day % 365 + 1;
        v.bind(FormulaVariable::NPROG, day);
        benchmark::DoNotOptimize(e.evaluate(v).value);
    }
}

void Muparser_Ra(benchmark::State &state)
{
    mu::Parser p;
    double nprog = 0;
    p.DefineVar("NPROG", &nprog);
    p.SetExpr(RaTextMu);
    p.Eval();
    int day = 0;
    for (auto _ : state) {
        day = day % 365 + 1;
        nprog = day;
        benchmark::DoNotOptimize(p.Eval());
    }
}

// The radiation of a day as the computation obtains it: from the formula's
// day table, built once per session.
void Ours_RaTable(benchmark::State &state)
{
    const auto table = DayNumberTable::tabulate(Expression::compile(QString::fromLatin1(RaText)));
    int day = 0;
    for (auto _ : state) {
        day = day % 365 + 1;
        benchmark::DoNotOptimize(table->evaluate(day).value);
    }
}

void Ours_RaTabulation(benchmark::State &state)
{
    const Expression e = Expression::compile(QString::fromLatin1(RaText));
    for (auto _ : state)
        benchmark::DoNotOptimize(DayNumberTable::tabulate(e));
}

BENCHMARK(Ours_Et0);
BENCHMARK(Muparser_Et0);
BENCHMARK(Ours_Ra);
BENCHMARK(Muparser_Ra);
BENCHMARK(Ours_RaTable);
BENCHMARK(Ours_RaTabulation);

// Console output as usual, plus the time per call kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Goal
    {
        const char *formula;
        const char *figure;
        double ratio;
    };
    for (const Goal &goal :
        { Goal { "Et0", "eval_et0_ratio", 0.7 }, Goal { "Ra", "eval_radiation_ratio", 0.5 } }) {
        const std::string formula = goal.formula;
        const auto ours = reporter.times.find("Ours_" + formula);
        const auto theirs = reporter.times.find("Muparser_" + formula);
        if (ours == reporter.times.end() || theirs == reporter.times.end() || theirs->second <= 0)
            continue;
        const double ratio = ours->second / theirs->second;
        printFigure(goal.figure, ratio, goal.ratio);
    }
    const auto table = reporter.times.find("Ours_RaTable");
    const auto muparser = reporter.times.find("Muparser_Ra");
    if (table != reporter.times.end() && muparser != reporter.times.end() && muparser->second > 0)
        printFigure("eval_radiation_table_ratio", table->second / muparser->second);
    const auto tabulation = reporter.times.find("Ours_RaTabulation");
    if (tabulation != reporter.times.end())
        printFigure(
            "eval_radiation_tabulation_us", tabulation->second / 1000.0, std::nullopt, " us");
    benchmark::Shutdown();
    return 0;
}
