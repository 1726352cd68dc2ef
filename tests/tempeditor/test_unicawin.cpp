// The editor window: opening a temperature table exclusively, editing it in
// place in the grid, first and last record, refusals, and the end of the
// program from its menu.

#include "tempeditor_fixture.h"

#include "FileSizeLimit.h"
#include "LeftJournal.h"
#include "ObeyFilePermissions.h"
#include "ReportingAsInTheProgram.h"
#include "gui/TableErrorReporting.h"
#include "runtime/DBFileSpec.h"
#include "runtime/TableJournal.h"

#include "gui/TableGrid.h"
#include "tempeditor/App.h"
#include "tempeditor/MainWindow.h"
#include "tempeditor/SubTem.h"
#include "tempeditor/UnicaWin.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QtEndian>

using Pravello::MainWindow;
using Pravello::SubTem;
using Pravello::UnicaWin;

namespace {

// What an independent reader finds in the file, one line per record.
QStringList letti(const QString &path)
{
    QString error;
    const QStringList rows = PravelloTest::dbfread(path, &error);
    EXPECT_FALSE(rows.isEmpty()) << error.toStdString();
    return rows;
}

// Where record recNo's field starting at offset (the deletion flag is 0)
// lies in the table's file.
qint64 posizione(const QString &path, int recNo, int offset)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(12);
    const int headerLength = qFromLittleEndian<quint16>(head.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(head.constData() + 10);
    return headerLength + qint64(recNo - 1) * recordLength + offset;
}

// MAX sits after the flag, NPROG (3) and DATA (8).
constexpr int kMaxOffset = 12;

} // namespace

using Editor = PravelloTest;

TEST_F(Editor, ADamagedTableIsSaidOnceHoweverOftenTheGridShowsIt)
{
    const QString path = creaTemCampione();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const std::pair<int, const char *> danni[]
            = { { 2, "12x.5" }, { 4, "  abc" }, { 6, "1,50 " } };
        for (const auto &[recNo, text] : danni) {
            ASSERT_TRUE(f.seek(posizione(path, recNo, kMaxOffset)));
            f.write(text);
        }
    }
    const ReportingAsInTheProgram reporting;
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    // Shown, scrolled to the end and back, moved to the last and first record.
    for (int i = 0; i < 2; ++i) {
        editor->grid()->grab();
        QApplication::processEvents();
        editor->grid()->scrollToBottom();
        editor->grid()->grab();
        esegui(azione(editor, "Ultimo"));
        esegui(azione(editor, "Primo"));
        editor->grid()->scrollToTop();
        editor->grid()->grab();
        QApplication::processEvents();
    }

    // The open dialog, then one message for the table, naming it and the
    // first damaged record the grid met.
    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_TRUE(prompt->shown()[1].text.startsWith("Tabella Rovigo.TEM danneggiata al record 2"))
        << prompt->shown()[1].text.toStdString();
    EXPECT_TRUE(cell(editor, 1, 2).isEmpty()); // not 12, not 0
}

TEST_F(Editor, AValueTheFileDoesNotTakeIsSaidOnceAndStaysPending)
{
    const QString path = creaTemCampione();
    const ReportingAsInTheProgram reporting;
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    const QByteArray before = bytes(path);
    {
        // Record 5 and those after it cannot be written, as on a full disk.
        FileSizeLimit limit(posizione(path, 5, 0));
        scrivi(editor, 4, 2, "3.7");
        QApplication::processEvents();
    }
    EXPECT_EQ(beeps, 0); // the value was fine: the file did not take it
    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_TRUE(prompt->shown()[1].text.contains("record 5"))
        << prompt->shown()[1].text.toStdString();
    EXPECT_TRUE(prompt->shown()[1].text.contains(QFileInfo(path).fileName()));
    EXPECT_EQ(bytes(path), before);
    // The change was kept: once the disk takes it again, leaving the record writes it.
    EXPECT_EQ(cell(editor, 4, 2), "3.7");
    esegui(azione(editor, "Primo"));
    EXPECT_EQ(prompt->shown().size(), 2u);
    const QStringList rows = letti(path);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[4], "[64, \"2009-03-05\", 3.7, -1.1]");
}

