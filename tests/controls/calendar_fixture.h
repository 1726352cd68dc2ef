#pragma once

#include "Seam.h"
#include "controls/PECalendar.h"
#include "controls/dlgPECalendar.h"
#include "gui/Beep.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

// Counts the beeps instead of sounding them while it lives.
class BeepCounter
{
public:
    int count() const { return m_count; }

private:
    int m_count = 0;
    const Seam<std::function<void()>> m_beep { Beep::install, [this] { ++m_count; } };
};

// Runs the calendar popup without a blocking loop while it lives: the popup is
// shown, the script drives its calendar like a user, and the popup's own
// (posted) close is awaited; a popup the script leaves open is rejected after
// a short wait, so no test can hang on it.
class ScriptedCalendar
{
public:
    using Script = std::function<void(dlgPECalendar &, PECalendar &)>;

    explicit ScriptedCalendar(Script script)
        : m_script(std::move(script))
    {
    }

    int opened = 0;
    bool closedByItself = false;
    QDate startDate; // the day the calendar showed when it opened
    unsigned firstDay = 0; // its first day of the week
    QRect geometry; // where the popup stood

private:
    void run(dlgPECalendar &popup)
    {
        ++opened;
        popup.show();
        startDate = popup.oCalendar->CurrentDate();
        firstDay = popup.oCalendar->FirstDayOfWeek();
        geometry = popup.frameGeometry();
        if (m_script)
            m_script(popup, *popup.oCalendar);
        QElapsedTimer waited;
        waited.start();
        while (popup.isVisible() && waited.elapsed() < 1000)
            QTest::qWait(5);
        closedByItself = !popup.isVisible();
        if (popup.isVisible())
            popup.reject();
    }

    Script m_script;
    const Seam<dlgPECalendar::Runner> m_runner { dlgPECalendar::installRunner,
        [this](dlgPECalendar &popup) { run(popup); } };
};

// Where a day of the shown month sits in the calendar, for mouse clicks (a
// day of another month stands elsewhere once its own month is shown).
inline QPoint cellCentre(const PECalendar &calendar, const QDate &day)
{
    PECalendarModel m = calendar.model();
    m.setCurrentDate(day);
    return QPoint(m.cellCenterX(m.CurrentColumnNumber()), m.cellCenterY(m.CurrentRowNumber()));
}
