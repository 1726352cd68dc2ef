// The CSV import into the table open in an editor window: each line whose day
// number the table holds overwrites that day's date, maximum and minimum;
// nothing is appended, removed or reordered, and no staging file is left.

#include "tempeditor_fixture.h"

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "KillAtStep.h"
#include "ObeyFilePermissions.h"
#include "ReportingAsInTheProgram.h"
#include "UnimportableFiles.h"
#include "Watchdog.h"
#include "gui/TableErrorReporting.h"
#include "runtime/DBFileSpec.h"
#include "runtime/TableJournal.h"
#include "tempeditor/ImportaCsv.h"
#include "tempeditor/MainWindow.h"
#include "tempeditor/SubTem.h"
#include "tempeditor/UnicaWin.h"

#include "FailingReads.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using Pravello::UnicaWin;

namespace {

// The table as the editor's own server sees it now, in physical order.
std::vector<Giorno> contenuto(DBServer &table)
{
    std::vector<Giorno> out;
    const int at = table.recNo();
    for (table.goTop(); !table.eof(); table.skip())
        out.push_back({ int(table.fieldGet("NPROG").toDouble()), table.fieldGet("DATA").toDate(),
            table.fieldGet("MAX").toDouble(), table.fieldGet("MIN").toDouble() });
    table.goTo(at);
    return out;
}

std::vector<Giorno> campione()
{
    std::vector<Giorno> days;
    for (int i = 0; i < 7; ++i)
        days.push_back({ 60 + i, QDate(2009, 3, 1).addDays(i), 10.25 + i, -1.5 + i / 10.0 });
    return days;
}

// The sample with some days changed: {nprog, date, max, min}.
std::vector<Giorno> campioneCon(const std::vector<Giorno> &changes)
{
    std::vector<Giorno> days = campione();
    for (const Giorno &c : changes)
        for (Giorno &d : days)
            if (d.nprog == c.nprog)
                d = c;
    return days;
}

void confronta(const std::vector<Giorno> &actual, const std::vector<Giorno> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        EXPECT_EQ(actual[i].nprog, expected[i].nprog);
        EXPECT_EQ(actual[i].data, expected[i].data);
        EXPECT_DOUBLE_EQ(actual[i].max, expected[i].max);
        EXPECT_DOUBLE_EQ(actual[i].min, expected[i].min);
    }
}

QStringList staging(const QString &folder)
{
    return QDir(folder).entryList({ "Temperature*", "IndiceTem*", "*.ntx", "*.NTX" }, QDir::Files);
}

struct Caso
{
    const char *name;
    QByteArray csv;
    std::vector<Giorno> changed; // days of the sample the import must change
};

} // namespace

class Importa : public PravelloTest
{
protected:
    // Opens the sample in the first editor of a new frame.
    UnicaWin *apriCampione()
    {
        m_frame = avvia();
        UnicaWin *editor = m_frame->editors().first();
        apri(editor, creaTemCampione());
        EXPECT_TRUE(editor->tabellaAperta());
        prompt->clear();
        return editor;
    }
    void importa(UnicaWin *editor, const QString &csv)
    {
        prompt->chooseFile(csv);
        esegui(azione(editor, "Importa"));
    }

    std::unique_ptr<Pravello::MainWindow> m_frame;
};