TEST_F(Editor, ClosingOnAChangeTheFileDidNotTakeSaysItIsLost)
{
    const QString path = creaTemCampione();
    const ReportingAsInTheProgram reporting;
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    const QByteArray before = bytes(path);
    {
        FileSizeLimit limit(posizione(path, 5, 0));
        scrivi(editor, 4, 2, "3.7");
        QApplication::processEvents();
        ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
        ASSERT_TRUE(editor->parentWidget()->close());
        QApplication::processEvents();
    }
    // One message for the edit, one for the close that drops it.
    ASSERT_EQ(prompt->shown().size(), 3u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[2].kind, "error");
    // One sentence that names the file once.
    EXPECT_EQ(prompt->shown()[2].text,
        QStringLiteral("L'ultima modifica non è stata salvata: impossibile salvare il record 5: "
                       "errore di scrittura in \"%1\": il disco è pieno.")
            .arg(path));
    EXPECT_EQ(bytes(path), before);
}

TEST_F(Editor, OpenShowsTheTableFromItsFirstRecordWithPathAndWarning)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);

    ASSERT_EQ(prompt->shown().size(), 1u);
    const ScriptedPrompt::Shown &dialog = prompt->shown()[0];
    EXPECT_EQ(dialog.kind, "open");
    EXPECT_EQ(dialog.title, "Sfoglia");
    ASSERT_EQ(prompt->fileDialogs().size(), 1u);
    EXPECT_EQ(prompt->fileDialogs()[0].filter, "File Tem (*.Tem *.TEM *.tem)");
    EXPECT_EQ(QFileInfo(prompt->fileDialogs()[0].start).absolutePath() + "/",
        Pravello::App::dataDirectory());

    ASSERT_TRUE(editor->tabellaAperta());
    EXPECT_EQ(
        editor->findChild<QLabel *>("FtNomeFile")->text(), QFileInfo(path).absoluteFilePath());
    QLabel *warning = editor->findChild<QLabel *>("FtMsg");
    EXPECT_TRUE(warning->isVisibleTo(editor));
    EXPECT_TRUE(
        warning->text().startsWith("ATTENZIONE: le modifiche avranno direttamente effetto! "));
    EXPECT_TRUE(warning->text().contains("Tervanola"));
    EXPECT_TRUE(azione(editor, "Importa")->isEnabled());

    const QAbstractItemModel *model = editor->grid()->model();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 7);
    ASSERT_EQ(model->columnCount(), 4);
    const char *headers[] = { "Nprog:", "Data:", "Max:", "Min:" };
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_EQ(cell(editor, 0, 0), "60");
    EXPECT_EQ(cell(editor, 0, 1), "01/03/2009");
    EXPECT_EQ(cell(editor, 0, 2), "10.3"); // stored 10.25: one decimal shown
    EXPECT_EQ(cell(editor, 0, 3), "-1.5");
    EXPECT_EQ(cell(editor, 6, 2), "16.3");
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    for (int c = 1; c < 4; ++c)
        EXPECT_TRUE(model->flags(model->index(0, c)) & Qt::ItemIsEditable);
    EXPECT_EQ(editor->server()->recNo(), 1);
    // The window opens wide enough for every column.
    QApplication::processEvents();
    EXPECT_LE(editor->grid()->horizontalHeader()->length(), editor->grid()->viewport()->width());
}

