#include "controls/CalcSLE.h"

#include "controls/CalcSLEContextMenu.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

CalcSLE::CalcSLE(QWidget *owner)
    : rightSLE(owner)
    , m_contextMenu(new CalcSLEContextMenu(this))
{
    symMethod = "ShowCalc";
    // The calculator opens once the menu has gone.
    connect(
        m_contextMenu->calculatorAction(), &QAction::triggered, this,
        [this] { ContextCommand(CalcSLEContextMenu::kCommandCalculator); }, Qt::QueuedConnection);
}

bool CalcSLE::calculatorApplies() const
{
    return valType() == 'N' && !isReadOnly() && isEnabled();
}

bool CalcSLE::ContextCommand(int commandId)
{
    if (commandId == CalcSLEContextMenu::kCommandCalculator) {
        if (!calculatorApplies() || !hasMethod(symMethod))
            return false;
        runMethod(symMethod);
        return true;
    }
    return rightSLE::ContextCommand(commandId);
}

bool CalcSLE::doubleClickAction()
{
    if (calculatorApplies() && hasMethod(symMethod)) {
        runMethod(symMethod);
        return true;
    }
    return rightSLE::doubleClickAction();
}

void CalcSLE::mouseReleaseEvent(QMouseEvent *event)
{
    // A click that places the caret ends the replace-the-whole-value state
    // a focus change left.
    if (calculatorApplies() && event->button() == Qt::LeftButton)
        lSelectAll = false;
    rightSLE::mouseReleaseEvent(event);
}

void CalcSLE::contextMenuEvent(QContextMenuEvent *event)
{
    m_contextMenu->calculatorAction()->setEnabled(calculatorApplies() && hasMethod(symMethod));
    m_contextMenu->popup(event->globalPos());
    event->accept();
}
