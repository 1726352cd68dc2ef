// The administrator's editors of the radiation and formula tables, driven
// through their real windows: a typed formula is stored only when it holds no
// blank or comma inside and its trial evaluation succeeds; otherwise the red
// message line says why, the alert sound plays once and nothing is written.

#include "parametri_fixture.h"

#include "ControlsAtCentre.h"
#include "FileBytes.h"
#include "ReportingAsInTheProgram.h"
#include "controls/rightSLE.h"
#include "data/Formule.h"
#include "data/RA.h"
#include "data/SessionState.h"
#include "engine/RigheFormule.h"
#include "gui/DialogStyle.h"
#include "gui/TableErrorReporting.h"
#include "gui/TableGrid.h"
#include "gui/TableGridModel.h"
#include "runtime/DBServer.h"
#include "views/ModificaFormule.h"
#include "views/ModificaRA.h"
#include "views/WinFormule.h"
#include "views/WinRA.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <ostream>

namespace {

// The refusal messages, matched in full against the editor's message line.
const QString kSpazi = QStringLiteral("SPAZI O VIRGOLE ALL'INTERNO DELLA FORMULA!!!");
const QString kErrata = QStringLiteral("FORMULA ERRATA!!!");
const QString kPunto
    = QStringLiteral("IL NUMERO VA SCRITTO CON IL PUNTO DECIMALE, NON CON LA VIRGOLA!!!");

// Three rows; most tests edit row 1, the middle one, with key 44.8.
const std::vector<std::pair<QString, QString>> kRa {
    { "44.7", "NPROG/9" },
    { "44.8", "NPROG/10" },
    { "44.9", "NPROG/11" },
};
// Keys are stored blank-padded to fifteen characters, as iniziali() expects.
const std::vector<std::pair<QString, QString>> kFormule {
    { "ET0 AUTUNNALE", "MAXI-MINI" },
    { "ET0 PRIMAVERILE", "(MAXI-MINI)*2" },
    { "SOGLIA PIOGGIA", "5" },
};

// A refused row keeps its editor open with the reason shown in red.
void expectMessageLineInRed(const ParameterRowEditor &editor)
{
    // The message line must exist, be visible and draw its text in pure red.
    const auto *line = editor.findChild<QLabel *>("FtMsg");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// Gives the lines righe() returns for rows written as given: the key padded to larghezza and the
// formula padded to 200. For example, 44.8 with NPROG/10 and width 4 gives "44.8|NPROG/10"
// followed by 192 blanks.
QStringList comeNelFile(const std::vector<std::pair<QString, QString>> &righe, int larghezza)
{
    QStringList out;
    for (const auto &[k, f] : righe)
        out << campo(k, larghezza) + "|" + campo(f, 200);
    return out;
}

// Picks the window class, the file name and the key width.
enum class Tabella { Ra, Formule };

// A typed text and what OK makes of it on the middle row.
struct Caso
{
    Tabella tabella;
    const char *digitato;
    QString messaggio; // empty: stored and the editor closed
};

// Prints a case as, for example, RA "A B", so a failing instance names its table and text.
std::ostream &operator<<(std::ostream &os, const Caso &c)
{
    return os << (c.tabella == Tabella::Ra ? "RA " : "Formule ") << '"' << c.digitato << '"';
}

class EditoriParametriTest : public ParametriTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the data folder exists before both tables are written into
        // it.
        ParametriTest::SetUp();
        scriviRa(kRa);
        scriviFormule(kFormule);
    }

    // Opens the window over the tables written in SetUp, with no parent, and shows it so its grid
    // can be clicked.
    std::unique_ptr<ParameterTableWindow> apri(Tabella tabella)
    {
        std::unique_ptr<ParameterTableWindow> window;
        if (tabella == Tabella::Ra)
            window = std::make_unique<WinRA>(nullptr);
        else
            window = std::make_unique<WinFormule>(nullptr);
        window->show();
        return window;
    }
    static QString file(Tabella t) { return t == Tabella::Ra ? "Ra.IRR" : "Formule.IRR"; }
    // Key widths are 4 for Ra and 15 for Formule, matching the fields.
    static QStringList iniziali(Tabella t)
    {
        return t == Tabella::Ra ? comeNelFile(kRa, 4) : comeNelFile(kFormule, 15);
    }
    static QString cella(ParameterTableWindow &w, int row, int column)
    {
        // Reads the grid's display text, which drops the formula's trailing blanks (see the check
        // after a save).
        return w.Browser()->model()->index(row, column).data().toString();
    }
};

