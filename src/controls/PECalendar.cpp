/*
 * Draws a month calendar and turns keys and clicks into moves on a PECalendarModel, which holds
 * the current date, the layout and the hit testing. Each move saves the previous date, asks the
 * model to move, and hands the CalendarRepaint it returns to repaint(). That redraws either the
 * two cells whose highlight changed or, after the title is laid out again, the whole widget. The
 * month is chosen from a popup menu and the year from a temporary edit with a spinner, which
 * HandleYearSLE applies and destroys once a click or the focus comes back to the calendar. Picking
 * a day emits daySelected and then closes the enclosing window.
 */
#include "controls/PECalendar.h"

#include "controls/PECalendarSLE.h"
#include "controls/YearSpinner.h"
#include "gui/Beep.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPolygon>

using namespace CalendarDates;

namespace {
// The width is right minus left, so {left 10, top 5, right 30, bottom 20} becomes a 20 x 15
// rectangle whose last pixel column is 29.
QRect toQRect(const CalRect &r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

const QColor kGrey(128, 128, 128);
} // namespace

// The model is built for the widget's size, and the size is fixed to match. The title is laid out
// here so its month and year click targets exist before the first paint or click.
PECalendar::PECalendar(QWidget *owner, const QSize &size, const QDate &today)
    : QWidget(owner)
    , m_model(size.width(), size.height(), today)
{
    setObjectName(QStringLiteral("Calendar"));
    setAccessibleName(QStringLiteral("Calendario"));
    setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    layoutTitle();
}

PECalendar::~PECalendar() = default;

QMenu *PECalendar::monthMenu() const
{
    return m_monthMenu;
}

PECalendarSLE *PECalendar::yearEdit() const
{
    return m_yearEdit;
}

YearSpinner *PECalendar::yearSpinner() const
{
    return m_yearSpinner;
}

// Returns the date it was given, not whatever date the model ended on.
QDate PECalendar::CurrentDate(const QDate &date)
{
    const QDate previous = m_model.CurrentDate();
    repaint(m_model.setCurrentDate(date), previous);
    return date;
}

// Every column can shift when the first weekday changes, so the whole widget is redrawn.
unsigned PECalendar::FirstDayOfTheWeek(unsigned value)
{
    m_model.setFirstDayOfTheWeek(value);
    update();
    return value;
}

void PECalendar::MoveDays(int days)
{
    const QDate previous = m_model.CurrentDate();
    repaint(m_model.MoveDays(days), previous);
}

void PECalendar::MoveMonths(int months)
{
    const QDate previous = m_model.CurrentDate();
    repaint(m_model.MoveMonths(months), previous);
}

void PECalendar::MoveYears(int years)
{
    const QDate previous = m_model.CurrentDate();
    repaint(m_model.MoveYears(years), previous);
}

void PECalendar::MoveFirstOfMonth()
{
    const QDate previous = m_model.CurrentDate();
    repaint(m_model.MoveFirstOfMonth(), previous);
}

void PECalendar::MoveLastOfMonth()
{
    const QDate previous = m_model.CurrentDate();
    repaint(m_model.MoveLastOfMonth(), previous);
}

void PECalendar::repaint(CalendarRepaint what, const QDate &previous)
{
    switch (what) {
    case CalendarRepaint::None:
        return;
    case CalendarRepaint::Cells: {
        // Only the cell losing the highlight and the one gaining it change.
        PECalendarModel before = m_model;
        before.setCurrentDate(previous);
        // Both cell rectangles are widened by two pixels to the right and below, to cover the
        // white and grey boundary pair drawn at and just past a cell's far edges.
        update(toQRect(m_model.cellRect(before.CurrentRowNumber(), before.CurrentColumnNumber()))
                   .adjusted(0, 0, 2, 2));
        update(toQRect(m_model.cellRect(m_model.CurrentRowNumber(), m_model.CurrentColumnNumber()))
                   .adjusted(0, 0, 2, 2));
        return;
    }
    case CalendarRepaint::Full:
        // The month or year in the title may have changed its width, so the click targets are
        // placed again before the full redraw.
        layoutTitle();
        update();
        return;
    }
}

QFont PECalendar::titleFont() const
{
    QFont f = font();
    f.setBold(true);
    // A pixel size keeps the title's measured width the same from screen to screen. layoutTitle
    // measures with this same font, so the click targets line up with the painted text.
    f.setPixelSize(13);
    return f;
}

QFont PECalendar::gridFont() const
{
    QFont f = font();
    f.setPixelSize(11);
    return f;
}

void PECalendar::layoutTitle()
{
    const QFontMetrics fm(titleFont());
    // The model gets the pixel widths of the whole title, its month part and its year part, plus
    // the line height. From these it centres the title and places the month and year targets.
    m_model.placeTitle(fm.horizontalAdvance(m_model.title()),
        fm.horizontalAdvance(m_model.monthPart()), fm.horizontalAdvance(m_model.yearPart()),
        fm.height());
}

QRect PECalendar::monthTargetRect() const
{
    return toQRect(m_model.monthTarget());
}

QRect PECalendar::yearTargetRect() const
{
    return toQRect(m_model.yearTarget());
}

void PECalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QColor face = pal.color(QPalette::Button);
    p.fillRect(rect(), face);

