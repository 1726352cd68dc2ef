/*
 * Tests the path edits that open a file or folder dialog, and the helper that turns a pattern list
 * and a description list into a dialog filter string. Each dialog test queues one answer on the
 * scripted prompt with chooseFile or cancelFile before the double click, button click or
 * Ctrl+Enter that opens the dialog. Afterwards it reads the recorded request through fileDialogs()
 * and checks the edit's text, modified flags and focus. Dialogs opened from the button or from
 * Ctrl+Enter arrive after the event has been handled, so those tests poll with qWaitFor.
 */
#include "ScriptedPrompt.h"
#include "controls/FileSLE.h"
#include "controls/SLEButton.h"

#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A window with another edit that holds the focus before each dialog, so the
// tests see the focus come back to the file or folder edit.
class PathEditTest : public ::testing::Test
{
protected:
    // The window has to be active before setFocus can take effect. The other edit takes the focus
    // last, so every later hasFocus check shows that the dialog handed the focus back.
    PathEditTest()
    {
        window.resize(400, 200);
        other = new rightSLE(&window);
        other->setGeometry(10, 10, 100, 24);
        file = new PBFileSLE(&window, QRect(10, 50, 200, 24));
        folder = new PBFolderSLE(&window, QRect(10, 90, 200, 24));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }

    // This is only valid once a dialog has been recorded. Tests that need the count first assert
    // it before calling this.
    const ScriptedPrompt::FileDialogAsked &asked() { return prompt->fileDialogs().back(); }

    // It is declared before the window, so it is destroyed after the window and every edit on it.
    ScriptedPrompt::Scope prompt;
    QWidget window;
    rightSLE *other;
    PBFileSLE *file;
    PBFolderSLE *folder;
};

struct FilterCase
{
    const char *name;
    QVariant patterns;
    QVariant descriptions;
    QString expected;
};

// This lets gtest print the case's name instead of dumping the struct's bytes.
void PrintTo(const FilterCase &c, std::ostream *out)
{
    *out << c.name;
}
} // namespace

class FileFilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FileFilterTest, PatternsBecomeTheDialogsFilter)
{
    const FilterCase &c = GetParam();
    EXPECT_EQ(FileSLE::dialogFilter(c.patterns, c.descriptions), c.expected);
}

// Unset or blank patterns fall back to "All Files (*)". Semicolons inside a pattern become spaces
// within a single filter, and "*.*" becomes "*". A pattern without a matching description is
// labelled with the pattern itself, as "*.txt (*.txt)" shows.
INSTANTIATE_TEST_SUITE_P(Filters, FileFilterTest,
    ::testing::Values(FilterCase { "unset", QVariant(), QVariant(), "All Files (*)" },
        FilterCase { "one", QStringLiteral("*.irr"), QStringLiteral("Tabelle"), "Tabelle (*.irr)" },
        FilterCase { "list", QStringList { QStringLiteral("*.dbf;*.ntx"), QStringLiteral("*.*") },
            QStringList { QStringLiteral("Tabelle e indici"), QStringLiteral("All Files") },
            "Tabelle e indici (*.dbf *.ntx);;All Files (*)" },
        FilterCase { "undescribed",
            QStringList { QStringLiteral("*.csv"), QStringLiteral("*.txt") },
            QStringLiteral("Testo CSV"), "Testo CSV (*.csv);;*.txt (*.txt)" },
        FilterCase { "blank", QStringLiteral(" ; "), QVariant(), "All Files (*)" }),
    [](const auto &info) { return std::string(info.param.name); });

// With no title, folder or filter set, the request carries empty title and start strings and the
// catch-all filter. A chosen file marks the edit as modified and changed.
TEST_F(PathEditTest, DoubleClickChoosesAFileWithEveryFileOffered)
{
    prompt->chooseFile(QStringLiteral("/dati/Province.IRR"));
    QTest::mouseDClick(file, Qt::LeftButton);
    ASSERT_EQ(prompt->fileDialogs().size(), 1u);
    EXPECT_EQ(asked().kind, QStringLiteral("open"));
    EXPECT_EQ(asked().filter, QStringLiteral("All Files (*)"));
    EXPECT_EQ(asked().title, QString()); // the dialog's own caption
    EXPECT_EQ(asked().start, QString());
    EXPECT_EQ(file->TextValue(), QStringLiteral("/dati/Province.IRR"));
    EXPECT_TRUE(file->isModified());
    EXPECT_TRUE(file->ValueChanged());
    EXPECT_TRUE(file->hasFocus());
}

