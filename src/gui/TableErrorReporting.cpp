#include "gui/TableErrorReporting.h"

#include "runtime/DBServer.h"

#include <QDebug>

void installTableErrorReporting()
{
    // Only the log: the window whose action met the failure says it to the
    // user, once, in its own sentence; a box here as well made it two.
    DBServer::setErrorHook(
        [](const QString &message) { qWarning().noquote() << "Errore archivio:" << message; });
}
