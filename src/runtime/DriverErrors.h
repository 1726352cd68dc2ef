#pragma once

#include <QString>
#include <functional>

// Where the table driver's failures go once: a process-wide hook, replaced by
// whoever wants to hear them (the GUI, a test that counts them).
using DriverErrorHook = std::function<void(const QString &message)>;

// Installs hook and returns the one it replaces.
DriverErrorHook setDriverErrorHook(DriverErrorHook hook);

// Passes a table-driver failure to the installed hook.
void reportError(const QString &message);
