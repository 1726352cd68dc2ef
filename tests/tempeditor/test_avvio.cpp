// The start of the editor program: its own runtime settings and data folder,
// the frame with one empty editor window, the frame's "Riapri" and "Esci",
// and the menu of the active editor window shown in the frame.

#include "tempeditor_fixture.h"

#include "CurrentMenuItem.h"
#include "FileBytes.h"
#include "FolderThatDoesNotAnswer.h"
#include "PressKey.h"
#include "TempFolder.h"
#include "ToolBarMenus.h"
#include "Watchdog.h"
#include "WholeFileCrash.h"

#include "runtime/FolderNote.h"
#include "runtime/RuntimeSettings.h"
#include "runtime/WholeFile.h"
#include "runtime/XBaseFunctions.h"
#include "shell/Contacts.h"
#include "tempeditor/App.h"
#include "tempeditor/MainMenu.h"
#include "tempeditor/MainWindow.h"
#include "tempeditor/SubTem.h"
#include "tempeditor/UnicaMenu.h"
#include "tempeditor/UnicaWin.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using Pravello::MainWindow;
using Pravello::UnicaMenu;
using Pravello::UnicaWin;

namespace {
QStringList captions(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions)
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// The built program started as a user starts it, over the data folder of
// root, until it has shown its frame and gone; true when it ended well.
bool startTheBuiltProgram(QProcess &program, const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PRAVELLO_EXIT_WHEN_SHOWN", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", root);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TV_BINARY_DIR) + "/src/tempeditor/pravello", {});
    if (!program.waitForFinished(60000))
        return false;
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    return program.exitCode() == 0;
}
} // namespace

using Avvio = PravelloTest;

TEST_F(Avvio, SettingsAreTheProgramsOwnWhateverTheLocale)
{
    // Qt's default locale stays C from the application object on
    // (test_program_application); the settings must not need it.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    RuntimeSettings::setExclusive(true);
    RuntimeSettings::setDeleted(false);
    QDir(folder()).removeRecursively();

    Pravello::App::applyRuntimeSettings();

    EXPECT_FALSE(RuntimeSettings::exclusive());
    EXPECT_TRUE(RuntimeSettings::deletedHidden());
    EXPECT_EQ(RuntimeSettings::epoch(), 1960);
    EXPECT_EQ(RuntimeSettings::getDefault(), m_data.root() + "/Vesk/irrigazione/");
    EXPECT_TRUE(QFileInfo(m_data.root() + "/Vesk/irrigazione").isDir());
    EXPECT_EQ(Pravello::App::dataDirectory(), m_data.root() + "/Vesk/irrigazione/");
    EXPECT_EQ(DToC(QDate(2010, 3, 15)), "15/03/2010");
    QLocale::setDefault(QLocale::c());
}

// A table opened from another folder and rewritten whole there, the run
// killed once the temporary beside it is made: the next start removes the
// temporary, which no start would look for there unless the run had noted
// it first.
class AvvioDopoUnaScritturaInterrotta : public PravelloTest
{
protected:
    void SetUp() override
    {
        PravelloTest::SetUp();
        ASSERT_TRUE(m_other.isValid());
        writeFileBytes(table(), "old");
        ASSERT_TRUE(WholeFileCrash::killAt("whole-file-temporary", [this] {
            QString why;
            return saveFileWhole(table(), "new", why);
        }));
        ASSERT_EQ(WholeFileCrash::entries(other()).size(), 2);
    }

    QString other() const { return m_other.path(); }
    QString table() const { return m_other.filePath(QStringLiteral("BARLETTA.TEM")); }
    QString note() const { return folder() + ".tervanola-cartelle-esterne"; }
    void expectOnlyTheTableLeft() const
    {
        EXPECT_EQ(WholeFileCrash::entries(other()), QStringList { "BARLETTA.TEM" });
        EXPECT_EQ(readFileBytes(table()), "old");
        EXPECT_EQ(readFileBytes(note()), QByteArray());
    }

private:
    TempFolder m_other;
};

