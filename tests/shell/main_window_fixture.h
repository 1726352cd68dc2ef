#pragma once

#include "shell/MainWindow.h"

#include <QStringList>
#include <functional>

// The real main window with the two commands whose dialogs belong elsewhere
// (save, load) recorded instead of opened; optionally a stand-in balance
// window, for tests about the main window alone.
class RecordingMainWindow : public MainWindow
{
public:
    explicit RecordingMainWindow(bool standInBalanceWindow = false);

    QStringList commands; // "Salva", "Carica" in the order they ran
    std::function<void()> duringSalva; // runs inside the save command
    bool saveSucceeds = true; // whether the recorded save says it saved the balance
    bool loadSucceeds = false; // whether the recorded load says it loaded an archive

protected:
    DataWindow *createBalanceWindow() override;
    bool runLoadDialog() override;
    bool runSaveDialog() override;

private:
    bool m_standIn;
};

// Runs action on the next modal dialog once it is up (then the caller's exec
// returns when action closes it).
void onNextModal(const std::function<void(QWidget *)> &action);
// The same, watching only while context lives: for a dialog that should not
// open, so that the watch ends with the test instead of taking a later one.
void onNextModal(const QObject *context, const std::function<void(QWidget *)> &action);
