/*
 * Builds whole table files and writes them only when nobody holds the target: tableFileBytes joins
 * a header dated today, the record bytes and the end mark, and writeTableFile first asks
 * tableFileInUse, then hands the bytes to saveFileWhole.
 */
#include "runtime/TableFileWriter.h"

#include "runtime/DBTable.h"
#include "runtime/WholeFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool tableFileInUse(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // A table open in this process counts as busy before any lock is tried.
    if (DBTable::findOpen(path))
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened for reading is reported as not in use.
    if (fd < 0)
        return false;
    // Any failure of the non-blocking exclusive flock counts as busy; closing the descriptor drops
    // a lock it did get.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

QByteArray tableFileBytes(const DbfFormat::Layout &layout, const QByteArray &records, int count)
{
    QByteArray bytes = DbfFormat::buildHeader(layout, quint32(count), QDate::currentDate());
    bytes += records;
    bytes += DbfFormat::kFileEnd;
    return bytes;
}

bool writeTableFile(const QString &path, const QByteArray &bytes, QString &error)
{
    if (tableFileInUse(path)) {
        error = QStringLiteral("il file \"%1\" è aperto: impossibile sostituirlo").arg(path);
        return false;
    }
    QString why;
    if (!saveFileWhole(path, bytes, why)) {
        error = QStringLiteral("impossibile scrivere \"%1\": %2").arg(path, why);
        return false;
    }
    return true;
}