TEST_F(AvvioDopoUnaScritturaInterrotta, TheStartRemovesWhatAKillLeftBesideATableInAnotherFolder)
{
    std::unique_ptr<MainWindow> frame;
    {
        const Watchdog watchdog("the start after a killed write");
        frame = Pravello::App::startUp();
    }
    ASSERT_TRUE(FolderNote::waitForLooks(kLookLimit));
    expectOnlyTheTableLeft();
}

// The other folder does not answer (a share whose server is gone): the frame
// shows with its editor all the same and takes the user's commands, and the
// program ends; the temporary stays noted until the folder answers.
TEST_F(AvvioDopoUnaScritturaInterrotta, TheFrameShowsWhileTheOtherFolderDoesNotAnswer)
{
    const QByteArray noted = readFileBytes(note());
    ASSERT_FALSE(noted.isEmpty());
    FolderThatDoesNotAnswer share(other());
    {
        std::unique_ptr<MainWindow> frame;
        {
            const Watchdog watchdog("the start while the other folder does not answer");
            frame = Pravello::App::startUp();
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        ASSERT_TRUE(share.waitUntilReached());
        expectALookApart(share.looks().front());
        ASSERT_EQ(frame->editors().size(), 1);
        esegui(frame->Menu()->item(Pravello::MainMenu::Riapri));
        EXPECT_EQ(frame->editors().size(), 2);
        esegui(frame->Menu()->item(Pravello::MainMenu::Esci));
        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(WholeFileCrash::entries(other()).size(), 2);
        EXPECT_EQ(readFileBytes(note()), noted);
    }
    share.release();
    ASSERT_TRUE(FolderNote::waitForLooks(kLookLimit));
    expectOnlyTheTableLeft();
}

TEST_F(Avvio, FrameCaptionNamesTheProgramAndItsMakerAsTervanolaDoes)
{
    auto frame = avvia();
    const QString expected = QStringLiteral("Pravello   ") + Contacts::kCompanyLine;
    EXPECT_EQ(MainWindow::caption(), expected);
    EXPECT_EQ(frame->windowTitle(), expected);
    EXPECT_EQ(frame->objectName(), "MainWindow");
    EXPECT_TRUE(frame->windowIcon().isNull());
}

TEST_F(Avvio, StartsWithOneEmptyEditorWhoseMenuTheFrameShows)
{
    auto frame = avvia();
    ASSERT_EQ(frame->editors().size(), 1);
    UnicaWin *editor = frame->editors().first();
    EXPECT_EQ(frame->activeEditor(), editor);
    EXPECT_FALSE(editor->tabellaAperta());
    EXPECT_TRUE(editor->findChild<QLabel *>("FtNomeFile")->text().isEmpty());
    EXPECT_FALSE(editor->findChild<QLabel *>("FtMsg")->isVisibleTo(editor));
    EXPECT_EQ(editor->grid()->model(), nullptr);

    EXPECT_EQ(captions(frame->menuBar()->actions()),
        QStringList({ "File", "Primo", "Ultimo", "Esci", "Aiuto" }));
    for (QAction *item : frame->menuBar()->actions())
        EXPECT_TRUE(item->icon().isNull()) << item->text().toStdString(); // captions only
    EXPECT_EQ(captions(editor->Menu()->file()->actions()), QStringList({ "Apri", "Importa CSV" }));
    EXPECT_FALSE(azione(editor, "Importa")->isEnabled());
    EXPECT_TRUE(azione(editor, "Apri")->isEnabled());

    // Six toolbar buttons, in item order, each with its tip; "Importa CSV" off there too.
    QToolBar *bar = frame->ToolBar();
    ASSERT_TRUE(bar->isVisibleTo(frame.get()));
    const QList<QAction *> buttons = bar->actions();
    ASSERT_EQ(buttons.size(), 6);
    const QStringList tips { "Apri un file .TEM", "Importa un file .CSV", "Vai alla prima data",
        "Vai all'ultima data", "Esci dal programma", "Informazioni" };
    const int ids[] = { 386, 387, 388, 389, 390, 391 };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(buttons[i]->toolTip(), tips[i]);
        EXPECT_EQ(buttons[i]->property("itemId").toInt(), ids[i]);
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(buttons[i]));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->isEnabled(), i != 1);
    }
}

