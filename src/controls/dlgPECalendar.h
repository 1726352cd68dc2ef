#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <functional>

class PECalendar;
class rightSLE;

// The small captioned popup that holds the month calendar under a date edit.
// It starts on the edit's date (today when the edit holds none) and on the
// edit's first day of the week; the day the user picks ends up in dSelected,
// which stays null when the popup is closed without a choice.
class dlgPECalendar : public QDialog
{
    Q_OBJECT

public:
    dlgPECalendar(QWidget *owner, rightSLE *edit, const QDate &today = QDate::currentDate());
    ~dlgPECalendar() override;

    PECalendar *oCalendar = nullptr;
    QDate dSelected;
    QPointer<rightSLE> oDateSLE;

    // Runs the popup modally and returns once it has closed. Tests install a
    // runner that drives the calendar without a blocking event loop; the
    // default runs exec().
    void run();
    using Runner = std::function<void(dlgPECalendar &)>;
    // An empty runner restores exec(); returns the previous one.
    static Runner installRunner(Runner runner);
};
