/*
 * Fixture for parameter-table view tests. SetUp gives each test a fresh temporary data directory,
 * a scripted prompt scope, a reset session and fixed runtime settings, and counts alert sounds in
 * suoni. TearDown undoes this. Helpers write two-column tables (a key column plus a 200-wide
 * FORMULA column) to disk and read them back as "key|formula" strings. Other helpers drive the row
 * editor by double-clicking a grid cell while a zero-delay timer scripts the modal dialog that the
 * double click opens.
 */
#include "parametri_fixture.h"

#include "data/SessionState.h"
#include "gui/AlertSound.h"
#include "gui/TableGrid.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/ExpressionCache.h"
#include "runtime/RuntimeSettings.h"
#include "views/ParameterRowEditor.h"
#include "views/ParameterTableWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Creates the file with a key column of the given width followed by FORMULA, then appends one
// record per pair. ASSERT_* in a void helper returns only from this helper, so the calling test
// keeps running after a failure here.
void scriviTabella(const QString &file, const QString &chiave, int larghezza,
    const std::vector<std::pair<QString, QString>> &righe)
{
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(file, { { chiave, 'C', larghezza, 0 }, { "FORMULA", 'C', 200, 0 } }))
        << spec.error().toStdString();
    DBServer table(file);
    ASSERT_TRUE(table.isOpen()) << table.status().toStdString();
    for (const auto &[k, formula] : righe) {
        ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.fieldPut(1, k));
        ASSERT_TRUE(table.fieldPut(2, formula));
    }
    ASSERT_TRUE(table.commit());
    table.close();
}

} // namespace

QString campo(const QString &text, int width)
{
    // Pads with spaces to a fixed width, e.g. campo("12", 4) gives "12  ". Longer text is not
    // truncated.
    return text.leftJustified(width, QLatin1Char(' '));
}

void ParametriTest::SetUp()
{
    m_data = std::make_unique<TempDataDir>();
    m_prompt = std::make_unique<ScriptedPrompt::Scope>();
    session().reset();
    RuntimeSettings::setDefault(m_data->zolvena());
    RuntimeSettings::setDeleted(true);
    RuntimeSettings::setExclusive(false);
    // Keeps the previous handler so TearDown can reinstall it, and counts each alert in suoni.
    m_suonoPrecedente = AlertSound::install([this] { ++suoni; });
}

void ParametriTest::TearDown()
{
    AlertSound::install(m_suonoPrecedente);
    session().reset();
    ExpressionCache::shared().clear();
    m_prompt.reset();
    m_data.reset();
}

void ParametriTest::scriviRa(const std::vector<std::pair<QString, QString>> &righe)
{
    scriviTabella(path("Ra.IRR"), "LATITUDINE", 4, righe);
}

void ParametriTest::scriviFormule(const std::vector<std::pair<QString, QString>> &righe)
{
    scriviTabella(path("Formule.IRR"), "ELEM", 15, righe);
}

QStringList ParametriTest::righe(const QString &tabella) const
{
    QStringList out;
    DBServer table(path(tabella), true, true);
    EXPECT_TRUE(table.isOpen()) << table.status().toStdString();
    // Walks the records from the top until eof and joins fields 1 and 2 with "|". For example, a
    // record 45 / X*2 becomes "45|X*2".
    for (table.goTop(); !table.eof(); table.skip())
        out << table.fieldGet(1).toString() + "|" + table.fieldGet(2).toString();
    return out;
}

bool ParametriTest::modifica(
    ParameterTableWindow &window, int row, const std::function<void(ParameterRowEditor &)> &script)
{
    bool aperto = false;
    // Queued before the double click so it runs inside the modal editor's event loop. It then
    // checks the editor's parent and modality, runs the script, and presses PbEsci if the dialog
    // is still visible.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<ParameterRowEditor *>(QApplication::activeModalWidget());
        if (!editor)
            return; // the double click opened nothing: the test fails below
        aperto = true;
        EXPECT_EQ(editor->parentWidget(), &window);
        EXPECT_TRUE(editor->isModal());
        script(*editor);
        if (editor->isVisible())
            editor->findChild<QPushButton *>("PbEsci")->click();
    });
    TableGrid *grid = window.Browser();
    // Double-clicks the centre of column 1 in the requested row.
    const QRect cella = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cella.center());
    return aperto;
}

void ParametriTest::digita(ParameterRowEditor &editor, const QString &text)
{
    auto *edit = editor.findChild<QLineEdit *>("SleFormula");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Select-all plus Delete clears the old formula, so the typed text replaces it rather than
    // appending.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void ParametriTest::premi(ParameterRowEditor &editor, const char *name)
{
    auto *button = editor.findChild<QPushButton *>(name);
    ASSERT_NE(button, nullptr);
    // Clicking a disabled button does nothing, so its enabled state is asserted first.
    ASSERT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->accessibleName().isEmpty());
    button->click();
}
