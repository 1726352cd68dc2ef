#include "gui/Beep.h"
#include "gui/TableGrid.h"
#include "gui/TableGridModel.h"
#include "runtime/DBFileSpec.h"
#include "runtime/RuntimeSettings.h"

#include "FailingReads.h"
#include "FileSizeLimit.h"
#include "ScriptedPrompt.h"
#include "Seam.h"
#include "TempDataDir.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A small temperature-like table in a fresh data folder: a date, two numbers,
// a text and a logical per record.
class TableGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RuntimeSettings::setDefault(m_data.zolvena());
        RuntimeSettings::setExclusive(false);
        RuntimeSettings::setDeleted(true);
        path = m_data.zolvena() + "Temper.dbf";
        DBFileSpec spec;
        ASSERT_TRUE(spec.create(path,
            { { "DATA", 'D', 8, 0 }, { "MAX", 'N', 5, 1 }, { "MIN", 'N', 5, 1 },
                { "NOTA", 'C', 6, 0 }, { "VALIDO", 'L', 1, 0 } }))
            << spec.error().toStdString();
    }
    void TearDown() override { RuntimeSettings::setDefault(QString()); }

    void fill(int days)
    {
        DBServer db(path);
        for (int d = 0; d < days; ++d) {
            EXPECT_TRUE(db.append());
            EXPECT_TRUE(db.fieldPut("DATA", QDate(2024, 1, 1).addDays(d)));
            EXPECT_TRUE(db.fieldPut("MAX", 10.0 + d % 20));
            EXPECT_TRUE(db.fieldPut("MIN", -2.5));
            EXPECT_TRUE(db.fieldPut("NOTA", QStringLiteral("g%1").arg(d + 1)));
            EXPECT_TRUE(db.fieldPut("VALIDO", d % 2 == 0));
        }
    }

    static std::vector<TableGridColumn> columns()
    {
        return { { "DATA", "Data", 10, false }, { "MAX", "Max", 5, true },
            { "MIN", "Min", 5, true, 0 }, { "NOTA", "Nota", 6, true },
            { "VALIDO", "Valido", 2, true },
            { "DATA", "Giorno", 3, false, -1,
                [](const QVariant &v) { return QString::number(v.toDate().day()); } } };
    }

    QByteArray fileBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString path;
    QStringList errors;
    int beeps = 0;

private:
    TempDataDir m_data;
    const Seam<DBServer::ErrorHook> m_errorHook { DBServer::setErrorHook,
        [this](const QString &m) { errors << m; } };
    const Seam<std::function<void()>> m_beep { Beep::install, [this] { ++beeps; } };
};

QString cell(const TableGridModel &m, int row, int column)
{
    return m.data(m.index(row, column)).toString();
}

TEST_F(TableGridTest, PassesTheModelTesterThroughMovesEditsAppendsAndDeletions)
{
    fill(150); // more rows than one block
    DBServer db(path);
    TableGridModel model(db, columns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 150);
    ASSERT_EQ(model.columnCount(), 6);
    for (int r = 0; r < model.rowCount(); r += 37)
        model.goToRow(r);
    EXPECT_TRUE(model.setData(model.index(3, 1), "21.5"));
    ASSERT_TRUE(db.append());
    ASSERT_TRUE(db.fieldPut("DATA", QDate(2024, 6, 1)));
    db.goTo(10);
    ASSERT_TRUE(db.deleteRecord());
    {
        DBServer other(path);
        ASSERT_TRUE(other.append());
        other.goTo(20);
        ASSERT_TRUE(other.deleteRecord());
        ASSERT_TRUE(other.commit());
    }
    EXPECT_EQ(model.rowCount(), 150);
}

