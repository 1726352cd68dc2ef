/*
 * Tests the Carica dialog, which loads a saved balance (Bilanci/<name>.SAV plus an optional .ute
 * profile) into the session's work files. SetUp writes a province table with BOLOGNA, FERRARA and
 * ROVIGO, temperature tables for BOLOGNA and FERRARA only, and shows a main window. Each test may
 * start a session, then writes an archive and drives the dialog: the scripted prompt is told which
 * file to answer, then Sfoglia and Esegui are clicked, in that order. The prompt records every
 * file dialog and box shown, so the count, order and text of prompt->shown() carry most
 * assertions. Parameterised suites check refusals, the status line during a load, and the profile
 * codes for season and system.
 */
#include "FailingReads.h"
#include "FileSizeLimit.h"
#include "ScriptedPrompt.h"
#include "session/test_archivio_tables.h"
#include "shell_fixture.h"

#include "data/SessionState.h"
#include "data/Tem.h"
#include "session/CaricamentoArchivio.h"
#include "session/ProgramSetup.h"
#include "shell/App.h"
#include "shell/Carica.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace archivio_test;
using namespace CaricamentoArchivio;

namespace {

// Every session value, for checking that a refused load changed none.
QStringList sessionValues()
{
    // The order is relied on: index 2 is cBilancioSalvato, which the test of a load without
    // profile overwrites. Numbers become strings so that one list compares every field at once.
    const SessionState &s = session();
    return { s.cFileBilancio, s.cFileProfilo, s.cBilancioSalvato, s.cProvincia, s.cFileTem,
        s.cImpianto, s.cAbilitazione, s.cPasswordAmministratore, s.cFileProvvisorio,
        QString::number(s.lInizializzato), QString::number(s.nPrimaverile),
        QString::number(s.nEfficienza), QString::number(s.nVolumeIrriguo),
        QString::number(s.lRotolone), QString::number(s.nPrimoGiorno),
        QString::number(s.lErroreFormula) };
}

// Every test gets a shown main window in its start menu state and a data folder with provinces,
// two temperature tables and an empty Bilanci folder.
class CaricaTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // ROVIGO is a known province but gets no .TEM, so an archive for ROVIGO is refused for
        // missing temperatures.
        writeProvinces({ "BOLOGNA", "FERRARA", "ROVIGO" });
        // As at every start: the name index of the provinces is there.
        ASSERT_TRUE(ProgramSetup::repairProvinceTable());
        writeTem("BOLOGNA");
        writeTem("FERRARA");
        QDir().mkpath(path("Bilanci"));
        window = std::make_unique<MainWindow>();
        // The window gets the same menu state it has at program start, so the dialog opens over a
        // main window like the real one.
        App::applyStartMenuState(*window);
        window->show();
    }
    void TearDown() override
    {
        // The dialog is released before the main window it was opened on.
        dialog.reset();
        window.reset();
        ShellTest::TearDown();
    }

    // A running session on ROVIGO's drip system with three days.
    void startSession()
    {
        // The values differ from every archive's profile, so a test can tell which ones a load
        // replaced.
        SessionState &s = session();
        s.cFileBilancio = "Utente100";
        s.cFileProfilo = "Profilo100.Irr";
        s.lInizializzato = true;
        s.cProvincia = "ROVIGO";
        s.cFileTem = path("ROVIGO.TEM");
        s.cImpianto = "Impianto Goccia";
        s.nVolumeIrriguo = 20;
        s.nEfficienza = 100;
        s.nPrimaverile = 0;
        s.nPrimoGiorno = 121;
        // The work files must exist so that refusal tests can compare their bytes before and
        // after.
        writeBalance(workBalance(), 3);
        writeProfile(path("Profilo100.Irr"), { "ROVIGO", "A", "i", 20, 100 });
    }
    // With cFileBilancio "Utente100" this gives Utente100.irr in the data folder.
    QString workBalance() const { return path(session().cFileBilancio + ".irr"); }
    QString workProfile() const { return path(session().cFileProfilo); }

    // The archive pair Bilanci/<name>.SAV with count days and, unless
    // profile is null, its profile.
    QString writeArchive(const QString &name, int count, const ProfileValues *profile,
        const std::vector<int> &deleted = {})
    {
        // deleted lists days written as deleted; with count 6 and { 2, 5 } readRecords gives back
        // 4 records.
        const QString balance = path("Bilanci/" + name + ".SAV");
        writeBalance(balance, count, deleted);
        if (profile)
            writeProfile(path("Bilanci/" + name + ".ute"), *profile);
        return balance;
    }

    void openDialog()
    {
        // The window is the dialog's parent, so the dialog reaches the session and status line
        // through it.
        dialog = std::make_unique<Carica>(window.get());
        dialog->show();
        // Controls are found by object name; a renamed control fails the ASSERT below.
        edit = dialog->findChild<QLineEdit *>("SleFileName");
        sfoglia = dialog->findChild<QPushButton *>("PbSfoglia");
        esegui = dialog->findChild<QPushButton *>("PbEsegui");
        ASSERT_TRUE(edit && sfoglia && esegui);
    }
    // Sfoglia answered with path, then Esegui.
    void load(const QString &archive)
    {
        // The answer is scripted before the click, so the file dialog returns archive at once and
        // becomes the first entry of prompt->shown().
        openDialog();
        prompt->chooseFile(archive);
        QTest::mouseClick(sfoglia, Qt::LeftButton);
        // Sfoglia must have copied the chosen path into the read-only edit, because Esegui loads
        // only what the edit shows.
        ASSERT_EQ(edit->text(), archive);
        QTest::mouseClick(esegui, Qt::LeftButton);
    }

    // Holds the scripted answers and the record of each box shown, in order; tests index into
    // shown() by that order.
    ScriptedPrompt::Scope prompt;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Carica> dialog;
    QLineEdit *edit = nullptr;
    QPushButton *sfoglia = nullptr;
    QPushButton *esegui = nullptr;
};