TEST_F(PathEditTest, FileDialogStartsInTheInitialFolderOnlyWhenTheEditIsEmpty)
{
    file->sInitDir = QStringLiteral("/dati");
    file->sTitle = QStringLiteral("Scegli la tabella");
    file->xFilter = QStringLiteral("*.irr");
    file->xFilterDesc = QStringLiteral("Tabelle");
    prompt->cancelFile();
    QTest::mouseDClick(file, Qt::LeftButton);
    EXPECT_EQ(asked().start, QStringLiteral("/dati"));
    EXPECT_EQ(asked().title, QStringLiteral("Scegli la tabella"));
    EXPECT_EQ(asked().filter, QStringLiteral("Tabelle (*.irr)"));

    // Once the edit holds text, the dialog starts at that text rather than at sInitDir.
    file->setTextValue(QStringLiteral("/archivio/Ra.IRR"));
    prompt->cancelFile();
    QTest::mouseDClick(file, Qt::LeftButton);
    EXPECT_EQ(asked().start, QStringLiteral("/archivio/Ra.IRR")); // the proposed file
}

// Both cancels leave the text, the modified flag and xStartFolder as they were. allAnswersUsed
// confirms that each queued answer was consumed by exactly one dialog.
TEST_F(PathEditTest, CancelledDialogsChangeNothingAndGiveTheFocusBack)
{
    file->setTextValue(QStringLiteral("/dati/a.irr"));
    file->setModified(false);
    prompt->cancelFile();
    QTest::mouseDClick(file, Qt::LeftButton);
    EXPECT_EQ(file->TextValue(), QStringLiteral("/dati/a.irr"));
    EXPECT_FALSE(file->isModified());
    EXPECT_FALSE(file->ValueChanged());
    EXPECT_TRUE(file->hasFocus());

    other->setFocus();
    folder->setTextValue(QStringLiteral("/dati"));
    folder->setModified(false);
    prompt->cancelFile();
    QTest::mouseDClick(folder, Qt::LeftButton);
    EXPECT_EQ(folder->TextValue(), QStringLiteral("/dati"));
    EXPECT_FALSE(folder->isModified());
    EXPECT_EQ(folder->xStartFolder, QStringLiteral("/dati"));
    EXPECT_TRUE(folder->hasFocus());
    EXPECT_TRUE(prompt->allAnswersUsed());
}

TEST_F(PathEditTest, ButtonOpensTheSameFileDialogOnce)
{
    // The button takes space from the edit's rect. The edit narrows from 200 to 179 pixels, and
    // the 22-pixel button starts at x 188, overlapping the edit by one pixel and standing one
    // pixel taller.
    EXPECT_EQ(file->geometry(), QRect(10, 50, 179, 24));
    EXPECT_EQ(file->PB()->geometry(), QRect(10 + 178, 50, 22, 25));
    prompt->chooseFile(QStringLiteral("/dati/b.irr"));
    QTest::mouseClick(file->PB(), Qt::LeftButton, {}, QPoint(5, 5));
    // Nothing is recorded yet because the dialog is posted. The processEvents call at the end
    // checks that the click did not queue a second dialog.
    EXPECT_TRUE(prompt->fileDialogs().empty()); // posted, after the click
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->fileDialogs().size() == size_t(1); }));
    EXPECT_EQ(asked().filter, QStringLiteral("All Files (*)"));
    EXPECT_EQ(file->TextValue(), QStringLiteral("/dati/b.irr"));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt->fileDialogs().size(), 1u);
}

TEST_F(PathEditTest, CtrlEnterOpensTheDialogs)
{
    file->setFocus();
    prompt->chooseFile(QStringLiteral("/dati/c.irr"));
    QTest::keyClick(file, Qt::Key_Return, Qt::ControlModifier);
    // Ctrl+Enter is handled like the button, so the test polls for the result instead of reading
    // it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->TextValue() == QStringLiteral("/dati/c.irr"); }))
        << file->TextValue().toStdString();
    folder->setFocus();
    prompt->chooseFile(QStringLiteral("/dati"));
    QTest::keyClick(folder, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return folder->TextValue() == QStringLiteral("/dati"); }))
        << folder->TextValue().toStdString();
    EXPECT_EQ(prompt->fileDialogs().size(), 2u);
}

