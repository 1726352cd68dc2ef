// The rain and irrigation import, driven through its real dialogs: the user
// picks a CSV file, Esegui converts it into a typed table, the check dialog
// shows it, and OK brings its rows into the current balance.

#include "tabelle_utente_fixture.h"

#include "ControlsAtCentre.h"
#include "FailingReads.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "ObeyFilePermissions.h"
#include "UnimportableFiles.h"
#include "Watchdog.h"

#include "data/Bilancio.h"
#include "data/ImportTables.h"
#include "data/ProfiloUtente.h"
#include "data/SessionState.h"
#include "gui/TableGrid.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "views/NuovePrecipitazioni.h"
#include "views/SbVedi.h"
#include "views/WinPrecipitazioni.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

const QByteArray kTreGiorni = "DATA,PREC,IRRI\r\n"
                              "02/03/2026,1.0,0.0\r\n"
                              "03/03/2026,2.0,0.0\r\n"
                              "05/03/2026,0.0,4.0\r\n";

class WinPrecipitazioniTest : public TabelleUtenteTest
{
protected:
    void SetUp() override
    {
        TabelleUtenteTest::SetUp();
        // The session names Utente77 as the balance and Profilo77.Irr as the profile, and both are
        // written below under those names in the data folder.
        session().cFileBilancio = "Utente77";
        session().cFileProfilo = "Profilo77.Irr";
        session().nVolumeIrriguo = 30;
        session().lInizializzato = true;
        // AZZERA "N" adds imported water to the deficit with no reset.
        // DeficitResetComesFromTheProfile rewrites the profile with "S".
        profilo("N");
        // ETC = ET0CD*KC; rain above 5 mm gives ET0CD 1, irrigation above 10 mm 2;
        // the water table from Kc 0.5 halves ETC per metre; ETF factor 1.
        formule({ "MAXI-MINI", "MAXI-MINI", "NPROG/1000", "NPROG/1000", "ET0CD*KC", "ETC*PDFA/200",
            "5", "10", "1", "2", "100", "100", "200", "200", "0.3", "0.3", "0.9", "0.9", "1", "1",
            "0.5" });
        // 1 to 5 March 2026, dry, ET0 10, Kc 0.3: ETF 3 a day.
        ASSERT_TRUE(CreaBilancio(path("Utente77.irr")));
        // Each day is written through Bilancio, which is the same accessor deficit() reads back
        // with, so the tests compare against exactly these five records.
        Bilancio b;
        // i runs from 0 to 4, so the days run from 1 to 5 March 2026.
        for (int i = 0; i < 5; ++i) {
            const QDate data = QDate(2026, 3, 1).addDays(i);
            ASSERT_TRUE(b.append());
            // NPROG is the day of the year. 2026 is not a leap year, so 1 March is 31 + 28 + 1 =
            // 60.
            EXPECT_TRUE(b.Nprog(data.dayOfYear()));
            EXPECT_TRUE(b.Data(data));
            EXPECT_TRUE(b.Max(25.0));
            EXPECT_TRUE(b.Min(15.0));
            EXPECT_TRUE(b.Ra(7.5));
            EXPECT_TRUE(b.Et0(10.0));
            EXPECT_TRUE(b.Et0cd(10.0));
            EXPECT_TRUE(b.Kc(0.3));
            EXPECT_TRUE(b.Etc(3.0));
            EXPECT_TRUE(b.Pdf("ASS"));
            EXPECT_TRUE(b.Etf(3.0));
            // This is the running sum of an ETF of 3 a day with no water: -3, -6, -9, -12, -15.
            // Every test where nothing is applied expects this sequence.
            EXPECT_TRUE(b.Deficit(-3.0 * (i + 1)));
            EXPECT_TRUE(b.Risultato("*   ASPETTA"));
        }
        b.close();
        // The dialog has no parent and the fixture owns it. Every test starts with it already
        // shown.
        dialog = std::make_unique<WinPrecipitazioni>(nullptr);
        dialog->show();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base fixture tears down, so it does not outlive the
        // session and folder it was built on.
        dialog.reset();
        TabelleUtenteTest::TearDown();
    }