TEST_F(Editor, ATypedValueGoesIntoTheFileAtOnceAndUntouchedValuesKeepTwoDecimals)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());

    scrivi(editor, 2, 3, "-10.5"); // a real winter minimum: the file's N 5.2 holds it
    scrivi(editor, 2, 2, "3.7");
    scrivi(editor, 4, 1, "15/04/2010");
    scrivi(editor, 5, 2, "999.5"); // fits the field exactly with one decimal fewer
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(driverErrors.isEmpty()) << driverErrors.join('\n').toStdString();
    EXPECT_EQ(cell(editor, 2, 3), "-10.5");
    EXPECT_EQ(cell(editor, 4, 1), "15/04/2010");

    // Still open in the window: an independent reader finds the changes in the file.
    const QStringList rows = letti(path);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0], "[60, \"2009-03-01\", 10.25, -1.5]");
    EXPECT_EQ(rows[2], "[62, \"2009-03-03\", 3.7, -10.5]");
    EXPECT_EQ(rows[4], "[64, \"2010-04-15\", 14.25, -1.1]");
    EXPECT_EQ(rows[5], "[65, \"2009-03-06\", 999.5, -1.0]");
    EXPECT_EQ(rows[6], "[66, \"2009-03-07\", 16.25, -0.9]");
}

// An Italian types the decimal comma: the cell shows and the file stores the
// number meant, the same as typed with the point.
TEST_F(Editor, ACommaTypedInTheGridIsTheDecimalMark)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());

    scrivi(editor, 2, 2, "23,1");
    scrivi(editor, 2, 3, "-4,75");
    scrivi(editor, 3, 2, "23.1");
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(cell(editor, 2, 2), "23.1");
    EXPECT_EQ(cell(editor, 2, 3), "-4.8"); // the column shows one decimal
    const QStringList rows = letti(path);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[2], "[62, \"2009-03-03\", 23.1, -4.75]");
    EXPECT_TRUE(rows[3].contains(", 23.1, ")) << rows[3].toStdString();
}

// A blank typed in a temperature is refused with the beep as it is typed,
// as the dialogs' number edits refuse it; a pasted number loses only the
// blanks and the line end around it, and one with a blank inside is refused
// whole.
TEST_F(Editor, ABlankTypedInATemperatureIsRefusedAloudAndAPasteLosesOnlyTheBlanksAround)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());

    const struct
    {
        int row;
        const char *typed;
        int beeps;
        const char *stored; // MAX of the row, as dbfread reads it
    } typed[] = { { 0, " 5", 1, "5.0" }, { 1, "5 ", 1, "5.0" }, { 2, "2 5", 1, "25.0" },
        { 3, "2,5", 0, "2.5" } };
    for (const auto &t : typed) {
        SCOPED_TRACE(t.typed);
        beeps = 0;
        scrivi(editor, t.row, 2, QString::fromLatin1(t.typed));
        EXPECT_EQ(beeps, t.beeps);
        const QStringList rows = letti(path);
        ASSERT_EQ(rows.size(), 7);
        EXPECT_TRUE(rows[t.row].contains(QStringLiteral("\", %1, ").arg(t.stored)))
            << rows[t.row].toStdString();
    }

    // Pasted into the cell's editor with the paste keys: what the editor
    // shows then.
    SubTem *grid = editor->grid();
    const auto incolla = [&](int row, const QString &pasted) {
        QString shown;
        nellaCella(editor, row, 3, [&](QLineEdit *edit) {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            shown = edit->text();
        });
        return shown;
    };
    beeps = 0;
    EXPECT_EQ(incolla(4, " -3,5\n").toStdString(), "-3.5");
    EXPECT_EQ(beeps, 0);
    const QString before = cell(editor, 5, 3);
    const QString editing = grid->model()->index(5, 3).data(Qt::EditRole).toString();
    // Refused whole: the editor keeps the cell's own text.
    EXPECT_EQ(incolla(5, "2 5").toStdString(), editing.toStdString());
    EXPECT_EQ(beeps, 1);
    const QStringList rows = letti(path);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_TRUE(rows[4].endsWith(", -3.5]")) << rows[4].toStdString();
    EXPECT_EQ(cell(editor, 5, 3), before);
}