class TestiDigitati : public EditoriParametriTest, public ::testing::WithParamInterface<Caso>
{
};

TEST_P(TestiDigitati, OkStoresOrRefusesAsTheChecksSay)
{
    const Caso &c = GetParam();
    auto window = apri(c.tabella);
    QString messaggio;
    bool chiuso = false;
    // Starts at -1, so a script that never ran fails the sound check.
    int suoniAlOk = -1;
    ASSERT_TRUE(modifica(*window, 1, [&](ParameterRowEditor &editor) {
        digita(editor, QString::fromUtf8(c.digitato));
        premi(editor, "PbOk");
        // Taken right after OK, before modifica closes the editor with Esci. Comparing it with the
        // final count shows that Esci adds no sound.
        suoniAlOk = suoni;
        messaggio = editor.FtMsg();
        chiuso = editor.isEnded();
        if (!chiuso)
            expectMessageLineInRed(editor);
    }));

    // The file must be unchanged unless the case is a save.
    QStringList attese = iniziali(c.tabella);
    const bool salvato = c.messaggio.isEmpty();
    EXPECT_EQ(chiuso, salvato);
    EXPECT_EQ(messaggio, c.messaggio);
    EXPECT_EQ(suoniAlOk, salvato ? 0 : 1);
    EXPECT_EQ(suoni, salvato ? 0 : 1); // Esci adds none
    if (salvato) {
        // The text as typed, blanks at both ends included; the key as it was.
        const int larghezza = c.tabella == Tabella::Ra ? 4 : 15;
        // A saved row keeps the key and separator and gets the typed text padded to 200. For
        // example, "  NPROG*2  " (11 characters) is followed by 189 blanks after "44.8|".
        attese[1] = attese[1].left(larghezza + 1) + campo(QString::fromUtf8(c.digitato), 200);
        // The grid cell shows the typed text with trailing blanks removed and leading blanks kept.
        EXPECT_EQ(cella(*window, 1, 1),
            QString::fromUtf8(c.digitato).trimmed().isEmpty()
                ? QString()
                : QString::fromUtf8(c.digitato).remove(QRegularExpression(" +$")));
    }
    EXPECT_EQ(righe(file(c.tabella)), attese);
    EXPECT_EQ(window->Browser()->model()->rowCount(), 3);
}

// A blank or comma inside the text gives kSpazi, even in "10,5", while blanks at the ends are
// accepted. 1/(NPROG-10) is refused and 1/(NPROG-11) is stored, so the outcome follows the value
// the trial gives NPROG. KC is refused in the Ra trial but accepted in the Formule trial.
INSTANTIATE_TEST_SUITE_P(EditoriParametri, TestiDigitati,
    ::testing::Values(Caso { Tabella::Ra, "A B", kSpazi }, Caso { Tabella::Ra, "10,5", kSpazi },
        Caso { Tabella::Ra, "  NPROG*2  ", QString() },
        Caso { Tabella::Ra, "1/(NPROG-10)", kErrata },
        Caso { Tabella::Ra, "1/(NPROG-11)", QString() }, Caso { Tabella::Ra, "1+", kErrata },
        Caso { Tabella::Ra, "FOO", kErrata }, Caso { Tabella::Ra, "SQRT(-1)", kErrata },
        Caso { Tabella::Ra, "", kErrata }, Caso { Tabella::Ra, "KC*2", kErrata },
        Caso { Tabella::Formule, "A B", kSpazi }, Caso { Tabella::Formule, "0,65", kSpazi },
        Caso { Tabella::Formule, " 0.65", QString() },
        Caso { Tabella::Formule, "1/(KC-10)", kErrata }, Caso { Tabella::Formule, "FOO", kErrata },
        Caso { Tabella::Formule, "", kErrata },
        // A name another step binds passes: the trial binds all eleven.
        Caso { Tabella::Formule, "KC*(MAXI-MINI)", QString() }));

// The computation reads rows 7 to 21 of the formula table as numbers and
// refuses every later run when one holds anything else: the editor refuses
// such a text there, with the computation's words, before it reaches the
// table. Rows 1 to 6 hold formulas and take any that passes the trial.
struct CasoRiga
{
    int riga; // as the computation counts the rows: 1 for the first
    const char *digitato;
    QString messaggio; // empty: stored and the editor closed
};

std::ostream &operator<<(std::ostream &os, const CasoRiga &c)
{
    return os << "row " << c.riga << " \"" << c.digitato << '"';
}