    // Header frame: white left and top edges, grey right and bottom: raised.
    // Each edge is a line drawn up to, not onto, the corner where the next
    // one starts.
    const int headerBottom = m_model.gridTop() - 1;
    const int r = m_model.gridRight();
    p.setPen(Qt::white);
    p.drawLine(0, headerBottom, 0, 1);
    p.drawLine(0, 0, r - 1, 0);
    p.setPen(kGrey);
    p.drawLine(r, 0, r, headerBottom - 1);
    p.drawLine(r, headerBottom, 1, headerBottom);

    // Grid lines: each boundary a white line with a grey one beside it, from
    // the grid's edge up to its far edge.
    const int cw = m_model.cellWidth();
    const int rh = m_model.bandHeight();
    // Seven columns have six inner boundaries, and the same count is used for the horizontal
    // lines.
    for (int i = 1; i <= 6; ++i) {
        const int y = m_model.gridTop() + i * rh;
        p.setPen(Qt::white);
        p.drawLine(m_model.gridLeft(), y, r - 1, y);
        p.setPen(kGrey);
        p.drawLine(m_model.gridLeft(), y + 1, r - 1, y + 1);
        const int x = m_model.gridLeft() + i * cw;
        p.setPen(Qt::white);
        p.drawLine(x, m_model.gridTop(), x, m_model.gridBottom() - 1);
        p.setPen(kGrey);
        p.drawLine(x + 1, m_model.gridTop(), x + 1, m_model.gridBottom() - 1);
    }

    // Title centred in the header: its whole strip, the frame's upper part
    // included, is filled with the button face first, and the text is
    // clipped to that strip.
    layoutTitle();
    const QRect titleStrip(0, 0, m_model.ctlWidth(), m_model.headerHeight() - 2);
    p.fillRect(titleStrip, face);
    p.save();
    p.setClipRect(titleStrip);
    p.setFont(titleFont());
    p.setPen(pal.color(QPalette::WindowText));
    const CalRect month = m_model.monthTarget();
    p.drawText(QRect(month.left, month.top, m_model.ctlWidth(), m_model.headerHeight()),
        Qt::AlignLeft | Qt::AlignTop, m_model.title());
    p.restore();

    // Weekday names, the weekend in red; then the days of the shown month.
    p.setFont(gridFont());
    const QStringList names = m_model.weekdayNames();
    for (int col = 1; col <= 7; ++col) {
        p.setPen(m_model.isWeekendColumn(col) ? QColor(255, 0, 0) : QColor(0, 0, 0));
        p.drawText(toQRect(m_model.weekdayNameRect(col)), Qt::AlignHCenter | Qt::AlignTop,
            names.at(col - 1));
    }
    for (int row = 1; row <= 6; ++row) {
        for (int col = 1; col <= 7; ++col) {
            const PECalendarModel::Cell cell = m_model.cell(row, col);
            if (!cell.inMonth)
                continue;
            // The day is padded to two characters, so the 7th is drawn as " 7".
            const QString day = QStringLiteral("%1").arg(cell.date.day(), 2);
            if (cell.current) {
                p.fillRect(toQRect(m_model.cellRect(row, col)).adjusted(1, 1, -1, -1),
                    pal.color(QPalette::Highlight));
                p.setPen(pal.color(QPalette::HighlightedText));
            } else {
                p.setPen(QColor(0, 0, 0));
            }
            p.drawText(
                toQRect(m_model.cellTextRect(row, col)), Qt::AlignHCenter | Qt::AlignTop, day);
        }
    }

    // The two month arrows.
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    // The left arrow's tip is at (10, 13) and points left. The right arrow mirrors it from the
    // grid's right edge.
    p.drawPolygon(QPolygon({ QPoint(10, 13), QPoint(14, 9), QPoint(14, 17) }));
    p.drawPolygon(QPolygon({ QPoint(r - 10, 13), QPoint(r - 14, 9), QPoint(r - 14, 17) }));
}

bool PECalendar::event(QEvent *event)
{
    // The calendar wants every key, Tab included, as its own.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // QWidget::event would use Tab and Backtab to move the focus before keyPressEvent ever
        // sees them. Accepting them here keeps the focus on the calendar and does nothing else.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void PECalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
        MoveDays(1);
        break;
    case Qt::Key_Left:
        MoveDays(-1);
        break;
    case Qt::Key_Up:
        MoveDays(-7);
        break;
    case Qt::Key_Down:
        MoveDays(7);
        break;
    case Qt::Key_PageUp:
        MoveMonths(-1);
        break;
    case Qt::Key_PageDown:
        MoveMonths(1);
        break;
    case Qt::Key_Home:
        MoveFirstOfMonth();
        break;
    case Qt::Key_End:
        MoveLastOfMonth();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pick();
        break;
    default:
        // Escape acts on its release; every other key is the calendar's too,
        // so that the dialog around it never reacts to it.
        break;
    }
    // Every key is accepted, so Enter and Escape never reach the surrounding dialog's default
    // handling.
    event->accept();
}