namespace {

// Whether a cell of the grid shows its editor.
bool unaCellaInModifica(SubTem *grid)
{
    for (QLineEdit *edit : grid->viewport()->findChildren<QLineEdit *>())
        if (edit->isVisible())
            return true;
    return false;
}

// Makes (row, column) the grid's selected cell, not edited, and presses the
// paste keys there as a user does.
void incollaNellaCella(UnicaWin *editor, int row, int column, const QString &copied,
    QKeyCombination keys = QKeyCombination(Qt::ControlModifier, Qt::Key_V))
{
    SubTem *grid = editor->grid();
    grid->setCurrentIndex(grid->model()->index(row, column));
    ASSERT_FALSE(unaCellaInModifica(grid));
    QApplication::clipboard()->setText(copied);
    QTest::keyClick(grid, keys.key(), keys.keyboardModifiers());
    EXPECT_FALSE(unaCellaInModifica(grid)) << "the paste left the cell in editing";
}

} // namespace

// The paste keys on a selected cell store the value as typing it does: the
// file holds the very same bytes as after the same value typed, whichever
// paste key is used.
TEST_F(Editor, APasteOnASelectedCellStoresTheValueAsTypingItDoes)
{
    const QString digitato = creaTemCampione(QStringLiteral("Digitato.TEM"));
    const QString incollato = creaTemCampione(QStringLiteral("Incollato.TEM"));
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();

    apri(editor, digitato);
    ASSERT_TRUE(editor->tabellaAperta());
    scrivi(editor, 2, 2, "23,5");
    scrivi(editor, 3, 3, "-4,25");
    scrivi(editor, 4, 1, "15/04/2010");
    ASSERT_EQ(beeps, 0);

    apri(editor, incollato);
    ASSERT_TRUE(editor->tabellaAperta());
    // A spreadsheet's cell comes with its line end, and blanks around are no
    // part of the value, as in the editor's own paste.
    incollaNellaCella(editor, 2, 2, QStringLiteral(" 23,5\n"));
    incollaNellaCella(editor, 3, 3, QStringLiteral("-4,25\r\n"),
        QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert));
    incollaNellaCella(editor, 4, 1, QStringLiteral("15/04/2010\t"));
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(driverErrors.isEmpty()) << driverErrors.join('\n').toStdString();
    EXPECT_EQ(cell(editor, 2, 2), "23.5");
    EXPECT_EQ(cell(editor, 3, 3), "-4.3"); // the column shows one decimal
    EXPECT_EQ(cell(editor, 4, 1), "15/04/2010");
    // Still open in the window: the changes are in the file.
    EXPECT_EQ(bytes(incollato), bytes(digitato));
    const QStringList rows = letti(incollato);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[2], "[62, \"2009-03-03\", 23.5, -1.3]");
    EXPECT_EQ(rows[3], "[63, \"2009-03-04\", 13.25, -4.25]");
    EXPECT_EQ(rows[4], "[64, \"2010-04-15\", 14.25, -1.1]");
    EXPECT_TRUE(prompt->shown().size() == 2u) << "no box besides the two open dialogs";
}

struct PasteRefused
{
    const char *name;
    int column;
    const char *copied;
    bool box; // said in a box besides the beep
};

void PrintTo(const PasteRefused &c, std::ostream *os)
{
    *os << c.name;
}

class PasteIntoACell : public PravelloTest, public ::testing::WithParamInterface<PasteRefused>
{
};

