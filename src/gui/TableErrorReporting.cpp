#include "gui/TableErrorReporting.h"

#include "gui/MessageBoxes.h"
#include "runtime/DBServer.h"

#include <QApplication>

void installTableErrorReporting()
{
    DBServer::setErrorHook([](const QString &message) {
        ErrorBox(QApplication::activeWindow(), message, QStringLiteral("Errore archivio"));
    });
}