TEST_F(Importa, TableOfCases)
{
    const Caso casi[] = {
        { "a matching line", "NPROG,DATA,MAX,MIN\r\n62,03/03/10,21.5,8.5\r\n",
            { { 62, QDate(2010, 3, 3), 21.5, 8.5 } } },
        { "an unmatched line is skipped",
            "NPROG,DATA,MAX,MIN\n200,01/07/10,30,20\n61,02/03/10,5,1\n",
            { { 61, QDate(2010, 3, 2), 5, 1 } } },
        { "the later of two lines of one day wins",
            "NPROG,DATA,MAX,MIN\n63,04/03/10,1,1\n63,05/03/10,2,2\n",
            { { 63, QDate(2010, 3, 5), 2, 2 } } },
        { "a four-digit year is kept", "NPROG,DATA,MAX,MIN\n64,15/03/2010,12.5,-3.25\n",
            { { 64, QDate(2010, 3, 15), 12.5, -3.25 } } },
        { "the first line is never applied", "62,03/03/10,21.5,8.5\n63,04/03/10,1,1\n",
            { { 63, QDate(2010, 3, 4), 1, 1 } } },
        { "quoted cells and a day number with blanks", "h\n\" 60\",\"01/03/11\",\"9.5\",\"-0.5\"\n",
            { { 60, QDate(2011, 3, 1), 9.5, -0.5 } } },
        { "a minimum the field keeps with one decimal", "h\n\n66,07/03/10,-12.5,-20.5\n",
            { { 66, QDate(2010, 3, 7), -12.5, -20.5 } } },
        { "an Italian header with good lines", "NPROG;DATA;MAX;MIN\r\n65,06/03/10,1.5,0.5\r\n",
            { { 65, QDate(2010, 3, 6), 1.5, 0.5 } } },
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.name);
        UnicaWin *editor = apriCampione();
        const QString csv = creaCsv("Rovigo.csv", caso.csv);
        QSignalSpy notices(editor->server(), &DBServer::notified);
        QSignalSpy resets(editor->grid()->model(), &QAbstractItemModel::modelReset);

        importa(editor, csv);

        // One notice, after the run: the grid re-reads the table once.
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0][0].toInt(), int(NotifyFileChange));
        EXPECT_EQ(resets.size(), 1);
        ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
        EXPECT_EQ(prompt->shown()[0].title, "Sfoglia");
        EXPECT_EQ(prompt->fileDialogs().back().filter, "File CSV (*.CSV *.csv)");
        EXPECT_EQ(QFileInfo(prompt->fileDialogs().back().start).absolutePath() + "/", folder());
        EXPECT_TRUE(driverErrors.isEmpty()) << driverErrors.join('\n').toStdString();
        // Record count and physical order unchanged, the changed days written.
        confronta(contenuto(*editor->server()), campioneCon(caso.changed));
        EXPECT_TRUE(staging(folder()).isEmpty()) << staging(folder()).join(' ').toStdString();
        // Back without index, on the first record.
        EXPECT_EQ(editor->server()->orderCount(), 0);
        EXPECT_EQ(editor->server()->recNo(), 1);
        EXPECT_EQ(editor->grid()->model()->rowCount(), 7);
        EXPECT_EQ(editor->grid()->currentIndex().row(), 0);
        m_frame.reset();
        QFile::remove(folder() + "Rovigo.TEM");
    }
}

TEST_F(Importa, TheGridShowsTheImportedValues)
{
    UnicaWin *editor = apriCampione();
    importa(editor, creaCsv("Rovigo.csv", "NPROG,DATA,MAX,MIN\n66,07/03/10,33.4,12.1\n"));
    const QAbstractItemModel *model = editor->grid()->model();
    EXPECT_EQ(model->data(model->index(6, 1)).toString().trimmed(), "07/03/2010");
    EXPECT_EQ(model->data(model->index(6, 2)).toString().trimmed(), "33.4");
    EXPECT_EQ(model->data(model->index(6, 3)).toString().trimmed(), "12.1");
}

TEST_F(Importa, OnlyOneOfTwoRecordsOfOneDayChanges)
{
    m_frame = avvia();
    UnicaWin *editor = m_frame->editors().first();
    apri(editor,
        creaTem("Doppio.TEM",
            { { 70, QDate(2009, 3, 11), 1, 1 }, { 70, QDate(2009, 3, 11), 2, 2 },
                { 71, QDate(2009, 3, 12), 3, 3 } }));
    importa(editor, creaCsv("d.csv", "h\n70,20/03/10,9,9\n"));
    const std::vector<Giorno> rows = contenuto(*editor->server());
    ASSERT_EQ(rows.size(), 3u);
    const int changed = (rows[0].max == 9) + (rows[1].max == 9);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(rows[2].max, 3);
}

