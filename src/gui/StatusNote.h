#pragma once

#include <QPointer>
#include <QString>

class QStatusBar;

// A status bar's line while one task runs ("Caricamento in corso", "Stampa
// in corso"): shown at once, and gone when the task is over, however it
// ends, unless something else has been said there meanwhile. The task holds
// the event loop, so the line is painted before it starts.
class StatusNote
{
public:
    StatusNote(QStatusBar *bar, const QString &text);
    ~StatusNote();
    StatusNote(const StatusNote &) = delete;
    StatusNote &operator=(const StatusNote &) = delete;

private:
    QPointer<QStatusBar> m_bar;
    QString m_text;
};
