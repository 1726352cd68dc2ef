// The temperature import, driven through its real dialogs: the user picks a
// CSV file, Esegui converts it, the check dialog shows it and asks for the
// province whose latitude the new table takes.

#include "tabelle_utente_fixture.h"

#include "ControlsAtCentre.h"
#include "FileBytes.h"
#include "ObeyFilePermissions.h"
#include "UnimportableFiles.h"
#include "Watchdog.h"

#include "data/SessionState.h"
#include "data/Tem.h"
#include "gui/TableGrid.h"
#include "runtime/DBServer.h"
#include "views/Nuovo.h"

#include "FailingReads.h"
#include "views/SbVedi.h"
#include "views/WinAggiungi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

const QByteArray kBologna = "NPROG,DATA,MAX,MIN\r\n"
                            "1,01/01/2021,6.2,-5.5\r\n"
                            "2,02/01/2021,12.34,0.0\r\n"
                            "3,03/01/2021,7.0,1.0\r\n";

// The open dialog's start folder and filter, which the scripted prompt does
// not keep.
class RecordingPrompt : public ScriptedPrompt
{
public:
    QString startFolder;
    QString filter;
    QString openFile(
        QWidget *owner, const QString &title, const QString &folder, const QString &f) override
    {
        startFolder = folder;
        filter = f;
        return ScriptedPrompt::openFile(owner, title, folder, f);
    }
};

class WinAggiungiTest : public TabelleUtenteTest
{
protected:
    void SetUp() override
    {
        TabelleUtenteTest::SetUp();
        dialog = std::make_unique<WinAggiungi>(nullptr);
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        TabelleUtenteTest::TearDown();
    }

    void scegli(const QString &file)
    {
        prompt().chooseFile(file);
        button(dialog.get(), "PbSfoglia")->click();
    }

    // Esegui; while the check dialog shows (modal), rispondi acts on it. Says
    // whether the check dialog opened.
    bool esegui(const std::function<void(Nuovo &)> &rispondi = {})
    {
        bool aperto = false;
        QTimer::singleShot(0, [&] {
            auto *nuovo = qobject_cast<Nuovo *>(QApplication::activeModalWidget());
            if (!nuovo)
                return;
            aperto = true;
            if (rispondi)
                rispondi(*nuovo);
            if (nuovo->isVisible()) {
                ADD_FAILURE() << "the check dialog is still open";
                nuovo->PbAnnulla();
            }
        });
        button(dialog.get(), "PbEsegui")->click();
        // A singleShot that found no dialog must not act in a later test.
        QCoreApplication::processEvents();
        return aperto;
    }

    static void scegliProvincia(Nuovo &nuovo, const QString &nome)
    {
        auto *combo = nuovo.findChild<QComboBox *>("CbLat");
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(nome));
    }

    std::unique_ptr<WinAggiungi> dialog;
};

TEST_F(WinAggiungiTest, ShowsItsCaptionControlsAndHelpText)
{
    EXPECT_EQ(dialog->objectName(), "WinAggiungi");
    EXPECT_EQ(dialog->windowTitle(), "Aggiungi Tabella Temperature");
    auto *sle = dialog->findChild<QLineEdit *>("SleFileCsv");
    ASSERT_NE(sle, nullptr);
    EXPECT_TRUE(sle->isReadOnly());
    EXPECT_FALSE(sle->accessibleName().isEmpty());
    for (const char *name : { "PbSfoglia", "PbEsegui" })
        EXPECT_FALSE(button(dialog.get(), name)->accessibleName().isEmpty());
    auto *mle = dialog->findChild<QPlainTextEdit *>("MleSpiegazione");
    ASSERT_NE(mle, nullptr);
    EXPECT_TRUE(mle->isReadOnly());

    const QStringList righe = dialog->MleSpiegazione().split('\n');
    const QStringList attese { "Il file *.csv deve riportare: ",
        "1a colonna: nr. progressivo del giorno", "con formato cella Numero con 0 decimali",
        "2a colonna: data (GG/MM/AAAA)", "3a colonna: temp. max",
        "con formato cella Numero con 1 decimali", "4a colonna: temp. min",
        "con formato cella Numero con 1 decimali", "IL 29/2 VA SEMPRE OMESSO!!",
        "IL SEGNO DECIMALE DEVE ESSERE IL PUNTO!!", "NESSUNA CELLA DEVE ESSERE VUOTA!!",
        "IL FILE .TEM GENERATO DEVE STARE NELLA CARTELLA",
        QDir::toNativeSeparators(QDir::cleanPath(dataDir())),
        "Puoi lavorare sull'esempio 'Nomeprovincia.csv'" };
    EXPECT_EQ(righe, attese);
    // the text itself keeps its lines apart with CR LF and ends without one
    EXPECT_EQ(WinAggiungi::testoSpiegazione(), attese.join("\r\n"));
}