// A paste the cell refuses beeps, leaves the cell and the file byte for byte
// as they were, and leaves the cell's editor closed; a text copied from more
// than one cell is refused before any of it is read, and said why.
TEST_P(PasteIntoACell, ARefusedPasteBeepsAndChangesNothing)
{
    const PasteRefused &c = GetParam();
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    prompt->clear();
    const QByteArray before = bytes(path);
    const QString shown = cell(editor, 1, c.column);

    incollaNellaCella(editor, 1, c.column, QString::fromUtf8(c.copied));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(cell(editor, 1, c.column), shown);
    EXPECT_EQ(bytes(path), before);
    if (c.box) {
        ASSERT_EQ(prompt->shown().size(), 1u);
        EXPECT_EQ(prompt->shown().front().kind, "error");
        EXPECT_EQ(prompt->shown().front().title, "Incolla");
        EXPECT_EQ(prompt->shown().front().text, TableGrid::oneValueOnly());
    } else {
        EXPECT_TRUE(prompt->shown().empty()) << prompt->texts().join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, PasteIntoACell,
    ::testing::Values(
        // The check of a typed value refuses what is no number, a blank
        // inside one and a second mark among them, and what the field
        // cannot hold as written.
        PasteRefused { "BlankInsideANumber", 2, "2 5", false },
        PasteRefused { "TwoDecimalMarks", 3, "2,5.1", false },
        PasteRefused { "NoNumber", 2, "abc", false },
        PasteRefused { "TooWideForTheField", 2, "1234.5", false },
        PasteRefused { "NoSuchDate", 1, "31/02/2009", false },
        // Nothing to paste, and a cell that takes no edit.
        PasteRefused { "NothingCopied", 2, "", false },
        PasteRefused { "OnlyBlanksCopied", 2, " \n", false },
        PasteRefused { "TheDayNumber", 0, "61", false },
        // Several cells: one value per cell, the rest would go unseen.
        PasteRefused { "TwoRows", 2, "5\n6\n", true },
        PasteRefused { "TwoColumns", 2, "5\t6", true },
        PasteRefused { "TwoDates", 1, "01/03/2009\r\n02/03/2009", true }),
    [](const ::testing::TestParamInfo<PasteRefused> &info) { return info.param.name; });

TEST_F(Editor, AValueTheFieldCannotHoldIsRefusedWithABeepAndChangesNothing)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    const QByteArray before = bytes(path);

    const struct
    {
        int column;
        const char *typed;
    } refused[] = { { 2, "123456" }, { 3, "abc" }, { 1, "31/02/2009" },
        // The field holds five characters: these would be stored as 1235 and -100.
        { 2, "1234.5" }, { 3, "-99.99" } };
    int expectedBeeps = 0;
    for (const auto &r : refused) {
        SCOPED_TRACE(r.typed);
        const QString shown = cell(editor, 1, r.column);
        scrivi(editor, 1, r.column, r.typed);
        EXPECT_EQ(beeps, ++expectedBeeps);
        EXPECT_EQ(cell(editor, 1, r.column), shown);
    }
    EXPECT_EQ(bytes(path), before);
    EXPECT_TRUE(prompt->shown().size() == 1u) << "no box besides the open dialog";
}

TEST_F(Editor, ATableWhoseHeaderDisagreesWithItsSizeIsNotOpenedAndStaysByteForByte)
{
    // The sample's header counts 7 records: a file cut short after 5, and a
    // file holding two whole records past a count of 5.
    const struct
    {
        const char *name;
        quint32 count; // written into the header
        int recordsKept; // whole records left in the file
        const char *message; // the refusal, naming the table once
    } cases[] = {
        { "Corta.TEM", 7, 5,
            "Il file \"Corta.TEM\" è danneggiato: registra 7 record ma ne contiene per intero "
            "solo 5. La tabella non viene aperta: modificarla ne perderebbe dei giorni; il file "
            "resta com'è." },
        { "Lunga.TEM", 5, 7,
            "Il file \"Lunga.TEM\" è danneggiato: registra 5 record ma ne contiene per intero 7. "
            "La tabella non viene aperta: modificarla ne perderebbe dei giorni; il file resta "
            "com'è." },
    };
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = creaTemCampione(c.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(posizione(path, c.recordsKept + 1, 0)));
            ASSERT_TRUE(f.seek(4));
            char count[4];
            qToLittleEndian(c.count, count);
            ASSERT_EQ(f.write(count, 4), 4);
        }
        const QByteArray before = bytes(path);
        prompt->clear();
        apri(editor, path);

        EXPECT_FALSE(editor->tabellaAperta());
        EXPECT_EQ(editor->grid()->model(), nullptr);
        EXPECT_FALSE(azione(editor, "Importa")->isEnabled());
        EXPECT_TRUE(editor->findChild<QLabel *>("FtNomeFile")->text().isEmpty());
        // The open dialog, then one message naming the file and why.
        ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
        EXPECT_EQ(prompt->shown()[1].kind, "error");
        EXPECT_EQ(prompt->shown()[1].text.toStdString(), std::string(c.message));
        EXPECT_EQ(beeps, 0);
        // Nothing was written, and nothing holds the file.
        EXPECT_EQ(bytes(path), before);
        DBServer again(path, false);
        EXPECT_TRUE(again.isOpen()) << again.status().toStdString();
    }
}