// Builds the computation's refusal with the row counted from 1, the row's role and the text
// without its outer blanks. For example, " 1e5 " on row 21 gives "... la riga 21 (SogliaKcFalda)
// deve essere un numero, non \"1e5\"".
QString nonUnNumero(int riga, const char *ruolo, const char *testo)
{
    return QStringLiteral("Tabella Formule.IRR: la riga %1 (%2) deve essere un numero, non \"%3\"")
        .arg(riga)
        .arg(QLatin1String(ruolo), QLatin1String(testo));
}

class RigheDelleFormule : public EditoriParametriTest,
                          public ::testing::WithParamInterface<CasoRiga>
{
};

TEST_P(RigheDelleFormule, ANumberRowTakesOnlyANumberTheComputationReads)
{
    const CasoRiga &c = GetParam();
    // The shipped 21-row table replaces SetUp's three rows. Its bytes are kept so a refusal can be
    // shown to leave the file byte for byte.
    ASSERT_TRUE(m_data->copyShipped("Formule.IRR"));
    const QByteArray prima = readFileBytes(path("Formule.IRR"));
    auto window = apri(Tabella::Formule);
    ASSERT_EQ(window->Browser()->model()->rowCount(), 21);
    QString messaggio;
    bool chiuso = false;
    // The case counts rows from 1 and the grid from 0.
    ASSERT_TRUE(modifica(*window, c.riga - 1, [&](ParameterRowEditor &editor) {
        digita(editor, QString::fromUtf8(c.digitato));
        premi(editor, "PbOk");
        messaggio = editor.FtMsg();
        chiuso = editor.isEnded();
        if (!chiuso)
            expectMessageLineInRed(editor);
    }));
    const bool salvato = c.messaggio.isEmpty();
    EXPECT_EQ(messaggio.toStdString(), c.messaggio.toStdString());
    EXPECT_EQ(chiuso, salvato);
    EXPECT_EQ(suoni, salvato ? 0 : 1);
    if (!salvato) {
        // A refused text must leave every byte of the file as it was, so nothing further is
        // checked.
        EXPECT_EQ(readFileBytes(path("Formule.IRR")), prima);
        return;
    }
    // The text as typed, its blanks included, in the row edited.
    const QStringList dopo = righe("Formule.IRR");
    ASSERT_EQ(dopo.size(), 21);
    // mid(16) skips the fifteen-character key and the separator, leaving the stored formula field.
    EXPECT_EQ(dopo[c.riga - 1].mid(16).toStdString(),
        campo(QString::fromUtf8(c.digitato), 200).toStdString());
    // The table as stored must read back through RigheFormule::leggi() with an empty danno().
    EXPECT_EQ(RigheFormule::leggi().danno().toStdString(), "");
}

// On number rows a comma gives kPunto before the number check, an inner blank still gives kSpazi
// and an empty text gives kErrata. Padded " 7 " and "-2" are stored. On formula rows 5 and 6 a
// formula passes, and a comma gives kSpazi, not kPunto.
INSTANTIATE_TEST_SUITE_P(EditoriParametri, RigheDelleFormule,
    ::testing::Values(CasoRiga { 7, "2*3", nonUnNumero(7, "SogliaPioggia", "2*3") },
        CasoRiga { 7, "5a", nonUnNumero(7, "SogliaPioggia", "5a") }, CasoRiga { 7, "", kErrata },
        CasoRiga { 7, "0,65", kPunto }, CasoRiga { 21, "5,5", kPunto },
        CasoRiga { 7, "5 5", kSpazi }, CasoRiga { 7, "5", QString() },
        CasoRiga { 7, "0.65", QString() }, CasoRiga { 7, " 7 ", QString() },
        CasoRiga { 7, "-2", QString() },
        CasoRiga { 12, "100+24", nonUnNumero(12, "InizioKcPrimaverile", "100+24") },
        CasoRiga { 21, " 1e5 ", nonUnNumero(21, "SogliaKcFalda", "1e5") },
        CasoRiga { 21, "KC", nonUnNumero(21, "SogliaKcFalda", "KC") },
        CasoRiga { 21, "0.70", QString() },
        // Formula rows, the last of them too, take a formula.
        CasoRiga { 5, "2*3", QString() }, CasoRiga { 6, "ETC*2", QString() },
        CasoRiga { 6, "5,5", kSpazi }, CasoRiga { 1, "5a", kErrata }));