// The dialog, then the check dialog its Esegui opens.
TEST_F(WinAggiungiTest, EveryControlTakesAClickAtItsCentre)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(everyControlAtItsCentre(dialog.get()));
    scegli(csv("Bologna.CSV", kBologna));
    const bool aperto = esegui([&](Nuovo &nuovo) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&nuovo));
        EXPECT_TRUE(everyControlAtItsCentre(&nuovo));
        button(&nuovo, "PbAnnulla")->click();
    });
    EXPECT_TRUE(aperto);
}

// A province row the disk does not give is not passed over unsaid: the
// list of latitudes is what was read before it, and it is said incomplete.
TEST_F(WinAggiungiTest, AProvinceRowTheDiskCannotReadIsSaid)
{
    scegli(csv("Bologna.CSV", kBologna));
    prompt().clear();
    QStringList voci;
    {
        const auto disco = FailingReads::ofRecords(path("Province.IRR"), 3, 3);
        EXPECT_TRUE(esegui([&](Nuovo &nuovo) {
            auto *combo = nuovo.findChild<QComboBox *>("CbLat");
            for (int i = 0; i < combo->count(); ++i)
                voci << combo->itemText(i);
            button(&nuovo, "PbAnnulla")->click();
        }));
    }
    EXPECT_EQ(voci, (QStringList { "BOLOGNA", "FERRARA" }));
    ASSERT_EQ(prompt().shown().size(), 1u) << prompt().texts().join(" / ").toStdString();
    EXPECT_EQ(prompt().shown()[0].kind, "error");
    EXPECT_EQ(prompt().shown()[0].text.toStdString(),
        ("L'elenco delle province è incompleto: " + FailingReads::clauseFor(path("Province.IRR"))
            + ".")
            .toStdString());
}

TEST_F(WinAggiungiTest, SfogliaOpensOnCsvFilesInTheDataFolder)
{
    auto recording = std::make_unique<RecordingPrompt>();
    RecordingPrompt *p = recording.get();
    auto previous = Prompt::install(std::move(recording));
    p->chooseFile("/altrove/Prova.csv");
    button(dialog.get(), "PbSfoglia")->click();
    const std::unique_ptr<Prompt> kept = Prompt::install(std::move(previous));

    ASSERT_EQ(p->shown().size(), 1u);
    EXPECT_EQ(p->shown()[0].kind, "open");
    EXPECT_EQ(p->shown()[0].title, "Sfoglia");
    EXPECT_EQ(QDir::cleanPath(QFileInfo(p->startFolder).path()), QDir::cleanPath(dataDir()));
    EXPECT_EQ(p->filter, "File CSV (*.CSV *.csv)");
    EXPECT_EQ(dialog->SleFileCsv(), "/altrove/Prova.csv");
}