TEST_F(CaricaTest, OpensWithAnEmptyPathEseguiOffAndTheWarningsHidden)
{
    openDialog();
    EXPECT_EQ(dialog->windowTitle(), "Carica Bilancio Salvato");
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(sfoglia->isEnabled());
    EXPECT_FALSE(esegui->isEnabled());
    EXPECT_EQ(esegui->toolTip(), "Carica");
    EXPECT_EQ(sfoglia->toolTip(), "Sfoglia");
    EXPECT_FALSE(dialog->findChild<QLabel *>("FT1")->isVisible());
    EXPECT_FALSE(dialog->findChild<QLabel *>("FT2")->isVisible());
}

// Cancelling the file dialog still enables Esegui, and Esegui on an empty path only reports
// kFileNonValido.
TEST_F(CaricaTest, SfogliaOffersSavedBalancesAndACancelLeavesEseguiOnWithNoPath)
{
    openDialog();
    prompt->cancelFile();
    QTest::mouseClick(sfoglia, Qt::LeftButton);
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "open");
    EXPECT_EQ(prompt->shown()[0].title, "Sfoglia");
    EXPECT_TRUE(esegui->isEnabled());
    EXPECT_TRUE(edit->text().isEmpty());

    QTest::mouseClick(esegui, Qt::LeftButton);
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_EQ(prompt->shown()[1].text, kFileNonValido);
    EXPECT_TRUE(dialog->isVisible());
    // No session was started here, so a refused load must not initialise one.
    EXPECT_FALSE(session().lInizializzato);
}

// --- A refused load changes nothing and leaves the dialog open.

class CaricaRefusal;

// One refused case: how its archive is made and how the refusal text is checked.
struct Refusal
{
    const char *label;
    // Runs after startSession and before the byte snapshots, so whatever it damages or holds open
    // is part of the state that must not change.
    std::function<QString(CaricaRefusal &)> makeArchive; // returns the chosen path
    QString message; // the whole message, or its start when startOnly
    // When true only the start is compared, because the rest of the text comes from the table
    // reader.
    bool startOnly = false;
    // The whole message, when it names a path of the test's own folder.
    std::function<QString(CaricaRefusal &)> messageOf = nullptr;
};

// The cases' lambdas get this fixture, so the helpers they call are made public.
class CaricaRefusal : public CaricaTest, public ::testing::WithParamInterface<Refusal>
{
public:
    // Gives the fixture's helpers to the table of cases.
    using CaricaTest::path;
    using CaricaTest::writeArchive;

    // A server of another part of the program holding the archive open.
    std::unique_ptr<DBServer> holder;
    // A disk that does not give a part of the archive.
    std::unique_ptr<FailingReads> failing;
};

