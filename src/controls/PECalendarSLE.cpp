/*
 * Makes a year edit of at most four characters; Enter gives the focus back to the parent calendar,
 * then emits enterPressed.
 */
#include "controls/PECalendarSLE.h"

PECalendarSLE::PECalendarSLE(QWidget *calendar)
    : rightSLE(calendar)
{
    setObjectName(QStringLiteral("YearSLE"));
    setAccessibleName(QStringLiteral("Anno"));
    setMaxLength(4);
}

int PECalendarSLE::ProcessEnter()
{
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    emit enterPressed();
    return 1;
}
