#pragma once

#include "gui/DataDialog.h"

#include <QDialog>
#include <QPointer>
#include <type_traits>
#include <utility>

// The one way the program runs a modal dialog: the handle makes the dialog
// with new under its owner, runs it to its end and deletes it when the handle
// goes out of scope. The dialog lives on the heap and is watched because its
// owner may go away while it runs (a window closed under it by the program)
// and take the dialog with it; a dialog on the stack would then be deleted
// twice. After run(), test the handle before reading the dialog.
template <class Dialog> class ModalDialog
{
    static_assert(std::is_base_of_v<QDialog, Dialog>);

public:
    template <class... Args>
    explicit ModalDialog(Args &&...args)
        : m_dialog(new Dialog(std::forward<Args>(args)...))
    {
    }
    ~ModalDialog() { delete m_dialog.data(); }
    ModalDialog(const ModalDialog &) = delete;
    ModalDialog &operator=(const ModalDialog &) = delete;

    // Runs the dialog modally and returns its result once it has ended
    // (QDialog::Rejected when it went away with its owner).
    int run()
    {
        if (!m_dialog)
            return QDialog::Rejected;
        if constexpr (std::is_base_of_v<DataDialog, Dialog>)
            return m_dialog->Show(ShowModal);
        else
            return m_dialog->exec();
    }

    // The dialog, or null once its owner has taken it away.
    Dialog *get() const { return m_dialog.data(); }
    Dialog *operator->() const { return m_dialog.data(); }
    explicit operator bool() const { return !m_dialog.isNull(); }

private:
    QPointer<Dialog> m_dialog;
};