TEST_F(Avvio, ToolbarButtonsRunTheirItemsAndAreAvailableExactlyWhenTheyAre)
{
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    QToolBar *bar = frame->ToolBar();
    const auto button = [&](int index) {
        return qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(index)));
    };
    QTest::mouseClick(button(1), Qt::LeftButton); // "Importa CSV": off, does nothing
    EXPECT_TRUE(prompt->shown().empty());

    prompt->chooseFile(creaTemCampione());
    QTest::mouseClick(button(0), Qt::LeftButton);
    ASSERT_TRUE(editor->tabellaAperta());
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_TRUE(azione(editor, "Importa")->isEnabled());

    QTest::mouseClick(button(3), Qt::LeftButton);
    EXPECT_EQ(editor->server()->recNo(), 7);
    QTest::mouseClick(button(2), Qt::LeftButton);
    EXPECT_EQ(editor->server()->recNo(), 1);
}

// The toolbar is part of the frame: no right click or menu key offers to
// hide it, with an editor's buttons on it.
TEST_F(Avvio, TheToolbarOffersNoMenuAndStays)
{
    auto frame = avvia();
    EXPECT_EQ(expectNoToolBarMenu(frame.get()), 1);
}

TEST_F(Avvio, FirstAndLastDoNothingWithoutATable)
{
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    esegui(azione(editor, "Primo"));
    esegui(azione(editor, "Ultimo"));
    EXPECT_FALSE(editor->tabellaAperta());
    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_TRUE(driverErrors.isEmpty());
}

TEST_F(Avvio, RiapriOpensOneMoreEditorEachTime)
{
    auto frame = avvia();
    UnicaWin *first = frame->editors().first();
    UnicaWin *second = frame->Riapri();
    UnicaWin *third = frame->Riapri();
    EXPECT_EQ(frame->editors(), QList<UnicaWin *>({ first, second, third }));
    EXPECT_EQ(frame->activeEditor(), third);
    // Each editor has its own menu: the frame shows the active one's.
    EXPECT_TRUE(frame->menuBar()->actions().contains(third->Menu()->file()->menuAction()));
    EXPECT_FALSE(frame->menuBar()->actions().contains(first->Menu()->file()->menuAction()));
    frame->area()->setActiveSubWindow(frame->area()->subWindowList().first());
    EXPECT_EQ(frame->activeEditor(), first);
    EXPECT_TRUE(frame->menuBar()->actions().contains(first->Menu()->file()->menuAction()));
}

TEST_F(Avvio, ClosingOneEditorShowsTheMenuOfAnotherAndLeavesItsTableOpen)
{
    auto frame = avvia();
    UnicaWin *first = frame->editors().first();
    apri(first, creaTemCampione());
    UnicaWin *second = frame->Riapri();
    ASSERT_EQ(frame->activeEditor(), second);
    ASSERT_TRUE(second->parentWidget()->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->editors() == QList<UnicaWin *>({ first }); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->activeEditor() == first; }));
    EXPECT_TRUE(frame->menuBar()->actions().contains(first->Menu()->file()->menuAction()));
    EXPECT_EQ(frame->ToolBar()->actions(), first->Menu()->toolBarItems());
    EXPECT_TRUE(first->tabellaAperta());
}

TEST_F(Avvio, ClosingTheLastEditorGivesTheFrameItsOwnMenuBack)
{
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    ASSERT_TRUE(editor->parentWidget()->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->editors().isEmpty(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return captions(frame->menuBar()->actions()) == QStringList({ "Riapri", "Esci" });
    })) << captions(frame->menuBar()->actions()).join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(frame->ToolBar()->isVisibleTo(frame.get()));
    EXPECT_TRUE(frame->isVisible());

    QAction *riapri = frame->Menu()->item(Pravello::MainMenu::Riapri);
    EXPECT_EQ(riapri->objectName(), "Riapri");
    EXPECT_EQ(riapri->property("itemId").toInt(), 28443);
    esegui(riapri);
    ASSERT_EQ(frame->editors().size(), 1);
    EXPECT_FALSE(frame->editors().first()->tabellaAperta());
    EXPECT_EQ(captions(frame->menuBar()->actions()),
        QStringList({ "File", "Primo", "Ultimo", "Esci", "Aiuto" }));
}

