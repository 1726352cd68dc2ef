#include "data/ProvinceName.h"

#include <gtest/gtest.h>

// A user province's name must fit the province table whole: cut, it would
// name another table or none.
namespace {

struct NameCase
{
    const char *name;
    const char *error;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << '"' << c.name << '"';
}

class ProvinceNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ProvinceNames, AreAcceptedOnlyWhenTheyFitWhole)
{
    EXPECT_EQ(ProvinceName::error(QString::fromUtf8(GetParam().name)),
        QString::fromUtf8(GetParam().error))
        << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Data, ProvinceNames,
    ::testing::Values(NameCase { "+ MIO", "" },
        NameCase { "+ ABCDEFGHIJKLMNOPQR", "" }, // exactly 20
        NameCase { "+ ABCDEFGHIJKLMNOPQR    ", "" }, // field filling
        NameCase { "+ ABCDEFGHIJKLMNOPQRS",
            "Il nome della provincia \"+ ABCDEFGHIJKLMNOPQRS\" ha 21 caratteri: il massimo è 20." },
        NameCase { "", "Il nome della provincia è vuoto." },
        NameCase { "   ", "Il nome della provincia è vuoto." },
        NameCase { "+ A/B",
            "Il nome della provincia \"+ A/B\" contiene caratteri non ammessi in un nome di "
            "file." },
        // accented letters of the code page are kept as they are
        NameCase { "+ CITTÀ DI CASTELLO", "" },
        // a character the table would keep as '?' parts the name from its table
        NameCase { "+ CAMPO €",
            "Il nome della provincia \"+ CAMPO €\" contiene il carattere \"€\" (U+20AC), che la "
            "tabella delle province non può conservare." },
        NameCase { "+ CAMPO 🌱",
            "Il nome della provincia \"+ CAMPO 🌱\" contiene il carattere \"🌱\" (U+1F331), che "
            "la tabella delle province non può conservare." },
        NameCase { "+ A\\B",
            "Il nome della provincia \"+ A\\B\" contiene caratteri non ammessi in un nome di "
            "file." }));

// A file's name as another system or a word processor spells it: the
// letters it shows, in the form the table keeps.
TEST(ProvinceNames, FileNamesAreComposedAndTheirApostrophesPlain)
{
    EXPECT_EQ(
        ProvinceName::fromFileName(QString::fromUtf8("Forli\xCC\x80")), QString::fromUtf8("Forlì"));
    EXPECT_EQ(ProvinceName::fromFileName(QString::fromUtf8("Sant’Agata")), "Sant'Agata");
    EXPECT_EQ(
        ProvinceName::fromFileName(QString::fromUtf8("Q\xCC\x80")), QString::fromUtf8("Q\xCC\x80"));
}

TEST(ProvinceNames, UserTablesAreNamedFromTheirCsvFileInCapitals)
{
    EXPECT_EQ(ProvinceName::forUserTable("Campo nord"), "+ CAMPO NORD");
    // the province's trimmed name must still name its table file
    EXPECT_EQ(ProvinceName::forUserTable("campo "), "+ CAMPO");
    EXPECT_EQ(ProvinceName::forUserTable(" campo"), "+  CAMPO");
}

} // namespace