// Each case must leave session values, the two work files and the archive byte for byte as they
// were, and clear the dialog's busy flag.
TEST_P(CaricaRefusal, ChangesNothingAndKeepsTheDialogOpen)
{
    startSession();
    const QString archive = GetParam().makeArchive(*this);
    // Snapshots are taken after the archive is made, so only the load's own effects are compared.
    const QStringList before = sessionValues();
    const QByteArray balanceBefore = bytesOf(workBalance());
    const QByteArray profileBefore = bytesOf(workProfile());
    const QByteArray archiveBefore = bytesOf(archive);

    load(archive);

    ASSERT_EQ(prompt->shown().size(), 2u); // the file dialog, then the refusal
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    // The checks are tried in order: messageOf first, then startOnly, then the exact message.
    if (GetParam().messageOf)
        EXPECT_EQ(prompt->shown()[1].text, GetParam().messageOf(*this));
    else if (GetParam().startOnly)
        EXPECT_TRUE(prompt->shown()[1].text.startsWith(GetParam().message))
            << prompt->shown()[1].text.toStdString();
    else
        EXPECT_EQ(prompt->shown()[1].text, GetParam().message);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->lCaricamentoInCorso);
    EXPECT_EQ(sessionValues(), before);
    EXPECT_EQ(bytesOf(workBalance()), balanceBefore);
    EXPECT_EQ(bytesOf(workProfile()), profileBefore);
    EXPECT_EQ(bytesOf(archive), archiveBefore);
    // caricato() stays false, so the main window opens no balance window on a refused load.
    EXPECT_FALSE(dialog->caricato());
    // A refusal comes before any copying, so the in-progress line is never shown.
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    // Nothing written aside is left behind.
    EXPECT_TRUE(QDir(dataDir()).entryList({ "*.tmp" }, QDir::Files).isEmpty());
}

// Field order follows the profile: province, season code, system code, volume, efficiency; "P" and
// "m" give nPrimaverile 1 and Minisprinkler.
const ProfileValues kBologna { "BOLOGNA", "P", "m", 30, 85 };
// MILANO is absent from the province table, and BOLO only begins like BOLOGNA, so both must be
// refused as unknown.
const ProfileValues kMilano { "MILANO", "P", "m", 30, 85 };
const ProfileValues kBolo { "BOLO", "P", "m", 30, 85 };
const ProfileValues kRovigo { "ROVIGO", "P", "m", 30, 85 };

