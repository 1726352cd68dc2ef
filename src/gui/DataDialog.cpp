#include "gui/DataDialog.h"

#include <QColor>
#include <QPalette>

DataDialog::DataDialog(QWidget *owner)
    : QDialog(owner)
{
}

int DataDialog::Show(int state)
{
    if (state == ShowModal) {
        setModal(true);
        return exec();
    }
    setModal(false);
    show();
    return 0;
}

void DataDialog::EndWindow(int result)
{
    m_forced = true;
    done(result);
    m_forced = false;
}

void DataDialog::setBackground(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}

void DataDialog::reject()
{
    // Esc and the frame's close box both land here (QDialog's closeEvent
    // keeps the dialog open when it is still visible afterwards).
    if (!m_forced && !QueryClose())
        return;
    QDialog::reject();
}

void DataDialog::done(int result)
{
    m_ended = true;
    QDialog::done(result);
}
