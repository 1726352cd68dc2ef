/*
 * Tests ModalDialog<T>, which builds a dialog on the given owner with the remaining arguments,
 * runs it modally with run() and deletes it when the holder leaves scope, even when the owner
 * deletes the dialog first. Each test queues a zero-delay timer that fires inside the running
 * dialog's event loop, either ending the dialog or deleting its owner.
 */
#include "gui/DataDialog.h"
#include "gui/ModalDialog.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// A dialog that reports its own end, so the test sees it deleted.
class EndingDialog : public DataDialog
{
public:
    explicit EndingDialog(QWidget *owner, bool *deleted)
        : DataDialog(owner)
        , m_deleted(deleted)
    {
    }
    // Writes through the pointer, so the flag must outlive the dialog.
    ~EndingDialog() override { *m_deleted = true; }

private:
    bool *m_deleted;
};
} // namespace

TEST(ModalDialogTest, RunsToTheEndGivesTheResultAndDeletesTheDialog)
{
    QWidget owner;
    bool deleted = false;
    {
        ModalDialog<EndingDialog> dialog(&owner, &deleted);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->parent() == &owner);
        // The timer's context is the dialog, so the callback is dropped if the dialog is gone
        // before it fires.
        QTimer::singleShot(
            0, dialog.get(), [d = dialog.get()] { d->EndWindow(QDialog::Accepted); });
        EXPECT_EQ(dialog.run(), QDialog::Accepted);
        EXPECT_TRUE(dialog->isEnded());
        // The run is over but the dialog is still alive until the holder's scope ends.
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);
}

TEST(ModalDialogTest, AnOwnerThatGoesAwayWhileTheDialogRunsTakesItAlongOnce)
{
    auto *owner = new QWidget;
    bool deleted = false;
    {
        ModalDialog<EndingDialog> dialog(owner, &deleted);
        // Deleting the owner deletes its child dialog in the middle of run().
        QTimer::singleShot(0, owner, [owner] { delete owner; });
        EXPECT_EQ(dialog.run(), QDialog::Rejected);
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(dialog);
        EXPECT_EQ(dialog.get(), nullptr);
        EXPECT_EQ(dialog.run(), QDialog::Rejected); // nothing left to run
    }
    // Leaving the scope deleted nothing twice (a sanitizer run would say so).
}

TEST(ModalDialogTest, RunsPlainQtDialogsToo)
{
    QWidget owner;
    // No extra arguments: a plain QDialog gets only the owner.
    ModalDialog<QDialog> dialog(&owner);
    QTimer::singleShot(0, dialog.get(), [d = dialog.get()] { d->reject(); });
    EXPECT_EQ(dialog.run(), QDialog::Rejected);
    EXPECT_TRUE(dialog);
}