INSTANTIATE_TEST_SUITE_P(Cases, CaricaRefusal,
    ::testing::Values(
        Refusal { "NoFileThere", [](CaricaRefusal &t) { return t.path("Bilanci/MANCA.SAV"); },
            kFileNonValido },
        Refusal { "AFolder",
            [](CaricaRefusal &t) {
                // A folder with an archive's name must be refused like a missing file.
                QDir().mkpath(t.path("Bilanci/CARTELLA.SAV"));
                return t.path("Bilanci/CARTELLA.SAV");
            },
            kFileNonValido },
        Refusal { "NotATable",
            [](CaricaRefusal &t) {
                QFile f(t.path("Bilanci/TESTO.SAV"));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                // Plain text instead of a table; only the start of the message is checked.
                f.write("Questo non è un bilancio, solo testo qualunque scritto da qualcuno.\n");
                return f.fileName();
            },
            "Il file scelto non è un bilancio leggibile:\n", true },
        Refusal { "HeaderCutShort",
            [](CaricaRefusal &t) {
                const QString file = t.writeArchive("TRONCO", 5, &kBologna);
                QFile f(file);
                EXPECT_TRUE(f.open(QIODevice::ReadWrite));
                f.resize(200); // the field list ends at byte 513
                return file;
            },
            "Il file scelto non è un bilancio leggibile:\n", true },
        Refusal { "RecordsCutShort",
            [](CaricaRefusal &t) {
                const QString file = t.writeArchive("TAGLIATO", 5, &kBologna);
                // Two and a half records: the header counts 5, but only 2 are whole, as the
                // message says.
                cutAfterRecords(file, 2.5);
                return file;
            },
            "Il file \"TAGLIATO.SAV\" è danneggiato: registra 5 record ma ne contiene per "
            "intero solo 2." },
        // Loaded, it would bring back only the days the header counts.
        Refusal { "RecordsBeyondTheCount",
            [](CaricaRefusal &t) {
                const QString file = t.writeArchive("LUNGO", 5, &kBologna);
                // Five records follow a header that counts 3, so the file is refused instead of
                // loading only 3 days.
                setHeaderCount(file, 3);
                return file;
            },
            "Il file \"LUNGO.SAV\" è danneggiato: registra 3 record ma ne contiene per intero "
            "5." },
        Refusal { "ARecordTheDiskDoesNotGive",
            [](CaricaRefusal &t) {
                const QString file = t.writeArchive("GUASTO", 5, &kBologna);
                // Reads of part of the archive's records fail, so the copy fails after checks
                // pass; the expected sentence depends on the test's own path and is built at run
                // time.
                t.failing = FailingReads::ofRecords(file, 4, 4);
                return file;
            },
            QString(), false,
            [](CaricaRefusal &t) {
                return "Il bilancio non si può copiare:\n"
                    + FailingReads::sentenceFor(t.path("Bilanci/GUASTO.SAV"));
            } },
        Refusal { "ProfileCutShort",
            [](CaricaRefusal &t) {
                const QString file = t.writeArchive("PROFILO", 3, &kBologna);
                // Half a record: the profile counts 1 record but holds 0 whole ones.
                cutAfterRecords(t.path("Bilanci/PROFILO.ute"), 0.5);
                return file;
            },
            "Il file \"PROFILO.ute\" è danneggiato: registra 1 record ma ne contiene per intero "
            "solo 0." },
        // Taken in, the volume or the efficiency would be 0 for the session.
        Refusal { "ProfileVolumeThatIsNoNumber",
            [](CaricaRefusal &t) {
                const QString file = t.writeArchive("VOLUME", 3, &kBologna);
                // The stored text "3x" is not a number, so the profile is refused instead of
                // giving volume 0.
                writeFieldText(t.path("Bilanci/VOLUME.ute"), ProfiloUtente::VI, "3x");
                return file;
            },
            "Il profilo del bilancio non si può leggere:\nTabella VOLUME.ute danneggiata al "
            "record 1: il campo VI contiene \"3x\", che non è un numero." },
        Refusal { "ProfileEfficiencyThatIsNoNumber",
            [](CaricaRefusal &t) {
                const QString file = t.writeArchive("RESA", 3, &kBologna);
                writeFieldText(t.path("Bilanci/RESA.ute"), ProfiloUtente::EFF, "8.-");
                return file;
            },
            "Il profilo del bilancio non si può leggere:\nTabella RESA.ute danneggiata al "
            "record 1: il campo EFF contiene \"8.-\", che non è un numero." },
        Refusal { "InUseElsewhere",
            [](CaricaRefusal &t) {
                const QString file = t.writeArchive("APERTO", 5, &kBologna);
                // A second server keeps the archive open during the load, and the only check is
                // the start of the refusal.
                t.holder = std::make_unique<DBServer>(file, false);
                return file;
            },
            "Il file scelto non è un bilancio leggibile:\n", true },
        Refusal { "FourteenFields",
            [](CaricaRefusal &t) {
                DBStructure fields = bilancioStructure();
                // Dropping the last field leaves one field too few, so the table does not match a
                // balance.
                fields.pop_back();
                writeTable(t.path("Bilanci/VECCHIO.SAV"), fields, 3);
                writeProfile(t.path("Bilanci/VECCHIO.ute"), kBologna);
                return t.path("Bilanci/VECCHIO.SAV");
            },
            kNonCompatibile },
        Refusal { "ShortAdviceField",
            [](CaricaRefusal &t) {
                DBStructure fields = bilancioStructure();
                // Field 14, the last one of the balance, is made shorter than the balance needs;
                // no profile is written, since the structure is refused first.
                fields[14].length = 10;
                writeTable(t.path("Bilanci/VECCHIO.SAV"), fields, 3);
                return t.path("Bilanci/VECCHIO.SAV");
            },
            kNonCompatibile },
        Refusal { "UnknownProvince",
            [](CaricaRefusal &t) { return t.writeArchive("ESTERO", 4, &kMilano); },
            kProvinciaSconosciuta },
        Refusal { "ProvinceNameThatOnlyBeginsLikeOne",
            [](CaricaRefusal &t) { return t.writeArchive("BOLO", 4, &kBolo); },
            kProvinciaSconosciuta },
        Refusal { "ProvinceWithoutTemperatures",
            [](CaricaRefusal &t) { return t.writeArchive("ROVIGO", 4, &kRovigo); },
            "Manca la tabella delle temperature della provincia ROVIGO (ROVIGO.TEM)." },
        Refusal { "ProfileThatIsNoProfile",
            [](CaricaRefusal &t) {
                // No profile is written here; a .ute with other fields takes its place, and only
                // the message's opening quote is checked.
                const QString file = t.writeArchive("STRANO", 4, nullptr);
                writeTable(t.path("Bilanci/STRANO.ute"),
                    { { "NOME", 'C', 20, 0 }, { "ALTRO", 'C', 5, 0 } });
                return file;
            },
            "Il file \"", true }),
    [](const auto &info) { return std::string(info.param.label); });

