#pragma once

#include <QList>
#include <QString>

#include <gtest/gtest.h>

class QWidget;

// A click lands on the widget QWidget::childAt finds under it, so a control
// that a group box, a frame or a picture covers never gets its own clicks.
// These walk the shown controls of a window (edits, spin boxes, text edits,
// lists, tables, combo boxes and buttons of every kind; not labels or group
// boxes, and not a hidden or empty control) and look at what lies at each
// one's centre.

// The controls of window whose centre shows neither the control nor one of
// its children.
QList<QWidget *> controlsNotAtTheirCentre(QWidget *window);

// Passes when window is shown, has at least one such control, and every one
// of them is the widget found at its centre; the failure names each control
// and what covers it.
::testing::AssertionResult everyControlAtItsCentre(QWidget *window);

// A left click at the centre of control as a mouse gives it: to its shown
// window at that place, which hands it to whatever lies there (a click sent
// to the control itself would reach it even under a frame).
void clickAtCentre(QWidget *control);
