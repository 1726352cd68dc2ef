#pragma once

#include "controls/rightSLE.h"

class CalcSLEContextMenu;

// A number edit that offers the popup calculator: a double click, Ctrl+Enter
// and the context menu's "&Calculator" open it on the edit's value, and its
// result becomes the value. Only a writable edit on a numeric rule does so;
// on anything else it is a plain rightSLE.
class CalcSLE : public rightSLE
{
    Q_OBJECT

public:
    // Without a geometry the edit keeps the size it has when created.
    explicit CalcSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());

    CalcSLEContextMenu *ContextMenu() const { return m_contextMenu; }
    // Also the menu's "&Calculator" (CalcSLEContextMenu::kCommandCalculator).
    bool ContextCommand(int commandId) override;

protected:
    // The calculator acts on a writable edit of a numeric rule only.
    bool calculatorApplies() const;
    bool doubleClickAction() override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CalcSLEContextMenu *m_contextMenu;
};

// A calculator edit with a calculator button at its right end: a click on it
// opens the popup calculator as a double click does. The edit is narrowed by
// the button's width; a read-only or disabled edit disables the button.
class PBCalcSLE : public CalcSLE
{
    Q_OBJECT

public:
    explicit PBCalcSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
};