// A cancelled choice changes nothing quietly; a file that is not there is
// refused with its name, as every other file the import cannot read.
TEST_F(Importa, CancelledOrMissingFileChangesNothingAndMakesNoFile)
{
    UnicaWin *editor = apriCampione();
    const QString path = editor->server()->filePath();
    editor->server()->goBottom();
    const QByteArray before = bytes(path);
    prompt->cancelFile();
    esegui(azione(editor, "Importa"));
    importa(editor, folder() + "manca.csv");
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(editor->server()->recNo(), 7);
    EXPECT_TRUE(staging(folder()).isEmpty());
    ASSERT_EQ(prompt->shown().size(), 3u); // two open dialogs, one refusal
    EXPECT_EQ(prompt->shown()[0].kind, "open");
    const ScriptedPrompt::Shown &box = prompt->shown()[2];
    EXPECT_EQ(box.kind, "error");
    EXPECT_EQ(box.title, "Importa CSV");
    EXPECT_EQ(box.text.toStdString(),
        "Impossibile leggere \"" + folder().toStdString() + "manca.csv\": il file non esiste.");
}

struct Rifiuto
{
    const char *what;
    QByteArray csv;
    std::string errore;
};

const std::string kGradi
    = "Formato richiesto: Numero con 1 decimale, il punto come segno decimale (es. 12.5).";
const std::string kRegola = "Ogni riga deve avere 4 celle. Il file deve avere le celle "
                            "separate dalla virgola \",\" e il punto \".\" come segno decimale.";