// The captions mark no letter for Alt: F10 takes the keyboard to the menu
// bar, whose menus and items the arrows walk and Return runs; Escape gives
// the keyboard back to the grid.
TEST_F(Avvio, F10TakesTheKeyboardToTheMenuBarAndEveryCommandIsWithinReach)
{
    auto frame = avvia();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    UnicaWin *editor = frame->editors().first();
    apri(editor, creaTemCampione());
    ASSERT_TRUE(editor->tabellaAperta());
    esegui(azione(editor, "Ultimo"));
    ASSERT_EQ(editor->server()->recNo(), 7);
    editor->grid()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->grid()->hasFocus(); }));
    QMenuBar *bar = frame->menuBar();

    // The first menu opens; Right goes on to "Primo", an item of the bar
    // itself, which Return runs.
    pressKey(Qt::Key_F10);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "F10 opens no menu";
    EXPECT_EQ(QApplication::activePopupWidget(), editor->Menu()->file());
    pressKey(Qt::Key_Right);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(bar->activeAction(), azione(editor, "Primo"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(editor->server()->recNo(), 1);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(editor->grid()->hasFocus());

    // Down and Return run the first item of the menu: "Apri".
    prompt->cancelFile();
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    ASSERT_FALSE(prompt->shown().empty());
    EXPECT_EQ(prompt->shown().back().kind, "open");
    EXPECT_TRUE(prompt->allAnswersUsed());

    // Escape twice: the menu closes, then the bar lets the keyboard go.
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(bar->activeAction(), nullptr);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(editor->grid()->hasFocus());

    // The frame's own menu, with no editor open: Return on "Riapri".
    ASSERT_TRUE(editor->parentWidget()->close());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return captions(bar->actions()) == QStringList({ "Riapri", "Esci" });
    }));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    pressKey(Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), frame->Menu()->item(Pravello::MainMenu::Riapri));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(frame->editors().size(), 1);
}

// Wherever the keyboard or the mouse is on the bar, the bar shows it: on
// "File" with its menu open, on "Primo" and "Ultimo", items of the bar itself
// that open none, and on the frame's own "Riapri" when no editor is open.
TEST_F(Avvio, TheCurrentItemOfTheBarShows)
{
    auto frame = avvia();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    UnicaWin *editor = frame->editors().first();
    QMenuBar *bar = frame->menuBar();
    const QImage idle = barPicture(bar);

    pressKey(Qt::Key_F10);
    expectOnlyCurrentItemMarked(bar, editor->Menu()->file()->menuAction(), idle);
    pressKey(Qt::Key_Right);
    expectOnlyCurrentItemMarked(bar, azione(editor, "Primo"), idle);
    const QImage onPrimo = barPicture(bar);
    pressKey(Qt::Key_Right);
    expectOnlyCurrentItemMarked(bar, azione(editor, "Ultimo"), idle);
    const QImage onUltimo = barPicture(bar);
    for (const char *item : { "Primo", "Ultimo" }) {
        const QRect place = bar->actionGeometry(azione(editor, item));
        EXPECT_NE(onPrimo.copy(place), onUltimo.copy(place)) << item;
    }
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(barPicture(bar), idle);

    // The mouse over "Aiuto", no click.
    pointAt(bar, azione(editor, "Aiuto"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == azione(editor, "Aiuto"); }));
    expectOnlyCurrentItemMarked(bar, azione(editor, "Aiuto"), idle);
    pointAway(frame->centralWidget());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == nullptr; }));

    // The frame's own menu, with no editor open.
    ASSERT_TRUE(editor->parentWidget()->close());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return captions(bar->actions()) == QStringList({ "Riapri", "Esci" });
    }));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    const QImage ownIdle = barPicture(bar);
    pressKey(Qt::Key_F10);
    expectOnlyCurrentItemMarked(bar, frame->Menu()->item(Pravello::MainMenu::Riapri), ownIdle);
    pressKey(Qt::Key_Escape);
}

