#include "entry_fixture.h"
#include "program_fixture.h"

#include "ObeyFilePermissions.h"
#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "TempDataDir.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/CampoBilancio.h"
#include "engine/Consiglio.h"
#include "gui/AlertSound.h"
#include "runtime/DBServer.h"
#include "session/ProgramSetup.h"
#include "shell/App.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "views/BilancioModel.h"
#include "views/MenuPrincipale.h"
#include "views/Principale.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

struct GiornoDigitato
{
    QDate data;
    const char *prec;
    const char *irri;
};

// The main road: a fresh data folder, the start dialog for a shipped
// province, a week entered day by day from the balance window (one day left
// out for the program to fill in), with rain and irrigation, and the advice
// after each day.
TEST(StradaPrincipale, AWeekFromTheStartDialogToTheAdvice)
{
    TempDataDir dir;
    ScriptedPrompt::Scope prompt;
    // Closing the main window at the end must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
    AlertSound::install([] { ADD_FAILURE() << "an input was refused"; });

    ProgramSetup::applyRuntimeSettings();
    ProgramSetup::resetSession();
    ASSERT_EQ(ProgramSetup::prepareDataFolder(shareFolder()), QString());
    ASSERT_TRUE(ProgramSetup::repairProvinceTable());
    std::unique_ptr<MainWindow> window = App::createMainWindow();
    window->show();

    ModalDriver driver;
    driver.handlers["PrimaWin"] = [](QWidget *primaWin) {
        scegliProvincia(primaWin, "BOLOGNA");
        cliccaMouse(primaWin, "RbPrimaverile");
        cliccaMouse(primaWin, "RbIG");
        auto *eff = primaWin->findChild<QLineEdit *>("SleEff");
        eff->selectAll();
        QTest::keyClick(eff, Qt::Key_Backspace);
        QTest::keyClicks(eff, "80");
        cliccaMouse(primaWin, "PbOk");
    };
    window->Menu()->item(MainMenu::Ricomincia)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(window->oPrincipale); }));
    auto *principale = qobject_cast<Principale *>(window->oPrincipale.data());
    ASSERT_NE(principale, nullptr);
    ASSERT_TRUE(session().lInizializzato);
    EXPECT_EQ(session().nVolumeIrriguo, 20);
    EXPECT_EQ(session().nEfficienza, 80);

    const GiornoDigitato settimana[] = {
        { QDate(2025, 6, 2), "", "4" },
        { QDate(2025, 6, 3), "2.5", "" },
        { QDate(2025, 6, 4), "", "" },
        { QDate(2025, 6, 6), "", "" }, // 5 June is filled in
        { QDate(2025, 6, 7), "12.4", "" },
        { QDate(2025, 6, 8), "", "30" },
    };
    std::vector<RisultatoVisto> consigli;
    for (const GiornoDigitato &g : settimana) {
        driver.handlers["Inserimento"] = [g](QWidget *inserimento) {
            digitaData(inserimento, g.data);
            digita(inserimento, "Prec", g.prec);
            digita(inserimento, "Irri", g.irri);
            cliccaMouse(inserimento, "PbCalcola");
        };
        driver.handlers["Risultato"] = [&consigli](QWidget *risultato) {
            consigli.push_back(leggiRisultato(risultato));
            cliccaMouse(risultato, "PbOk");
        };
        QAction *inserisci = principale->menuPrincipale()->item(MenuPrincipale::Inserisci);
        ASSERT_TRUE(inserisci->isEnabled());
        runCommand(inserisci);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    ASSERT_EQ(consigli.size(), 6u);

    // The balance window's own server holds the week, one record a day.
    Bilancio &b = principale->server();
    std::vector<RigaBilancio> righe;
    for (b.goTop(); !b.eof(); b.skip(1)) {
        RigaBilancio r;
        r.nprog = b.Nprog().toInt();
        r.data = b.Data().toDate();
        r.prec = b.Prec().toDouble();
        r.irri = b.Irri().toDouble();
        r.etf = b.Etf().toDouble();
        r.deficit = b.Deficit().toDouble();
        r.risultato = b.Risultato().toString();
        righe.push_back(r);
    }
    ASSERT_EQ(righe.size(), 7u);
    const double prec[] = { 0, 2.5, 0, 0, 0, 12.4, 0 };
    const double irri[] = { 4, 0, 0, 0, 0, 0, 30 };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(righe[i].data, QDate(2025, 6, 2).addDays(i)) << i;
        EXPECT_EQ(righe[i].nprog, 153 + i) << i;
        EXPECT_DOUBLE_EQ(righe[i].prec, prec[i]) << i;
        EXPECT_DOUBLE_EQ(righe[i].irri, irri[i]) << i;
        EXPECT_GT(righe[i].etf, 0) << i;
        EXPECT_LE(righe[i].deficit, 0) << i;
        EXPECT_EQ(righe[i].risultato.trimmed(),
            Consiglio::perDeficit(
                CampoBilancio::decimaleRegistrato(StrutturaBilancio::Deficit, righe[i].deficit),
                20))
            << i;
    }
    // Up to 6 June each day takes its ETF off the balance and adds its rain
    // and irrigation (4 mm do not reset it).
    double atteso = 0;
    for (int i = 0; i < 5; ++i) {
        atteso += -righe[i].etf + prec[i] + irri[i];
        EXPECT_NEAR(righe[i].deficit, atteso, 0.006 * (i + 1)) << i;
    }
    // 7 June: the rain may bring the balance above zero, which the reset
    // (the profile's default) turns into 0; 8 June: more than 5 mm of
    // irrigation reset it.
    const double saldo = righe[4].deficit - righe[5].etf + 12.4;
    EXPECT_NEAR(righe[5].deficit, saldo > 0 ? 0 : saldo, 0.006);
    EXPECT_EQ(righe[6].deficit, 0);
    EXPECT_EQ(session().nPrimoGiorno, 153);

    // Each advice window showed the day just computed.
    const int giornoMostrato[] = { 0, 1, 2, 4, 5, 6 };
    for (int i = 0; i < 6; ++i) {
        const RigaBilancio &r = righe[giornoMostrato[i]];
        EXPECT_EQ(consigli[i].owner, principale) << i;
        EXPECT_EQ(consigli[i].data, r.data.toString("dd/MM/yyyy")) << i;
        EXPECT_EQ(consigli[i].deficit, QString("DEFICIT: %1").arg(r.deficit, 0, 'f', 2)) << i;
        EXPECT_EQ(consigli[i].volume, "VOLUME IRRIGUO: 25.00") << i;
        const char *lampada = r.risultato.startsWith(Consiglio::Aspetta) ? "rosso"
            : r.risultato.startsWith(Consiglio::Irriga)                  ? "verde"
                                                                         : "giallo";
        EXPECT_EQ(consigli[i].lampada, lampada) << i;
    }

    // The balance window's grid shows the week.
    EXPECT_EQ(principale->model()->rowCount(), 7);

    // The end of the program: no save, the work files go.
    const QString lavoro = SessionState::dataFile(session().cFileBilancio + ".irr");
    EXPECT_TRUE(QFileInfo::exists(lavoro));
    prompt->answerNo();
    principale->close();
    window->close();
    EXPECT_FALSE(QFileInfo::exists(lavoro));
    EXPECT_TRUE(prompt->allAnswersUsed());
    AlertSound::install({});
}

