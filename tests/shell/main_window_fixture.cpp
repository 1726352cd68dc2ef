#include "main_window_fixture.h"

#include "gui/DataWindow.h"

#include <QApplication>
#include <QTimer>

RecordingMainWindow::RecordingMainWindow(bool standInBalanceWindow)
    : m_standIn(standInBalanceWindow)
{}

void RecordingMainWindow::Salva()
{
    commands << QStringLiteral("Salva");
    if (duringSalva)
        duringSalva();
}

DataWindow *RecordingMainWindow::createBalanceWindow()
{
    if (!m_standIn)
        return MainWindow::createBalanceWindow();
    auto *window = new DataWindow(this);
    window->setObjectName(QStringLiteral("Principale"));
    return window;
}

void RecordingMainWindow::openLoadDialog()
{
    commands << QStringLiteral("Carica");
}

void onNextModal(const std::function<void(QWidget *)> &action)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            action(modal);
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}