    // This rebuilds Profilo77.Irr with the default profile and changes only AZZERA. A test can
    // call it again after SetUp to switch the reset rule.
    void profilo(const QString &azzera)
    {
        ASSERT_TRUE(CreaUser(path("Profilo77.Irr")));
        DBServer p(path("Profilo77.Irr"));
        ASSERT_TRUE(ProfiloUtente::appendDefaults(p));
        EXPECT_TRUE(p.fieldPut(ProfiloUtente::AZZERA, azzera));
        p.close();
    }
    // This writes Formule.IRR as one record per text, in order, with only FORMULA (field 2) filled
    // and ELEM left empty. Record n holds the nth text, which is why
    // BrokenFormulaIsReportedAndChangesNothing expects "riga 5" for its fifth text.
    void formule(const QStringList &testi)
    {
        DBFileSpec spec;
        ASSERT_TRUE(spec.create(
            path("Formule.IRR"), { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } }));
        DBServer t(path("Formule.IRR"));
        for (const QString &testo : testi) {
            ASSERT_TRUE(t.append());
            EXPECT_TRUE(t.fieldPut(2, testo));
        }
        t.close();
    }
    // This reads DEFICIT from every balance record, from top to bottom, so the vector is in file
    // order, one value per day.
    std::vector<double> deficit()
    {
        std::vector<double> d;
        Bilancio b;
        for (b.goTop(); !b.eof(); b.skip())
            d.push_back(b.Deficit().toDouble());
        return d;
    }
    // These are the staging tables the import writes into the data folder. The tests expect
    // exactly one while the check dialog is open and none after any outcome.
    QStringList staging() const
    {
        return QDir(dataDir()).entryList({ "Tabella*", "TabTemp*" }, QDir::Files);
    }

    // The file is queued as the scripted answer before Sfoglia is clicked, so the browse step
    // reads it. This is the "open dialog" counted in prompt().shown().
    void scegli(const QString &file)
    {
        prompt().chooseFile(file);
        button(dialog.get(), "PbSfoglia")->click();
    }
    // Esegui; while the check dialog shows (modal), rispondi acts on it. Says
    // whether the check dialog opened.
    bool esegui(const std::function<void(NuovePrecipitazioni &)> &rispondi)
    {
        bool aperto = false;
        // The click on Esegui blocks inside the check dialog's modal loop, and this zero timer
        // fires inside that loop. If no modal dialog opens, the timer fires at the processEvents
        // below instead, finds no modal widget and leaves aperto false.
        QTimer::singleShot(0, [&] {
            auto *nuovo = qobject_cast<NuovePrecipitazioni *>(QApplication::activeModalWidget());
            if (!nuovo)
                return;
            aperto = true;
            rispondi(*nuovo);
            // A rispondi that leaves the dialog open would keep the click from ever returning. The
            // dialog is closed here through Annulla so the test fails instead of hanging.
            if (nuovo->isVisible()) {
                ADD_FAILURE() << "the check dialog is still open";
                nuovo->PbAnnulla();
            }
        });
        button(dialog.get(), "PbEsegui")->click();
        // This runs the pending timer when no modal loop ran it, so it cannot fire later, during
        // another step of the test.
        QCoreApplication::processEvents();
        return aperto;
    }
    // ok and annulla press the check dialog's buttons by object name. They are passed to esegui as
    // rispondi.
    static void ok(NuovePrecipitazioni &n) { n.findChild<QPushButton *>("PbOk")->click(); }
    static void annulla(NuovePrecipitazioni &n)
    {
        n.findChild<QPushButton *>("PbAnnulla")->click();
    }

    std::unique_ptr<WinPrecipitazioni> dialog;
};

