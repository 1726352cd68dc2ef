#include "controls/dlgPECalendar.h"

#include "controls/PECalendar.h"
#include "controls/rightSLE.h"
#include "gui/DialogUnits.h"

#include <QFrame>

namespace {
dlgPECalendar::Runner &runnerInForce()
{
    static dlgPECalendar::Runner runner;
    return runner;
}
} // namespace

dlgPECalendar::dlgPECalendar(QWidget *owner, rightSLE *edit, const QDate &today)
    : QDialog(owner,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , oDateSLE(edit)
{
    setObjectName(QStringLiteral("dlgPECalendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    setModal(true);
    setFixedSize(DialogUnits::x(153), DialogUnits::y(88));

    // The calendar control of the template, with its one-pixel border.
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    frame->setGeometry(DialogUnits::rect(1, 0, 150, 87));
    oCalendar = new PECalendar(frame, QSize(frame->width() - 2, frame->height() - 2), today);
    oCalendar->move(1, 1);
    setFocusProxy(oCalendar);
    connect(
        oCalendar, &PECalendar::daySelected, this, [this](const QDate &date) { dSelected = date; });

    if (!edit)
        return;
    // First place: under the edit, at its left end (or its right end); the
    // edit moves the popup to its final place before showing it.
    const QPoint corner
        = edit->mapToGlobal(QPoint(edit->lAlignCalendarLeft ? 0 : edit->width(), edit->height()));
    move(corner);

    const QDate start = edit->dateValue();
    oCalendar->CurrentDate(start.isValid() ? start : today);
    oCalendar->FirstDayOfTheWeek(edit->FirstDayOfTheWeek);
}

dlgPECalendar::~dlgPECalendar() = default;

void dlgPECalendar::run()
{
    oCalendar->setFocus(Qt::PopupFocusReason);
    if (runnerInForce())
        runnerInForce()(*this);
    else
        exec();
}

dlgPECalendar::Runner dlgPECalendar::installRunner(Runner runner)
{
    return std::exchange(runnerInForce(), std::move(runner));
}
