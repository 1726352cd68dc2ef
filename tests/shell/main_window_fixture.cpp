/*
 * Adds to the real main window a recording of the save and load commands in place of their
 * dialogs, and optionally a bare DataWindow as the balance window. onNextModal lets a test act on
 * a dialog that its own click will open, by polling for the next modal widget.
 */
#include "main_window_fixture.h"

#include "gui/DataWindow.h"

#include <QApplication>
#include <QTimer>

RecordingMainWindow::RecordingMainWindow(bool standInBalanceWindow)
    : m_standIn(standInBalanceWindow)
{
}

bool RecordingMainWindow::runSaveDialog()
{
    // Recorded before duringSalva runs, so a hook that inspects commands already sees this save.
    commands << QStringLiteral("Salva");
    if (duringSalva)
        duringSalva();
    return saveSucceeds;
}

DataWindow *RecordingMainWindow::createBalanceWindow()
{
    if (!m_standIn)
        return MainWindow::createBalanceWindow();
    auto *window = new DataWindow(this);
    window->setObjectName(QStringLiteral("Principale"));
    return window;
}

bool RecordingMainWindow::runLoadDialog()
{
    commands << QStringLiteral("Carica");
    return loadSucceeds;
}

namespace {
// Each look schedules the next one afresh, so no function holds itself (a
// function that kept a pointer to itself would never be freed).
void pollForModal(const QObject *context, const std::function<void(QWidget *)> &action)
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        action(modal);
        return;
    }
    // The lambda copies context and action, and Qt drops a single shot whose context is destroyed,
    // so the polling every 10 ms stops with the context.
    QTimer::singleShot(10, context, [context, action] { pollForModal(context, action); });
}
} // namespace

void onNextModal(const std::function<void(QWidget *)> &action)
{
    // With qApp as context the watch lasts as long as the application.
    onNextModal(qApp, action);
}

void onNextModal(const QObject *context, const std::function<void(QWidget *)> &action)
{
    // A zero delay defers the first look until the event loop runs, which happens once the
    // caller's click has started the dialog's exec.
    QTimer::singleShot(0, context, [context, action] { pollForModal(context, action); });
}