TEST_F(TableGridTest, ShowsNumbersWithTheirDecimalsDatesAsTextAndAppliesDisplayRules)
{
    fill(2);
    {
        DBServer db(path);
        db.goTo(2);
        ASSERT_TRUE(db.fieldPut("MAX", 999.9));
        ASSERT_TRUE(db.fieldPut("MIN", -0.4)); // rounds to zero with no decimals
        ASSERT_TRUE(db.fieldPut("DATA", QDate()));
    }
    DBServer db(path);
    TableGridModel model(db, columns());
    EXPECT_EQ(cell(model, 0, 0), "01/01/2024");
    EXPECT_EQ(cell(model, 0, 1), "10.0");
    EXPECT_EQ(cell(model, 0, 2), "-3"); // column shows no decimals: -2.5 away from zero
    EXPECT_EQ(cell(model, 0, 3), "g1");
    EXPECT_EQ(cell(model, 0, 4), "T");
    EXPECT_EQ(cell(model, 0, 5), "1");
    EXPECT_EQ(cell(model, 1, 0), "");
    EXPECT_EQ(cell(model, 1, 1), "999.9");
    EXPECT_EQ(cell(model, 1, 2), "0");
    EXPECT_EQ(cell(model, 1, 4), "F");
    // Editing shows the value at the field's precision, whatever the column shows.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toString(), "-2.5");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Min");
    EXPECT_EQ(model.data(model.index(0, 3), TableGridModel::FieldLengthRole).toInt(), 6);
    // A number wider than its column's text is still shown whole.
    EXPECT_EQ(TableGridModel::standardText({ "X", 'N', 3, 0 }, 123456.0), "123456");
}

// A heading shows its caption and nothing else: no role of it, the tooltip
// above all, gives away the field's name behind the column.
TEST_F(TableGridTest, HeadingsShowTheirCaptionAndNeverTheFieldName)
{
    fill(1);
    DBServer db(path);
    TableGridModel model(db, columns());
    TableGrid grid("Grid", "Temperature", nullptr);
    grid.setTableModel(&model);
    const QAbstractItemModel *shown = grid.horizontalHeader()->model();
    ASSERT_EQ(shown, &model);
    for (int c = 0; c < model.columnCount(); ++c) {
        const TableGridColumn &column = model.columns()[size_t(c)];
        SCOPED_TRACE(column.caption.toStdString());
        EXPECT_EQ(shown->headerData(c, Qt::Horizontal).toString(), column.caption);
        EXPECT_FALSE(shown->headerData(c, Qt::Horizontal, Qt::ToolTipRole).isValid());
        for (int role = 0; role < Qt::UserRole + 8; ++role) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                continue;
            EXPECT_NE(shown->headerData(c, Qt::Horizontal, role).toString(), column.field)
                << "role " << role;
        }
    }
}

