/*
 * Steps a year up or down by one within a range and writes it into a buddy line edit. The two
 * stacked arrow buttons auto-repeat while held and take no focus, so typing stays in the buddy.
 * The Up and Down keys pressed in the buddy step the year too, through an event filter.
 */
#include "controls/YearSpinner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

YearSpinner::YearSpinner(QWidget *owner)
    : QWidget(owner)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    setObjectName(QStringLiteral("YearSpinner"));
    m_up->setObjectName(QStringLiteral("YearUp"));
    m_down->setObjectName(QStringLiteral("YearDown"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    m_up->setAccessibleName(QStringLiteral("Anno successivo"));
    m_down->setAccessibleName(QStringLiteral("Anno precedente"));
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down->setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void YearSpinner::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // A narrower range pulls the current year inside it: for example, 2030 with a range of 1900 to
    // 2025 becomes 2025.
    m_position = std::clamp(m_position, m_minimum, m_maximum);
}

void YearSpinner::setPosition(int position)
{
    // Changes only the stored year; the buddy's text is left as it is.
    m_position = std::clamp(position, m_minimum, m_maximum);
}

void YearSpinner::setBuddy(QLineEdit *buddy)
{
    // The old buddy's filter is removed so its arrow keys stop stepping this spinner.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void YearSpinner::step(int delta)
{
    const int next = m_position + delta;
    // At a limit the step does nothing rather than clamping, and the buddy is left untouched.
    if (next < m_minimum || next > m_maximum)
        return;
    m_position = next;
    if (m_buddy) {
        m_buddy->setText(QString::number(m_position));
        // setText clears the modified flag, so it is set again to mark the change as the user's.
        m_buddy->setModified(true);
    }
}

bool YearSpinner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed so the line edit does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void YearSpinner::resizeEvent(QResizeEvent *)
{
    // An odd height gives the extra pixel to the lower button: 21 splits into 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
