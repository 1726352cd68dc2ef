/*
 * Shows text on the bar at once, repainting it, and on destruction clears it only if it is still
 * shown.
 */
#include "gui/StatusNote.h"

#include <QStatusBar>

StatusNote::StatusNote(QStatusBar *bar, const QString &text)
    : m_bar(bar)
    , m_text(text)
{
    if (m_bar) {
        m_bar->showMessage(m_text);
        m_bar->repaint();
    }
}

StatusNote::~StatusNote()
{
    if (m_bar && m_bar->currentMessage() == m_text)
        m_bar->clearMessage();
}