TEST_F(TableGridTest, OnlyEditableColumnsOfAWritableServerAreEditable)
{
    fill(1);
    DBServer db(path);
    TableGridModel model(db, columns());
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), "02/02/2024"));

    DBServer readOnly(path, true, true);
    TableGridModel view(readOnly, columns());
    EXPECT_FALSE(view.flags(view.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(view.setData(view.index(0, 1), "3"));
}

TEST_F(TableGridTest, AnEditIsWrittenAndCommittedAtOnce)
{
    fill(5);
    DBServer db(path);
    TableGridModel model(db, columns());
    model.goToRow(0);
    EXPECT_TRUE(model.setData(model.index(3, 1), "12,5")); // comma as decimal mark
    EXPECT_TRUE(model.setData(model.index(3, 3), QString::fromUtf8("più")));
    EXPECT_TRUE(model.setData(model.index(3, 4), "f"));
    EXPECT_EQ(model.currentRow(), 3);
    EXPECT_EQ(db.recNo(), 4);
    EXPECT_EQ(cell(model, 3, 1), "12.5");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    DBServer second(path, true, true);
    second.goTo(4);
    EXPECT_DOUBLE_EQ(second.fieldGet("MAX").toDouble(), 12.5);
    EXPECT_EQ(second.fieldGet("NOTA").toString(), QString::fromUtf8("più   "));
    EXPECT_FALSE(second.fieldGet("VALIDO").toBool());

    QProcess probe;
    probe.start("/usr/bin/python3", { "-c", "import dbfread" });
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-dbfread is not installed";
    const char *script = "import dbfread, json, sys\n"
                         "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                         "print(json.dumps([dict(r) for r in t], default=str))\n";
    QProcess python;
    python.start("/usr/bin/python3", { "-c", script, path });
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray records = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(records.size(), 5);
    const QJsonObject r = records[3].toObject();
    EXPECT_DOUBLE_EQ(r["MAX"].toDouble(), 12.5);
    EXPECT_EQ(r["NOTA"].toString(), QString::fromUtf8("più"));
    EXPECT_FALSE(r["VALIDO"].toBool());
}

TEST_F(TableGridTest, ARefusedEditBeepsAndLeavesFileAndCellAsTheyWere)
{
    fill(3);
    const QByteArray before = fileBytes();
    DBServer db(path);
    TableGridModel model(db, columns());
    const struct
    {
        int column;
        const char *text;
    } refused[] = {
        { 1, "abc" }, // not a number
        { 1, "123456" }, // too wide for N 5.1 even without decimals
        { 1, "12.5.3" },
        { 1, "1234.5" }, // the field could keep it only as 1235 (or 1234)
        { 1, "12.34" }, // one decimal too many: 12.3 is another number
        { 1, "0.0000000001" }, // would be stored as 0.0
        { 0, "02/02/2024" }, // a read-only column
        { 3, "settimo" }, // seven characters in a field of six
        { 4, "forse" },
    };
    int expectedBeeps = 0;
    for (const auto &c : refused) {
        SCOPED_TRACE(c.text);
        const QString shown = cell(model, 1, c.column);
        EXPECT_FALSE(model.setData(model.index(1, c.column), QString::fromUtf8(c.text)));
        EXPECT_EQ(cell(model, 1, c.column), shown);
        if (model.flags(model.index(1, c.column)) & Qt::ItemIsEditable)
            ++expectedBeeps;
        EXPECT_EQ(beeps, expectedBeeps);
    }
    db.close();
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TableGridTest, ARefusedDateBeeps)
{
    // The date column is made editable here: a date that does not exist is refused.
    fill(1);
    const QByteArray before = fileBytes();
    DBServer db(path);
    TableGridModel model(db, { { "DATA", "Data", 10, true } });
    EXPECT_FALSE(model.setData(model.index(0, 0), "31/02/2024"));
    EXPECT_FALSE(model.setData(model.index(0, 0), "domani"));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(cell(model, 0, 0), "01/01/2024");
    EXPECT_TRUE(model.setData(model.index(0, 0), "29/02/2024"));
    EXPECT_EQ(cell(model, 0, 0), "29/02/2024");
    db.close();
    EXPECT_NE(fileBytes(), before);
}

TEST_F(TableGridTest, FollowsAppendsAndDeletionsMadeByAnotherServer)
{
    fill(3);
    DBServer db(path);
    TableGridModel model(db, columns());
    ASSERT_EQ(model.rowCount(), 3);
    DBServer other(path);
    ASSERT_TRUE(other.append());
    ASSERT_TRUE(other.fieldPut("DATA", QDate(2024, 3, 1)));
    ASSERT_TRUE(other.fieldPut("MAX", 33.3));
    ASSERT_TRUE(other.commit());
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(model, 3, 0), "01/03/2024");
    EXPECT_EQ(cell(model, 3, 1), "33.3");

    other.goTo(2);
    ASSERT_TRUE(other.deleteRecord());
    ASSERT_TRUE(other.commit());
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(cell(model, 1, 3), "g3");
    EXPECT_EQ(model.recNoOfRow(1), 3);

    // A value changed elsewhere is shown too.
    other.goTo(1);
    ASSERT_TRUE(other.fieldPut("NOTA", "nuovo"));
    ASSERT_TRUE(other.commit());
    EXPECT_EQ(cell(model, 0, 3), "nuovo");
}

TEST_F(TableGridTest, TheServerRecordAndTheGridRowAreOne)
{
    fill(4);
    DBServer db(path);
    TableGridModel model(db, columns());
    TableGrid grid("GrigliaProva", "Prova", nullptr);
    grid.setTableModel(&model);
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    db.goTo(3);
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(model.index(1, 0));
    EXPECT_EQ(db.recNo(), 2);
    db.goBottom();
    EXPECT_EQ(grid.currentIndex().row(), 3);
    ASSERT_TRUE(db.append()); // the new record is current and shown
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(grid.currentIndex().row(), 4);

    // A double click on a read-only cell makes its row current and reports it.
    QSignalSpy clicks(&grid, &TableGrid::CellDoubleClick);
    const QRect r = grid.visualRect(model.index(0, 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 0);
    EXPECT_EQ(db.recNo(), 1);
}

TEST_F(TableGridTest, TypingInACellWritesIt)
{
    fill(3);
    DBServer db(path);
    TableGridModel model(db, columns());
    TableGrid grid("GrigliaProva", "Prova", nullptr);
    grid.setTableModel(&model);
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_GT(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance("01/01/2024"));

    grid.setCurrentIndex(model.index(2, 3));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto *edit = grid.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 6);
    EXPECT_EQ(edit->accessibleName(), "Nota");
    edit->selectAll();
    QTest::keyClicks(edit, "piove!!");
    EXPECT_EQ(edit->text(), "piove!");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits from a queued call
    EXPECT_EQ(cell(model, 2, 3), "piove!");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor

    grid.setCurrentIndex(model.index(2, 1));
    QTest::keyClick(&grid, Qt::Key_F2);
    edit = grid.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "caldo");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(cell(model, 2, 1), "12.0");

    DBServer second(path, true, true);
    second.goTo(3);
    EXPECT_EQ(second.fieldGet("NOTA").toString(), "piove!");
}

