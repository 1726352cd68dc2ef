#include "calendar_fixture.h"
#include "controls/rightSLE.h"
#include "data/Bilancio.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// The calendar starts the week on the day the user's own locale starts it,
// although the programs make C their default locale. The system locale is
// read once per process, so each locale runs in a child process of this
// test binary, which runs the check below under that locale.

namespace {

const char *const kAttesa = "TV_SETTIMANA_ATTESA";

struct LocaleDiSistema
{
    const char *nome;
    unsigned primoGiorno; // 1 Sunday, 2 Monday
    const char *primaColonna;
};

void PrintTo(const LocaleDiSistema &c, std::ostream *os)
{
    *os << c.nome;
}

class SettimanaDiSistema : public ::testing::TestWithParam<LocaleDiSistema>
{
};

TEST_P(SettimanaDiSistema, CalendarStartsTheWeekAsTheSystemLocale)
{
    const LocaleDiSistema &c = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *nome : { "LC_ALL", "LC_TIME", "LANG", "LANGUAGE" })
        env.insert(QString::fromLatin1(nome), QString::fromLatin1(c.nome));
    env.insert(QString::fromLatin1(kAttesa),
        QStringLiteral("%1 %2").arg(c.primoGiorno).arg(QString::fromUtf8(c.primaColonna)));
    QProcess figlio;
    figlio.setProcessEnvironment(env);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=DISABLED_SettimanaNelFiglio.*") });
    ASSERT_TRUE(figlio.waitForFinished(60000));
    const QString uscita = QString::fromLocal8Bit(figlio.readAll());
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QLatin1String("[  PASSED  ] 1 test"))) << uscita.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locali, SettimanaDiSistema,
    ::testing::Values(LocaleDiSistema { "en_US.UTF-8", 1, "Dom" },
        LocaleDiSistema { "it_IT.UTF-8", 2, "Lun" }, LocaleDiSistema { "de_DE.UTF-8", 2, "Lun" }),
    [](const auto &info) { return QString::fromLatin1(info.param.nome).left(5).toStdString(); });

// Runs only in a child started above, under the locale it names: disabled,
// so that the program's own run passes it over.
TEST(DISABLED_SettimanaNelFiglio, CalendarAndDateEditFollowTheSystemLocale)
{
    const QStringList attesa = qEnvironmentVariable(kAttesa).split(QLatin1Char(' '));
    ASSERT_EQ(attesa.size(), 2) << "runs in the child process of SettimanaDiSistema";
    const unsigned primoGiorno = attesa[0].toUInt();

    QLocale::setDefault(QLocale::c()); // as the programs do
    EXPECT_EQ(CalendarDates::SystemFirstDayOfWeek(), primoGiorno);

    PECalendar calendario;
    EXPECT_EQ(calendario.FirstDayOfWeek(), primoGiorno);
    EXPECT_EQ(calendario.model().weekdayNames().value(0), attesa[1]);
    calendario.FirstDayOfTheWeek(99);
    EXPECT_EQ(calendario.FirstDayOfWeek(), primoGiorno);

    // The date edit decides its week the first time its calendar opens.
    QWidget finestra;
    auto *data = new rightSLE(&finestra);
    data->setFieldSpec(std::make_shared<Bilancio_DATA>());
    data->setPicture(QStringLiteral("D"));
    finestra.show();
    ScriptedCalendar popup(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Escape); });
    data->ShowCalendar();
    EXPECT_EQ(popup.opened, 1);
    EXPECT_EQ(data->FirstDayOfTheWeek, primoGiorno);
    EXPECT_EQ(popup.firstDay, primoGiorno);
}

} // namespace