TEST_F(Editor, AJournalOfAnotherTableIsSetAsideAndSaidOnceAndTheTableOpensUntouched)
{
    // The journal of a twin table (same layout and days, another file)
    // copied beside the one the user opens: it must never be played back.
    const QString path = creaTemCampione();
    const QString twin = creaTemCampione(QStringLiteral("Gemella.TEM"));
    const QByteArray journalBytes = leaveJournal(twin, journalOfAGroup(twin));
    ASSERT_FALSE(HasFailure());
    const QString journal = TableJournal::pathFor(path);
    ASSERT_TRUE(QFile::rename(TableJournal::pathFor(twin), journal));
    const QByteArray before = bytes(path);
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);

    ASSERT_TRUE(editor->tabellaAperta());
    const QString aside = journal + QStringLiteral("-scartato");
    // The open dialog, then one warning naming the table, where the journal
    // went, and what the table may hold.
    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[1].kind, "warning");
    EXPECT_EQ(prompt->shown()[1].title, "Attenzione!!");
    EXPECT_EQ(prompt->shown()[1].text,
        QStringLiteral("Il giornale delle modifiche interrotte della tabella Rovigo.TEM è stato "
                       "scritto per un altro file: non è stato usato ed è stato messo da parte in "
                       "\"%1\", e la tabella, lasciata com'è, può contenere una parte della "
                       "modifica interrotta.")
            .arg(aside));
    EXPECT_TRUE(driverErrors.isEmpty()) << driverErrors.join('\n').toStdString();
    EXPECT_EQ(bytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(bytes(aside), journalBytes);

    // Said once: opening the table again finds nothing to say.
    prompt->clear();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    EXPECT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(bytes(path), before);
}

TEST_F(Editor, AReadOnlyTableSaysSoAndOpensForReadingOnly)
{
    const ObeyFilePermissions asAUser;
    if (!asAUser.enforced())
        GTEST_SKIP() << asAUser.whyNot().toStdString();
    const QString path = creaTemCampione();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = bytes(path);
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);

    ASSERT_TRUE(editor->tabellaAperta());
    EXPECT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    QLabel *notice = editor->findChild<QLabel *>("FtMsg");
    EXPECT_TRUE(notice->isVisibleTo(editor));
    EXPECT_EQ(notice->text(),
        QStringLiteral("SOLA LETTURA: il file non può essere modificato; la tabella è aperta "
                       "soltanto in lettura."));
    EXPECT_TRUE(editor->windowTitle().contains("sola lettura"))
        << editor->windowTitle().toStdString();
    EXPECT_EQ(
        editor->findChild<QLabel *>("FtNomeFile")->text(), QFileInfo(path).absoluteFilePath());
    // The days are shown; none can be changed, and no import is offered.
    const QAbstractItemModel *model = editor->grid()->model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->rowCount(), 7);
    EXPECT_EQ(cell(editor, 0, 2), "10.3");
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(model->flags(model->index(0, c)) & Qt::ItemIsEditable) << c;
    EXPECT_FALSE(azione(editor, "Importa")->isEnabled());
    esegui(azione(editor, "Ultimo"));
    esegui(azione(editor, "Primo"));
    EXPECT_EQ(bytes(path), before);

    // A writable table opened next in the same window gets the usual warning.
    apri(editor, creaTemCampione("Scrivibile.TEM"));
    ASSERT_TRUE(editor->tabellaAperta());
    EXPECT_EQ(notice->text(),
        QStringLiteral("ATTENZIONE: le modifiche avranno direttamente effetto! Tervanola legge "
                       "queste tabelle: non deve essere in uso mentre vengono modificate."));
    EXPECT_FALSE(editor->windowTitle().contains("sola lettura"));
    EXPECT_TRUE(azione(editor, "Importa")->isEnabled());
}