// A number is typed in a cell with either decimal mark and shows the point;
// a second mark beeps and is not taken, so the digits typed after it never
// close up into another number. A decimal the field cannot hold is refused
// when the cell is done, as any value it cannot hold.
TEST_F(TableGridTest, ACommaTypedInACellIsTheDecimalMark)
{
    fill(3);
    DBServer db(path);
    TableGridModel model(db, columns());
    TableGrid grid("GrigliaProva", "Prova", nullptr);
    grid.setTableModel(&model);
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    const struct
    {
        int row;
        int column;
        const char *typed;
        const char *shown;
        int beeps;
        double stored;
    } cases[] = {
        { 0, 1, "23,1", "23.1", 0, 23.1 },
        { 1, 1, ",5", ".5", 0, 0.5 },
        { 2, 1, "2,5,", "2.5", 1, 2.5 },
        { 0, 2, "-4,7", "-4.7", 0, -4.7 },
        { 1, 2, "1.,5", "1.5", 1, 1.5 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        beeps = 0;
        grid.setCurrentIndex(model.index(c.row, c.column));
        QTest::keyClick(&grid, Qt::Key_F2);
        auto *edit = grid.findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(beeps, c.beeps);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits from a queued call
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
        EXPECT_EQ(beeps, c.beeps);
        DBServer reader(path, true, true);
        reader.goTo(c.row + 1);
        EXPECT_DOUBLE_EQ(reader.fieldGet(c.column == 1 ? "MAX" : "MIN").toDouble(), c.stored);
    }

    // Two decimals in a field of one: refused whole when the cell is done.
    const QByteArray before = fileBytes();
    beeps = 0;
    grid.setCurrentIndex(model.index(2, 2));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto *edit = grid.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "-4,75");
    EXPECT_EQ(edit->text(), "-4.75");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(fileBytes(), before);
}

// A text pasted on a selected cell is the cell's value whole or nothing: one
// longer than its text field is refused with a beep, never stored cut to the
// field's width; one that fits is stored as typed.
TEST_F(TableGridTest, APasteLongerThanItsTextFieldIsRefusedNeverCut)
{
    ScriptedPrompt::Scope prompt;
    fill(3);
    DBServer db(path);
    TableGridModel model(db, columns());
    TableGrid grid("GrigliaProva", "Prova", nullptr);
    grid.setTableModel(&model);
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto incolla = [&](int row, const QString &copied) {
        grid.setCurrentIndex(model.index(row, 3));
        QGuiApplication::clipboard()->setText(copied);
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    };

    const QByteArray before = fileBytes();
    const QString shown = cell(model, 1, 3);
    incolla(1, "settimo"); // seven characters in a field of six
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(cell(model, 1, 3), shown);
    EXPECT_EQ(fileBytes(), before);

    incolla(2, QString::fromUtf8(" sesto!\n"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(cell(model, 2, 3), "sesto!");
    DBServer reader(path, true, true);
    reader.goTo(3);
    EXPECT_EQ(reader.fieldGet("NOTA").toString(), "sesto!");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(prompt->shown().empty()) << prompt->texts().join('\n').toStdString();
}

TEST_F(TableGridTest, ReadsOnlyTheRowsInView)
{
    fill(3000);
    DBServer db(path);
    TableGridModel model(db, columns());
    TableGrid grid("GrigliaProva", "Prova", nullptr);
    grid.setTableModel(&model);
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    db.goBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 2999);
    EXPECT_LT(model.rowsRead(), 400);
}

} // namespace