// A file the import refuses leaves the table byte for byte as it was, good
// lines before the refused one included, and says why in one box.
TEST_F(Importa, ARefusedFileLeavesTheTableAsItWas)
{
    const Rifiuto casi[] = {
        { "a maximum that is no number", "NPROG,DATA,MAX,MIN\n61,02/03/10,5,1\n62,03/03/10,abc,4\n",
            "Riga 3 del file \"Rovigo.csv\", colonna 3 (temp. max): \"abc\" non è un numero. "
                + kGradi },
        { "a decimal comma", "NPROG,DATA,MAX,MIN\n61,02/03/10,10,5,1\n",
            "Riga 2 del file \"Rovigo.csv\": 5 celle invece di 4 (una virgola usata come segno "
            "decimale divide la cella in due) (\"61,02/03/10,10,5,1\"). "
                + kRegola },
        { "an Italian spreadsheet", "NPROG;DATA;MAX;MIN\r\n61;02/03/10;10,5;1\r\n",
            "Riga 2 del file \"Rovigo.csv\": le celle sono separate da \";\" "
            "(\"61;02/03/10;10,5;1\"), come in un CSV salvato da un foglio di calcolo "
            "italiano. "
                + kRegola },
        { "tabs", "NPROG\tDATA\tMAX\tMIN\n61\t02/03/10\t10.5\t1\n",
            "Riga 2 del file \"Rovigo.csv\": le celle sono separate da tabulazioni "
            "(\"61\t02/03/10\t10.5\t1\"). "
                + kRegola },
        { "a date that does not exist", "h\n61,30/02/10,5,1\n",
            "Riga 2 del file \"Rovigo.csv\", colonna 2 (data): \"30/02/10\" non è una data "
            "esistente. Formato richiesto: GG/MM/AA o GG/MM/AAAA." },
        { "an empty date", "h\n61,,5,1\n",
            "Riga 2 del file \"Rovigo.csv\", colonna 2 (data): la cella è vuota. Formato "
            "richiesto: GG/MM/AA o GG/MM/AAAA." },
        { "day 1000", "h\n1000,02/03/10,5,1\n",
            "Riga 2 del file \"Rovigo.csv\", colonna 1 (nr. progressivo): \"1000\" è fuori "
            "dall'intervallo da 1 a 366. Formato richiesto: Numero con 0 decimali, da 1 a 366." },
        { "an empty maximum", "h\n61,02/03/10,,1\n",
            "Riga 2 del file \"Rovigo.csv\", colonna 3 (temp. max): la cella è vuota. " + kGradi },
        { "a second decimal the field cannot keep", "h\n66,07/03/10,-12.25,-20.5\n",
            "Riga 2 del file \"Rovigo.csv\", colonna 3 (temp. max): \"-12.25\" non entra nella "
            "tabella, che tiene 5 caratteri con 2 decimali. "
                + kGradi },
        { "too few cells", "h\n61,02/03/10,5\n",
            "Riga 2 del file \"Rovigo.csv\": 3 celle invece di 4 (\"61,02/03/10,5\"). " + kRegola },
        { "a comma after the last cell", "h\n61,02/03/10,5,1,\n",
            "Riga 2 del file \"Rovigo.csv\": la cella 5, dopo l'ultima delle 4 attese, è vuota "
            "(\"61,02/03/10,5,1,\"): la riga ha una virgola di troppo alla fine. Ogni riga deve "
            "avere 4 celle." },
        { "an empty file", "", "Il file \"Rovigo.csv\" è vuoto: non c'è nulla da importare." },
        { "a header alone", "NPROG,DATA,MAX,MIN\n",
            "Il file \"Rovigo.csv\" non ha righe di dati dopo l'intestazione: non c'è nulla da "
            "importare." },
        { "one word", "abc",
            "Il file \"Rovigo.csv\" non ha righe di dati dopo l'intestazione: non c'è nulla da "
            "importare." },
        { "binary garbage",
            QByteArray("\x7F"
                       "ELF\x02\x01\x01\x00",
                8),
            "Il file \"Rovigo.csv\" non è un file di testo: la riga 1 contiene al carattere 1 il "
            "byte 0x7f, che non è un carattere. Il file deve avere le celle separate dalla "
            "virgola \",\" e il punto \".\" come segno decimale." },
        { "no day of the table", "h\n200,01/07/10,30,20\n",
            "Nessuna riga del file \"Rovigo.csv\" ha il nr. progressivo di un giorno della "
            "tabella \"Rovigo.TEM\": la tabella non è cambiata." },
    };
    for (const Rifiuto &caso : casi) {
        SCOPED_TRACE(caso.what);
        UnicaWin *editor = apriCampione();
        const QString path = editor->server()->filePath();
        editor->server()->goTo(4);
        const QByteArray before = bytes(path);

        importa(editor, creaCsv("Rovigo.csv", caso.csv));

        ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
        const ScriptedPrompt::Shown &box = prompt->shown()[1];
        EXPECT_EQ(box.kind, "error");
        EXPECT_EQ(box.title, "Importa CSV");
        EXPECT_EQ(box.text.toStdString(), caso.errore);
        EXPECT_TRUE(driverErrors.isEmpty()) << driverErrors.join('\n').toStdString();
        EXPECT_EQ(bytes(path), before);
        confronta(contenuto(*editor->server()), campione());
        EXPECT_TRUE(staging(folder()).isEmpty()) << staging(folder()).join(' ').toStdString();
        EXPECT_EQ(editor->server()->orderCount(), 0);
        m_frame.reset();
        EXPECT_EQ(bytes(path), before);
        QFile::remove(path);
    }
}

