#include "runtime/PosixIo.h"

#include <QFile>
#include <QFileInfo>

namespace {

PosixIo::StepHook g_hook = nullptr;

} // namespace

namespace PosixIo {

bool syncFolderOf(const QString &filePath)
{
    // A folder that cannot be opened for reading, or a file system that
    // cannot sync a folder, is no failure: nothing more can be done there.
    // A folder whose sync fails on the disk is.
    const int dir = ::open(QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return true;
    const bool ok = calls().fsync(dir) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int saved = errno;
    ::close(dir);
    errno = saved;
    return ok;
}

void setStepHook(StepHook hook)
{
    g_hook = hook;
}

void step(const char *name)
{
    if (g_hook)
        g_hook(name);
}

} // namespace PosixIo
