/*
 * Show sets the modality and then shows the window; closeEvent asks QueryClose unless EndWindow
 * forced the close.
 */
#include "gui/DataWindow.h"

#include "gui/DataDialog.h"

#include <QCloseEvent>

DataWindow::DataWindow(QWidget *owner)
    : QMainWindow(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void DataWindow::Show(int state)
{
    setWindowModality(state == ShowModal ? Qt::ApplicationModal : Qt::NonModal);
    show();
}

void DataWindow::EndWindow()
{
    m_forced = true;
    close();
    m_forced = false;
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    if (!m_forced && !QueryClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // closed() is emitted at most once, however many accepted close events follow.
    if (!m_closed) {
        m_closed = true;
        emit closed();
    }
}
