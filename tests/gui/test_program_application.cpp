// The application object of both programs on a desktop that writes "12,5":
// from its start, Qt's number formatting (the default QLocale every widget
// takes) and the C library's keep the point.
#include "ChildTestRun.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QString>

#include <clocale>
#include <gtest/gtest.h>

namespace {

class ProgramApplicationTest : public ::testing::TestWithParam<const char *>
{
};

} // namespace

// The test itself runs in a child started under each locale, so that the
// test program's application object, the programs' own, starts there.
TEST_P(ProgramApplicationTest, NumbersKeepThePointOnTheDesktop)
{
    const ChildTestRun run = runTestInLocale(QString::fromLatin1(GetParam()),
        QStringLiteral("DISABLED_ProgramApplicationNelDesktop.NumbersKeepThePoint"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ProgramApplication, ProgramApplicationTest,
    ::testing::Values("it_IT.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"),
    [](const ::testing::TestParamInfo<const char *> &info) {
        return std::string(info.param).substr(0, 5);
    });

TEST(DISABLED_ProgramApplicationNelDesktop, NumbersKeepThePoint)
{
    // The desktop writes a comma...
    ASSERT_EQ(QLocale::system().decimalPoint(), ",") << QLocale::system().name().toStdString();
    // ...and the program, started there, the point: Qt's default locale,
    ASSERT_EQ(QLocale(), QLocale::c());
    EXPECT_EQ(QLocale().toString(1234.5), "1234.5");
    EXPECT_EQ(QStringLiteral("%L1").arg(1234.5), "1234.5");
    // what a widget showing a number writes,
    QDoubleSpinBox box;
    box.setDecimals(1);
    box.setMaximum(10000);
    box.setValue(1234.5);
    EXPECT_EQ(box.text(), "1234.5");
    // and the C library.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}
