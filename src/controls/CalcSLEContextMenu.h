#pragma once

#include <QMenu>

// The one-command context menu of the calculator edits: "&Calculator" opens
// the popup calculator on the edit's value.
class CalcSLEContextMenu : public QMenu
{
    Q_OBJECT

public:
    static constexpr int kCommandCalculator = 22568;

    explicit CalcSLEContextMenu(QWidget *owner);

    QAction *calculatorAction() const { return m_calculator; }

private:
    QAction *m_calculator;
};
