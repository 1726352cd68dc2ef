/*
 * Holds the process-wide failure hook in a function-local static that starts out logging through
 * qWarning; setDriverErrorHook swaps it, and reportError calls it unless it is empty.
 */
#include "runtime/DriverErrors.h"

#include <QDebug>

namespace {
DriverErrorHook &errorHook()
{
    static DriverErrorHook hook = [](const QString &message) { qWarning().noquote() << message; };
    return hook;
}
} // namespace

DriverErrorHook setDriverErrorHook(DriverErrorHook hook)
{
    DriverErrorHook previous = errorHook();
    errorHook() = std::move(hook);
    return previous;
}

void reportError(const QString &message)
{
    if (errorHook())
        errorHook()(message);
}
