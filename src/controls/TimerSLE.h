#pragma once

#include "controls/rightSLE.h"

#include <QTime>
#include <functional>

// An edit that shows a clock or a stopwatch, refreshed by a timer every
// Interval milliseconds while it runs: by Style, 0 the time of day, 1 the
// elapsed whole seconds, 2 the elapsed whole minutes, 3 the elapsed minutes
// with two decimals. The elapsed time adds up over any number of Stop and
// Start pairs until Reset; it is measured on a monotonic clock, so a run
// across midnight or a change of the system time does not upset it.
class TimerSLE : public rightSLE
{
    Q_OBJECT

public:
    // What the edit reads the time from; tests give their own.
    struct Clock
    {
        std::function<qint64()> milliseconds; // monotonic
        std::function<QTime()> timeOfDay;
    };
    static Clock systemClock();

    explicit TimerSLE(QWidget *owner = nullptr, Clock clock = systemClock());
    ~TimerSLE() override;

    // Refreshes the shown value; the timer calls it at every tick.
    virtual void SLETimer();
    // Starts the timer; nothing when it runs already. The first refresh comes
    // one Interval later.
    virtual void Start();
    // Stops the timer and adds the run to the total; the shown value stays.
    virtual void Stop();
    // Stops the timer, clears the total and shows 0.
    virtual void Reset();
    // Neither takes effect on a running timer before its next tick (Style)
    // or its next Start (Interval). An interval of 0 or less is ignored.
    virtual void Style(int style);
    virtual void Interval(int milliseconds);

    bool isRunning() const { return nTimerID != 0; }
    int currentStyle() const { return m_style; }
    int interval() const { return m_interval; }

    // Stops a running timer, then destroys the edit as rightSLE does.
    void Destroy();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Seconds of the run in progress; 0 while stopped.
    double runningSeconds() const;
    void display(double value, int decimals);

    int nTimerID = 0;
    qint64 nElapsedSeconds = 0;
    qint64 nStartMilliseconds = 0;
    int m_style = 1;
    int m_interval = 500;
    Clock m_clock;
};