TEST_F(Avvio, FramesEsciEndsTheProgramAskingNothing)
{
    auto frame = avvia();
    frame->Riapri();
    UnicaWin *editor = frame->editors().first();
    apri(editor, creaTemCampione());
    ASSERT_TRUE(editor->tabellaAperta());
    QAction *esci = frame->Menu()->item(Pravello::MainMenu::Esci);
    EXPECT_EQ(esci->objectName(), "EndWindow");
    EXPECT_EQ(esci->property("itemId").toInt(), 28444);
    esegui(esci);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->editors().isEmpty(); }));
    // Only the open dialog was shown: no question on the way out.
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "open");
}

// A table saved whole goes through a temporary beside it: what a killed
// run left there goes with the next start, and nothing else does.
TEST_F(Avvio, TheBuiltProgramRemovesWhatAKilledRunLeft)
{
    const QString cartella = m_data.root() + "/Vesk/irrigazione/";
    ASSERT_TRUE(QDir().mkpath(cartella));
    const auto scrivi = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    ASSERT_TRUE(scrivi(cartella + ".tervanola-0123456789ab.tmp"));
    ASSERT_TRUE(scrivi(cartella + "+ BOLOGNA.tem.tmp"));
    QProcess program;
    ASSERT_TRUE(startTheBuiltProgram(program, m_data.root()));
    EXPECT_EQ(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "+ BOLOGNA.tem.tmp" });
}

// Another run holds the note of the folders outside for good (it waits
// there on a share that does not answer): the built program shows its frame
// and ends all the same.
TEST_F(Avvio, TheBuiltProgramComesUpWhileAnotherRunHoldsTheNote)
{
    const QByteArray note = QFile::encodeName(folder() + ".tervanola-cartelle-esterne");
    const int held = ::open(note.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    QProcess program;
    const bool ended = startTheBuiltProgram(program, m_data.root());
    ::close(held);
    ASSERT_TRUE(ended);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), "MainWindow 1\n12.5");
}

// A write killed beside a table in another folder left its temporary
// there, noted; at the next start that folder does not answer (a share that
// took the look's request and is gone). The look waits there in a process of
// its own, which holds nothing of the program's: the program ends when it
// is closed, and the next start, the folder answering, removes the
// temporary.
TEST_F(Avvio, TheBuiltProgramEndsWhileANotedFolderDoesNotAnswer)
{
    expectTheBuiltProgramEndsWhileItsLookWaits(
        QStringLiteral(TV_BINARY_DIR) + "/src/tempeditor/pravello", "PRAVELLO_EXIT_WHEN_SHOWN",
        m_data.root(), folder(), QStringLiteral("MainWindow 1\n12.5"));
}

// A note of 64 GiB (a sparse file) is never read into memory: the start
// goes on to its frame.
TEST_F(Avvio, TheBuiltProgramComesUpOverANoteOf64GiB)
{
    const QByteArray note = QFile::encodeName(folder() + ".tervanola-cartelle-esterne");
    writeFileBytes(QFile::decodeName(note), "");
    ASSERT_EQ(::truncate(note.constData(), off_t(64) << 30), 0);
    QProcess program;
    ASSERT_TRUE(startTheBuiltProgram(program, m_data.root()));
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), "MainWindow 1\n12.5");
}

TEST_F(Avvio, TheBuiltProgramComesUpWithItsFrame)
{
    QProcess program;
    ASSERT_TRUE(startTheBuiltProgram(program, m_data.root()));
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), "MainWindow 1\n12.5");
    EXPECT_TRUE(QFileInfo(m_data.root() + "/Vesk/irrigazione").isDir());
}