// Reference tables installed read-only (an administrator's share, a copy from
// a CD): the program starts without a word, the start dialog lists the
// provinces, and a day's computation reads its formulas, radiation and
// temperatures from them and gives its advice, changing none of them.
TEST(StradaPrincipale, ReadOnlyReferenceTablesStillGiveADaysAdvice)
{
    TempDataDir dir;
    const ObeyFilePermissions asAUser;
    if (!asAUser.enforced())
        GTEST_SKIP() << asAUser.whyNot().toStdString();
    ScriptedPrompt::Scope prompt;
    QApplication::setQuitOnLastWindowClosed(false);
    AlertSound::install([] { ADD_FAILURE() << "an input was refused"; });

    dir.copyAllShipped();
    std::map<QString, QByteArray> before;
    for (const char *name :
        { "Province.IRR", "Province.ntx", "Formule.IRR", "Ra.IRR", "BOLOGNA.TEM" }) {
        const QString path = SessionState::dataFile(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        before[path] = file.readAll();
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }

    std::unique_ptr<MainWindow> window = App::startUp(shareFolder());
    EXPECT_TRUE(prompt->shown().empty()) << prompt->texts().join('|').toStdString();

    ModalDriver driver;
    driver.handlers["PrimaWin"] = [](QWidget *primaWin) {
        scegliProvincia(primaWin, "BOLOGNA");
        cliccaMouse(primaWin, "RbPrimaverile");
        cliccaMouse(primaWin, "PbOk");
    };
    window->Menu()->item(MainMenu::Ricomincia)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(window->oPrincipale); }));
    auto *principale = qobject_cast<Principale *>(window->oPrincipale.data());
    ASSERT_NE(principale, nullptr);

    std::vector<RisultatoVisto> consigli;
    driver.handlers["Inserimento"] = [](QWidget *inserimento) {
        digitaData(inserimento, QDate(2025, 6, 2));
        cliccaMouse(inserimento, "PbCalcola");
    };
    driver.handlers["Risultato"] = [&consigli](QWidget *risultato) {
        consigli.push_back(leggiRisultato(risultato));
        cliccaMouse(risultato, "PbOk");
    };
    runCommand(principale->menuPrincipale()->item(MenuPrincipale::Inserisci));
    ASSERT_EQ(consigli.size(), 1u);
    EXPECT_EQ(consigli[0].data, "02/06/2025");

    Bilancio &b = principale->server();
    b.goTop();
    ASSERT_FALSE(b.eof());
    EXPECT_EQ(b.Data().toDate(), QDate(2025, 6, 2));
    EXPECT_GT(b.Ra().toDouble(), 0); // the radiation formula of BOLOGNA's latitude
    EXPECT_GT(b.Max().toDouble(), b.Min().toDouble()); // the day's temperatures
    EXPECT_GT(b.Etf().toDouble(), 0);
    EXPECT_EQ(b.Risultato().toString().trimmed(),
        Consiglio::perDeficit(CampoBilancio::decimaleLetto(b, StrutturaBilancio::Deficit).value(),
            session().nVolumeIrriguo));
    EXPECT_TRUE(prompt->shown().empty()) << prompt->texts().join('|').toStdString();

    for (const auto &[path, bytes] : before) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes) << path.toStdString();
    }
    prompt->answerNo();
    principale->close();
    window->close();
    AlertSound::install({});
}

