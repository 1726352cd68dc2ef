// Pravello on its users' own desktop (it_IT.UTF-8, where the C library
// writes "12,5"): a temperature typed in the grid reaches the table with the
// point, as the bytes and an independent reader show.
#include "ChildTestRun.h"
#include "tempeditor_fixture.h"

#include "tempeditor/MainWindow.h"
#include "tempeditor/UnicaWin.h"

#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <clocale>

namespace {

// A test for the child only: see PravelloScriveNumeriColPunto.
class DISABLED_PravelloNelDesktopItaliano : public PravelloTest
{
};

} // namespace

TEST(DesktopItaliano, PravelloScriveNumeriColPunto)
{
    const ChildTestRun run = runTestInLocale(QStringLiteral("it_IT.UTF-8"),
        QStringLiteral("DISABLED_PravelloNelDesktopItaliano.UnaTemperaturaDigitataHaIlPunto"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST_F(DISABLED_PravelloNelDesktopItaliano, UnaTemperaturaDigitataHaIlPunto)
{
    ASSERT_EQ(QLocale::system().name(), "it_IT");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");

    const QString path = creaTemCampione();
    auto frame = avvia();
    Pravello::UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    scrivi(editor, 2, 2, "23.1");
    scrivi(editor, 2, 3, "-4.75");
    esegui(azione(editor, "Primo")); // leaving the record writes it
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();

    const QByteArray stored = bytes(path);
    EXPECT_TRUE(stored.contains("23.10-4.75")) << stored.toStdString();
    EXPECT_FALSE(stored.contains(',')) << stored.toStdString();
    QString error;
    const QStringList rows = dbfread(path, &error);
    ASSERT_EQ(rows.size(), 7) << error.toStdString();
    EXPECT_EQ(rows[2], "[62, \"2009-03-03\", 23.1, -4.75]");
}

// The built program, started on the Italian desktop: its start-up check
// shows its frame and a number as the process's C library writes it.
TEST_F(PravelloTest, IlProgrammaCostruitoParteColPuntoSulDesktopItaliano)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "it_IT.UTF-8");
    env.insert("LANG", "it_IT.UTF-8");
    env.insert("LOCPATH", TV_LOCALE_DIR); // it_IT.UTF-8 whatever the machine has
    env.insert("PRAVELLO_EXIT_WHEN_SHOWN", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", m_data.root());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TV_BINARY_DIR) + "/src/tempeditor/pravello", {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), "MainWindow 1\n12.5");
}