TEST_F(Importa, AValueTheTableCannotHoldRefusesTheWholeFile)
{
    // A table whose maximum holds four characters: 12345 does not fit.
    const QString path = folder() + "Stretta.TEM";
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(path,
        { { "NPROG", 'N', 3, 0 }, { "DATA", 'D', 8, 0 }, { "MAX", 'N', 4, 1 },
            { "MIN", 'N', 4, 1 } }));
    {
        DBServer t(path, false);
        for (int d = 61; d <= 63; ++d) {
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.fieldPut("NPROG", d));
            ASSERT_TRUE(t.fieldPut("DATA", QDate(2009, 3, d - 59)));
            ASSERT_TRUE(t.fieldPut("MAX", 1.0));
            ASSERT_TRUE(t.fieldPut("MIN", 1.0));
        }
    }
    const QByteArray before = bytes(path);
    m_frame = avvia();
    UnicaWin *editor = m_frame->editors().first();
    apri(editor, path);
    prompt->clear();
    importa(editor,
        creaCsv("r.csv",
            "NPROG,DATA,MAX,MIN\n61,02/03/10,5,4\n\n62,03/03/10,12345,4\n63,04/03/10,7,4\n"));

    ASSERT_EQ(prompt->shown().size(), 2u);
    const ScriptedPrompt::Shown &box = prompt->shown()[1];
    EXPECT_EQ(box.kind, "error");
    EXPECT_EQ(box.text.toStdString(),
        "Riga 4 del file \"r.csv\", colonna 3 (temp. max): \"12345\" non entra nella tabella, "
        "che tiene 4 caratteri con 1 decimale. "
            + kGradi);
    EXPECT_TRUE(driverErrors.isEmpty());
    m_frame.reset();
    EXPECT_EQ(bytes(path), before); // line 2 is not applied either
    EXPECT_TRUE(staging(folder()).isEmpty());
}

// A day of the table the disk does not give may be one of the file's: its
// line is not passed over as one for a day the table lacks, and the file is
// refused whole.
// The first day too, which the walk reads as it starts.
class ImportaGiornoIlleggibile : public Importa, public ::testing::WithParamInterface<int>
{
};

