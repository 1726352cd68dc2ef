#pragma once

#include <QString>

// Passes a table-driver failure to the error hook installed with
// DBServer::setErrorHook (the GUI shows it in a message box).
void reportError(const QString &message);