// --- Loads that go through.

TEST_F(CaricaTest, LoadDuringASessionReplacesTheWorkFilesAndTakesTheProfile)
{
    startSession();
    // Days 2 and 5 are written as deleted, so 4 of the 6 records can be read.
    const QString archive = writeArchive("BOLOGNA 08-12-2026", 6, &kBologna, { 2, 5 });
    const auto archived = readRecords(archive);
    ASSERT_EQ(archived.size(), 4u);

    load(archive);

    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "text");
    EXPECT_EQ(prompt->shown()[1].title, "");
    EXPECT_EQ(prompt->shown()[1].text, kRiuscito);

    const SessionState &s = session();
    // The work file names stay the session's own; only their contents are replaced.
    EXPECT_EQ(s.cFileBilancio, "Utente100");
    EXPECT_EQ(s.cFileProfilo, "Profilo100.Irr");
    // The work balance gets the 4 readable days, not the 6 written ones.
    EXPECT_EQ(readRecords(workBalance()), archived); // the deleted days stay behind
    EXPECT_EQ(readRecords(workProfile()), readRecords(path("Bilanci/BOLOGNA 08-12-2026.ute")));
    EXPECT_EQ(s.cProvincia, "BOLOGNA");
    // The temperature file is stored as a bare name, while startSession had set a full path.
    EXPECT_EQ(s.cFileTem, "BOLOGNA.TEM");
    EXPECT_EQ(s.nVolumeIrriguo, 30);
    EXPECT_EQ(s.nEfficienza, 85);
    // "P" gives nPrimaverile 1 and "m" gives Minisprinkler with lRotolone false.
    EXPECT_EQ(s.nPrimaverile, 1);
    EXPECT_EQ(s.cImpianto, "Minisprinkler");
    EXPECT_FALSE(s.lRotolone);
    EXPECT_EQ(s.cBilancioSalvato, archive);
    // The first day comes from the session, not the archive, so it stays 121.
    EXPECT_EQ(s.nPrimoGiorno, 121);
    EXPECT_EQ(s.cAbilitazione, "Operatore");

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->lCaricamentoInCorso);
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    // The main window opens the balance window on what the dialog loaded.
    EXPECT_TRUE(dialog->caricato());
    EXPECT_TRUE(QDir(dataDir()).entryList({ "*.tmp" }, QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(archive)); // archives are only read
}

// --- The main window's status line during a load.

class CaricaLine;

// One run through the dialog, with the status line's messages in order and the last box shown.
struct LineCase
{
    const char *label;
    // Chooses an archive (or cancels) and runs Esegui, as the user does.
    std::function<void(CaricaLine &)> run;
    // What the line said, in order, each with the number of boxes and file
    // dialogs shown by then.
    std::vector<std::pair<QString, size_t>> said;
    // The kind of the last box, as the prompt records it: "text" for a report, "error" for a
    // failure.
    const char *lastBoxKind;
    QString lastBoxSays; // a part of the last box's text
};

// Lets the test runner print a case by its label.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.label;
}

// The table's lambdas drive the dialog themselves, so the fixture's members they use are made
// public.
class CaricaLine : public CaricaTest, public ::testing::WithParamInterface<LineCase>
{
public:
    using CaricaTest::esegui;
    using CaricaTest::load;
    using CaricaTest::openDialog;
    using CaricaTest::prompt;
    using CaricaTest::sfoglia;
    using CaricaTest::writeArchive;
};