TEST_F(EditoriParametriTest, WindowsListEveryRowInReadOnlyGridsWithNoButtons)
{
    for (Tabella t : { Tabella::Ra, Tabella::Formule }) {
        auto window = apri(t);
        const bool ra = t == Tabella::Ra;
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->objectName(), ra ? "WinRA" : "WinFormule");
        EXPECT_EQ(window->windowTitle(), ra ? "RA" : "Formule");
        TableGrid *grid = window->Browser();
        EXPECT_EQ(grid->objectName(), ra ? "WinRABrowser" : "WinFormuleBrowser");
        EXPECT_FALSE(grid->accessibleName().isEmpty());
        auto *model = grid->tableModel();
        // Both tables were written with three rows in SetUp; each grid shows two columns, key and
        // formula.
        ASSERT_EQ(model->rowCount(), 3);
        ASSERT_EQ(model->columnCount(), 2);
        EXPECT_EQ(
            model->headerData(0, Qt::Horizontal).toString(), ra ? "Latitudine:" : "Elemento:");
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Formula:");
        EXPECT_EQ(model->columns()[0].width, ra ? 12 : 14);
        EXPECT_EQ(model->columns()[1].width, ra ? 61 : 73);
        for (int r = 0; r < 3; ++r) {
            // No cell is editable in place: changes go only through the row editor.
            EXPECT_FALSE(model->flags(model->index(r, 0)) & Qt::ItemIsEditable);
            EXPECT_FALSE(model->flags(model->index(r, 1)) & Qt::ItemIsEditable);
        }
        EXPECT_EQ(cella(*window, 0, 0), ra ? "44.7" : "ET0 AUTUNNALE");
        EXPECT_EQ(cella(*window, 2, 1), ra ? "NPROG/11" : "5");
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The window has no buttons; the editor opens only from the grid, by double click or
        // Enter.
        EXPECT_TRUE(window->findChildren<QPushButton *>().isEmpty());
        // The whole of both columns is in view.
        EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
    }
}

// The shipped element names run to the field's fifteen characters, in
// capitals, which are wider than the digits column widths are counted in:
// under the program's fonts each one is drawn whole, with no ellipsis.
TEST_F(EditoriParametriTest, EveryShippedElementNameShowsWhole)
{
    ASSERT_TRUE(m_data->copyShipped("Formule.IRR"));
    auto window = apri(Tabella::Formule);
    TableGrid *grid = window->Browser();
    ASSERT_EQ(grid->model()->rowCount(), 21);
    // The grid must use the dialog font's family, so the metrics below match what is drawn.
    ASSERT_EQ(grid->font().family(), DialogStyle::dialogFont().family());
    const QFontMetrics metrics(grid->font());
    // The cell draws its text inside this margin on either side.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    qsizetype longest = 0;
    for (int r = 0; r < 21; ++r) {
        const QModelIndex index = grid->model()->index(r, 0);
        const QString name = index.data().toString();
        longest = std::max(longest, name.size());
        const int room = grid->visualRect(index).width() - 2 * margin;
        EXPECT_LE(metrics.horizontalAdvance(name), room) << name.toStdString();
        // An elided text equal to the name means no ellipsis was drawn.
        EXPECT_EQ(metrics.elidedText(name, Qt::ElideRight, room), name) << name.toStdString();
    }
    // At least one shipped name fills all fifteen characters, so the widest case is covered.
    EXPECT_EQ(longest, 15);
}

TEST_F(EditoriParametriTest, EditorShowsTheKeyInBoldAndTheFormulaWithoutTrailingBlanks)
{
    // A formula with leading blanks, and one that fills the 200-character field exactly.
    scriviRa({ { "44.7", "  NPROG/9" }, { "44.8", QString(200, 'X') } });
    auto window = apri(Tabella::Ra);
    ASSERT_TRUE(modifica(*window, 0, [&](ParameterRowEditor &editor) {
        EXPECT_EQ(editor.windowTitle(), "Modifica");
        EXPECT_EQ(editor.objectName(), "ModificaRA");
        auto *lati = editor.findChild<QLabel *>("FtLati");
        ASSERT_NE(lati, nullptr);
        EXPECT_EQ(lati->text().trimmed(), "44.7");
        EXPECT_TRUE(lati->font().bold());
        EXPECT_EQ(lati->font().pointSize(), 12);
        auto *edit = editor.findChild<QLineEdit *>("SleFormula");
        EXPECT_EQ(edit->text(), "  NPROG/9"); // leading blanks kept
        EXPECT_FALSE(edit->font().bold());
        EXPECT_EQ(edit->font().pointSize(), 12);
        EXPECT_FALSE(edit->accessibleName().isEmpty());
        EXPECT_EQ(editor.findChild<QPushButton *>("PbEsci")->toolTip(), "Esci");
        EXPECT_FALSE(editor.findChild<QPushButton *>("PbOk")->icon().isNull());
        EXPECT_FALSE(editor.findChild<QPushButton *>("PbEsci")->icon().isNull());
        // Room to type: the loaded text is not padded to the field's width.
        edit->end(false);
        QTest::keyClicks(edit, "+1");
        EXPECT_EQ(edit->text(), "  NPROG/9+1");
    }));
    // A formula that fills the field is loaded whole.
    ASSERT_TRUE(modifica(*window, 1, [&](ParameterRowEditor &editor) {
        auto *edit = editor.findChild<QLineEdit *>("SleFormula");
        EXPECT_EQ(edit->text(), QString(200, 'X'));
    }));
    // Nothing was refused, so no alert sound played.
    EXPECT_EQ(suoni, 0);
}

