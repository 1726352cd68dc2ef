#include "runtime/TableFileWriter.h"

#include "runtime/DBTable.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool tableFileInUse(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (DBTable::findOpen(path))
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

bool writeTableFile(const QString &path, const DbfFormat::Layout &layout, const QByteArray &records,
    int count, QString &error)
{
    if (tableFileInUse(path)) {
        error = QStringLiteral("il file \"%1\" è aperto: impossibile sostituirlo").arg(path);
        return false;
    }
    const QByteArray header = DbfFormat::buildHeader(layout, quint32(count), QDate::currentDate());
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size()
        || file.write(records) != records.size() || !file.putChar(DbfFormat::kFileEnd)
        || !file.commit()) {
        error = QStringLiteral("impossibile scrivere \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
