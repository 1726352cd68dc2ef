// The CSV import into the table open in an editor window: each line whose day
// number the table holds overwrites that day's date, maximum and minimum;
// nothing is appended, removed or reordered, and no staging file is left.

#include "tempeditor_fixture.h"

#include "FileSizeLimit.h"
#include "gui/TableErrorReporting.h"
#include "runtime/DBFileSpec.h"
#include "runtime/RuntimeSettings.h"
#include "tempeditor/ImportaCsv.h"
#include "tempeditor/MainWindow.h"
#include "tempeditor/SubTem.h"
#include "tempeditor/UnicaWin.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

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
        { "a header-only file changes nothing", "NPROG,DATA,MAX,MIN\n", {} },
        { "an empty file changes nothing", "", {} },
        { "the first line is never applied", "62,03/03/10,21.5,8.5\n63,04/03/10,1,1\n",
            { { 63, QDate(2010, 3, 4), 1, 1 } } },
        { "empty cells write an empty date and zeros", "h\n65,,,\n\n66,07/03/10,-12.5,-20.5\n",
            { { 65, QDate(), 0, 0 }, { 66, QDate(2010, 3, 7), -12.5, -20.5 } } },
        { "a temperature keeps its first five characters", "h\n66,07/03/10,-12.25,-20.25\n",
            { { 66, QDate(2010, 3, 7), -12.2, -20.2 } } },
        { "quoted cells and a day number with blanks", "h\n\" 60\",\"01/03/11\",\"9.5\",\"-0.5\"\n",
            { { 60, QDate(2011, 3, 1), 9.5, -0.5 } } },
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
    EXPECT_EQ(prompt->shown().size(), 2u);
}

TEST_F(Importa, AValueTheTableRefusesStopsWithOneMessageNamingTheLine)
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
    EXPECT_TRUE(box.text.contains("riga 4")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("r.csv")) << box.text.toStdString();
    EXPECT_TRUE(driverErrors.isEmpty());
    const std::vector<Giorno> rows = contenuto(*editor->server());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].data, QDate(2010, 3, 2)); // before the refused line: applied
    EXPECT_EQ(rows[0].max, 5);
    EXPECT_EQ(rows[1].data, QDate(2009, 3, 3)); // the refused line: not even its date
    EXPECT_EQ(rows[1].max, 1);
    EXPECT_EQ(rows[2].max, 1); // after it: not reached
    EXPECT_TRUE(staging(folder()).isEmpty());
    EXPECT_EQ(editor->server()->orderCount(), 0);
    EXPECT_EQ(editor->server()->recNo(), 1);
}

TEST_F(Importa, ALineTheFileDoesNotTakeStopsWithOneMessageNamingIt)
{
    // A long table whose last days lie further into its file than the
    // import's own small files reach: a size limit then fails only them.
    std::vector<Giorno> days;
    for (int d = 1; d <= 999; ++d)
        days.push_back({ d, QDate(2009, 1, 1).addDays(d - 1), 10, 1 });
    const QString path = creaTem("Lunga.TEM", days);
    const qint64 lastRecord = QFileInfo(path).size() - 1 - 22;
    {
        DBServer copy(path, false);
        ASSERT_TRUE(copy.createIndex(folder() + "Misura.ntx", "NPROG"));
    }
    ASSERT_LT(QFileInfo(folder() + "Misura.ntx").size() + 4096, lastRecord);
    QFile::remove(folder() + "Misura.ntx");

    const DBServer::ErrorHook collector = DBServer::setErrorHook({});
    installTableErrorReporting();
    m_frame = avvia();
    UnicaWin *editor = m_frame->editors().first();
    apri(editor, path);
    prompt->clear();
    const QString csv = creaCsv("l.csv", "NPROG,DATA,MAX,MIN\n1,01/01/10,5,4\n999,02/01/10,7,3\n");
    {
        FileSizeLimit limit(lastRecord);
        importa(editor, csv);
    }
    DBServer::setErrorHook(collector);

    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    const ScriptedPrompt::Shown &box = prompt->shown()[1];
    EXPECT_EQ(box.kind, "error");
    EXPECT_TRUE(box.text.contains("interrotta alla riga 3")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("Lunga.TEM")) << box.text.toStdString();
    EXPECT_TRUE(staging(folder()).isEmpty());
    // Line 2 is applied; line 3 is not, and is not written later either.
    m_frame.reset();
    const std::vector<Giorno> rows = leggi(path);
    ASSERT_EQ(rows.size(), 999u);
    EXPECT_EQ(rows[0].data, QDate(2010, 1, 1));
    EXPECT_EQ(rows[998].data, QDate(2009, 1, 1).addDays(998));
    EXPECT_EQ(rows[998].max, 10);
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