TEST_F(EditoriParametriTest, AFormulaLongerThanTheFieldIsRefusedWholeNeverCut)
{
    // Worth 0 as pasted; its first 200 characters alone are worth 22.
    QString entro = QStringLiteral("22");
    while (entro.size() < 200)
        entro += QStringLiteral("+0");
    // "22" plus 99 times "+0" makes exactly 200 characters; the pasted text adds "-22" for 203.
    ASSERT_EQ(entro.size(), 200);
    const QString incollata = entro + QStringLiteral("-22");
    // The too-long message must name the 200-character limit.
    const QString troppoLunga = ParameterRowEditor::formulaTroppoLunga(200);
    EXPECT_TRUE(troppoLunga.contains("200")) << troppoLunga.toStdString();

    for (const Tabella tabella : { Tabella::Ra, Tabella::Formule }) {
        SCOPED_TRACE(file(tabella).toStdString());
        // The counter belongs to the fixture, so it is reset for each table.
        suoni = 0;
        auto window = apri(tabella);
        ASSERT_TRUE(modifica(*window, 1, [&](ParameterRowEditor &editor) {
            auto *edit = editor.findChild<QLineEdit *>("SleFormula");
            // Pasted through the clipboard with Ctrl+V, so the line edit's own paste path is what
            // must keep all 203 characters.
            QApplication::clipboard()->setText(incollata);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), incollata); // the edit cuts nothing
            premi(editor, "PbOk");
            EXPECT_EQ(editor.FtMsg(), troppoLunga);
            EXPECT_FALSE(editor.isEnded());
            EXPECT_EQ(suoni, 1);
            EXPECT_EQ(righe(file(tabella)), iniziali(tabella));

            // Back within the field, trailing blanks aside: stored whole.
            edit->end(false);
            // Three backspaces remove "-22" and two blanks follow: 202 characters, which fit once
            // the trailing blanks are set aside.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, "  ");
            premi(editor, "PbOk");
            EXPECT_TRUE(editor.isEnded()) << editor.FtMsg().toStdString();
        }));
        QStringList attese = iniziali(tabella);
        const int larghezza = tabella == Tabella::Ra ? 4 : 15;
        // Stored as the 200 characters with no padding, since they fill the field.
        attese[1] = attese[1].left(larghezza + 1) + entro;
        EXPECT_EQ(righe(file(tabella)), attese);
        // Still one sound: the second OK was accepted.
        EXPECT_EQ(suoni, 1);
    }
}

TEST_F(EditoriParametriTest, KeyLabelShowsItsPlaceholderUntilTheRowIsLoaded)
{
    // Editors built directly, with no window and no row loaded, show their placeholder as the key.
    RA ra;
    ModificaRA editorRa(nullptr, ra);
    EXPECT_EQ(editorRa.chiave(), "LATITUDINE");
    Formule formule;
    ModificaFormule editorFormule(nullptr, formule, 3);
    EXPECT_EQ(editorFormule.chiave(), "ELEMENTO");
    EXPECT_EQ(editorFormule.windowTitle(), "Modifica Formule");
    auto *elem = editorFormule.findChild<QLabel *>("FtElem");
    ASSERT_NE(elem, nullptr);
    EXPECT_TRUE(elem->font().bold());
    // The formula edit is the program's own edit.
    auto *edit = editorFormule.findChild<rightSLE *>("SleFormula");
    ASSERT_NE(edit, nullptr);
    // Loading record 3 replaces the placeholder with the key padded to its field and fills the
    // formula edit.
    formule.goTo(3);
    editorFormule.FromServerToScreen();
    EXPECT_EQ(editorFormule.chiave(), campo("SOGLIA PIOGGIA", 15));
    EXPECT_EQ(editorFormule.SleFormula(), "5");
}

