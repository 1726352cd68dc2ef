// Tervanola on its users' own desktop (it_IT.UTF-8, where the C library
// writes "12,5"): the program's start, a day typed with rain and irrigation,
// then the balance printed and exported; the table, the PDF and the workbook
// all hold the numbers with the point, as independent readers read them. And
// the numbers an Italian types with the decimal comma are the ones stored.
#include "ChildTestRun.h"
#include "FileBytes.h"
#include "ScriptedPrompt.h"
#include "TempDataDir.h"
#include "TempFolder.h"
#include "entry_fixture.h"
#include "program_fixture.h"
#include "test_winmodifica_fixture.h"

#include "data/SessionState.h"
#include "shell/App.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "views/MenuPrincipale.h"
#include "views/Principale.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <clocale>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

namespace {

// The decimal mark the C library of the desktop's locale writes, as the
// process would use it had nothing put numbers back in the C locale.
QString desktopDecimalMark()
{
    const locale_t desktop = newlocale(LC_ALL_MASK, "", locale_t(nullptr));
    if (desktop == locale_t(nullptr))
        return QString();
    const QString mark = QString::fromUtf8(nl_langinfo_l(RADIXCHAR, desktop));
    freelocale(desktop);
    return mark;
}

// Runs a reader on a file and answers what it printed; the test fails when
// the reader does.
QString readWith(const QString &program, const QStringList &arguments)
{
    QProcess reader;
    reader.start(program, arguments);
    EXPECT_TRUE(reader.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// PREC and IRRI of the first record, as dbfread reads the table.
const char *const kDbfReader = R"(
import sys, dbfread
r = next(iter(dbfread.DBF(sys.argv[1])))
print(repr(r["PREC"]), repr(r["IRRI"]))
)";

// PREC and IRRI of the first day, as openpyxl reads the workbook: the header
// row names the columns.
const char *const kWorkbookReader = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = list(ws.iter_rows(values_only=True))
print(repr(rows[1][rows[0].index("PREC")]), repr(rows[1][rows[0].index("IRRI")]))
)";

} // namespace

// The test itself runs in a child started under it_IT.UTF-8, whatever the
// locale of the suite's pass.
TEST(DesktopItaliano, TervanolaScriveNumeriColPunto)
{
    const ChildTestRun run = runTestInLocale(QStringLiteral("it_IT.UTF-8"),
        QStringLiteral("DISABLED_NelDesktopItaliano.TabellaPdfEFoglioHannoIlPunto"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(DISABLED_NelDesktopItaliano, TabellaPdfEFoglioHannoIlPunto)
{
    // The desktop is Italian, and its C library would write a comma...
    ASSERT_EQ(QLocale::system().name(), "it_IT");
    ASSERT_EQ(desktopDecimalMark(), ",");
    // ...which the program's application object took back for numbers.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");

    TempDataDir dir;
    ScriptedPrompt::Scope prompt;
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<MainWindow> window = App::startUp(shareFolder());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(prompt->shown().empty());

    ModalDriver driver;
    driver.handlers["PrimaWin"] = [](QWidget *primaWin) {
        scegliProvincia(primaWin, "BOLOGNA");
        cliccaMouse(primaWin, "RbPrimaverile");
        cliccaMouse(primaWin, "RbIG");
        cliccaMouse(primaWin, "PbOk");
    };
    driver.handlers["Inserimento"] = [](QWidget *inserimento) {
        digitaData(inserimento, QDate(2025, 6, 2));
        digita(inserimento, "Prec", "12.5");
        digita(inserimento, "Irri", "4.5");
        cliccaMouse(inserimento, "PbCalcola");
    };
    driver.handlers["Risultato"] = [](QWidget *risultato) { cliccaMouse(risultato, "PbOk"); };
    window->Menu()->item(MainMenu::Ricomincia)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(window->oPrincipale); }));
    auto *principale = qobject_cast<Principale *>(window->oPrincipale.data());
    ASSERT_NE(principale, nullptr);
    principale->menuPrincipale()->item(MenuPrincipale::Inserisci)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.seen.contains("Risultato"); }));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));

    // The table: the fields' own bytes, and dbfread.
    const QString table = SessionState::dataFile(session().cFileBilancio + ".irr");
    const QByteArray stored = readFileBytes(table);
    EXPECT_TRUE(stored.contains(" 12.5  4.5")) << stored.toStdString();
    EXPECT_FALSE(stored.contains(',')) << stored.toStdString();
    EXPECT_EQ(readWith("/usr/bin/python3", { "-c", kDbfReader, table }), "12.5 4.5");

    // The report, as pdftotext reads its PDF.
    principale->menuPrincipale()->item(MenuPrincipale::Stampa)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->previews().size() == 1; }));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    const QString printed = readWith(pdftotext, { prompt->previews().front(), "-" });
    EXPECT_TRUE(printed.contains("12.5")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("4.5")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("12,5")) << printed.toStdString();

    // The workbook, as openpyxl reads it: numbers, not texts.
    principale->menuPrincipale()->item(MenuPrincipale::Esporta)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->openedDocuments().size() == 1; }));
    EXPECT_EQ(
        readWith("/usr/bin/python3", { "-c", kWorkbookReader, prompt->openedDocuments().front() }),
        "12.5 4.5");

    prompt->answerNo();
    window->close();
}

