// Every control of Pravello's windows takes a click at its centre: the frame
// with its editor window, before and after a table is opened, and the help.

#include "tempeditor_fixture.h"

#include "ControlsAtCentre.h"
#include "tempeditor/Aiuto.h"
#include "tempeditor/MainWindow.h"
#include "tempeditor/UnicaWin.h"

#include <QApplication>
#include <QTest>

using Pravello::Aiuto;
using Pravello::UnicaWin;

namespace {

using ControlsAtCentre = PravelloTest;

TEST_F(ControlsAtCentre, TheFrameAndItsEditorWithoutAndWithATable)
{
    auto frame = avvia();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    UnicaWin *editor = frame->editors().first();
    EXPECT_TRUE(everyControlAtItsCentre(frame.get()));
    apri(editor, creaTemCampione());
    ASSERT_TRUE(editor->findChild<QWidget *>("FtMsg")->isVisible());
    EXPECT_TRUE(everyControlAtItsCentre(frame.get()));
}

TEST_F(ControlsAtCentre, Aiuto)
{
    auto frame = avvia();
    esegui(azione(frame->editors().first(), "Aiuto"));
    Aiuto *help = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<Aiuto *>(w); a && a->isVisible())
                help = a;
        return help != nullptr;
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_TRUE(everyControlAtItsCentre(help));
    help->close();
}

} // namespace
