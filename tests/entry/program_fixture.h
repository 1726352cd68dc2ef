#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

// Answers the program's modal windows as a user would: each newly opened one
// is handed, by its object name, to its handler. Handlers run from a fresh
// timer so that a click which opens the next modal window never blocks the
// driver itself. A window with no handler fails the test and is closed.
class ModalDriver
{
public:
    std::map<QString, std::function<void(QWidget *)>> handlers;
    QStringList seen;

    ModalDriver();

private:
    void tick();

    QTimer m_timer;
    std::vector<QPointer<QWidget>> m_handled;
};

// The shipped tables of this build, as the program finds them beside itself.
QString shareFolder();

// Chooses a province in the start dialog's list as a user does.
void scegliProvincia(QWidget *primaWin, const QString &nome);

// A mouse click on the enabled button of that object name inside window.
void cliccaMouse(QWidget *window, const char *name);
