#include "runtime/DriverErrors.h"

#include <QDebug>
#include <QFileDevice>

#include <cerrno>
#include <cstring>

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

namespace {
bool meansFullDisk(int errnum)
{
    return errnum == ENOSPC || errnum == EFBIG || errnum == EDQUOT;
}
} // namespace

QString systemErrorText(int errnum)
{
    if (meansFullDisk(errnum))
        return kDiskFullText;
    return QString::fromLocal8Bit(std::strerror(errnum));
}

QString fileErrorText(const QFileDevice &file)
{
    // Qt words a failed read or write with the system's own text for errno.
    const QString text = file.errorString();
    for (const int errnum : { ENOSPC, EFBIG, EDQUOT })
        if (text == QString::fromLocal8Bit(std::strerror(errnum)))
            return kDiskFullText;
    return text;
}