// A screen reader reads the row's key and the message line each under its
// caption with what they show, and follows every new message.
TEST_F(EditoriParametriTest, AScreenReaderReadsTheKeyAndEachMessageWithTheirCaptions)
{
    // Returns the label's accessible name and description, or two empty strings when it has no
    // accessible interface.
    const auto letto = [](ParameterRowEditor &editor, const char *nome) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(
            editor.findChild<QLabel *>(QLatin1String(nome)));
        return iface
            ? std::make_pair(iface->text(QAccessible::Name), iface->text(QAccessible::Description))
            : std::pair<QString, QString>();
    };
    const struct
    {
        Tabella tabella;
        const char *chiave;
        const char *didascalia;
        QString mostrata;
    } casi[] = { { Tabella::Ra, "FtLati", "Latitudine", campo("44.8", 4) },
        { Tabella::Formule, "FtElem", "Elemento", campo("ET0 PRIMAVERILE", 15) } };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.chiave);
        auto window = apri(c.tabella);
        ASSERT_TRUE(modifica(*window, 1, [&](ParameterRowEditor &editor) {
            EXPECT_EQ(letto(editor, c.chiave), std::make_pair(QString(c.didascalia), c.mostrata));
            EXPECT_EQ(editor.chiave(), c.mostrata);
            // An inner blank gives kSpazi, then a trial failure gives kErrata; the message line's
            // description must follow each.
            digita(editor, "1 0");
            premi(editor, "PbOk");
            EXPECT_EQ(letto(editor, "FtMsg"), std::make_pair(QString("Messaggio"), kSpazi));
            digita(editor, "1/(IRRI-10)");
            premi(editor, "PbOk");
            EXPECT_EQ(letto(editor, "FtMsg"), std::make_pair(QString("Messaggio"), kErrata));
        }));
    }
    // Before a row is loaded the key reads as the placeholder it shows.
    RA ra;
    // An editor with no row loaded, whose key label reads as its placeholder.
    ModificaRA vuoto(nullptr, ra);
    QAccessibleInterface *iface
        = QAccessible::queryAccessibleInterface(vuoto.findChild<QLabel *>("FtLati"));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Description), "LATITUDINE");
}

// A key shorter than its field shows with the field's blanks, and a screen
// reader reads it without them.
TEST_F(EditoriParametriTest, AScreenReaderReadsAShortKeyWithoutTheBlanksOfItsField)
{
    auto window = apri(Tabella::Formule);
    ASSERT_TRUE(modifica(*window, 2, [](ParameterRowEditor &editor) {
        // SOGLIA PIOGGIA is fourteen characters, so the shown key has one trailing blank that the
        // description drops.
        EXPECT_EQ(editor.chiave(), campo("SOGLIA PIOGGIA", 15));
        QAccessibleInterface *iface
            = QAccessible::queryAccessibleInterface(editor.findChild<QLabel *>("FtElem"));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), "Elemento");
        EXPECT_EQ(iface->text(QAccessible::Description), "SOGLIA PIOGGIA");
    }));
}

// Each table's window, then its row editor with a refusal's message line.
TEST_F(EditoriParametriTest, EveryControlTakesAClickAtItsCentre)
{
    for (Tabella t : { Tabella::Ra, Tabella::Formule }) {
        auto window = apri(t);
        SCOPED_TRACE(window->objectName().toStdString());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(everyControlAtItsCentre(window.get()));
        EXPECT_TRUE(modifica(*window, 1, [&](ParameterRowEditor &editor) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
            // Checked before and after a refusal, since showing the message line changes the
            // editor's layout.
            EXPECT_TRUE(everyControlAtItsCentre(&editor));
            digita(editor, "1 0");
            premi(editor, "PbOk");
            EXPECT_EQ(editor.FtMsg(), kSpazi);
            EXPECT_TRUE(everyControlAtItsCentre(&editor));
        }));
    }
}