TEST_F(Editor, EveryTextOfTheWindowReachesAScreenReader)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    QLabel *pathLine = editor->findChild<QLabel *>("FtNomeFile");
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(pathLine);
    ASSERT_NE(line, nullptr);
    const QString empty = line->text(QAccessible::Name);
    EXPECT_FALSE(empty.isEmpty());

    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    EXPECT_TRUE(line->text(QAccessible::Name).contains(QFileInfo(path).absoluteFilePath()))
        << line->text(QAccessible::Name).toStdString();
    // Every text shown in the window is read out as it is shown.
    for (QLabel *label : editor->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(editor) || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->objectName().toStdString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->text(QAccessible::Name).contains(label->text())
            || iface->text(QAccessible::Description).contains(label->text()))
            << iface->text(QAccessible::Name).toStdString();
    }

    // A table closed by a failed open is no longer named.
    prompt->clear();
    apri(editor, creaCsv("Rotta.TEM", QByteArray("non una tabella")));
    EXPECT_FALSE(editor->tabellaAperta());
    EXPECT_EQ(line->text(QAccessible::Name), empty);
}

TEST_F(Editor, FirstAndLastMoveTheCursorAndTheGridFollows)
{
    const QString path = creaTem("Deleted.TEM",
        { { 60, QDate(2009, 3, 1), 1, 0, true }, { 61, QDate(2009, 3, 2), 2, 0 },
            { 62, QDate(2009, 3, 3), 3, 0 }, { 63, QDate(2009, 3, 4), 4, 0, true } });
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    // The deleted records are neither shown nor reached.
    ASSERT_EQ(editor->grid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(editor, 0, 0), "61");
    esegui(azione(editor, "Ultimo"));
    EXPECT_EQ(editor->server()->recNo(), 3);
    EXPECT_EQ(editor->grid()->currentIndex().row(), 1);
    esegui(azione(editor, "Primo"));
    EXPECT_EQ(editor->server()->recNo(), 2);
    EXPECT_EQ(editor->grid()->currentIndex().row(), 0);
}

TEST_F(Editor, ACancelledOrMissingChoiceChangesNothing)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    ASSERT_TRUE(editor->tabellaAperta());
    esegui(azione(editor, "Ultimo"));

    prompt->cancelFile();
    esegui(azione(editor, "Apri"));
    prompt->chooseFile(folder() + "Nessuna.TEM");
    esegui(azione(editor, "Apri"));

    EXPECT_TRUE(editor->tabellaAperta());
    EXPECT_EQ(editor->server()->recNo(), 7);
    EXPECT_EQ(
        editor->findChild<QLabel *>("FtNomeFile")->text(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(prompt->shown().size(), 3u); // the three open dialogs, no message
    EXPECT_FALSE(QFileInfo::exists(folder() + "Nessuna.TEM"));
}

TEST_F(Editor, OpeningAnotherTableOrTheSameAgainStartsFromItsFirstRecord)
{
    const QString first = creaTemCampione("Rovigo.TEM");
    const QString second = creaTemCampione("+ Mio campo.tem");
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, first);
    esegui(azione(editor, "Ultimo"));
    apri(editor, first);
    ASSERT_TRUE(editor->tabellaAperta());
    EXPECT_EQ(editor->server()->recNo(), 1);

    apri(editor, second);
    ASSERT_TRUE(editor->tabellaAperta());
    EXPECT_EQ(
        editor->findChild<QLabel *>("FtNomeFile")->text(), QFileInfo(second).absoluteFilePath());
    EXPECT_TRUE(editor->findChild<QLabel *>("FtMsg")->isVisibleTo(editor));
    // The first table was let go.
    DBServer other(first, false);
    EXPECT_TRUE(other.isOpen()) << other.status().toStdString();
}