TEST_F(WinAggiungiTest, ANewTableIsConvertedCheckedAndAdded)
{
    scegli(csv("Bologna.CSV", kBologna));
    QStringList voci;
    int righeMostrate = -1;
    const bool aperto = esegui([&](Nuovo &nuovo) {
        EXPECT_EQ(nuovo.windowTitle(), "Nuova Tabella");
        EXPECT_EQ(nuovo.parentWidget(), dialog.get());
        for (const char *name : { "FixedText1", "FixedText3" })
            EXPECT_TRUE(nuovo.findChild<QWidget *>(name)->isVisible()) << name;
        auto *combo = nuovo.findChild<QComboBox *>("CbLat");
        EXPECT_FALSE(combo->isEditable());
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(nuovo.CbLat(), "NN");
        for (int i = 0; i < combo->count(); ++i)
            voci << combo->itemText(i);
        righeMostrate = nuovo.sbVedi()->grid()->model()->rowCount();
        EXPECT_EQ(button(&nuovo, "PbOk")->toolTip(), "Conferma");
        EXPECT_EQ(button(&nuovo, "PbAnnulla")->toolTip(), "Annulla");
        // no file other than the converted table while the check runs
        EXPECT_EQ(appoggi().filter("Temp"), QStringList());
        scegliProvincia(nuovo, "FERRARA");
        EXPECT_EQ(nuovo.CbLat(), "44.8");
        button(&nuovo, "PbOk")->click();
    });
    EXPECT_TRUE(aperto);
    EXPECT_EQ(voci, (QStringList { "ANCONA", "BOLOGNA", "FERRARA" }));
    EXPECT_EQ(righeMostrate, 3);
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_TRUE(prompt().shown().size() == 1u) << prompt().texts().join(" / ").toStdString();

    // The table keeps the letters of "Bologna.CSV"; the province is in capitals.
    EXPECT_EQ(QDir(dataDir()).entryList({ "+ *" }, QDir::Files), QStringList { "+ Bologna.tem" });
    EXPECT_EQ(giorni("+ Bologna.tem"), (QList<int> { 1, 2, 3 }));
    // The start dialog finds the province's table by its name in capitals.
    EXPECT_EQ(Tem::existingFile("+ BOLOGNA"), path("+ Bologna.tem"));
    DBServer tem(path("+ Bologna.tem"));
    tem.goTop();
    EXPECT_DOUBLE_EQ(tem.fieldGet("MIN").toDouble(), -5.5);
    tem.skip();
    EXPECT_DOUBLE_EQ(tem.fieldGet("MAX").toDouble(), 12.34);
    EXPECT_EQ(
        righe(), (QStringList { "FERRARA|44.8", "BOLOGNA|44.5", "ANCONA|43.6", "+ BOLOGNA|44.8" }));
    EXPECT_EQ(appoggi(), QStringList());
    // no index yet: the first session with the province builds it
    EXPECT_FALSE(QFileInfo::exists(path("+ BOLOGNA.ntx")));
}

TEST_F(WinAggiungiTest, OverwriteYesReplacesTheTableUnderItsOwnNameAndOnlyTheLatitude)
{
    tem("+ Bologna.tem", 9);
    province({ { "FERRARA", "44.8" }, { "+ BOLOGNA", "41.0" }, { "ANCONA", "43.6" } });
    prompt().answerYes();
    scegli(csv("bologna.csv", kBologna));
    EXPECT_TRUE(esegui([&](Nuovo &nuovo) {
        scegliProvincia(nuovo, "ANCONA");
        button(&nuovo, "PbOk")->click();
    }));
    ASSERT_GE(prompt().shown().size(), 2u);
    EXPECT_EQ(prompt().shown()[1].kind, "question");
    EXPECT_EQ(prompt().shown()[1].title, "Attenzione!!");
    EXPECT_EQ(prompt().shown()[1].text, "Vuoi sovrascrivere il file? ");
    EXPECT_EQ(giorni("+ Bologna.tem"), (QList<int> { 1, 2, 3 }));
    EXPECT_EQ(QDir(dataDir()).entryList({ "+ *" }, QDir::Files), QStringList { "+ Bologna.tem" });
    EXPECT_EQ(righe(), (QStringList { "FERRARA|44.8", "+ BOLOGNA|43.6", "ANCONA|43.6" }));
    EXPECT_EQ(appoggi(), QStringList());
}

TEST_F(WinAggiungiTest, OverwriteNoEndsTheImportWithNothingMade)
{
    tem("+ BOLOGNA.TEM", 9);
    const QByteArray prima = bytes("+ BOLOGNA.TEM");
    prompt().answerNo();
    scegli(csv("Bologna.csv", kBologna));
    EXPECT_FALSE(esegui());
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(bytes("+ BOLOGNA.TEM"), prima);
    EXPECT_EQ(righe().size(), 3);
    EXPECT_EQ(appoggi(), QStringList());
}

