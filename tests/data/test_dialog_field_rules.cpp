/*
 * Checks the Utente rule, which accepts a province only when a temperature table for it exists in
 * the data folder. It also checks the fixed settings of the start dialog's rules and the width
 * check of Vi and Eff. The UtenteRule fixture creates two empty table files before each test. The
 * parameterised cases then run values through PerformValidations and compare both the verdict and
 * statusMessage. Tem::existingFile, which resolves a name to a table path regardless of case, is
 * tested on its own as well as through the rule.
 */
#include "data/DialogFieldRules.h"
#include "data/Tem.h"
#include "data_fixture.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// Creates an empty file; a failing ASSERT here ends only this helper, not the calling test.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

class UtenteRule : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        touch(dataFile("BARI.TEM"));
        // Has a blank inside and is lower case on disk, so "+ MIO" finding it shows that matching
        // ignores case and keeps inner blanks.
        touch(dataFile("+ mio.tem"));
    }
    Utente rule;
};

struct UtenteCase
{
    const char *value;
    bool accepted;
    const char *message;
};

// Quotes the value so gtest's case names show leading and trailing blanks.
void PrintTo(const UtenteCase &c, std::ostream *os)
{
    *os << '"' << c.value << '"';
}

class UtenteCases : public UtenteRule, public ::testing::WithParamInterface<UtenteCase>
{
};

TEST_P(UtenteCases, AcceptsOnlyProvincesWithATemperatureTable)
{
    const UtenteCase &c = GetParam();
    EXPECT_EQ(rule.PerformValidations(QString::fromUtf8(c.value)), c.accepted) << c.value;
    EXPECT_EQ(rule.statusMessage(), QString::fromUtf8(c.message)) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Utente, UtenteCases,
    ::testing::Values(UtenteCase { "BARI", true, "" },
        // a 20-character list entry carries trailing blanks
        UtenteCase { "BARI                ", true, "" },
        // the table's name on disk differs in case
        UtenteCase { "+ MIO", true, "" }, UtenteCase { "LECCE", false, "ACCESSO NON VALIDO" },
        UtenteCase { "IZZV", true, "" }, UtenteCase { "  IZZV   ", true, "" },
        // only the reserved name itself passes without a table
        UtenteCase { "IZZVX", false, "ACCESSO NON VALIDO" },
        UtenteCase { "izzv", false, "ACCESSO NON VALIDO" },
        // a value never reaches outside the data folder
        UtenteCase { "../Zolvena/BARI", false, "ACCESSO NON VALIDO" },
        UtenteCase { "", false, "UTENTE: valore obbligatorio" },
        UtenteCase { "    ", false, "UTENTE: valore obbligatorio" }));

TEST_F(UtenteRule, RefusalStatusIsTheRulesFailureLabel)
{
    EXPECT_FALSE(rule.PerformValidations(QString("LECCE")));
    // The refused status is a label named UTENTE whose third slot holds the message.
    EXPECT_EQ(rule.status(), (HyperLabel { "UTENTE", "", "ACCESSO NON VALIDO", "" }));
}

TEST_F(UtenteRule, PredicateAloneRejectsAnEmptyValue)
{
    // A table with an empty base name now exists, so refusing the empty and blank values below
    // comes from the predicate itself, not from a missing file.
    touch(dataFile(".TEM"));
    EXPECT_FALSE(Utente::provinceAccepted(QString()));
    EXPECT_FALSE(Utente::provinceAccepted(QString("   ")));
}

TEST_F(UtenteRule, AFolderNamedLikeATableIsNoTable)
{
    // A directory carrying a table's name: the rule must still refuse LECCE and existingFile must
    // find nothing.
    ASSERT_TRUE(QDir().mkpath(dataFile("LECCE.TEM")));
    EXPECT_FALSE(rule.PerformValidations(QString("LECCE")));
    EXPECT_TRUE(Tem::existingFile("LECCE").isEmpty());
}