TEST_F(EditoriParametriTest, EsciAfterARefusalWritesNothing)
{
    auto window = apri(Tabella::Formule);
    // Row 2 is SOGLIA PIOGGIA, whose stored formula is "5".
    ASSERT_TRUE(modifica(*window, 2, [&](ParameterRowEditor &editor) {
        digita(editor, "1 0");
        premi(editor, "PbOk");
        EXPECT_EQ(editor.FtMsg(), kSpazi);
        digita(editor, "1/(IRRI-10)");
        premi(editor, "PbOk");
        EXPECT_EQ(editor.FtMsg(), kErrata); // the next message replaces the last
        premi(editor, "PbEsci");
        EXPECT_TRUE(editor.isEnded());
    }));
    // Two refusals give two sounds; Esci adds none, and both file and grid keep "5".
    EXPECT_EQ(suoni, 2);
    EXPECT_EQ(righe("Formule.IRR"), iniziali(Tabella::Formule));
    EXPECT_EQ(cella(*window, 2, 1), "5");
}

TEST_F(EditoriParametriTest, EditorWritesTheRowItLoadedWhereverTheTableStands)
{
    RA ra;
    // Record 2 is loaded into a directly built editor, then the table moves to record 3 before OK.
    ra.goTo(2);
    ModificaRA editor(nullptr, ra);
    editor.FromServerToScreen();
    ra.goTo(3); // the table moved while the editor was open
    editor.setSleFormula("NPROG/20");
    editor.PbOk();
    EXPECT_TRUE(editor.isEnded());
    // The write goes to record 2, and the server is left there, not on 3.
    EXPECT_EQ(ra.recNo(), 2);
    QStringList attese = iniziali(Tabella::Ra);
    attese[1] = campo("44.8", 4) + "|" + campo("NPROG/20", 200);
    EXPECT_EQ(righe("Ra.IRR"), attese);
}

TEST_F(EditoriParametriTest, EnterOnTheCurrentRowOpensTheEditorToo)
{
    auto window = apri(Tabella::Ra);
    TableGrid *grid = window->Browser();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(grid->currentIndex().row(), 1);
    QString chiave;
    // Runs once the editor's modal loop is running, because the Return below blocks until the
    // editor closes. Return in the formula edit then acts as OK.
    QTimer::singleShot(0, [&] {
        if (auto *editor = qobject_cast<ParameterRowEditor *>(QApplication::activeModalWidget())) {
            chiave = editor->chiave();
            digita(*editor, "NPROG/12");
            QTest::keyClick(editor->findChild<QLineEdit *>("SleFormula"), Qt::Key_Return);
        }
    });
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(chiave, "44.8");
    // No modal widget is left: the Return in the editor stored the row and closed it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(cella(*window, 1, 1), "NPROG/12");
}

TEST_F(EditoriParametriTest, AWriteTheTableRefusesIsReportedAndTheEditorStaysOpen)
{
    RA soloLettura(std::nullopt, true, true);
    ASSERT_TRUE(soloLettura.isOpen());
    const ReportingAsInTheProgram segnalazione;
    // The window is built over soloLettura, so the editor writes through that server.
    WinRA window(nullptr, &soloLettura);
    window.show();
    bool aperto = false;
    ASSERT_TRUE(modifica(window, 0, [&](ParameterRowEditor &editor) {
        digita(editor, "NPROG/2");
        premi(editor, "PbOk");
        aperto = !editor.isEnded();
    }));
    EXPECT_TRUE(aperto);
    // Exactly one error message, naming Ra.IRR; the editor stays open and both file and grid keep
    // NPROG/9.
    ASSERT_EQ(prompt().shown().size(), 1u);
    EXPECT_EQ(prompt().shown()[0].kind, "error");
    EXPECT_TRUE(prompt().shown()[0].text.contains("Ra.IRR"))
        << prompt().shown()[0].text.toStdString();
    EXPECT_EQ(righe("Ra.IRR"), iniziali(Tabella::Ra));
    EXPECT_EQ(cella(window, 0, 1), "NPROG/9");
}

TEST_F(EditoriParametriTest, ATableCutShortIsSaidOnceWhenItsGridIsShown)
{
    // Half of the last row is gone: the header counts three, the file holds two.
    QFile f(path("Ra.IRR"));
    ASSERT_TRUE(f.resize(f.size() - 100));
    f.close();
    const ReportingAsInTheProgram segnalazione;
    auto window = apri(Tabella::Ra);
    ASSERT_TRUE(window->tableOpened());
    // Three rounds of drawing, scrolling to the bottom and processing events make the grid read
    // its rows more than once. Only one message may result.
    for (int i = 0; i < 3; ++i) {
        window->Browser()->grab();
        window->Browser()->scrollToBottom();
        QApplication::processEvents();
    }
    ASSERT_EQ(prompt().shown().size(), 1u) << prompt().texts().join('\n').toStdString();
    EXPECT_EQ(prompt().shown()[0].kind, "error");
    EXPECT_EQ(prompt().shown()[0].text,
        "Il file \"Ra.IRR\" è danneggiato: registra 3 record ma ne contiene per intero solo 2.");
    // The grid lists only the two whole rows.
    EXPECT_EQ(window->Browser()->model()->rowCount(), 2);
}