TEST_F(WinAggiungiTest, AnnullaAfterYesKeepsTheOldTableAndRow)
{
    tem("+ BOLOGNA.TEM", 9);
    province({ { "FERRARA", "44.8" }, { "+ BOLOGNA", "41.0" } });
    const QByteArray prima = bytes("+ BOLOGNA.TEM");
    prompt().answerYes();
    scegli(csv("Bologna.csv", kBologna));
    EXPECT_TRUE(esegui([&](Nuovo &nuovo) {
        scegliProvincia(nuovo, "FERRARA");
        button(&nuovo, "PbAnnulla")->click();
    }));
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(bytes("+ BOLOGNA.TEM"), prima);
    EXPECT_EQ(righe(), (QStringList { "FERRARA|44.8", "+ BOLOGNA|41.0" }));
    EXPECT_EQ(appoggi(), QStringList());
}

TEST_F(WinAggiungiTest, AnnullaOfANewTableLeavesNothing)
{
    scegli(csv("Bologna.csv", kBologna));
    EXPECT_TRUE(esegui([&](Nuovo &nuovo) { button(&nuovo, "PbAnnulla")->click(); }));
    EXPECT_EQ(QDir(dataDir()).entryList({ "+ *" }, QDir::Files), QStringList());
    EXPECT_EQ(righe().size(), 3);
    EXPECT_EQ(appoggi(), QStringList());
}

TEST_F(WinAggiungiTest, TheProvinceInUseIsNeverReplaced)
{
    tem("+ BOLOGNA.TEM", 9);
    const QByteArray prima = bytes("+ BOLOGNA.TEM");
    session().cProvincia = "+ BOLOGNA           ";
    scegli(csv("Bologna.csv", kBologna));
    EXPECT_FALSE(esegui());
    EXPECT_TRUE(dialog->isEnded());
    ASSERT_EQ(prompt().shown().size(), 2u); // the file dialog, then the refusal: no question
    EXPECT_EQ(prompt().shown()[1].kind, "error");
    EXPECT_EQ(prompt().shown()[1].text, "Provincia in esecuzione");
    EXPECT_EQ(bytes("+ BOLOGNA.TEM"), prima);
    EXPECT_EQ(appoggi(), QStringList());
}

TEST_F(WinAggiungiTest, OkWithoutAProvinceIsRefusedAndTheFrameCannotClose)
{
    scegli(csv("Bologna.csv", kBologna));
    EXPECT_TRUE(esegui([&](Nuovo &nuovo) {
        for (int volta = 0; volta < 2; ++volta) {
            button(&nuovo, "PbOk")->click();
            EXPECT_TRUE(nuovo.isVisible());
        }
        nuovo.close();
        QTest::keyClick(&nuovo, Qt::Key_Escape);
        EXPECT_TRUE(nuovo.isVisible());
        EXPECT_TRUE(nuovo.InAttesa);
        scegliProvincia(nuovo, "BOLOGNA");
        button(&nuovo, "PbOk")->click();
    }));
    QStringList errori;
    for (const auto &s : prompt().shown())
        if (s.kind == "error")
            errori << s.text;
    EXPECT_EQ(
        errori, (QStringList { "Provincia non specificata!!!", "Provincia non specificata!!!" }));
    EXPECT_EQ(righe().last(), "+ BOLOGNA|44.5");
}

TEST_F(WinAggiungiTest, EseguiWithNoFileSaysSoAndStaysOpen)
{
    prompt().cancelFile();
    button(dialog.get(), "PbSfoglia")->click();
    EXPECT_EQ(dialog->SleFileCsv(), QString());
    EXPECT_FALSE(esegui());
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_EQ(prompt().shown().back().text, "Nessuna selezione!!!");
    EXPECT_EQ(appoggi(), QStringList());
}

TEST_F(WinAggiungiTest, ANameThatCannotBeAProvinceIsRefusedBeforeConverting)
{
    scegli(csv("Abcdefghijklmnopqrs.csv", kBologna));
    EXPECT_FALSE(esegui());
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_EQ(prompt().shown().back().text,
        "Il nome della provincia \"+ ABCDEFGHIJKLMNOPQRS\" ha 21 caratteri: il massimo è 20.");
    EXPECT_EQ(appoggi(), QStringList());
}