// Read-only blocks the dialogs on every path, including direct calls to ShowFileDialog and
// ShowFolderDialog, and it disables both buttons.
TEST_F(PathEditTest, ReadOnlyEditsOpenNoDialog)
{
    file->ReadOnly(true);
    folder->ReadOnly(true);
    QTest::mouseDClick(file, Qt::LeftButton);
    QTest::mouseDClick(folder, Qt::LeftButton);
    file->ShowFileDialog();
    folder->ShowFolderDialog();
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt->fileDialogs().empty());
    EXPECT_FALSE(file->PB()->isEnabled());
    EXPECT_FALSE(folder->PB()->isEnabled());
}

// An empty folder edit starts at "/" and ignores xStartFolder. A chosen folder then overwrites
// xStartFolder as well as the text.
TEST_F(PathEditTest, EmptyFolderEditStartsAtTheRoot)
{
    EXPECT_EQ(folder->xTitle, QStringLiteral("Enter Folder"));
    folder->xStartFolder = QStringLiteral("/ignorata");
    prompt->chooseFile(QStringLiteral("/dati/archivio"));
    QTest::mouseDClick(folder, Qt::LeftButton);
    EXPECT_EQ(asked().kind, QStringLiteral("folder"));
    EXPECT_EQ(asked().title, QStringLiteral("Enter Folder"));
    EXPECT_EQ(asked().start, QStringLiteral("/"));
    EXPECT_EQ(folder->TextValue(), QStringLiteral("/dati/archivio"));
    EXPECT_EQ(folder->xStartFolder, QStringLiteral("/dati/archivio"));
    EXPECT_TRUE(folder->hasFocus());
}

TEST_F(PathEditTest, FolderDialogStartsAtTheEditsFolderWithoutTrailingBlanks)
{
    // The two trailing blanks must be stripped from the start folder, giving "/dati/vecchi".
    folder->setTextValue(QStringLiteral("/dati/vecchi  "));
    folder->xStartFolder = QStringLiteral("/ignorata");
    prompt->cancelFile();
    QTest::mouseClick(folder->PB(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->fileDialogs().size() == size_t(1); }));
    EXPECT_EQ(asked().start, QStringLiteral("/dati/vecchi"));
}

// Edits built without a button report a null PB() and keep the full width they were given.
TEST(FileSLEPlain, EditsWithoutButtonKeepTheirWidth)
{
    QWidget owner;
    FileSLE file(&owner, QRect(0, 0, 120, 24));
    FolderSLE folder(&owner, QRect(0, 30, 120, 24));
    EXPECT_EQ(file.PB(), nullptr);
    EXPECT_EQ(folder.PB(), nullptr);
    EXPECT_EQ(file.width(), 120);
    EXPECT_EQ(folder.width(), 120);
}

namespace {
// A dialog during which the edit's window is closed by the program.
class WindowGoesPrompt : public ScriptedPrompt
{
public:
    // This is the window to destroy while the dialog is open. The test sets it again before each
    // edit is created.
    QWidget *window = nullptr;
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        delete window;
        return QStringLiteral("/dati/a.irr");
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override
    {
        delete window;
        return QStringLiteral("/dati");
    }
};
} // namespace

// The prompt deletes the window, and the edit with it, before returning an answer. The QPointer
// going null confirms the edit is gone, and both dialog calls must then return without touching
// it.
TEST(FileSLEPlain, EditThatGoesWithItsWindowDuringTheDialogIsLeftAlone)
{
    auto prompt = std::make_unique<WindowGoesPrompt>();
    WindowGoesPrompt *goes = prompt.get();
    // Prompt::install hands back the prompt it replaces. That prompt is put back once both edits
    // have been tried.
    auto previous = Prompt::install(std::move(prompt));
    for (const bool folder : { false, true }) {
        auto *window = new QWidget;
        goes->window = window;
        QPointer<rightSLE> edit;
        if (folder) {
            auto *e = new FolderSLE(window);
            edit = e;
            e->ShowFolderDialog();
        } else {
            auto *e = new FileSLE(window);
            edit = e;
            e->ShowFileDialog();
        }
        EXPECT_TRUE(edit.isNull());
    }
    Prompt::install(std::move(previous));
}