void PECalendar::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeats are ignored, so holding Escape closes the window only once.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        closeHost();
    event->accept();
}

void PECalendar::mouseReleaseEvent(QMouseEvent *event)
{
    // A click anywhere first closes an open year edit, applying its year.
    setFocus(Qt::MouseFocusReason);
    // The year is applied before the hit test, so the click is measured against the title as laid
    // out for the new year.
    HandleYearSLE();

    const QPoint pos = event->position().toPoint();
    const PECalendarModel::Click click = m_model.clickAt(pos.x(), pos.y());
    switch (click.kind) {
    case PECalendarModel::Click::PreviousMonth:
        MoveMonths(-1);
        break;
    case PECalendarModel::Click::NextMonth:
        MoveMonths(1);
        break;
    case PECalendarModel::Click::EditMonth:
        EditMonth();
        break;
    case PECalendarModel::Click::EditYear:
        EditYear();
        break;
    case PECalendarModel::Click::Day:
        CurrentDate(click.date);
        break;
    case PECalendarModel::Click::Nothing:
        break;
    }
}

void PECalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Only a day cell yields a date. Double-clicking it selects that day and picks it in one step.
    const std::optional<QDate> day = m_model.doubleClickAt(pos.x(), pos.y());
    if (!day)
        return;
    CurrentDate(*day);
    pick();
}

void PECalendar::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // When the focus comes back from the year edit, the typed year is applied.
    HandleYearSLE();
}

void PECalendar::pick()
{
    emit daySelected(m_model.CurrentDate());
    closeHost();
}

void PECalendar::closeHost()
{
    // Closed after the key or mouse handler has returned, like a posted close.
    QMetaObject::invokeMethod(window(), &QWidget::close, Qt::QueuedConnection);
}

void PECalendar::EditMonth()
{
    if (m_monthMenu)
        m_monthMenu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MonthMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int month = 1; month <= 12; ++month) {
        QAction *action = menu->addAction(MonthName(month));
        // January gets kFirstMonthCommand and December gets kFirstMonthCommand + 11. The model
        // turns the command back into a month.
        const int command = PECalendarModel::kFirstMonthCommand - 1 + month;
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] {
            const QDate previous = m_model.CurrentDate();
            repaint(m_model.chooseMonthCommand(command), previous);
        });
    }
    m_monthMenu = menu;
    const CalRect target = m_model.monthTarget();
    // The menu opens at the bottom-left corner of the month target.
    menu->popup(mapToGlobal(QPoint(target.left, target.bottom)));
}

void PECalendar::EditYear()
{
    // Only one year edit exists at a time.
    if (m_yearEdit)
        return;
    const CalRect target = m_model.yearTarget();
    const int height = target.bottom - target.top;
    // Wide enough for four digits inside the edit's frame.
    const int width = std::max(target.right - target.left + 1,
        QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000")) + 10);

    m_yearEdit = new PECalendarSLE(this);
    m_yearEdit->setGeometry(target.left, target.top, width, height);
    m_yearEdit->setFocusSelect(0);
    m_yearEdit->ObeyFocus(true);
    m_yearEdit->ProcessEnterKey(true);
    // setFocus usually runs focusInEvent, and through it HandleYearSLE, at once. That clears
    // m_yearEdit, so the explicit call that follows returns early.
    connect(m_yearEdit, &PECalendarSLE::enterPressed, this, [this] {
        setFocus(Qt::OtherFocusReason);
        HandleYearSLE();
    });

    m_yearSpinner = new YearSpinner(this);
    // A 20 x 20 spinner sits just right of the edit, its bottom level with the edit's bottom.
    m_yearSpinner->setGeometry(target.left + width, target.top + height - 20, 20, 20);
    m_yearSpinner->setRange(kFirstYear, kLastYear);
    m_yearSpinner->setPosition(m_model.year());
    m_yearSpinner->setBuddy(m_yearEdit);

    // The year is padded to four characters, so 987 shows as " 987".
    m_yearEdit->setText(QStringLiteral("%1").arg(m_model.CurrentDate().year(), 4));
    m_yearEdit->show();
    m_yearSpinner->show();
    m_yearEdit->setFocus(Qt::OtherFocusReason);
    m_yearEdit->selectAll();
}

void PECalendar::HandleYearSLE()
{
    if (!m_yearEdit)
        return;
    // Text that AcceptedYear refuses leaves the year unchanged and sounds a beep. An accepted year
    // moves by its difference from the current year, so MoveYears decides the day and month.
    const std::optional<int> year = AcceptedYear(m_yearEdit->text());
    if (year)
        MoveYears(*year - m_model.CurrentDate().year());
    else
        Beep::play();
    m_yearEdit->hide();
    m_yearSpinner->hide();
    // deleteLater is used because this can run inside the edit's own enterPressed emission, and
    // deleting the sender mid-signal is not allowed. Clearing both pointers makes later calls
    // return early and lets EditYear create a new pair.
    m_yearEdit->deleteLater();
    m_yearSpinner->deleteLater();
    m_yearEdit = nullptr;
    m_yearSpinner = nullptr;
}