TEST_F(WinAggiungiTest, AFileThatCannotBeReadOpensNoCheckAndLeavesNothing)
{
    scegli(m_data->root() + "/Documenti/Sparito.csv");
    EXPECT_FALSE(esegui());
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_EQ(prompt().shown().back().kind, "error");
    EXPECT_TRUE(prompt().shown().back().text.contains("Sparito.csv"));
    EXPECT_EQ(prompt().shown().size(), 2u); // one box only
    EXPECT_EQ(appoggi(), QStringList());
    EXPECT_EQ(QDir(dataDir()).entryList({ "+ *" }, QDir::Files), QStringList());
}

TEST_F(WinAggiungiTest, ClosingWithoutEseguiChangesNothing)
{
    const QStringList prima = QDir(dataDir()).entryList(QDir::Files);
    const QStringList righePrima = righe();
    scegli(csv("Bologna.csv", kBologna));
    dialog->close();
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), prima);
    EXPECT_EQ(righe(), righePrima);
}

TEST_F(WinAggiungiTest, AReplacementThatFailsKeepsTheOldTableAndSaysSo)
{
    // a folder where the table goes cannot be replaced by a file
    QDir().mkpath(path("+ BOLOGNA.TEM"));
    prompt().answerYes();
    scegli(csv("Bologna.csv", kBologna));
    EXPECT_TRUE(esegui([&](Nuovo &nuovo) {
        scegliProvincia(nuovo, "FERRARA");
        button(&nuovo, "PbOk")->click();
    }));
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_TRUE(prompt().shown().back().text.startsWith("Impossibile scrivere la tabella"));
    EXPECT_TRUE(QFileInfo(path("+ BOLOGNA.TEM")).isDir());
    EXPECT_EQ(righe().size(), 3); // no row for a table that is not there
    EXPECT_EQ(appoggi(), QStringList());
}

// A province table whose file was cut short takes no row: the table is not
// put in place either, so the tables and their list never part. The old
// table, the province table and no staging are left.
TEST_F(WinAggiungiTest, ADamagedProvinceTableInstallsNothing)
{
    tem("+ Bologna.tem", 9);
    province({ { "FERRARA", "44.8" }, { "+ BOLOGNA", "41.0" }, { "ANCONA", "43.6" } });
    QByteArray elenco = readFileBytes(path("Province.IRR"));
    elenco.chop(10); // the end-of-file mark and part of the last row
    writeFileBytes(path("Province.IRR"), elenco);
    const QByteArray tabella = readFileBytes(path("+ Bologna.tem"));
    prompt().answerYes();
    scegli(csv("bologna.csv", kBologna));
    EXPECT_TRUE(esegui([&](Nuovo &nuovo) {
        scegliProvincia(nuovo, "FERRARA");
        prompt().clear();
        button(&nuovo, "PbOk")->click();
    }));
    EXPECT_TRUE(dialog->isEnded());
    ASSERT_EQ(prompt().shown().size(), 1u) << prompt().texts().join(" / ").toStdString();
    EXPECT_EQ(prompt().shown()[0].kind, "error");
    EXPECT_EQ(prompt().shown()[0].text,
        "La tabella non è stata installata: il file \"Province.IRR\" è danneggiato: registra 3 "
        "record ma ne contiene per intero solo 2.");
    EXPECT_EQ(readFileBytes(path("+ Bologna.tem")), tabella);
    EXPECT_EQ(readFileBytes(path("Province.IRR")), elenco);
    EXPECT_EQ(appoggi(), QStringList());
}

// A file with a cell that does not read is refused before anything is made:
// the old table and the province rows stay byte for byte, and the one box
// names the line, the column, the text and the format.
TEST_F(WinAggiungiTest, ARefusedFileKeepsTheOldTableAndNamesTheCell)
{
    scegli(csv("Bologna.csv", kBologna));
    ASSERT_TRUE(esegui([&](Nuovo &nuovo) {
        scegliProvincia(nuovo, "FERRARA");
        button(&nuovo, "PbOk")->click();
    }));
    const QByteArray tabella = readFileBytes(path("+ Bologna.tem"));
    const QByteArray province = readFileBytes(path("Province.IRR"));
    ASSERT_FALSE(tabella.isEmpty());
    ASSERT_FALSE(province.isEmpty());

    dialog = std::make_unique<WinAggiungi>(nullptr);
    prompt().clear();
    prompt().answerYes();
    scegli(csv(
        "Bologna.csv", "NPROG,DATA,MAX,MIN\r\n1,01/01/2021,6.2,-5.5\r\n2,02/01/2021,abc,0.0\r\n"));
    EXPECT_FALSE(esegui());
    EXPECT_FALSE(dialog->isEnded());
    ASSERT_EQ(prompt().shown().size(), 3u); // the open dialog, the overwrite question, the refusal
    EXPECT_EQ(prompt().shown().back().kind, "error");
    EXPECT_EQ(prompt().shown().back().text.toStdString(),
        "Riga 3 del file \"Bologna.csv\", colonna 3 (temp. max): \"abc\" non è un numero. "
        "Formato richiesto: Numero con 1 decimale, il punto come segno decimale (es. 12.5).");
    dialog->close();
    EXPECT_EQ(readFileBytes(path("+ Bologna.tem")), tabella);
    EXPECT_EQ(readFileBytes(path("Province.IRR")), province);
    EXPECT_EQ(appoggi(), QStringList());
}