TEST_F(WinPrecipitazioniTest, KeepsTheTemperatureCaptionWithItsOwnHelpText)
{
    EXPECT_EQ(dialog->objectName(), "WinPrecipitazioni");
    // The caption reads "Temperature" while the help text below describes the rain and irrigation
    // file. The test keeps both as they are.
    EXPECT_EQ(dialog->windowTitle(), "Aggiungi Tabella Temperature");
    const QStringList attese { "Il file *.csv deve riportare: ", "1a colonna: data",
        "con formato cella Data (GG/MM/AAAA)", "2a colonna: precipitazioni ",
        "con formato cella Numero con 1 decimali", "3a colonna: irrigazioni",
        "con formato cella Numero con 1 decimali", "IL 29/2 VA SEMPRE OMESSO!!",
        "IL SEGNO DECIMALE DEVE ESSERE IL PUNTO!!", "NESSUNA CELLA DEVE ESSERE VUOTA!!",
        "IMPORTANTE: la procedura modifica il bilancio corrente!!!" };
    // The same eleven lines appear in three forms: MleSpiegazione() joins them with \n,
    // testoSpiegazione() with CRLF, and the text edit shows \n.
    EXPECT_EQ(dialog->MleSpiegazione().split('\n'), attese);
    EXPECT_EQ(WinPrecipitazioni::testoSpiegazione(), attese.join("\r\n"));
    EXPECT_EQ(
        dialog->findChild<QPlainTextEdit *>("MleSpiegazione")->toPlainText(), attese.join("\n"));
}

// The dialog, then the check dialog its Esegui opens.
TEST_F(WinPrecipitazioniTest, EveryControlTakesAClickAtItsCentre)
{
    // Waiting for exposure makes the geometry final before clicks land at each control's centre.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(everyControlAtItsCentre(dialog.get()));
    scegli(csv("Piogge.csv", kTreGiorni));
    const bool aperto = esegui([](NuovePrecipitazioni &nuovo) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&nuovo));
        EXPECT_TRUE(everyControlAtItsCentre(&nuovo));
        annulla(nuovo);
    });
    EXPECT_TRUE(aperto);
}

