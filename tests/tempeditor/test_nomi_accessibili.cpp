// A screen reader reads every menu item and button of Pravello's frame and
// editor window as its caption shows it, without mnemonic marks.
#include "tempeditor_fixture.h"

#include "CaptionsReadAloud.h"

#include "tempeditor/MainWindow.h"
#include "tempeditor/UnicaWin.h"

#include <QMenuBar>
#include <QTest>

namespace {

class NomiAccessibili : public PravelloTest
{
};

TEST_F(NomiAccessibili, LaCorniceSenzaEditor)
{
    Pravello::MainWindow frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const CaptionsRead read = expectCaptionsReadAloud(&frame);
    EXPECT_GE(read.menuItems, 2); // Riapri, Esci
}

TEST_F(NomiAccessibili, LaCorniceConIlMenuDellEditor)
{
    const std::unique_ptr<Pravello::MainWindow> frame = avvia();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->editors().size(), 1);
    const CaptionsRead read = expectCaptionsReadAloud(frame.get());
    // The bar's File, Primo, Ultimo, Esci, Aiuto, and File's Apri, Importa
    // CSV; the editor's system menu besides.
    EXPECT_GE(read.menuItems, 7);
    // The toolbar's six buttons at least.
    EXPECT_GE(read.buttons, 6);
}

} // namespace
