/*
 * A number edit whose popup calculator opens by double click, the context menu, or PBCalcSLE's
 * attached button. Each route checks calculatorApplies and that the method named by symMethod
 * exists before running it, and otherwise falls back to the rightSLE behaviour.
 */
#include "controls/CalcSLE.h"

#include "controls/CalcSLEContextMenu.h"
#include "controls/SLEButton.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

CalcSLE::CalcSLE(QWidget *owner, const QRect &geometry)
    : rightSLE(owner)
    , m_contextMenu(new CalcSLEContextMenu(this))
{
    setObjectName(QStringLiteral("CalcSLE"));
    setAccessibleName(QStringLiteral("Numero"));
    if (geometry.isValid())
        setGeometry(geometry);
    // The method runMethod invokes whenever the calculator opens.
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
        // The calculator command ends here even when refused; only other commands reach the base
        // class.
        if (!calculatorApplies() || !hasMethod(symMethod))
            return false;
        runMethod(symMethod);
        return true;
    }
    return rightSLE::ContextCommand(commandId);
}

bool CalcSLE::doubleClickAction()
{
    // When the calculator does not apply, the double click keeps the base behaviour.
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
    // Enabled afresh at every popup, since read-only or enabled state may have changed since the
    // last one.
    m_contextMenu->calculatorAction()->setEnabled(calculatorApplies() && hasMethod(symMethod));
    m_contextMenu->popup(event->globalPos());
    event->accept();
}

PBCalcSLE::PBCalcSLE(QWidget *owner, const QRect &geometry)
    : CalcSLE(owner, geometry)
{
    setObjectName(QStringLiteral("PBCalcSLE"));
    // The button is attached before ShowPB displays it.
    attachButton(SLEButton::attachTo(this, SLEButton::kCalculatorFit));
    ShowPB();
}
