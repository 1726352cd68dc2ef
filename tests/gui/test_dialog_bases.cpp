/*
 * Tests the two window bases. A dialog and an owned top-level window each ask an overridden
 * QueryClose before closing, so Escape and close() leave them open while it refuses, and EndWindow
 * ends them anyway. The dialog tests also cover PostInit, modal Show returning the end result,
 * modeless Show returning at once, and setBackground filling the palette. The window tests check
 * that the closed signal fires once for each real close and that the window is then deleted.
 */
#include "gui/DataDialog.h"
#include "gui/DataWindow.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A dialog whose QueryClose answer the test sets; it counts PostInit.
class GuardedDialog : public DataDialog
{
public:
    explicit GuardedDialog(QWidget *owner = nullptr)
        : DataDialog(owner)
    {
        // The count stays at 1 because this is the only call that reaches the override: a virtual
        // call made inside DataDialog's own constructor would run DataDialog's version.
        PostInit();
    }
    // Read by QueryClose at each close attempt, so a test can flip it between attempts.
    bool mayClose = true;
    int postInits = 0;

protected:
    void PostInit() override { ++postInits; }
    bool QueryClose() override { return mayClose; }
};

class GuardedWindow : public DataWindow
{
public:
    explicit GuardedWindow(QWidget *owner)
        : DataWindow(owner)
    {
    }
    bool mayClose = true;

protected:
    bool QueryClose() override { return mayClose; }
};
} // namespace

TEST(DataDialogTest, QueryCloseKeepsTheDialogOpenAgainstEscAndTheFrame)
{
    GuardedDialog dialog;
    EXPECT_EQ(dialog.postInits, 1);
    dialog.Show(ShowNormal);
    ASSERT_TRUE(dialog.isVisible());
    // From here, both Escape and close() must be refused.
    dialog.mayClose = false;
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    // isEnded stays false as well, so a refused close leaves no half-ended state.
    EXPECT_FALSE(dialog.isEnded());

    dialog.mayClose = true;
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnded());
}

TEST(DataDialogTest, EndWindowEndsWhatQueryCloseWouldRefuse)
{
    GuardedDialog dialog;
    dialog.mayClose = false;
    // Show(3) waits until the dialog has ended and gives its result.
    QTimer::singleShot(0, &dialog, [&] { dialog.EndWindow(QDialog::Accepted); });
    // The timer fires inside Show's wait, after the dialog is up, and EndWindow ends it even
    // though mayClose is false.
    EXPECT_EQ(dialog.Show(ShowModal), QDialog::Accepted);
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DataDialogTest, ModelessShowReturnsAtOnce)
{
    GuardedDialog dialog;
    // Modeless, so Show gives 0 without waiting, and the dialog must be ended by hand below.
    EXPECT_EQ(dialog.Show(ShowNormal), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    dialog.EndWindow();
}

TEST(DataDialogTest, BackgroundIsPainted)
{
    GuardedDialog dialog;
    dialog.setBackground(QColor(91, 181, 26));
    // The window palette role holds the colour, and autoFillBackground makes the widget paint it.
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(91, 181, 26));
    EXPECT_TRUE(dialog.autoFillBackground());
}

TEST(DataWindowTest, ClosingTellsTheOwnerOnceAndDeletesTheWindow)
{
    QWidget owner;
    // The QPointer clears itself when the window is deleted, which lets the test tell when
    // deletion has happened.
    QPointer<GuardedWindow> window = new GuardedWindow(&owner);
    QSignalSpy closed(window.data(), &DataWindow::closed);
    window->Show(ShowNormal);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());

    window->mayClose = false;
    window->close();
    EXPECT_TRUE(window->isVisible());
    // A refused close emits nothing.
    EXPECT_EQ(closed.count(), 0);

    window->mayClose = true;
    window->close();
    EXPECT_EQ(closed.count(), 1);
    // qWaitFor runs the event loop until the pointer clears, so a deletion carried out later
    // through events is still seen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }));
}

TEST(DataWindowTest, EndWindowClosesWhatQueryCloseWouldRefuse)
{
    QWidget owner;
    QPointer<GuardedWindow> window = new GuardedWindow(&owner);
    QSignalSpy closed(window.data(), &DataWindow::closed);
    window->Show();
    window->mayClose = false;
    // EndWindow emits closed even with mayClose false.
    window->EndWindow();
    EXPECT_EQ(closed.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }));
}
