#pragma once

#include <QString>
#include <functional>

// Where the table driver's failures go once: a process-wide hook, replaced by
// whoever wants to hear them (the GUI, a test that counts them).
using DriverErrorHook = std::function<void(const QString &message)>;

// Why an open of a table failed, for a caller whose answer depends on it:
// a file another program holds is there, and must not be said missing.
enum class OpenFailure {
    None, // the open succeeded, or none was tried
    Missing, // no such file
    InUse, // held by another server or program in a way that keeps this one out
    NotATable, // the file is there but is no table
    Unreadable, // the file could not be opened or read
};

// Installs hook and returns the one it replaces.
DriverErrorHook setDriverErrorHook(DriverErrorHook hook);

// Passes a table-driver failure to the installed hook.
void reportError(const QString &message);