namespace {
// Where record recNo's field at offset (the deletion flag is 0) lies in the file.
qint64 offsetOf(const QString &file, int recNo, int offset)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(12);
    return qFromLittleEndian<quint16>(head.constData() + 8)
        + qint64(recNo - 1) * qFromLittleEndian<quint16>(head.constData() + 10) + offset;
}
} // namespace

TEST_F(TableGridTest, DamagedCellsAreReportedOnceForTheWholeTable)
{
    fill(150);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // MAX follows the flag and DATA; DATA of a later record is no date.
        for (int recNo : { 3, 80, 140 }) {
            ASSERT_TRUE(f.seek(offsetOf(path, recNo, 9)));
            f.write("1x.5 ");
        }
        ASSERT_TRUE(f.seek(offsetOf(path, 120, 1)));
        f.write("2024xx01");
    }
    DBServer db(path);
    TableGridModel model(db, columns());
    QSignalSpy failed(&model, &TableGridModel::failed);
    for (int pass = 0; pass < 3; ++pass) {
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c));
        }
        model.goToRow(pass == 1 ? 2 : 119); // the current row is read from the server
    }
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(
        failed.at(0).at(0).toString().startsWith("Tabella Temper.dbf danneggiata al record 3"))
        << failed.at(0).at(0).toString().toStdString();
    EXPECT_TRUE(cell(model, 2, 1).isEmpty()); // neither 1 nor 0
    EXPECT_TRUE(cell(model, 119, 0).isEmpty());
}

// A row the disk does not give shows blank, and is said once: never a row
// of blanks passed off as the record, nor the end of the table.
TEST_F(TableGridTest, ARowTheDiskCannotReadIsReportedOnce)
{
    fill(150);
    DBServer db(path);
    TableGridModel model(db, columns());
    QSignalSpy failed(&model, &TableGridModel::failed);
    const auto disco = FailingReads::ofRecords(path, 80, 80);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.data(model.index(r, c));
    EXPECT_TRUE(cell(model, 79, 1).isEmpty());
    EXPECT_EQ(cell(model, 80, 1), "10.0"); // the rows after it are read
    const QString said = FailingReads::sentenceFor(path);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString().toStdString(), said.toStdString());
    // Listed afresh, as after a change of the file, the rows end before it:
    // said already.
    db.notify(NotifyFileChange);
    EXPECT_EQ(model.rowCount(), 79);
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(TableGridTest, AFileCutShortIsReportedOnceWhenTheGridFirstShowsIt)
{
    fill(10);
    {
        QFile f(path);
        ASSERT_TRUE(f.resize(f.size() - 10)); // half of the last record goes
    }
    DBServer db(path);
    TableGridModel model(db, columns());
    QSignalSpy failed(&model, &TableGridModel::failed);
    EXPECT_EQ(model.rowCount(), 9);
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < model.rowCount(); ++r)
            model.data(model.index(r, 1));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(),
        "Il file \"Temper.dbf\" è danneggiato: registra 10 record ma ne contiene per intero "
        "solo 9.");
}

TEST_F(TableGridTest, AnEditTheFileDoesNotTakeIsReportedNotBeepedAndStaysPending)
{
    fill(10);
    DBServer db(path);
    TableGridModel model(db, columns());
    QSignalSpy failed(&model, &TableGridModel::failed);
    model.goToRow(6);
    {
        FileSizeLimit limit(offsetOf(path, 7, 0)); // record 7 and after cannot be written
        EXPECT_FALSE(model.setData(model.index(6, 1), "31.5"));
        EXPECT_EQ(beeps, 0);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_TRUE(failed.at(0).at(0).toString().contains("record 7"))
            << failed.at(0).at(0).toString().toStdString();
        // Leaving the record would lose the change: refused, and said.
        model.goToRow(2);
        EXPECT_EQ(model.currentRow(), 6);
        EXPECT_EQ(db.recNo(), 7);
        EXPECT_EQ(failed.count(), 2);
    }
    EXPECT_EQ(cell(model, 6, 1), "31.5");
    model.goToRow(2); // the disk takes it now
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(failed.count(), 2);
    DBServer second(path, true, true);
    second.goTo(7);
    EXPECT_DOUBLE_EQ(second.fieldGet("MAX").toDouble(), 31.5);
}