// A province of the user's own: after a first session on a shipped province,
// the example file of the import's help text (found where its file dialog
// opens) becomes a province with the latitude of FERRARA, whose values it
// holds; the start dialog offers it, and a day entered for it takes its
// temperatures from the new table.
TEST(StradaPrincipale, AUserTableFromTheImportToADaysComputation)
{
    TempDataDir dir;
    ScriptedPrompt::Scope prompt;
    QApplication::setQuitOnLastWindowClosed(false);
    AlertSound::install([] { ADD_FAILURE() << "an input was refused"; });

    ProgramSetup::applyRuntimeSettings();
    ProgramSetup::resetSession();
    ASSERT_EQ(ProgramSetup::prepareDataFolder(shareFolder()), QString());
    ASSERT_TRUE(ProgramSetup::repairProvinceTable());
    const QString esempio = SessionState::dataFile("Nomeprovincia.csv");
    ASSERT_TRUE(QFileInfo::exists(esempio));
    std::unique_ptr<MainWindow> window = App::createMainWindow();
    window->show();

    ModalDriver driver;
    auto avvia = [&driver](const QString &nome) {
        driver.handlers["PrimaWin"] = [nome](QWidget *primaWin) {
            scegliProvincia(primaWin, nome);
            cliccaMouse(primaWin, "RbPrimaverile");
            cliccaMouse(primaWin, "RbIG");
            cliccaMouse(primaWin, "PbOk");
        };
    };
    avvia("BOLOGNA");
    window->Menu()->item(MainMenu::Ricomincia)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(window->oPrincipale); }));
    window->oPrincipale->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->oPrincipale; }));

    driver.handlers["Nuovo"] = [](QWidget *nuovo) {
        auto *lat = nuovo->findChild<QComboBox *>("CbLat");
        lat->setCurrentIndex(lat->findText("FERRARA"));
        cliccaMouse(nuovo, "PbOk");
    };
    driver.handlers["WinAggiungi"] = [esempio, &prompt](QWidget *winAggiungi) {
        prompt->chooseFile(esempio);
        cliccaMouse(winAggiungi, "PbSfoglia");
        cliccaMouse(winAggiungi, "PbEsegui");
    };
    QAction *aggiungi = window->Menu()->item(MainMenu::Aggiungi);
    ASSERT_TRUE(aggiungi->isEnabled());
    runCommand(aggiungi);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The table keeps the letters of "Nomeprovincia.csv"; the province is in capitals.
    EXPECT_TRUE(QFileInfo::exists(SessionState::dataFile("+ Nomeprovincia.tem")));

    avvia("+ NOMEPROVINCIA");
    prompt->answerYes(); // the balance of BOLOGNA is emptied
    window->Menu()->item(MainMenu::Ricomincia)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(window->oPrincipale); }));
    EXPECT_EQ(session().cProvincia.trimmed(), "+ NOMEPROVINCIA");
    auto *principale = qobject_cast<Principale *>(window->oPrincipale.data());
    ASSERT_NE(principale, nullptr);

    driver.handlers["Inserimento"] = [](QWidget *inserimento) {
        digitaData(inserimento, QDate(2025, 6, 2));
        cliccaMouse(inserimento, "PbCalcola");
    };
    driver.handlers["Risultato"] = [](QWidget *risultato) { cliccaMouse(risultato, "PbOk"); };
    runCommand(principale->menuPrincipale()->item(MenuPrincipale::Inserisci));

    // 2 June is day 153; the example holds FERRARA's values for it.
    DBServer ferrara(SessionState::dataFile("FERRARA.TEM"));
    for (ferrara.goTop(); !ferrara.eof() && ferrara.fieldGet("NPROG").toInt() != 153;)
        ferrara.skip();
    ASSERT_FALSE(ferrara.eof());
    Bilancio &b = principale->server();
    b.goTop();
    ASSERT_FALSE(b.eof());
    EXPECT_EQ(b.Data().toDate(), QDate(2025, 6, 2));
    EXPECT_DOUBLE_EQ(b.Max().toDouble(), ferrara.fieldGet("MAX").toDouble());
    EXPECT_DOUBLE_EQ(b.Min().toDouble(), ferrara.fieldGet("MIN").toDouble());
    EXPECT_GT(b.Etf().toDouble(), 0);
    ferrara.close();

    prompt->answerNo();
    principale->close();
    window->close();
    EXPECT_TRUE(prompt->allAnswersUsed());
    AlertSound::install({});
}

} // namespace