// "Caricamento in corso" shows while the files are copied and goes once the
// load is over, before the box that says how it went: never left standing
// after a load, failed or not; a refused or cancelled choice never shows it.
TEST_P(CaricaLine, SaysTheLoadOnlyWhileItRuns)
{
    startSession();
    std::vector<std::pair<QString, size_t>> said;
    // Each change of the line is stored with the count of prompts shown so far; a count of 1 means
    // only the file dialog came before it.
    QObject::connect(window->statusBar(), &QStatusBar::messageChanged, window.get(),
        [&](const QString &text) { said.emplace_back(text, prompt->shown().size()); });

    GetParam().run(*this);

    // A good load must show kInCorso, then an empty line, both before the final box, which would
    // be entry 2.
    EXPECT_EQ(said, GetParam().said);
    ASSERT_FALSE(prompt->shown().empty());
    EXPECT_EQ(prompt->shown().back().kind, GetParam().lastBoxKind);
    EXPECT_TRUE(prompt->shown().back().text.contains(GetParam().lastBoxSays))
        << prompt->shown().back().text.toStdString();
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    EXPECT_FALSE(dialog->lCaricamentoInCorso);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaricaLine,
    ::testing::Values(
        LineCase { "Loaded", [](CaricaLine &t) { t.load(t.writeArchive("BOLOGNA", 3, &kBologna)); },
            { { kInCorso, 1 }, { QString(), 1 } }, "text", kRiuscito },
        LineCase { "LoadedWithoutItsProfile",
            [](CaricaLine &t) { t.load(t.writeArchive("SENZA", 3, nullptr)); },
            { { kInCorso, 1 }, { QString(), 1 } }, "text", kRiuscito },
        LineCase { "FailedOnAFullDisk",
            [](CaricaLine &t) {
                const QString archive = t.writeArchive("PIENO", 3, &kBologna);
                // Held only while t.load runs; a limit of 0 bytes makes the copy fail after the
                // line was set, and the line must still be cleared.
                const FileSizeLimit full(0);
                t.load(archive);
            },
            { { kInCorso, 1 }, { QString(), 1 } }, "error", "il disco è pieno" },
        LineCase { "Refused", [](CaricaLine &t) { t.load(t.writeArchive("ESTERO", 3, &kMilano)); },
            {}, "error", kProvinciaSconosciuta },
        LineCase { "Cancelled",
            [](CaricaLine &t) {
                t.openDialog();
                t.prompt->cancelFile();
                QTest::mouseClick(t.sfoglia, Qt::LeftButton);
                // Esegui on an empty path shows only the kFileNonValido error.
                QTest::mouseClick(t.esegui, Qt::LeftButton);
            },
            {}, "error", kFileNonValido }),
    [](const auto &info) { return std::string(info.param.label); });

// The session's work files kept elsewhere through links, the profile made
// private: a load puts the archive in the files the links lead to, and
// leaves the links and the profile's mode as the user set them.
TEST_F(CaricaTest, ALoadKeepsTheWorkFilesLinksAndTheirModes)
{
    startSession();
    // The real work files move to lavoro/reale and the session's names become links to them.
    ASSERT_TRUE(QDir().mkpath(path("lavoro/reale")));
    const QString balance = path("lavoro/reale/Utente100.irr");
    const QString profile = path("lavoro/reale/Profilo100.Irr");
    ASSERT_TRUE(QFile::rename(workBalance(), balance));
    ASSERT_TRUE(QFile::rename(workProfile(), profile));
    // The profile gets mode 0600, and a load must keep it.
    ASSERT_EQ(::chmod(QFile::encodeName(profile).constData(), 0600), 0);
    // The balance is reached through two relative links in a row; the profile through one absolute
    // link.
    const std::pair<QString, QByteArray> links[] = {
        { workBalance(), "lavoro/Utente100.irr" },
        { path("lavoro/Utente100.irr"), "reale/Utente100.irr" },
        { workProfile(), QFile::encodeName(profile) },
    };
    for (const auto &[name, text] : links)
        ASSERT_EQ(::symlink(text.constData(), QFile::encodeName(name).constData()), 0);
    const QString archive = writeArchive("BOLOGNA 08-12-2026", 6, &kBologna, { 2, 5 });

    load(archive);

    EXPECT_EQ(prompt->shown().back().text, kRiuscito);
    for (const auto &[name, text] : links) {
        char held[4096];
        // readlink does not end the text with a zero, so only n bytes are taken; n is -1 on
        // failure, and qMax makes that an empty text that fails the comparison.
        const ssize_t n = ::readlink(QFile::encodeName(name).constData(), held, sizeof held);
        EXPECT_EQ(QByteArray(held, int(qMax<ssize_t>(n, 0))), text) << name.toStdString();
    }
    // The archive reached the real files at the links' end, not new files put in place of the
    // links.
    EXPECT_EQ(readRecords(balance), readRecords(archive));
    EXPECT_EQ(readRecords(profile), readRecords(path("Bilanci/BOLOGNA 08-12-2026.ute")));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(profile).constData(), &st), 0);
    // A mode still 0600 shows the profile was written in place, not created anew.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
}

TEST_F(CaricaTest, FindsTheProvinceAlsoWithoutItsNameIndex)
{
    startSession();
    // Without the name index the province must still be found, as BOLOGNA.
    ASSERT_TRUE(QFile::remove(path("Province.ntx")));
    load(writeArchive("B", 2, &kBologna));
    EXPECT_EQ(prompt->shown().back().text, kRiuscito);
    EXPECT_EQ(session().cProvincia, "BOLOGNA");
}

