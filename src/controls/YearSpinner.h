#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The small up-down control beside the calendar's year edit: its arrows, and
// the Up and Down keys in the edit, step its position by one year within its
// range and write the new year into the edit.
class YearSpinner : public QWidget
{
    Q_OBJECT

public:
    explicit YearSpinner(QWidget *owner = nullptr);

    void setRange(int minimum, int maximum);
    void setPosition(int position);
    int position() const { return m_position; }
    void setBuddy(QLineEdit *buddy);
    // One step up (+1) or down (-1); nothing past the range's ends.
    void step(int delta);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
    QLineEdit *m_buddy = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
};
