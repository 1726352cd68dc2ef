/*
 * Exercises FieldSpec's checks of type, width, range, required value, minimum length and custom
 * validation; each refusal leaves a status whose message a dialog shows. Small builder functions
 * return specs set up one way each, and a table of cases runs values through a fresh spec. The
 * expected messages show how a message is worded. A spec with a caption ("Nome") uses it as
 * prefix, and one without falls back to its name ("VI"). A label given to setRange, setRequired or
 * setValidation replaces the whole message. Further tests cover the kept layout, status clearing,
 * the capitals picture and DataField's binding of a name to a spec.
 */
#include "data/DataField.h"
#include "data/FieldSpec.h"

#include <QDate>
#include <gtest/gtest.h>
#include <limits>

// The platform checks of a field rule, each with the message a dialog shows.
namespace {

// make builds the spec anew for each test, since PerformValidations leaves a status behind and a
// shared spec would carry one case's result into the next.
struct Case
{
    const char *what;
    std::function<FieldSpec()> make;
    QVariant value;
    bool accepted;
    const char *message; // expected status message when refused
};

FieldSpec text(int length)
{
    // The four label slots are name, caption, message and help context; the caption "Nome" is the
    // prefix of this spec's refusals.
    return FieldSpec(HyperLabel { "NOME", "Nome", {}, {} }, 'C', length, 0);
}

FieldSpec number(int length, int decimals)
{
    return FieldSpec(HyperLabel { "VI", "", {}, {} }, 'N', length, decimals);
}

FieldSpec withRange()
{
    FieldSpec spec = number(3, 0);
    // Bounds are inclusive: 100 passes, -1 is refused.
    spec.setRange(0, 100);
    return spec;
}

FieldSpec withRangeMessage()
{
    FieldSpec spec = number(3, 0);
    // This label's message replaces the generated range text.
    spec.setRange(0, 100, HyperLabel { "VI", {}, "VOLUME FUORI LIMITE", {} });
    return spec;
}

FieldSpec required()
{
    FieldSpec spec = text(5);
    spec.setRequired(true);
    return spec;
}

FieldSpec requiredWithMessage()
{
    FieldSpec spec = text(5);
    spec.setRequired(true, HyperLabel { "NOME", {}, "MANCA IL NOME", {} });
    return spec;
}

FieldSpec minLength()
{
    FieldSpec spec = text(10);
    spec.setMinLength(3);
    return spec;
}

FieldSpec noCommas()
{
    FieldSpec spec = text(10);
    // The predicate receives the raw value, and the label supplies the refusal message.
    spec.setValidation([](const QVariant &v) { return !v.toString().contains(','); },
        HyperLabel { "NOME", {}, "NIENTE VIRGOLE", {} });
    return spec;
}

FieldSpec dateSpec()
{
    return FieldSpec(HyperLabel { "DATA", "Data", {}, {} }, 'D', 8, 0);
}

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

class FieldSpecChecks : public ::testing::TestWithParam<Case>
{
};

TEST_P(FieldSpecChecks, AcceptsOrRefusesWithItsMessage)
{
    const Case &c = GetParam();
    FieldSpec spec = c.make();
    EXPECT_EQ(spec.PerformValidations(c.value), c.accepted) << c.what;
    // On success the whole status is empty, not just its message.
    if (c.accepted)
        EXPECT_TRUE(spec.status().isEmpty()) << c.what;
    else
        EXPECT_EQ(spec.statusMessage(), QString::fromUtf8(c.message)) << c.what;
}

// Width counts the value as written: -100 is four characters against a width of 3, and -10.0 with
// one decimal is five against 4. Trailing blanks of text are filling, so "ABC     " fits in five.
// Text "2.5" is read as a number, while "2,5", "inf", "nan" and an infinite double are refused as
// the wrong type even though short enough.
INSTANTIATE_TEST_SUITE_P(FieldSpec, FieldSpecChecks,
    ::testing::Values(Case { "empty optional text", [] { return text(5); }, QString(), true, "" },
        Case { "blank optional text", [] { return text(5); }, QString("   "), true, "" },
        Case { "text at width", [] { return text(5); }, QString("ABCDE"), true, "" },
        Case {
            "trailing blanks are filling", [] { return text(5); }, QString("ABC     "), true, "" },
        Case { "text past width", [] { return text(5); }, QString("ABCDEF"), false,
            "Nome: non più di 5 caratteri" },
        Case { "number for a text", [] { return text(5); }, QVariant(12), false,
            "Nome: tipo di dato non valido" },
        Case { "whole number fits", [] { return number(3, 0); }, QVariant(120), true, "" },
        Case { "negative fits", [] { return number(3, 0); }, QVariant(-99), true, "" },
        Case { "number past width", [] { return number(3, 0); }, QVariant(1000), false,
            "VI: non più di 3 caratteri" },
        Case { "sign counts in width", [] { return number(3, 0); }, QVariant(-100), false,
            "VI: non più di 3 caratteri" },
        Case { "decimals count in width", [] { return number(4, 1); }, QVariant(-10.0), false,
            "VI: non più di 4 caratteri" },
        Case { "number as text", [] { return number(4, 1); }, QString("2.5"), true, "" },
        Case { "decimal comma is not a number", [] { return number(4, 1); }, QString("2,5"), false,
            "VI: tipo di dato non valido" },
        // short enough for the width, but no number a field can hold
        Case { "infinity as text", [] { return number(3, 0); }, QString("inf"), false,
            "VI: tipo di dato non valido" },
        Case { "nan as text", [] { return number(3, 0); }, QString("nan"), false,
            "VI: tipo di dato non valido" },
        Case { "infinite value", [] { return number(3, 0); },
            QVariant(std::numeric_limits<double>::infinity()), false,
            "VI: tipo di dato non valido" },
        Case { "inside range", withRange, QVariant(100), true, "" },
        Case { "below range", withRange, QVariant(-1), false,
            "VI: il valore deve essere tra 0 e 100" },
        Case { "range with own message", withRangeMessage, QVariant(101), false,
            "VOLUME FUORI LIMITE" },
        Case { "required and empty", required, QString(" "), false, "Nome: valore obbligatorio" },
        Case {
            "required with own message", requiredWithMessage, QString(), false, "MANCA IL NOME" },
        Case { "required and given", required, QString("X"), true, "" },
        Case {
            "under minimum length", minLength, QString("AB"), false, "Nome: almeno 3 caratteri" },
        Case { "at minimum length", minLength, QString("ABC"), true, "" },
        Case { "validation refuses", noCommas, QString("A,B"), false, "NIENTE VIRGOLE" },
        Case { "validation accepts", noCommas, QString("AB"), true, "" },
        Case { "date", dateSpec, QVariant(QDate(2006, 3, 5)), true, "" },
        Case { "text for a date", dateSpec, QString("05/03/2006"), false,
            "Data: tipo di dato non valido" }));

TEST(FieldSpec, KeepsItsLabelAndLayout)
{
    const FieldSpec spec(HyperLabel { "DEFICIT", "Deficit", "", "Bilancio_DEFICIT" }, 'N', 8, 2);
    EXPECT_EQ(spec.name(), "DEFICIT");
    EXPECT_EQ(spec.hyperLabel().caption, "Deficit");
    EXPECT_EQ(spec.hyperLabel().helpContext, "Bilancio_DEFICIT");
    EXPECT_EQ(spec.valType(), 'N');
    EXPECT_EQ(spec.length(), 8);
    EXPECT_EQ(spec.decimals(), 2);
    EXPECT_TRUE(spec.picture().isEmpty());
    EXPECT_FALSE(spec.required());
}

TEST(FieldSpec, SuccessClearsAnEarlierFailure)
{
    FieldSpec spec = required();
    // The failed check sets a status that the next successful check must clear.
    EXPECT_FALSE(spec.PerformValidations(QString()));
    EXPECT_TRUE(spec.PerformValidations(QString("X")));
    EXPECT_TRUE(spec.status().isEmpty());
}

TEST(FieldSpec, FailureStatusCarriesTheRuleName)
{
    FieldSpec spec = noCommas();
    EXPECT_FALSE(spec.PerformValidations(QString("A,B")));
    // The refusal's status label carries the rule's name NOME.
    EXPECT_EQ(spec.status().name, "NOME");
}

TEST(FieldSpec, CapitalsPictureUppercasesText)
{
    FieldSpec spec = text(20);
    spec.setPicture("@!");
    EXPECT_EQ(spec.transform(QString("bari")).toString(), "BARI");
    // The picture changes only text: a number passes through, and a spec without the picture
    // leaves text as typed.
    EXPECT_EQ(spec.transform(QVariant(3)).toInt(), 3);
    EXPECT_EQ(text(20).transform(QString("bari")).toString(), "bari");
}

TEST(DataField, BindsANameToItsRule)
{
    // The field takes the spec's ownership; fieldSpec returns a pointer to the spec it now holds.
    DataField field("NPROG", std::make_unique<FieldSpec>(text(3)));
    EXPECT_EQ(field.name(), "NPROG");
    ASSERT_NE(field.fieldSpec(), nullptr);
    EXPECT_EQ(field.fieldSpec()->length(), 3);
}

} // namespace
