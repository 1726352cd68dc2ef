/*
 * Builds the date field and handles its two release keys. Construction attaches the calendar
 * button, gives the edit a 'D' FieldSpec and a null date, and takes the week's first day from the
 * system locale. keyReleaseEvent turns an unmodified Space into today's date and an unmodified F4
 * into the calendar.
 */
#include "controls/DateSLE.h"

#include "controls/SLEButton.h"
#include "data/FieldSpec.h"

#include <QKeyEvent>

DateSLE::DateSLE(QWidget *owner, const QRect &geometry)
    : rightSLE(owner)
{
    setObjectName(QStringLiteral("DateSLE"));
    setAccessibleName(QStringLiteral("Data"));
    if (geometry.isValid())
        setGeometry(geometry);
    attachButton(SLEButton::attachTo(this, SLEButton::kCalendarFit));
    setFieldSpec(std::make_shared<FieldSpec>(HyperLabel {}, 'D', 8, 0));
    setDateValue(QDate());
    FirstDayOfTheWeek = firstDayOfWeekFor(QLocale::system(), FirstDayOfTheWeek);
    ShowPB();
}

DateSLE::~DateSLE() = default;

unsigned DateSLE::firstDayOfWeekFor(const QLocale &locale, unsigned current)
{
    switch (locale.firstDayOfWeek()) {
    case Qt::Monday:
        return 2;
    case Qt::Sunday:
        return 1;
    default:
        return current;
    }
}

void DateSLE::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Any modifier, even Shift, hands the key back to the base edit.
    if ((key != Qt::Key_Space && key != Qt::Key_F4) || event->modifiers() != Qt::NoModifier) {
        rightSLE::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A held key acts once, when it is let go.
    if (event->isAutoRepeat() || isReadOnly())
        return;
    if (key == Qt::Key_Space)
        putDate(QDate::currentDate());
    else
        ShowCalendar();
}
