#pragma once

#include <QDialog>

class QColor;

// Show states of the windows: 3 runs a dialog modally (the caller goes on
// once it has closed), 1 shows a window as an ordinary modeless window.
enum ShowState : int { ShowDefault = 0, ShowNormal = 1, ShowModal = 3 };

// Base of the program's dialogs. A dialog builds its controls in its
// constructor and ends it by calling PostInit(), which fills them from the
// data. Closing from the frame, with Esc or through close() first asks
// QueryClose(); a handler that is done with the dialog calls EndWindow().
class DataDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DataDialog(QWidget *owner);

    // Show(ShowModal) returns after the dialog has closed, with its result;
    // any other state shows it modeless and returns at once.
    int Show(int state = ShowDefault);
    // Ends the dialog without asking QueryClose; result is what Show(3) returns.
    void EndWindow(int result = QDialog::Rejected);
    // Whether the dialog has ended (EndWindow, accept, reject or a close).
    bool isEnded() const { return m_ended; }

    // Paints the dialog's background (the brush of its resource).
    void setBackground(const QColor &colour);

protected:
    // Fills the controls from the data; called by the derived constructor last.
    virtual void PostInit() { }
    // Whether the dialog may be closed now; false keeps it open.
    virtual bool QueryClose() { return true; }

    void reject() override;
    void done(int result) override;

private:
    bool m_ended = false;
    bool m_forced = false;
};