TEST_F(WinPrecipitazioniTest, NothingChosen)
{
    // No file has been chosen, so Esegui must only show the message, keep the dialog open and
    // write no staging table.
    button(dialog.get(), "PbEsegui")->click();
    EXPECT_EQ(prompt().texts(), QStringList { "Nessuna selezione!!!" });
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(WinPrecipitazioniTest, CheckDialogShowsTheTypedTableWithoutTheProvinceChoice)
{
    scegli(csv("Piogge.csv",
        "DATA,PREC,IRRI\r\n"
        "02/03/2026,12.3,123.4\r\n"
        "03/03/2026,12,5\r\n"
        "29/02/2028,,1.5\r\n")); // a day the balance does not hold; an empty cell is 0
    const bool aperto = esegui([&](NuovePrecipitazioni &n) {
        EXPECT_EQ(n.objectName(), "NuovePrecipitazioni");
        EXPECT_EQ(n.windowTitle(), "Nuova Tabella");
        // InAttesa is true while the check dialog waits for OK or Annulla.
        // OkAppliesTheRowsAndTellsHowMany sees it false after OK.
        EXPECT_TRUE(n.InAttesa);
        // The province choice and its label are hidden for this import, while FixedText3 stays
        // visible.
        EXPECT_FALSE(n.findChild<QComboBox *>("CbLat")->isVisible());
        EXPECT_FALSE(n.findChild<QLabel *>("FixedText1")->isVisible());
        EXPECT_TRUE(n.findChild<QLabel *>("FixedText3")->isVisible());
        EXPECT_EQ(n.findChild<QPushButton *>("PbOk")->toolTip(), "Conferma");

        // The frame cannot close it.
        n.close();
        EXPECT_TRUE(n.isVisible());

        // The grid shows the typed staging table, not the raw CSV text.
        QAbstractItemModel *m = n.sbVedi()->grid()->model();
        ASSERT_EQ(m->columnCount(), 3);
        QStringList colonne;
        for (int c = 0; c < 3; ++c)
            colonne << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(colonne, (QStringList { "DATA", "PREC", "IRRI" }));
        ASSERT_EQ(m->rowCount(), 3);
        auto cella = [m](int r, int c) { return m->index(r, c).data().toString().trimmed(); };
        EXPECT_EQ(cella(0, 1), "12.3");
        EXPECT_EQ(cella(0, 2), "123.4");
        // "12" and "5" come back as "12.0" and "5.0" because the cells are typed as numbers with
        // one decimal.
        EXPECT_EQ(cella(1, 1), "12.0");
        EXPECT_EQ(cella(1, 2), "5.0");
        // 2028 is a leap year, so 29/02/2028 is a valid date and is kept. Days the balance does
        // not hold are only filtered out at OK.
        EXPECT_EQ(cella(2, 0), "29/02/2028");
        EXPECT_EQ(cella(2, 1), "0.0");
        annulla(n);
    });
    EXPECT_TRUE(aperto);
}

TEST_F(WinPrecipitazioniTest, OkAppliesTheRowsAndTellsHowMany)
{
    scegli(csv("Piogge.csv", kTreGiorni));
    bool inAttesaDopo = true;
    ASSERT_TRUE(esegui([&](NuovePrecipitazioni &n) {
        ok(n);
        inAttesaDopo = n.InAttesa;
    }));
    // Exactly two boxes are shown. A check dialog that showed a box of its own would make this
    // count three.
    ASSERT_EQ(prompt().shown().size(), 2u); // the open dialog, the count
    const ScriptedPrompt::Shown &conteggio = prompt().shown().back();
    EXPECT_EQ(conteggio.kind, "text");
    // The count box has no title, unlike the zero-rows box in NoRowForADayOfTheBalanceSaysSo.
    EXPECT_EQ(conteggio.title, "");
    EXPECT_EQ(conteggio.text, "Inserite nr.3 modifiche");
    EXPECT_FALSE(inAttesaDopo);
    // 2 March -3 -3 +1; 3 March -5 -3 +2; 4 March -9; 5 March -9 -3 +4.
    EXPECT_EQ(deficit(), (std::vector<double> { -3, -5, -6, -9, -8 }));
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_TRUE(dialog->Applicata());
    EXPECT_TRUE(staging().isEmpty());
}

// This is the shared closing sentence of the refusals about cell count and separators. The
// trailing-comma case ends with a shorter sentence of its own.
const std::string kRegola = "Ogni riga deve avere 3 celle. Il file deve avere le celle separate "
                            "dalla virgola \",\" e il punto \".\" come segno decimale.";

// A file refused by the conversion opens no check dialog: the balance stays
// byte for byte, and the one box names the line, the column and the text.
TEST_F(WinPrecipitazioniTest, ARefusedFileOpensNoCheckDialogAndLeavesTheBalance)
{
    // what labels the case in the trace, csv is the exact file bytes, and errore is the whole
    // expected message.
    struct Caso
    {
        const char *what;
        QByteArray csv;
        std::string errore;
    };
    const Caso casi[] = {
        { "rain not available", "DATA,PREC,IRRI\r\n02/03/2026,4.0,0\r\n03/03/2026,n.d.,0\r\n",
            "Riga 3 del file \"Piogge.csv\", colonna 2 (precipitazioni): \"n.d.\" non è un "
            "numero. Formato richiesto: Numero con 1 decimale, il punto come segno decimale "
            "(es. 12.5)." },
        { "a date that does not exist", "DATA,PREC,IRRI\r\n30/02/2026,4.0,0\r\n",
            "Riga 2 del file \"Piogge.csv\", colonna 1 (data): \"30/02/2026\" non è una data "
            "esistente. Formato richiesto: Data (GG/MM/AAAA)." },
        { "a header alone", "DATA,PREC,IRRI\r\n",
            "Il file \"Piogge.csv\" non ha righe di dati dopo l'intestazione: non c'è nulla "
            "da importare." },
        { "an empty file", "", "Il file \"Piogge.csv\" è vuoto: non c'è nulla da importare." },
        { "a decimal comma", "DATA,PREC,IRRI\r\n02/03/2026,12,5,0\r\n",
            "Riga 2 del file \"Piogge.csv\": 4 celle invece di 3 (una virgola usata come segno "
            "decimale divide la cella in due) (\"02/03/2026,12,5,0\"). "
                + kRegola },
        { "an Italian spreadsheet", "DATA;PREC;IRRI\r\n02/03/2026;12,5;0\r\n",
            "Riga 2 del file \"Piogge.csv\": le celle sono separate da \";\" "
            "(\"02/03/2026;12,5;0\"), come in un CSV salvato da un foglio di calcolo italiano. "
                + kRegola },
        { "tabs", "DATA\tPREC\tIRRI\r\n02/03/2026\t12.5\t0\r\n",
            "Riga 2 del file \"Piogge.csv\": le celle sono separate da tabulazioni "
            "(\"02/03/2026\t12.5\t0\"). "
                + kRegola },
        { "too few cells", "DATA,PREC,IRRI\r\n02/03/2026,12.5\r\n",
            "Riga 2 del file \"Piogge.csv\": 2 celle invece di 3 (\"02/03/2026,12.5\"). "
                + kRegola },
        { "a comma after the last cell", "DATA,PREC,IRRI\r\n02/03/2026,12.5,0,\r\n",
            "Riga 2 del file \"Piogge.csv\": la cella 4, dopo l'ultima delle 3 attese, è vuota "
            "(\"02/03/2026,12.5,0,\"): la riga ha una virgola di troppo alla fine. Ogni riga deve "
            "avere 3 celle." },
        { "garbage bytes", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9),
            "Il file \"Piogge.csv\" non è un file di testo: la riga 1 contiene al carattere 3 il "
            "byte 0x11, che non è un carattere. Il file deve avere le celle separate dalla "
            "virgola \",\" e il punto \".\" come segno decimale." },
    };
    // This snapshot of the balance is what every case is compared against after it is refused.
    const QByteArray bilancio = readFileBytes(path("Utente77.irr"));
    // An empty snapshot would let the byte comparison pass without checking anything.
    ASSERT_FALSE(bilancio.isEmpty());
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.what);
        // Clearing the prompt keeps the count of two boxes true for each case on its own.
        prompt().clear();
        scegli(csv("Piogge.csv", caso.csv));
        // esegui returns false only when no check dialog opened. ok would be pressed if one did.
        EXPECT_FALSE(esegui(&ok));
        ASSERT_EQ(prompt().shown().size(), 2u); // the open dialog, the refusal
        EXPECT_EQ(prompt().shown().back().kind, "error");
        EXPECT_EQ(prompt().shown().back().text.toStdString(), caso.errore);
        // The dialog stays open, so the user can pick a corrected file.
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_EQ(readFileBytes(path("Utente77.irr")), bilancio);
        EXPECT_TRUE(staging().isEmpty());
    }
}