// A row written into a table whose file disagrees with its header would
// set the header's count and cut the file to it, losing the part of a row
// past a cut or the whole rows beyond the count: refused, said, and the
// table keeps its bytes.
struct TabellaDanneggiata
{
    const char *nome;
    Tabella tabella;
    bool tagliata; // cut in the middle of its last row; else counting one row fewer
    const char *digitato;
    QString motivo; // the driver's sentence
};

std::ostream &operator<<(std::ostream &os, const TabellaDanneggiata &c)
{
    return os << c.nome;
}

class RigaInTabellaDanneggiata : public EditoriParametriTest,
                                 public ::testing::WithParamInterface<TabellaDanneggiata>
{
};

TEST_P(RigaInTabellaDanneggiata, NonVieneScrittaEIlFileRestaComEra)
{
    const TabellaDanneggiata &c = GetParam();
    const QString nome = file(c.tabella);
    {
        QFile f(path(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Cuts into the last row, so the header counts 3 records while the file holds 2 whole
        // ones.
        if (c.tagliata) {
            ASSERT_TRUE(f.resize(f.size() - 100));
        } else {
            // Overwrites four bytes at offset 4. The expected sentence shows the driver then reads
            // a count of 2 while the file holds 3 rows.
            const char due[4] = { 2, 0, 0, 0 };
            ASSERT_TRUE(f.seek(4));
            ASSERT_EQ(f.write(due, 4), 4);
        }
    }
    QFile f(path(nome));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A snapshot of the damaged file, taken before the window opens, against which the file is
    // compared at the end.
    const QByteArray prima = f.readAll();
    f.close();
    const ReportingAsInTheProgram segnalazione;
    auto window = apri(c.tabella);
    ASSERT_TRUE(window->tableOpened());
    bool aperto = false;
    ASSERT_TRUE(modifica(*window, 0, [&](ParameterRowEditor &editor) {
        digita(editor, QString::fromUtf8(c.digitato));
        premi(editor, "PbOk");
        aperto = !editor.isEnded();
    }));
    EXPECT_TRUE(aperto);
    // The refusal wraps the driver's sentence with the file name and record 1.
    const QString rifiuto = QStringLiteral("La formula della riga 1 di %1 non è stata salvata: "
                                           "impossibile salvare il record 1: %2")
                                .arg(nome, c.motivo);
    ASSERT_FALSE(prompt().shown().empty());
    EXPECT_EQ(prompt().shown().back().kind, "error");
    EXPECT_EQ(prompt().shown().back().text, rifiuto);
    // The refusal is said exactly once among all messages shown.
    EXPECT_EQ(prompt().texts().filter("non è stata salvata").size(), 1)
        << prompt().texts().join('\n').toStdString();
    // The window is destroyed before the file is read again, so any write made on closing would
    // show in the comparison.
    window.reset();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
}

INSTANTIATE_TEST_SUITE_P(Tabelle, RigaInTabellaDanneggiata,
    ::testing::Values(
        TabellaDanneggiata { "RaTagliata", Tabella::Ra, true, "NPROG/2",
            "il file \"Ra.IRR\" è danneggiato: registra 3 record ma ne contiene per intero solo "
            "2." },
        TabellaDanneggiata { "FormuleConRigheOltreIlConteggio", Tabella::Formule, false,
            "(MAXI-MINI)*2",
            "il file \"Formule.IRR\" è danneggiato: registra 2 record ma ne contiene per intero "
            "3." }),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(EditoriParametriTest, AMissingTableIsReportedOnceAndTheWindowIsNotShown)
{
    QFile::remove(path("Ra.IRR"));
    const ReportingAsInTheProgram segnalazione;
    // Building the window over a missing file reports one error naming Ra.IRR, and tableOpened()
    // is false.
    WinRA window(nullptr);
    EXPECT_FALSE(window.tableOpened());
    ASSERT_EQ(prompt().shown().size(), 1u);
    EXPECT_EQ(prompt().shown()[0].kind, "error");
    EXPECT_TRUE(prompt().shown()[0].text.contains("Ra.IRR"))
        << prompt().shown()[0].text.toStdString();
}

} // namespace