// The built program itself, started on the Italian desktop: its start-up
// check shows the window that came up and a number as the C library of the
// process writes it, which every library the program loads writes alike.
TEST(DesktopItaliano, IlProgrammaCostruitoParteColPunto)
{
    TempDataDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "it_IT.UTF-8");
    env.insert("LANG", "it_IT.UTF-8");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", data.root());
    env.insert("LOCPATH", TV_LOCALE_DIR); // it_IT.UTF-8 whatever the machine has
    env.insert("TERVANOLA_EXIT_WHEN_SHOWN", "1");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TV_BINARY_DIR) + "/src/shell/tervanola", {});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), "MainWindow\n12.5");
}

namespace {

// Every day of the table as dbfread reads it: date, PREC, IRRI, MAX, MIN, KC.
const char *const kGiorniReader = R"(
import sys, dbfread
for r in dbfread.DBF(sys.argv[1]):
    print(r["DATA"].isoformat(), repr(r["PREC"]), repr(r["IRRI"]), repr(r["MAX"]), repr(r["MIN"]),
          repr(r["KC"]))
)";

// Two days typed through the real windows from the program's start, every
// number with decimals typed key by key with the decimal mark given and
// checked as stored, then the first day's rain corrected in the modification
// and checked in its turn; the balance's bytes go to the file that
// TV_BILANCIO_OUT names.
void dueGiorniDigitati(QChar segno)
{
    ASSERT_EQ(QLocale::system().name(), "it_IT");
    const auto numero = [segno](const char *testo) {
        return QString::fromLatin1(testo).replace(QLatin1Char('.'), segno);
    };
    TempDataDir dir;
    ScriptedPrompt::Scope prompt;
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<MainWindow> window = App::startUp(shareFolder());
    ASSERT_NE(window, nullptr);

    int inserimenti = 0;
    ModalDriver driver;
    driver.handlers["PrimaWin"] = [](QWidget *primaWin) {
        scegliProvincia(primaWin, "BOLOGNA");
        cliccaMouse(primaWin, "RbPrimaverile");
        cliccaMouse(primaWin, "RbIG");
        cliccaMouse(primaWin, "PbOk");
    };
    driver.handlers["Inserimento"] = [&](QWidget *inserimento) {
        if (++inserimenti == 1) {
            digitaData(inserimento, QDate(2025, 6, 2));
            digita(inserimento, "Prec", numero("2.5"));
            digita(inserimento, "Irri", numero("4.5"));
            cliccaMouse(inserimento, "RbManuali");
            digita(inserimento, "Max", numero("23.4"));
            digita(inserimento, "Min", numero("11.7"));
            prompt->answerYes(); // the Kc typed by hand
            cliccaMouse(inserimento, "RbManuale");
            digita(inserimento, "Kc", numero("0.85"));
        } else {
            digitaData(inserimento, QDate(2025, 6, 3));
            digita(inserimento, "Prec", numero("12.5"));
        }
        cliccaMouse(inserimento, "PbCalcola");
    };
    driver.handlers["Modifica2"] = [](QWidget *modifica2) {
        modifica::digitaDataIn(modifica2, "SleData", QDate(2025, 6, 2));
        cliccaMouse(modifica2, "PbOk");
    };
    driver.handlers["WinModifica"] = [&](QWidget *winModifica) {
        digita(winModifica, "Prec", numero("1.5"));
        cliccaMouse(winModifica, "PbCalcola");
    };
    driver.handlers["Risultato"] = [](QWidget *risultato) { cliccaMouse(risultato, "PbOk"); };

    window->Menu()->item(MainMenu::Ricomincia)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(window->oPrincipale); }));
    auto *principale = qobject_cast<Principale *>(window->oPrincipale.data());
    ASSERT_NE(principale, nullptr);
    for (int giorno = 1; giorno <= 2; ++giorno) {
        principale->menuPrincipale()->item(MenuPrincipale::Inserisci)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.seen.count("Risultato") == giorno; }));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    }
    // The two days as typed, before the modification writes the first
    // day's rain over: the second day's Kc is the first day's, typed.
    const QString table = SessionState::dataFile(session().cFileBilancio + ".irr");
    const QStringList digitati
        = readWith("/usr/bin/python3", { "-c", kGiorniReader, table }).split('\n');
    ASSERT_EQ(digitati.size(), 2) << digitati.join('\n').toStdString();
    EXPECT_EQ(digitati[0], "2025-06-02 2.5 4.5 23.4 11.7 0.85");
    const QStringList secondo = digitati[1].split(' ');
    ASSERT_EQ(secondo.size(), 6) << digitati[1].toStdString();
    EXPECT_EQ(secondo[0], "2025-06-03");
    EXPECT_EQ(secondo[1], "12.5");
    EXPECT_EQ(secondo[2], "0.0");
    EXPECT_EQ(secondo[5], "0.85");

    principale->menuPrincipale()->item(MenuPrincipale::Modifica)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.seen.count("Risultato") == 3; }));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(driver.seen.contains("WinModifica"));

    // The modification's rain stored, the rest of the first day kept; the
    // second day, recomputed from it, keeps what was typed.
    const QStringList giorni
        = readWith("/usr/bin/python3", { "-c", kGiorniReader, table }).split('\n');
    ASSERT_EQ(giorni.size(), 2) << giorni.join('\n').toStdString();
    EXPECT_EQ(giorni[0], "2025-06-02 1.5 4.5 23.4 11.7 0.85");
    EXPECT_EQ(giorni[1], digitati[1]);
    const QByteArray stored = readFileBytes(table);
    const QString out = QProcessEnvironment::systemEnvironment().value("TV_BILANCIO_OUT");
    ASSERT_FALSE(out.isEmpty());
    writeFileBytes(out, stored);

    prompt->answerNo();
    window->close();
}

} // namespace