// A disk with room for the empty staging table but not for its rows: one
// sentence that names the staging table once, and nothing left of it.
TEST_F(WinPrecipitazioniTest, AFullDiskIsSaidOnceNamingTheStagingTable)
{
    scegli(csv("Piogge.csv", kTreGiorni));
    const QByteArray bilancio = readFileBytes(path("Utente77.irr"));
    {
        // The header, its end and the file's end mark.
        FileSizeLimit limit(32 + 32 * qint64(ImportTables::tabellaPrecipitazioni().size()) + 2);
        // The limit is scoped to this block, so the reads that follow and teardown are not capped.
        EXPECT_FALSE(esegui(&ok));
    }
    ASSERT_EQ(prompt().shown().size(), 2u); // the open dialog, the refusal
    EXPECT_EQ(prompt().shown().back().kind, "error");
    // The message names cFileProvvisorio, the staging table's name taken from the session, once.
    EXPECT_EQ(prompt().shown().back().text,
        QStringLiteral("Errore di scrittura in \"%1\": il disco è pieno.")
            .arg(session().cFileProvvisorio));
    EXPECT_EQ(readFileBytes(path("Utente77.irr")), bilancio);
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(WinPrecipitazioniTest, NoRowForADayOfTheBalanceSaysSo)
{
    // Neither row can apply. 2 March 2025 is outside the balance's year, and 250 mm is above the
    // 200 mm the message allows.
    scegli(csv("Piogge.csv", "DATA,PREC,IRRI\r\n02/03/2025,4.0,0\r\n03/03/2026,250,0\r\n"));
    ASSERT_TRUE(esegui([&](NuovePrecipitazioni &n) {
        // Both rows still reach the check dialog, because the date and range filter runs only on
        // OK.
        EXPECT_EQ(n.sbVedi()->grid()->model()->rowCount(), 2);
        ok(n);
    }));
    EXPECT_EQ(prompt().shown().back().kind, "text");
    // A short title: the sentence is the box's text.
    EXPECT_EQ(prompt().shown().back().title.toStdString(), "Importazione precipitazioni");
    EXPECT_EQ(prompt().shown().back().text.toStdString(),
        "Inserite nr.0 modifiche: nessuna riga del file ha la data di un giorno del bilancio "
        "con precipitazioni da 0 a 200 mm e irrigazioni da 0 a 100 mm.");
    // With no rows applied, the deficit keeps the untouched -3 a day.
    EXPECT_EQ(deficit(), (std::vector<double> { -3, -6, -9, -12, -15 }));
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(WinPrecipitazioniTest, AnnullaChangesNoRecordAndLeavesNoStagingFile)
{
    scegli(csv("Piogge.csv", kTreGiorni));
    ASSERT_TRUE(esegui([&](NuovePrecipitazioni &n) {
        // The typed table exists only while it is being checked. The assertions after Annulla
        // expect it gone.
        EXPECT_EQ(staging().size(), 1); // the typed table, while it is checked
        annulla(n);
    }));
    EXPECT_EQ(deficit(), (std::vector<double> { -3, -6, -9, -12, -15 }));
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_FALSE(dialog->Applicata());
    EXPECT_TRUE(staging().isEmpty());
    // Annulla shows no box of its own.
    EXPECT_EQ(prompt().shown().size(), 1u); // the open dialog only
}

TEST_F(WinPrecipitazioniTest, DeficitResetComesFromTheProfile)
{
    // AZZERA "S" is what turns on the reset tested here.
    profilo("S");
    // 6 mm of irrigation on 2 March is above the 5 mm threshold.
    scegli(csv("Irrigazione.csv", "DATA,PREC,IRRI\r\n02/03/2026,0.0,6.0\r\n"));
    ASSERT_TRUE(esegui(&ok));
    // More than 5 mm: the day and the two after it are 0.
    EXPECT_EQ(deficit(), (std::vector<double> { -3, 0, 0, 0, -3 }));
}

// A profile the disk does not give leaves no default to decide the reset:
// the import stops with the driver's report and every deficit stays.
TEST_F(WinPrecipitazioniTest, AProfileTheDiskCannotReadStopsTheImportAndIsSaid)
{
    scegli(csv("Irrigazione.csv", "DATA,PREC,IRRI\r\n02/03/2026,0.0,6.0\r\n"));
    const QString profilo = path("Profilo77.Irr");
    ASSERT_TRUE(esegui([&](NuovePrecipitazioni &n) {
        // The failing reads are installed only after the check dialog is open, so Esegui reads the
        // profile normally and only the OK step meets the failure. They last as long as disco
        // does.
        const auto disco = FailingReads::ofRecords(profilo, 1, 1);
        ok(n);
    }));
    const ScriptedPrompt::Shown &errore = prompt().shown().back();
    EXPECT_EQ(errore.kind, "error");
    EXPECT_EQ(errore.text.toStdString(),
        ("Il profilo della sessione non si può leggere: " + FailingReads::clauseFor(profilo) + ".")
            .toStdString());
    EXPECT_EQ(deficit(), (std::vector<double> { -3, -6, -9, -12, -15 }));
    // Applicata stays false, so nothing counts as applied even though OK was pressed.
    EXPECT_FALSE(dialog->Applicata());
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(WinPrecipitazioniTest, BrokenFormulaIsReportedAndChangesNothing)
{
    // Formule.IRR is rewritten with five texts, and the error is expected to name riga 5, the
    // record that holds "ET0CD*KC*NPROG".
    formule({ "MAXI-MINI", "MAXI-MINI", "NPROG/1000", "NPROG/1000", "ET0CD*KC*NPROG" });
    scegli(csv("Piogge.csv", kTreGiorni));
    // The check dialog still opens, because the formulas are only read when OK applies the rows.
    ASSERT_TRUE(esegui(&ok));
    const ScriptedPrompt::Shown &errore = prompt().shown().back();
    EXPECT_EQ(errore.kind, "error");
    EXPECT_TRUE(errore.text.contains("riga 5")) << errore.text.toStdString();
    EXPECT_EQ(deficit(), (std::vector<double> { -3, -6, -9, -12, -15 }));
    EXPECT_FALSE(dialog->Applicata());
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(WinPrecipitazioniTest, UnreadableFileIsReportedAndNoCheckDialogOpens)
{
    // Nessuno.csv is never created, so the chosen path does not exist.
    scegli(dataDir() + "Nessuno.csv");
    // annulla is only a fallback, since no check dialog is expected to open.
    EXPECT_FALSE(esegui(&annulla));
    EXPECT_EQ(prompt().shown().back().kind, "error");
    EXPECT_TRUE(staging().isEmpty());
    EXPECT_FALSE(dialog->isEnded());
}

// What is no file to import is refused at once with one box naming it:
// nothing waits for a pipe's writer or reads a device without end, no check
// dialog opens, and the data folder keeps every byte.
class WinPrecipitazioniUnimportable : public WinPrecipitazioniTest,
                                      public ::testing::WithParamInterface<Unimportable>
{
};

TEST_P(WinPrecipitazioniUnimportable, IsRefusedAtOnceNamingIt)
{
    const Unimportable &caso = GetParam();
    std::optional<ObeyFilePermissions> asAUser;
    // Only the Unreadable case needs file permissions to be enforced. When they are not, the case
    // is skipped with the reason ObeyFilePermissions gives.
    if (caso.kind == Unimportable::Unreadable && !asAUser.emplace().enforced())
        GTEST_SKIP() << asAUser->whyNot().toStdString();
    // The file is made under Documenti, outside the data folder, so the snapshot of the data
    // folder does not include it.
    const QString scelto = makeUnimportable(caso, m_data->root() + "/Documenti", kTreGiorni);
    // This snapshot maps each regular file's name to its bytes. It is compared whole after the
    // refusal.
    const QMap<QString, QByteArray> prima = regularFilesIn(dataDir());
    ASSERT_TRUE(prima.contains("Utente77.irr"));
    scegli(scelto);
    {
        // The watchdog spans only Esegui and is labelled with the case, so a blocking read is
        // reported under that case's name.
        const Watchdog watchdog(caso.what);
        EXPECT_FALSE(esegui(&ok));
    }
    ASSERT_EQ(prompt().shown().size(), 2u); // the open dialog, the refusal
    EXPECT_EQ(prompt().shown().back().kind, "error");
    EXPECT_EQ(prompt().shown().back().text.toStdString(),
        QString::fromUtf8(caso.refusal).arg(scelto).toStdString());
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_EQ(regularFilesIn(dataDir()), prima);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinPrecipitazioniUnimportable,
    ::testing::ValuesIn(unimportableFiles()), &unimportableName);

} // namespace
