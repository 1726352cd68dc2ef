// A screen reader reads every menu item and button of Tervanola's windows
// with a menu as its caption shows it: "&Ca&lcoli" is "Calcoli", never
// "Ca&lcoli" with the ampersand spelt out.
#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "CaptionsReadAloud.h"
#include "ScriptedPrompt.h"
#include "data/SessionState.h"
#include "shell/PrimaWin.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

namespace {

class NomiAccessibili : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeProvinces({ "PRATO" });
        writeTem("PRATO");
        window = std::make_unique<RecordingMainWindow>(false);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ShellTest::TearDown();
    }

    ScriptedPrompt::Scope prompt;
    std::unique_ptr<RecordingMainWindow> window;
};

TEST_F(NomiAccessibili, OgniVoceEOgniPulsanteSiLeggonoComeLaDidascalia)
{
    const CaptionsRead principale = expectCaptionsReadAloud(window.get());
    // File's five items, Parametri's three, Temperature's two, and the bar's
    // own items.
    EXPECT_GE(principale.menuItems, 15);
    EXPECT_GE(principale.buttons, 8);

    // The balance window, through the start dialog as a user opens it.
    {
        PrimaWin dialog(window.get());
        dialog.show();
        auto *province = dialog.findChild<QComboBox *>(QStringLiteral("CbProvincia"));
        ASSERT_NE(province, nullptr);
        const int index = province->findText(QStringLiteral("PRATO"));
        ASSERT_GE(index, 0);
        province->setCurrentIndex(index);
        emit province->activated(index);
        QTest::mouseClick(
            dialog.findChild<QAbstractButton *>(QStringLiteral("PbOk")), Qt::LeftButton);
        ASSERT_TRUE(session().lInizializzato);
    }
    ASSERT_TRUE(window->oPrincipale);
    QWidget *bilancio = window->oPrincipale;
    const CaptionsRead finestra = expectCaptionsReadAloud(bilancio);
    EXPECT_GE(finestra.menuItems, 10);
    EXPECT_GE(finestra.buttons, 10);

    // The item that marks two letters.
    auto *calcoli = bilancio->findChild<QAction *>(QStringLiteral("Calcoli"));
    ASSERT_NE(calcoli, nullptr);
    EXPECT_EQ(calcoli->text(), "&Ca&lcoli");
    auto *barra = bilancio->findChild<QMenuBar *>();
    ASSERT_NE(barra, nullptr);
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(barra);
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface *voce = menu->child(int(barra->actions().indexOf(calcoli)));
    ASSERT_NE(voce, nullptr);
    EXPECT_EQ(voce->text(QAccessible::Name), "Calcoli");
}

} // namespace