TEST_P(ImportaGiornoIlleggibile, RefusesTheWholeFile)
{
    UnicaWin *editor = apriCampione();
    const QString path = editor->server()->filePath();
    const QByteArray before = bytes(path);
    {
        const auto disco = FailingReads::ofRecords(path, GetParam(), GetParam());
        importa(editor, creaCsv("r.csv", "NPROG,DATA,MAX,MIN\n60,01/03/10,5,4\n66,07/03/10,7,4\n"));
    }
    ASSERT_EQ(prompt->shown().size(), 2u);
    const ScriptedPrompt::Shown &box = prompt->shown()[1];
    EXPECT_EQ(box.kind, "error");
    EXPECT_EQ(box.text.toStdString(),
        ("Importazione di \"r.csv\" non eseguita: " + FailingReads::clauseFor(path) + ".")
            .toStdString());
    m_frame.reset();
    EXPECT_EQ(bytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Record, ImportaGiornoIlleggibile, ::testing::Values(1, 5),
    [](const auto &info) { return "Record" + std::to_string(info.param); });

// A day number whose text is no number (a failing disk, another program)
// may be the day of a line of the file: read as day 0 its line would be
// passed over as one for a day the table lacks, and the rest applied around
// it. The file is refused whole, in the driver's words.
TEST_F(Importa, ADayNumberThatIsNoNumberRefusesTheWholeFile)
{
    const QString path = creaTemCampione();
    {
        DBServer table(path);
        ASSERT_TRUE(table.goTo(5));
        QByteArray record = table.recordBytes();
        record.replace(1, 3, "6x4"); // NPROG, the first field, of day 64
        ASSERT_TRUE(table.restoreRecord(record));
        ASSERT_TRUE(table.commit());
    }
    m_frame = avvia();
    UnicaWin *editor = m_frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    // What the grid says of the damaged cell it shows is said before the import.
    QCoreApplication::processEvents();
    prompt->clear();
    const QByteArray before = bytes(path);

    importa(editor, creaCsv("r.csv", "NPROG,DATA,MAX,MIN\n61,02/03/09,5,4\n64,05/03/09,7,4\n"));

    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    const ScriptedPrompt::Shown &box = prompt->shown()[1];
    EXPECT_EQ(box.kind, "error");
    EXPECT_EQ(box.text.toStdString(),
        "Importazione di \"r.csv\" non eseguita: tabella Rovigo.TEM danneggiata al record 5: "
        "il campo NPROG contiene \"6x4\", che non è un numero.");
    m_frame.reset();
    EXPECT_EQ(bytes(path), before);
}

TEST_F(Importa, AFileTheDiskDoesNotTakeLeavesTheTableAsItWas)
{
    // A long table whose last days lie further into its file than the
    // journal of the import reaches: a size limit then fails only them.
    std::vector<Giorno> days;
    for (int d = 1; d <= 366; ++d)
        days.push_back({ d, QDate(2008, 1, 1).addDays(d - 1), 10, 1 });
    const QString path = creaTem("Lunga.TEM", days);
    const qint64 lastRecord = QFileInfo(path).size() - 1 - 22;
    const QByteArray before = bytes(path);

    UnicaWin *editor = nullptr;
    {
        const ReportingAsInTheProgram reporting;
        m_frame = avvia();
        editor = m_frame->editors().first();
        apri(editor, path);
        prompt->clear();
        const QString csv
            = creaCsv("l.csv", "NPROG,DATA,MAX,MIN\n1,01/01/10,5,4\n366,02/01/10,7,3\n");
        FileSizeLimit limit(lastRecord);
        importa(editor, csv);
    }

    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    const ScriptedPrompt::Shown &box = prompt->shown()[1];
    EXPECT_EQ(box.kind, "error");
    // One sentence, naming the table once; the undo the disk refused as well.
    EXPECT_EQ(box.text,
        QStringLiteral("Importazione di \"l.csv\" non eseguita: le modifiche non sono state "
                       "salvate: errore di scrittura in \"%1\": il disco è pieno; la modifica "
                       "interrotta non si è potuta annullare: il disco è pieno.")
            .arg(path));
    EXPECT_TRUE(staging(folder()).isEmpty());
    m_frame.reset();
    {
        DBServer table(path, false); // the next start opens the table
        ASSERT_TRUE(table.isOpen()) << table.status().toStdString();
    }
    EXPECT_EQ(bytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(path)));
}

// The day numbers run from 1 to 366: the last day of a leap year is applied,
// the day after it refuses the file and the table stays byte for byte.
TEST_F(Importa, Day366IsAppliedAndDay367Refused)
{
    std::vector<Giorno> days;
    for (int d = 1; d <= 366; ++d)
        days.push_back({ d, QDate(2008, 1, 1).addDays(d - 1), 10, 1 });
    const QString path = creaTem("Bisestile.TEM", days);
    m_frame = avvia();
    UnicaWin *editor = m_frame->editors().first();
    apri(editor, path);
    prompt->clear();

    importa(editor, creaCsv("b.csv", "NPROG,DATA,MAX,MIN\n366,31/12/2020,12.5,-3.5\n"));
    EXPECT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    days.back() = { 366, QDate(2020, 12, 31), 12.5, -3.5 };
    confronta(contenuto(*editor->server()), days);

    const QByteArray before = bytes(path);
    prompt->clear();
    importa(editor, creaCsv("c.csv", "NPROG,DATA,MAX,MIN\n1,01/01/2021,5,4\n367,01/01/2021,5,4\n"));
    ASSERT_EQ(prompt->shown().size(), 2u);
    const ScriptedPrompt::Shown &box = prompt->shown()[1];
    EXPECT_EQ(box.kind, "error");
    EXPECT_EQ(box.text.toStdString(),
        "Riga 3 del file \"c.csv\", colonna 1 (nr. progressivo): \"367\" è fuori "
        "dall'intervallo da 1 a 366. Formato richiesto: Numero con 0 decimali, da 1 a 366.");
    m_frame.reset();
    EXPECT_EQ(bytes(path), before);
}