TEST_F(CaricaTest, TheArchivedPathIsRecordedWithoutSurroundingBlanks)
{
    startSession();
    writeArchive(" CON SPAZI", 2, &kBologna);
    load(path("Bilanci/ CON SPAZI.SAV"));
    // trimmed() drops blanks only at the ends of the whole path, so the blank that begins the file
    // name must stay.
    EXPECT_EQ(session().cBilancioSalvato, path("Bilanci/ CON SPAZI.SAV").trimmed());
}

TEST_F(CaricaTest, TheTemperatureIndexIsRebuiltEvenWhenOneExists)
{
    startSession();
    {
        QFile stale(path("BOLOGNA.ntx"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // A file that is no index stands where the temperature index goes.
        stale.write("not an index");
    }
    load(writeArchive("B", 2, &kBologna));
    DBServer tem(path("BOLOGNA.TEM"));
    // The index opens and orders the table, so the load rebuilt it over the stale file.
    ASSERT_TRUE(tem.setIndex(path("BOLOGNA.ntx")));
    tem.goTop();
    EXPECT_EQ(tem.fieldGet(Tem::NPROG).toInt(), 1); // written backwards, read in day order
    EXPECT_TRUE(tem.seek(3));
}

TEST_F(CaricaTest, AFirstLoadNamesTheSessionsWorkFiles)
{
    // No session yet, so the load itself must name the work files.
    ASSERT_FALSE(session().lInizializzato);
    const QString archive = writeArchive("PRIMO", 3, &kBologna);
    load(archive);

    const SessionState &s = session();
    EXPECT_TRUE(s.lInizializzato);
    ASSERT_TRUE(s.cFileBilancio.startsWith("Utente"));
    // Drops "Utente", 6 characters, leaving the number shared with the profile name.
    const QString number = s.cFileBilancio.mid(6);
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(s.cFileProfilo, "Profilo" + number + ".Irr");
    EXPECT_EQ(readRecords(workBalance()), readRecords(archive));
    // The work profile holds the archive's province.
    EXPECT_EQ(profileField(ProfiloUtente::UTENTE).toString().trimmed(), "BOLOGNA");
    EXPECT_EQ(s.cProvincia, "BOLOGNA");
}

TEST_F(CaricaTest, AFirstLoadWithoutProfileWarnsAndGivesTheSessionADefaultProfile)
{
    const QString archive = writeArchive("SENZA", 3, nullptr);
    load(archive);

    // Three prompts: the file dialog, the warning that the profile is missing, and the report of
    // success.
    ASSERT_EQ(prompt->shown().size(), 3u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_EQ(prompt->shown()[1].text, kProfiloMancante);
    EXPECT_EQ(prompt->shown()[2].kind, "text");
    EXPECT_EQ(prompt->shown()[2].text, kRiuscito);

    const SessionState &s = session();
    EXPECT_TRUE(s.lInizializzato);
    ASSERT_TRUE(QFile::exists(workProfile()));
    // With no profile the session gets volume 20, efficiency 100 and system code "i", which means
    // Impianto Goccia.
    EXPECT_EQ(profileField(ProfiloUtente::VI).toInt(), 20);
    EXPECT_EQ(profileField(ProfiloUtente::EFF).toInt(), 100);
    EXPECT_EQ(profileField(ProfiloUtente::ROTOLONE).toString(), "i");
    EXPECT_EQ(s.nVolumeIrriguo, 20);
    EXPECT_EQ(s.nEfficienza, 100);
    EXPECT_EQ(s.cImpianto, "Impianto Goccia");
    EXPECT_EQ(s.cBilancioSalvato, archive);
    EXPECT_EQ(readRecords(workBalance()), readRecords(archive));
    EXPECT_TRUE(dialog->caricato());
}

TEST_F(CaricaTest, ALoadWithoutProfileDuringASessionKeepsProfileAndValues)
{
    startSession();
    const QByteArray profileBefore = bytesOf(workProfile());
    QStringList before = sessionValues();
    const QString archive = writeArchive("SENZA", 5, nullptr);
    load(archive);

    EXPECT_EQ(prompt->shown()[1].text, kProfiloMancante);
    EXPECT_EQ(bytesOf(workProfile()), profileBefore);
    EXPECT_EQ(readRecords(workBalance()), readRecords(archive));
    // Only cBilancioSalvato, at index 2, may change; every other value stays the session's.
    before[2] = archive; // only the archive's name changes
    EXPECT_EQ(sessionValues(), before);
}

TEST_F(CaricaTest, ATableWithMoreFieldsIsTakenAsItIs)
{
    startSession();
    // One field more than a balance has is accepted, and the work balance takes the same
    // structure.
    DBStructure fields = bilancioStructure();
    fields.push_back({ "NOTE", 'C', 30, 0 });
    writeTable(path("Bilanci/NUOVO.SAV"), fields, 4);
    writeProfile(path("Bilanci/NUOVO.ute"), kBologna);
    load(path("Bilanci/NUOVO.SAV"));
    EXPECT_EQ(prompt->shown().back().text, kRiuscito);
    EXPECT_EQ(structureOf(workBalance()), fields);
    EXPECT_EQ(readRecords(workBalance()).size(), 4u);
}

// A pair of profile codes and the session values expected after loading them.
struct ProfileCodes
{
    const char *bietola;
    const char *rotolone;
    int nPrimaverile;
    const char *cImpianto;
    bool lRotolone;
};

class CaricaProfileCodes : public CaricaTest, public ::testing::WithParamInterface<ProfileCodes>
{
};

TEST_P(CaricaProfileCodes, SetSeasonAndSystemOnlyForKnownCodes)
{
    startSession();
    // None of the codes gives these values, so any that stay show the load ignored the codes.
    session().nPrimaverile = 7; // a value no code gives: unchanged shows as 7
    session().cImpianto = "prima";
    session().lRotolone = true;
    const ProfileCodes &c = GetParam();
    // FERRARA has temperatures, so every case loads.
    const ProfileValues profile { "FERRARA", c.bietola, c.rotolone, 40, 90 };
    load(writeArchive("CODICI", 2, &profile));
    EXPECT_EQ(session().nPrimaverile, c.nPrimaverile);
    EXPECT_EQ(session().cImpianto, c.cImpianto);
    EXPECT_EQ(session().lRotolone, c.lRotolone);
    EXPECT_EQ(session().cProvincia, "FERRARA");
}

// "P" and "A" set the season, "i", "m", "r" and "p" the system, and only "r" sets lRotolone; the
// last two cases show codes are matched exactly, case included, and unknown ones change nothing.
INSTANTIATE_TEST_SUITE_P(Codes, CaricaProfileCodes,
    ::testing::Values(ProfileCodes { "P", "i", 1, "Impianto Goccia", false },
        ProfileCodes { "A", "m", 0, "Minisprinkler", false },
        ProfileCodes { "P", "r", 1, "Rotolone", true },
        ProfileCodes { "A", "p", 0, "Personalizzato", false },
        ProfileCodes { "", "x", 7, "prima", true }, ProfileCodes { "p", "I", 7, "prima", true }));

// Closes the dialog from inside the success report, as a user could while
// the load is still running.
class ClosingPrompt : public ScriptedPrompt
{
public:
    QWidget *dialog = nullptr;
    bool visibleAfterClose = false;
    void textBox(QWidget *owner, const QString &title, const QString &text) override
    {
        ScriptedPrompt::textBox(owner, title, text);
        // Asks the dialog to close while the load that raised this box has not ended.
        dialog->close();
        visibleAfterClose = dialog->isVisible();
    }
};

TEST_F(CaricaTest, TheDialogRefusesToCloseWhileTheLoadRuns)
{
    startSession();
    const QString archive = writeArchive("LENTO", 2, &kBologna);
    openDialog();
    // p stays usable because the prompt object lives on, first installed and then held in used.
    auto closing = std::make_unique<ClosingPrompt>();
    ClosingPrompt *p = closing.get();
    p->dialog = dialog.get();
    p->chooseFile(archive);
    // install returns the prompt it replaces, which is put back after the clicks.
    auto previous = Prompt::install(std::move(closing));

    QTest::mouseClick(sfoglia, Qt::LeftButton);
    QTest::mouseClick(esegui, Qt::LeftButton);
    // The closing prompt comes back here, so that what it saw can still be read.
    const std::unique_ptr<Prompt> used = Prompt::install(std::move(previous));

    // The close asked for during the load was refused.
    EXPECT_TRUE(p->visibleAfterClose);
    // Once the load ended the dialog closed anyway.
    EXPECT_FALSE(dialog->isVisible()); // closed by the load's own end
    EXPECT_EQ(session().cBilancioSalvato, archive);
}

// Before a load nothing stops a close, and caricato() stays false.
TEST_F(CaricaTest, TheDialogClosesNormallyBeforeALoad)
{
    openDialog();
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->caricato());
}

} // namespace
