#pragma once

#include "controls/rightSLE.h"

// The year edit that the month calendar opens over its header: Enter hands
// the focus back to the calendar, which then applies the typed year.
class PECalendarSLE : public rightSLE
{
    Q_OBJECT

public:
    explicit PECalendarSLE(QWidget *calendar);

    int ProcessEnter() override;

signals:
    void enterPressed();
};