// What is no file to import is refused at once with the import's own box
// naming it: nothing waits for a pipe's writer or reads a device without
// end, and the table and the data folder keep every byte.
class ImportaUnimportable : public Importa, public ::testing::WithParamInterface<Unimportable>
{
};

TEST_P(ImportaUnimportable, IsRefusedAtOnceNamingIt)
{
    const Unimportable &caso = GetParam();
    std::optional<ObeyFilePermissions> asAUser;
    if (caso.kind == Unimportable::Unreadable && !asAUser.emplace().enforced())
        GTEST_SKIP() << asAUser->whyNot().toStdString();
    UnicaWin *editor = apriCampione();
    const QString scelto = makeUnimportable(
        caso, m_data.root() + "/Documenti", "NPROG,DATA,MAX,MIN\n62,03/03/10,21.5,8.5\n");
    const QMap<QString, QByteArray> before = regularFilesIn(folder());
    ASSERT_TRUE(before.contains("Rovigo.TEM"));
    {
        const Watchdog watchdog(caso.what);
        importa(editor, scelto);
    }
    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    const ScriptedPrompt::Shown &box = prompt->shown()[1];
    EXPECT_EQ(box.kind, "error");
    EXPECT_EQ(box.title, "Importa CSV");
    EXPECT_EQ(box.text.toStdString(), QString::fromUtf8(caso.refusal).arg(scelto).toStdString());
    confronta(contenuto(*editor->server()), campione());
    m_frame.reset();
    EXPECT_EQ(regularFilesIn(folder()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportaUnimportable, ::testing::ValuesIn(unimportableFiles()), &unimportableName);

// A change the table refuses part-way abandons the whole group: the table
// is as before the import, in the file and in the server that shows it, and
// the group is over, so the next change reaches the file on its own. (The
// strict reader leaves the table nothing to refuse in a writable table, so
// the server here is one that may only read.)
TEST_F(Importa, AChangeTheTableRefusesPartWayLeavesTheTableAsItWas)
{
    const QString path = creaTemCampione();
    const QByteArray before = bytes(path);
    DBServer table(path, std::nullopt, true);
    ASSERT_TRUE(table.isOpen());
    const Pravello::ImportaCsv::Esito esito = Pravello::ImportaCsv::importa(
        table, creaCsv("r.csv", "NPROG,DATA,MAX,MIN\n61,02/03/10,5,4\n62,03/03/10,6,4\n"));

    EXPECT_EQ(esito.errore,
        QStringLiteral("Importazione di \"r.csv\" non eseguita: la riga 2 non entra nella "
                       "tabella (la tabella \"%1\" è aperta in sola lettura), che non è "
                       "cambiata.")
            .arg(table.filePath()));
    EXPECT_EQ(esito.applicate, 0);
    confronta(contenuto(table), campione());
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(bytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(path)));

    DBServer writer(path);
    ASSERT_TRUE(writer.goTo(2));
    ASSERT_TRUE(writer.fieldPut("MAX", 30.5));
    ASSERT_TRUE(writer.commit());
    EXPECT_TRUE(bytes(path).contains("30.50")) << "the import left its group open";
}

TEST_F(Importa, StagingTableKeepsTenDateCharacters)
{
    ASSERT_TRUE(Pravello::ImportaCsv::CreaFileTemp(folder() + "t.dbf"));
    DBServer t(folder() + "t.dbf");
    const DBStructure expected { { "NPROG", 'C', 3, 0 }, { "DATA", 'C', 10, 0 },
        { "MAX", 'C', 5, 0 }, { "MIN", 'C', 5, 0 } };
    EXPECT_EQ(t.dbStruct(), expected);
}

TEST_F(Importa, ASecondImportBehavesAsTheFirst)
{
    UnicaWin *editor = apriCampione();
    const QString csv = creaCsv("Rovigo.csv", "h\n61,02/03/10,5,1\n");
    importa(editor, csv);
    importa(editor, creaCsv("Altro.csv", "h\n62,03/03/10,6,2\n"));
    confronta(contenuto(*editor->server()),
        campioneCon({ { 61, QDate(2010, 3, 2), 5, 1 }, { 62, QDate(2010, 3, 3), 6, 2 } }));
    EXPECT_TRUE(staging(folder()).isEmpty());
    EXPECT_EQ(prompt->shown().size(), 2u);
}

namespace {

// The file without the header's date of last update (bytes 1 to 3).
QByteArray withoutDate(QByteArray bytes)
{
    if (bytes.size() > 4)
        std::memset(bytes.data() + 1, 0, 3);
    return bytes;
}

} // namespace

// A program killed anywhere in an import leaves the table as before it or as
// after it, never with part of the file applied: the import runs in a child
// process killed at a chosen step of its way to the disk, then the table is
// opened here as the next start would open it.
TEST_F(Importa, AnImportKilledAnywhereLeavesTheTableBeforeOrAfter)
{
    std::vector<Giorno> days;
    for (int d = 1; d <= 365; ++d)
        days.push_back({ d, QDate(2009, 1, 1).addDays(d - 1), 10, 1 });
    const QString path = creaTem("Lunga.TEM", days);
    QByteArray csv = "NPROG,DATA,MAX,MIN\r\n";
    for (int d = 1; d <= 365; ++d)
        csv += QByteArray::number(d) + ","
            + QDate(2010, 1, 1).addDays(d - 1).toString("dd/MM/yyyy").toLatin1()
            + ",20.5,-3.25\r\n";
    const QString file = creaCsv("Tutto.csv", csv);
    const QByteArray before = bytes(path);

    // Runs the import in a child, killed at the occurrence-th call of step
    // when one is given; the child exits with 0 when the import succeeded.
    const auto inChild = [&](const char *step, int occurrence) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (step) {
                KillAtStep::arm(step, occurrence);
            }
            DBServer table(path, false);
            const Pravello::ImportaCsv::Esito esito = Pravello::ImportaCsv::importa(table, file);
            ::_exit(esito.errore.isEmpty() && esito.applicate == 365 ? 0 : 4);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };
    const int whole = inChild(nullptr, 0);
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0) << "the import itself failed";
    const QByteArray after = bytes(path);
    ASSERT_NE(withoutDate(after), withoutDate(before));

    struct Punto
    {
        const char *step;
        int occurrence;
        bool after;
    };
    // From the first record changed in memory to the removal of the journal.
    const Punto punti[] = { { "record", 1, false }, { "record", 200, false },
        { "journal-body", 1, false }, { "journal", 1, false }, { "data", 1, false },
        { "data", 2, false }, { "header", 1, false }, { "synced", 1, false }, { "done", 1, true } };
    for (const Punto &punto : punti) {
        SCOPED_TRACE(std::string(punto.step) + " " + std::to_string(punto.occurrence));
        writeFileBytes(path, before);
        const int status = inChild(punto.step, punto.occurrence);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the import never reached this step";
        {
            DBServer table(path, false); // the next start opens the table
            ASSERT_TRUE(table.isOpen()) << table.status().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(path)));
        EXPECT_EQ(withoutDate(bytes(path)), withoutDate(punto.after ? after : before));
        QString error;
        const QStringList records = dbfread(path, &error);
        EXPECT_EQ(error, QString());
        ASSERT_EQ(records.size(), 365);
        EXPECT_EQ(records.first().contains("20.5"), punto.after) << records.first().toStdString();
    }
}
