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
    explicit CalcSLE(QWidget *owner = nullptr);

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