// The day numbers run from 1 to 366: the last day of a leap year is taken,
// the day after it refused before anything is made.
TEST_F(WinAggiungiTest, Day366IsTakenAndDay367Refused)
{
    scegli(csv("Bisestile.csv", "NPROG,DATA,MAX,MIN\r\n366,31/12/2020,6.2,-5.5\r\n"));
    ASSERT_TRUE(esegui([&](Nuovo &nuovo) {
        scegliProvincia(nuovo, "FERRARA");
        button(&nuovo, "PbOk")->click();
    }));
    EXPECT_EQ(giorni("+ Bisestile.tem"), QList<int> { 366 });
    const QMap<QString, QByteArray> prima = regularFilesIn(dataDir());

    dialog = std::make_unique<WinAggiungi>(nullptr);
    dialog->show();
    prompt().clear();
    scegli(csv("Oltre.csv", "NPROG,DATA,MAX,MIN\r\n367,01/01/2021,6.2,-5.5\r\n"));
    EXPECT_FALSE(esegui());
    ASSERT_EQ(prompt().shown().size(), 2u); // the open dialog, the refusal
    EXPECT_EQ(prompt().shown().back().kind, "error");
    EXPECT_EQ(prompt().shown().back().text.toStdString(),
        "Riga 2 del file \"Oltre.csv\", colonna 1 (nr. progressivo del giorno): \"367\" è fuori "
        "dall'intervallo da 1 a 366. Formato richiesto: Numero con 0 decimali, da 1 a 366.");
    dialog->close();
    EXPECT_EQ(regularFilesIn(dataDir()), prima);
}

// What is no file to import is refused at once with one box naming it,
// before its name makes a province or an overwrite question is asked:
// nothing waits for a pipe's writer or reads a device without end, and the
// data folder keeps every byte.
class WinAggiungiUnimportable : public WinAggiungiTest,
                                public ::testing::WithParamInterface<Unimportable>
{
};

TEST_P(WinAggiungiUnimportable, IsRefusedAtOnceNamingIt)
{
    const Unimportable &caso = GetParam();
    std::optional<ObeyFilePermissions> asAUser;
    if (caso.kind == Unimportable::Unreadable && !asAUser.emplace().enforced())
        GTEST_SKIP() << asAUser->whyNot().toStdString();
    const QString scelto = makeUnimportable(caso, m_data->root() + "/Documenti", kBologna);
    // A table of the name each pick would give: a question about replacing
    // it would come before the refusal.
    const QString tabella = "+ " + QFileInfo(scelto).completeBaseName() + ".tem";
    tem(tabella, 3);
    const QMap<QString, QByteArray> prima = regularFilesIn(dataDir());
    ASSERT_TRUE(prima.contains("Province.IRR"));
    scegli(scelto);
    {
        const Watchdog watchdog(caso.what);
        EXPECT_FALSE(esegui());
    }
    ASSERT_EQ(prompt().shown().size(), 2u); // the open dialog, the refusal
    EXPECT_EQ(prompt().shown().back().kind, "error");
    EXPECT_EQ(prompt().shown().back().text.toStdString(),
        QString::fromUtf8(caso.refusal).arg(scelto).toStdString());
    EXPECT_FALSE(dialog->isEnded());
    dialog->close();
    EXPECT_EQ(regularFilesIn(dataDir()), prima);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinAggiungiUnimportable, ::testing::ValuesIn(unimportableFiles()), &unimportableName);

} // namespace
