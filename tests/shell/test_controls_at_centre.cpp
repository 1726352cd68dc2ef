// Every control of the shell's windows takes a click at its centre: no group
// box, frame or picture lies over it.

#include "ControlsAtCentre.h"
#include "ScriptedPrompt.h"
#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "data/SessionState.h"
#include "shell/About.h"
#include "shell/App.h"
#include "shell/Carica.h"
#include "shell/Password.h"
#include "shell/PrimaWin.h"
#include "shell/Salva.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Declared early so a window's open function can take the fixture.
class ShellControlsAtCentre;

struct ShellWindow
{
    const char *name;
    // Makes the window to check on the fixture's main window; an empty pointer means the main
    // window itself is checked.
    std::function<std::unique_ptr<QWidget>(ShellControlsAtCentre &)> open;
};

void PrintTo(const ShellWindow &window, std::ostream *os)
{
    *os << window.name;
}

// Each case opens one shell window and checks that a click at each control's centre reaches that
// control.
class ShellControlsAtCentre : public ShellTest, public ::testing::WithParamInterface<ShellWindow>
{
public:
    RecordingMainWindow &mainWindow() { return *m_mainWindow; }

protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeProvinces({ "BOLOGNA", "PRATO" });
        writeTem("PRATO");
        QDir().mkpath(path("Bilanci"));
        m_mainWindow = std::make_unique<RecordingMainWindow>(true);
        App::applyStartMenuState(*m_mainWindow);
        m_mainWindow->show();
    }
    void TearDown() override
    {
        m_mainWindow.reset();
        ShellTest::TearDown();
    }

    // Kept for the whole test, so any box a window shows goes to the scripted prompt.
    ScriptedPrompt::Scope prompt;

private:
    std::unique_ptr<RecordingMainWindow> m_mainWindow;
};

// The start dialog with "Personalizzato" pressed, so the volume edit shows.
std::unique_ptr<QWidget> primaWinPersonalizzato(ShellControlsAtCentre &test)
{
    auto dialog = std::make_unique<PrimaWin>(&test.mainWindow());
    dialog->show();
    // Pressing "Personalizzato" shows the volume edit, so it is checked too.
    QTest::mouseClick(dialog->findChild<QRadioButton *>("RbPers"), Qt::LeftButton);
    return dialog;
}

const ShellWindow kShellWindows[] = {
    { "MainWindow",
        [](ShellControlsAtCentre &) {
            return std::unique_ptr<QWidget>(); // the fixture's own
        } },
    { "PrimaWin",
        [](ShellControlsAtCentre &test) {
            return std::make_unique<PrimaWin>(&test.mainWindow());
        } },
    { "PrimaWinPersonalizzato", primaWinPersonalizzato },
    { "Carica",
        [](ShellControlsAtCentre &test) { return std::make_unique<Carica>(&test.mainWindow()); } },
    { "Salva",
        [](ShellControlsAtCentre &test) {
            // A fixed date keeps the dialog the same on every run.
            return std::make_unique<Salva>(&test.mainWindow(), QDate(2026, 12, 8));
        } },
    { "Password",
        [](ShellControlsAtCentre &test) {
            return std::make_unique<Password>(&test.mainWindow());
        } },
    { "About", [](ShellControlsAtCentre &) { return std::make_unique<About>(nullptr); } },
};

TEST_P(ShellControlsAtCentre, EveryControlIsTheWidgetAtItsCentre)
{
    std::unique_ptr<QWidget> window = GetParam().open(*this);
    // An empty pointer falls back to the main window.
    QWidget *shown = window ? window.get() : &mainWindow();
    shown->show();
    // The window must be on screen before the widget under each centre is looked up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    EXPECT_TRUE(everyControlAtItsCentre(shown));
}

// Each case is named after its window.
INSTANTIATE_TEST_SUITE_P(Windows, ShellControlsAtCentre, ::testing::ValuesIn(kShellWindows),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