// The same two days typed with the decimal comma and with the point, each in
// a child on the Italian desktop: every value is stored as meant, and the two
// balances are the same to the byte.
TEST(DesktopItaliano, LaVirgolaDecimaleRegistraIlNumeroVoluto)
{
    TempFolder out;
    ASSERT_TRUE(out.isValid());
    QByteArray bilanci[2];
    const char *const corse[] = { "DISABLED_NelDesktopItaliano.NumeriDigitatiConLaVirgola",
        "DISABLED_NelDesktopItaliano.NumeriDigitatiColPunto" };
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "LC_ALL", "LANG" })
            env.insert(QString::fromLatin1(name), QStringLiteral("it_IT.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("it"));
        env.insert(QStringLiteral("TV_BILANCIO_OUT"), out.filePath(QString::number(i)));
        const ChildTestRun run = runTestInChild(QString::fromLatin1(corse[i]), env);
        EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
        bilanci[i] = readFileBytes(out.filePath(QString::number(i)));
    }
    ASSERT_FALSE(bilanci[0].isEmpty());
    EXPECT_EQ(bilanci[0], bilanci[1]);
}

TEST(DISABLED_NelDesktopItaliano, NumeriDigitatiConLaVirgola)
{
    dueGiorniDigitati(QLatin1Char(','));
}

TEST(DISABLED_NelDesktopItaliano, NumeriDigitatiColPunto)
{
    dueGiorniDigitati(QLatin1Char('.'));
}
