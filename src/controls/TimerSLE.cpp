/*
 * Runs a clock or stopwatch in an edit. A nonzero nTimerID means running, nStartMilliseconds holds
 * the monotonic reading taken at Start, and nElapsedSeconds holds the whole seconds of finished
 * runs. Each tick calls SLETimer, which works out the value for the style and passes it to
 * display. display hands a number to a numeric field and fixed-decimal text to anything else.
 */
#include "controls/TimerSLE.h"

#include "data/FieldSpec.h"
#include "runtime/XBaseFunctions.h"

#include <QElapsedTimer>
#include <QTimerEvent>

#include <cmath>

TimerSLE::Clock TimerSLE::systemClock()
{
    return { [] {
                // A static local, started on the first reading and shared by every copy of
                // systemClock. Only differences between its readings are used.
                static QElapsedTimer since = [] {
                    QElapsedTimer t;
                    t.start();
                    return t;
                }();
                return since.elapsed();
            },
        [] { return QTime::currentTime(); } };
}

TimerSLE::TimerSLE(QWidget *owner, Clock clock)
    : rightSLE(owner)
    , m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("TimerSLE"));
    setAccessibleName(QStringLiteral("Tempo"));
}

TimerSLE::~TimerSLE() = default;

double TimerSLE::runningSeconds() const
{
    if (!isRunning())
        return 0.0;
    // For example, a start at 1000 and a reading of 3750 give 2.75 seconds.
    return double(m_clock.milliseconds() - nStartMilliseconds) / 1000.0;
}

void TimerSLE::display(double value, int decimals)
{
    // An edit bound to a numeric field gets the number itself. Any other edit gets text, for
    // example 2.5 with 2 decimals becomes "2.50".
    if (fieldSpec() && valType() == 'N') {
        setValue(value);
        return;
    }
    setTextValue(QString::number(value, 'f', decimals));
}

void TimerSLE::SLETimer()
{
    // Whole seconds of the run in progress are cut, not rounded, as Stop
    // adds them to the total.
    const qint64 seconds = nElapsedSeconds + qint64(std::trunc(runningSeconds()));
    switch (m_style) {
    case 0:
        setTextValue(m_clock.timeOfDay().toString(QStringLiteral("HH:mm:ss")));
        break;
    case 1:
        display(double(seconds), 0);
        break;
    case 2:
        // Integer division cuts the minutes: 119 seconds show as 1.
        display(double(seconds / 60), 0);
        break;
    case 3:
        // The fractional seconds of the current run count here. For example, 90 seconds plus 3.6
        // running gives 93.6 / 60, shown as 1.56.
        display(Round((double(nElapsedSeconds) + runningSeconds()) / 60.0, 2), 2);
        break;
    default:
        break; // no such style: the display stays
    }
}

void TimerSLE::Start()
{
    if (isRunning())
        return;
    // startTimer returns 0 when no timer could be made, and the edit then stays not running.
    nTimerID = startTimer(m_interval);
    nStartMilliseconds = m_clock.milliseconds();
}

void TimerSLE::Stop()
{
    if (!isRunning())
        return;
    // Read before nTimerID is cleared, because runningSeconds gives 0 once the edit is stopped.
    const double run = runningSeconds();
    killTimer(nTimerID);
    nTimerID = 0;
    // The fraction of each run is lost: two runs of 2.9 seconds add up to 4.
    nElapsedSeconds += qint64(std::trunc(run));
}

void TimerSLE::Reset()
{
    Stop();
    nStartMilliseconds = 0;
    nElapsedSeconds = 0;
    // Shows 0 whatever the style, style 0 included.
    display(0.0, 0);
}

void TimerSLE::Style(int style)
{
    m_style = style;
}

void TimerSLE::Interval(int milliseconds)
{
    if (milliseconds > 0)
        m_interval = milliseconds;
}

void TimerSLE::Destroy()
{
    // Killed before the base Destroy so that no tick reaches a destroyed edit.
    if (isRunning()) {
        killTimer(nTimerID);
        nTimerID = 0;
    }
    rightSLE::Destroy();
}

void TimerSLE::timerEvent(QTimerEvent *event)
{
    // Whichever timer ticks while the edit runs, the display is refreshed;
    // a stopped clock stays as it was.
    if (isRunning())
        SLETimer();
    rightSLE::timerEvent(event);
}
