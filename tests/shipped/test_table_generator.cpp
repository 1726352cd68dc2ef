// The build's table generator refuses sources the program could not use, with
// the file and line of the fault, and writes nothing then; on good sources it
// writes every table.

#include "TempFolder.h"
#include "shipped_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <ostream>

using namespace ShippedFixture;

namespace {

// Holds what one generator run produced; exitCode stays at -1 unless the process finishes normally
// within the wait, so a crash, a timeout or a failed start fails both the check for 1 and the
// check for 0.
struct GeneratorRun
{
    int exitCode = -1;
    QString errors;
};

// Starts the generator binary whose path the build defines as TV_MAKE_TABLES, with the source and
// output folders as its two arguments, and waits up to 120000 ms (two minutes).
GeneratorRun runGenerator(const QString &sourceDir, const QString &outputDir)
{
    QProcess p;
    p.start(QStringLiteral(TV_MAKE_TABLES), { sourceDir, outputDir });
    GeneratorRun run;
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
        run.exitCode = p.exitCode();
    // Standard error is read whatever the outcome, so a failing run's messages reach the assertion
    // output.
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// A copy of the real sources in which one line of one file is replaced
// (line numbers from 1, the header being line 1); an empty replacement
// drops the line.
bool copySourcesWith(const QString &dir, const QString &file, int line, const QString &replacement)
{
    // Each of the four source files is read and written again into dir, so the generator always
    // sees a complete set; only the file named by file gets its line changed, and a name outside
    // these four copies them all unchanged.
    for (const char *name : { "province.csv", "stations.csv", "ra.csv", "formule.csv" }) {
        QFile in(sourcesDir() + u'/' + QLatin1String(name));
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        // Splitting on '\n' and joining again keeps the file's trailing newline as an empty last
        // element.
        QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
        if (file == QLatin1String(name)) {
            // A line past the end makes the copy fail, so the test's ASSERT stops instead of
            // running the generator on unchanged sources.
            if (line < 1 || line > lines.size())
                return false;
            if (replacement.isEmpty())
                lines.removeAt(line - 1);
            else
                lines[line - 1] = replacement;
        }
        QFile out(dir + u'/' + QLatin1String(name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        out.write(lines.join(u'\n').toUtf8());
    }
    return true;
}

// One refused-source case: which line of which file to replace, and a fragment the generator's
// error text must contain.
struct BadSource
{
    const char *name;
    const char *file;
    int line;
    const char *replacement;
    const char *expected; // part of the message
};

// Prints only the case name, so a failure names the case rather than dumping the struct.
void PrintTo(const BadSource &c, std::ostream *os)
{
    *os << c.name;
}

class ShippedRefusedSource : public ::testing::TestWithParam<BadSource>
{
};

// The tables folder is not created beforehand; an empty file listing passes whether the generator
// never made the folder or made it and left it empty.
TEST_P(ShippedRefusedSource, FailsTheBuildNamingFileAndLineAndWritesNothing)
{
    const BadSource c = GetParam();
    TempFolder dir;
    ASSERT_TRUE(copySourcesWith(dir.path(), c.file, c.line, c.replacement));
    const QString out = dir.path() + "/tables";
    const GeneratorRun run = runGenerator(dir.path(), out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QLatin1String(c.expected))) << run.errors.toStdString();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sources, ShippedRefusedSource,
    ::testing::Values(BadSource { "UnknownFunction", "formule.csv", 4,
                          "3,FormulaKcAutunnale,KC AUTUNNALE,0.35+MAX(NPROG)", "formule.csv:4" },
        BadSource { "UnbalancedParenthesis", "formule.csv", 6, "5,FormulaEtc,ETC,(ET0CD*KC",
            "formule.csv:6: the formula does not compile" },
        BadSource { "VariableNotBoundForTheRow", "formule.csv", 6,
            "5,FormulaEtc,ETC,ET0CD*KC*NPROG", "formule.csv:6: the formula names a variable" },
        BadSource { "DivisionByZeroWithinRange", "formule.csv", 2,
            "1,FormulaEt0Autunnale,ET0 AUTUNNALE,RAA/(MAXI-MINI)",
            "formule.csv:2: the formula fails at" },
        BadSource { "ThresholdNotANumber", "formule.csv", 8,
            "7,SogliaPioggia,SOGLIA PIOGGIA,cinque", "formule.csv:8" },
        BadSource { "RowsOutOfOrder", "formule.csv", 3, "2,FormulaEtc,ET0 PRIMAVERILE,ET0CD*KC",
            "formule.csv:3: expected row 2" },
        BadSource { "TwentyRows", "formule.csv", 22, "", "the program reads exactly 21" },
        BadSource { "ElemTooLong", "formule.csv", 6, "5,FormulaEtc,EVAPOTRASPIRAZIONE,ET0CD*KC",
            "formule.csv:6: ELEM" },
        BadSource { "BlankInRadiationFormula", "ra.csv", 90, "44.8,10.8 -6.3*COS(0.0172142*NPROG)",
            "ra.csv:90: blanks or commas" },
        BadSource { "RadiationFormulaTooLong", "ra.csv", 90,
            "44.8,10+NPROG*0.0000000000000000000000000000000000000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "0000000000000000000000000000000000000000000001",
            "ra.csv:90: 201 characters" },
        BadSource { "RadiationFormulaWithOtherVariable", "ra.csv", 90, "44.8,10+RAA",
            "ra.csv:90: a radiation formula may name only NPROG" },
        BadSource { "LatitudeWithoutRadiationRow", "ra.csv", 90, "",
            "no radiation formula for latitude 44.8" },
        BadSource { "NameUnsafeAsAFileName", "province.csv", 11,
            "FERRARA/EST,44.8,FE,44.824,FERRARA,x", "province.csv:11: NOME" },
        BadSource { "LatitudeNotTheCitedOne", "province.csv", 11,
            "FERRARA,45.8,FE,44.824,FERRARA,x", "province.csv:11: LATITUD 45.8" },
        BadSource { "MissingNormal", "stations.csv", 6,
            "FERRARA,161380,44.833,11.617,10,TMAX,NA,10.2,15.4,19.4,24.9,29.0,31.8,31.6,"
            "26.3,19.8,12.8,7.2",
            "stations.csv:6: JAN of FERRARA is not a number" }),
    [](const auto &info) { return std::string(info.param.name); });

// The output folder is made ahead with a stale ABOLITA.TEM in it; a successful run must leave
// every expected table and remove that file.
TEST(ShippedTableGenerator, WritesEveryTableFromGoodSourcesAndDropsAStaleOne)
{
    TempFolder dir;
    const QString out = dir.path() + "/tables";
    ASSERT_TRUE(QDir().mkpath(out));
    QFile stale(out + "/ABOLITA.TEM");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    // Runs on the real sources, which must give exit code 0.
    const GeneratorRun run = runGenerator(sourcesDir(), out);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QDir tables(out);
    for (const char *name : { "Province.IRR", "Ra.IRR", "Formule.IRR" })
        EXPECT_TRUE(tables.exists(QLatin1String(name))) << name;
    for (const ShippedProvince &p : sources().provinces)
        EXPECT_TRUE(tables.exists(p.nome + ".TEM")) << p.nome.toStdString();
    EXPECT_FALSE(tables.exists("ABOLITA.TEM"));
    // The same sources give the same tables as the build's.
    for (const char *name : { "Ra.IRR", "Formule.IRR" }) {
        QFile a(out + u'/' + QLatin1String(name));
        QFile b(tablesDir() + u'/' + QLatin1String(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The header's date of last update (bytes 1-3) may differ.
        EXPECT_EQ(a.readAll().mid(4), b.readAll().mid(4)) << name;
    }
}

} // namespace