TEST_F(UtenteRule, ShowsItsValueInCapitals)
{
    EXPECT_EQ(rule.picture(), "@!");
    EXPECT_EQ(rule.transform(QString("bari")).toString(), "BARI");
}

// Only Foggia.tem exists here; the padded upper-case query is trimmed and matched without case,
// and the result is the path as spelt on disk.
TEST_F(DataTest, ExistingTemperatureTableIsFoundWhateverItsCase)
{
    touch(dataFile("Foggia.tem"));
    EXPECT_EQ(Tem::existingFile("FOGGIA  "), dataFile("Foggia.tem"));
    EXPECT_TRUE(Tem::existingFile("TARANTO").isEmpty());
}

struct RuleSettings
{
    const char *name;
    // A factory rather than an instance, so each test gets a fresh rule and no unique_ptr has to
    // be copied with the parameter.
    std::function<std::unique_ptr<FieldSpec>()> make;
    char type;
    int length;
    const char *picture;
    bool required;
    bool validation;
};

void PrintTo(const RuleSettings &s, std::ostream *os)
{
    *os << s.name;
}

class DialogRuleSettings : public ::testing::TestWithParam<RuleSettings>
{
};

TEST_P(DialogRuleSettings, HaveTheirLabelLayoutAndChecks)
{
    const RuleSettings &s = GetParam();
    const std::unique_ptr<FieldSpec> rule = s.make();
    // Only the name slot is set; caption, message and help are empty.
    EXPECT_EQ(rule->hyperLabel(), (HyperLabel { s.name, "", "", "" }));
    EXPECT_EQ(rule->valType(), s.type);
    EXPECT_EQ(rule->length(), s.length);
    EXPECT_EQ(rule->decimals(), 0);
    EXPECT_EQ(rule->picture(), s.picture);
    EXPECT_EQ(rule->required(), s.required);
    EXPECT_EQ(rule->hasValidation(), s.validation);
    EXPECT_EQ(rule->minLength(), 0);
    EXPECT_FALSE(rule->hasRange());
}

INSTANTIATE_TEST_SUITE_P(DialogRules, DialogRuleSettings,
    ::testing::Values(RuleSettings { "UTENTE", [] { return std::make_unique<Utente>(); }, 'C', 20,
                          "@!", true, true },
        RuleSettings { "PDF", [] { return std::make_unique<Pdf>(); }, 'C', 3, "", false, false },
        RuleSettings { "VI", [] { return std::make_unique<Vi>(); }, 'N', 3, "", false, false },
        RuleSettings { "EFF", [] { return std::make_unique<Eff>(); }, 'N', 3, "", false, false },
        RuleSettings {
            "ACQUA", [] { return std::make_unique<Acqua>(); }, 'C', 5, "", false, false },
        RuleSettings {
            "IRRIPREC", [] { return std::make_unique<IrriPrec>(); }, 'C', 5, "", false, false }));

struct NumberCase
{
    int value;
    bool accepted;
};

void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.value;
}

class VolumeAndEfficiency : public ::testing::TestWithParam<NumberCase>
{
};

// The start dialog checks the ranges; the rules only keep the width.
TEST_P(VolumeAndEfficiency, AcceptAnyWholeNumberOfThreeCharacters)
{
    Vi vi;
    Eff eff;
    // The int goes in as a number, not text: 999 and -99 take three characters, while 1000 and
    // -100 take four and are refused.
    EXPECT_EQ(vi.PerformValidations(GetParam().value), GetParam().accepted);
    EXPECT_EQ(eff.PerformValidations(GetParam().value), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(vi.statusMessage(), "VI: non più di 3 caratteri");
        EXPECT_EQ(eff.statusMessage(), "EFF: non più di 3 caratteri");
    }
}

INSTANTIATE_TEST_SUITE_P(DialogRules, VolumeAndEfficiency,
    ::testing::Values(NumberCase { 0, true }, NumberCase { 120, true }, NumberCase { 999, true },
        NumberCase { -99, true }, NumberCase { 1000, false }, NumberCase { -100, false }));

} // namespace
