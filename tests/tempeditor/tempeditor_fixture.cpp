/*
 * Implements the temperature editor's test fixture and its free helpers for driving the editor's
 * grid. Tables are written with DBFileSpec and DBServer, read back either through DBServer or
 * through an external python3 dbfread run, and compared as Giorno rows. Tests start the main
 * window with avvia(), pick files through the scripted prompt and run named actions with esegui(),
 * whose assertions stop the helper at a missing or disabled action.
 */
#include "tempeditor_fixture.h"

#include "gui/Beep.h"
#include "runtime/DBFileSpec.h"
#include "runtime/RuntimeSettings.h"
#include "tempeditor/App.h"
#include "tempeditor/MainWindow.h"
#include "tempeditor/SubTem.h"
#include "tempeditor/UnicaWin.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

void PravelloTest::SetUp()
{
    Pravello::App::applyRuntimeSettings();
}

void PravelloTest::TearDown()
{
    RuntimeSettings::setDefault(QString());
}

QString PravelloTest::creaTem(const QString &name, const std::vector<Giorno> &days)
{
    // Name is appended to folder() with no separator added.
    const QString path = folder() + name;
    DBFileSpec spec;
    EXPECT_TRUE(spec.create(path,
        { { "NPROG", 'N', 3, 0 }, { "DATA", 'D', 8, 0 }, { "MAX", 'N', 5, 2 },
            { "MIN", 'N', 5, 2 } }))
        << spec.error().toStdString();
    DBServer table(path, false);
    EXPECT_TRUE(table.isOpen());
    for (const Giorno &g : days) {
        EXPECT_TRUE(table.append());
        EXPECT_TRUE(table.fieldPut("NPROG", g.nprog));
        EXPECT_TRUE(table.fieldPut("DATA", g.data));
        EXPECT_TRUE(table.fieldPut("MAX", g.max));
        EXPECT_TRUE(table.fieldPut("MIN", g.min));
        // Marks the record just appended, so leggi() reads it back with deleted set.
        if (g.deleted) {
            EXPECT_TRUE(table.deleteRecord());
        }
    }
    table.close();
    return path;
}

QString PravelloTest::creaTemCampione(const QString &name)
{
    std::vector<Giorno> days;
    for (int i = 0; i < 7; ++i)
        days.push_back({ 60 + i, QDate(2009, 3, 1).addDays(i), 10.25 + i, -1.5 + i / 10.0 });
    return creaTem(name, days);
}

QString PravelloTest::creaCsv(const QString &name, const QByteArray &content)
{
    const QString path = folder() + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
}

std::vector<Giorno> PravelloTest::leggi(const QString &path)
{
    // Every record, deleted ones too, in physical order.
    const bool hidden = RuntimeSettings::deletedHidden();
    // Hiding is switched off so that the loop also visits deleted records; the earlier setting
    // comes back afterwards.
    RuntimeSettings::setDeleted(false);
    std::vector<Giorno> out;
    {
        // The inner block closes the table before the setting is restored.
        DBServer table(path, true, true);
        for (table.goTop(); !table.eof(); table.skip())
            out.push_back({ int(table.fieldGet("NPROG").toDouble()),
                table.fieldGet("DATA").toDate(), table.fieldGet("MAX").toDouble(),
                table.fieldGet("MIN").toDouble(), table.deleted() });
    }
    RuntimeSettings::setDeleted(hidden);
    return out;
}

QByteArray PravelloTest::bytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<Pravello::MainWindow> PravelloTest::avvia()
{
    auto frame = std::make_unique<Pravello::MainWindow>();
    frame->show();
    frame->Riapri();
    return frame;
}

QAction *PravelloTest::azione(QWidget *window, const char *name)
{
    // The search covers all descendants; when nothing matches, the test fails but goes on with a
    // null action, which esegui() then stops at.
    auto *action = window->findChild<QAction *>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

void PravelloTest::esegui(QAction *action)
{
    // An ASSERT leaves only this helper; the caller goes on after it.
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    action->trigger();
}

void PravelloTest::apri(Pravello::UnicaWin *editor, const QString &path)
{
    // The prompt's answer must be set before the action asks for a file.
    prompt->chooseFile(path);
    esegui(azione(editor, "Apri"));
}

QString PravelloTest::python()
{
    return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                 : QStringLiteral("python3");
}

QStringList PravelloTest::dbfread(const QString &path, QString *error)
{
    const char *script = "import dbfread, json, sys\n"
                         "t = dbfread.DBF(sys.argv[1])\n"
                         "for r in t:\n"
                         "    d = r['DATA']\n"
                         "    print(json.dumps([r['NPROG'], d.isoformat() if d else None,"
                         " r['MAX'], r['MIN']]))\n";
    QProcess p;
    p.start(python(), { "-c", script, path });
    // The wait is capped at 60 s; a process that fails to start or exits non-zero has its error
    // output put in *error, so error must be non-null.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    // SkipEmptyParts drops the empty piece after the last newline, leaving one entry per record.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString cell(const Pravello::UnicaWin *editor, int row, int column)
{
    const QAbstractItemModel *model = editor->grid()->model();
    return model->data(model->index(row, column)).toString().trimmed();
}

void nellaCella(
    Pravello::UnicaWin *editor, int row, int column, const std::function<void(QLineEdit *)> &act)
{
    Pravello::SubTem *grid = editor->grid();
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    QLineEdit *edit = nullptr;
    // The last visible line edit in the viewport is taken as the cell's editor.
    for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            edit = e;
    ASSERT_NE(edit, nullptr) << "the cell does not open an editor";
    // With the old text selected, what act types replaces it.
    edit->selectAll();
    act(edit);
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter commits the cell through a queued call.
    QApplication::processEvents();
    // The closed cell editor goes for good, so the next edit finds its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void scrivi(Pravello::UnicaWin *editor, int row, int column, const QString &text)
{
    nellaCella(editor, row, column, [&](QLineEdit *edit) { QTest::keyClicks(edit, text); });
}
