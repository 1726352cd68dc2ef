/*
 * Does nothing unless the variable is set. With "1" it reports and closes on a zero-delay timer;
 * otherwise a 20 ms timer polls the path and fires once.
 */
#include "gui/ExitWhenShown.h"

#include <QFileInfo>
#include <QTimer>
#include <QWidget>

void exitWhenShown(QWidget *window, const char *variable, const std::function<void()> &report)
{
    if (!qEnvironmentVariableIsSet(variable))
        return;
    const QString when = qEnvironmentVariable(variable);
    const auto exit = [window, report] {
        report();
        window->close();
    };
    if (when == QLatin1String("1")) {
        QTimer::singleShot(0, window, exit);
        return;
    }
    auto *poll = new QTimer(window);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, window, [poll, when, exit] {
        const QFileInfo there(when);
        // The isSymLink test also counts a dangling link, which exists() follows and reports as
        // absent.
        if (!there.exists() && !there.isSymLink())
            return;
        poll->stop();
        exit();
    });
    poll->start();
}