TEST_F(Editor, ATableHeldByAnotherWindowIsRefusedUntilThatWindowCloses)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *first = frame->editors().first();
    apri(first, path);
    ASSERT_TRUE(first->tabellaAperta());

    UnicaWin *second = frame->Riapri();
    apri(second, path);
    EXPECT_FALSE(second->tabellaAperta());
    ASSERT_EQ(prompt->shown().size(), 3u);
    EXPECT_EQ(prompt->shown()[2].kind, "error");
    EXPECT_TRUE(prompt->shown()[2].text.contains(QFileInfo(path).fileName()))
        << prompt->shown()[2].text.toStdString();
    EXPECT_TRUE(second->findChild<QLabel *>("FtNomeFile")->text().isEmpty());
    EXPECT_FALSE(second->findChild<QLabel *>("FtMsg")->isVisibleTo(second));
    EXPECT_FALSE(azione(second, "Importa")->isEnabled());
    EXPECT_EQ(second->grid()->model(), nullptr);
    EXPECT_TRUE(first->tabellaAperta());

    // Closing the first window lets the table go.
    ASSERT_TRUE(first->parentWidget()->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->editors().size() == 1; }));
    apri(second, path);
    EXPECT_TRUE(second->tabellaAperta());
}

TEST_F(Editor, ATableHeldByAnotherProgramIsRefusedWithAMessage)
{
    const QString path = creaTemCampione();
    // Tervanola holds the province's table shared while it computes a day.
    QProcess holder;
    holder.start(python(),
        { "-c",
            "import fcntl, sys\n"
            "f = open(sys.argv[1], 'rb')\n"
            "fcntl.flock(f, fcntl.LOCK_SH)\n"
            "print('held', flush=True)\n"
            "sys.stdin.read()\n",
            path });
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");

    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);
    EXPECT_FALSE(editor->tabellaAperta());
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_TRUE(prompt->shown()[1].text.contains("altro programma"))
        << prompt->shown()[1].text.toStdString();

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    apri(editor, path);
    EXPECT_TRUE(editor->tabellaAperta());
}

TEST_F(Editor, AFileThatIsNoTemperatureTableIsRefusedWithAMessage)
{
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(folder() + "Province.TEM", { { "NOME", 'C', 20, 0 } }));
    creaCsv("Rotta.TEM", QByteArray("questo non \xe8 un file dBASE"));
    const QString cases[] = { folder() + "Province.TEM", folder() + "Rotta.TEM" };
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, creaTemCampione());
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        prompt->clear();
        apri(editor, path);
        EXPECT_FALSE(editor->tabellaAperta());
        ASSERT_EQ(prompt->shown().size(), 2u);
        EXPECT_EQ(prompt->shown()[1].kind, "error");
        EXPECT_TRUE(prompt->shown()[1].text.contains(path))
            << prompt->shown()[1].text.toStdString();
        EXPECT_FALSE(azione(editor, "Importa")->isEnabled());
        esegui(azione(editor, "Primo"));
    }
    // The refused file is not held.
    DBServer province(folder() + "Province.TEM", false);
    EXPECT_TRUE(province.isOpen());
}

TEST_F(Editor, EsciAsksAndOnlyYesEndsTheProgram)
{
    const QString path = creaTemCampione();
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    apri(editor, path);

    prompt->answerNo();
    esegui(azione(editor, "Esci"));
    const ScriptedPrompt::Shown &asked = prompt->shown().back();
    EXPECT_EQ(asked.kind, "question");
    EXPECT_EQ(asked.title, "Uscita dal programma!!");
    EXPECT_EQ(asked.text, " Confermi? ");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(editor->tabellaAperta());

    prompt->answerYes();
    esegui(azione(editor, "Esci"));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->editors().isEmpty(); }));
    DBServer again(path, false);
    EXPECT_TRUE(again.isOpen());
    EXPECT_TRUE(prompt->allAnswersUsed());
}
