/*
 * Changes only how a menu-bar item is drawn; every other element goes unchanged to
 * ExtensionArrowStyle.
 */
#include "gui/ProgramStyle.h"

#include <QStyleOptionMenuItem>

ProgramStyle::ProgramStyle() = default;

void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // A disabled item stays unmarked, as in a menu: nothing there to run.
    if (element == CE_MenuBarItem && item && (item->state & State_Selected)
        && (item->state & State_Enabled) && !(item->state & State_Sunken)) {
        // A copy with State_Sunken added, so the base style draws the selected item as it draws
        // one whose menu is open; the caller's option is left untouched.
        QStyleOptionMenuItem current = *item;
        current.state |= State_Sunken;
        ExtensionArrowStyle::drawControl(element, &current, painter, widget);
        return;
    }
    ExtensionArrowStyle::drawControl(element, option, painter, widget);
}
