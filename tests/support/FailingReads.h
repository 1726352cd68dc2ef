#pragma once

#include "Seam.h"
#include "runtime/DbfFormat.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <limits>
#include <memory>
#include <sys/stat.h>

// While it lives, every read this process makes of the bytes from `from` up
// to (not including) `to` of one file fails with errno `reason`, as a failing
// disk fails them: what no file on a sound disk can be made to do. The file
// is the one at path when the object is made, through whatever name or
// descriptor it is read (the program's reads go through PosixIo::preadAll).
// One at a time.
class FailingReads
{
public:
    FailingReads(const QString &path, qint64 from, qint64 to = std::numeric_limits<qint64>::max(),
        int reason = EIO)
        : m_io(setPosixIoCalls, calls(path, from, to, reason))
    {
    }
    FailingReads(const FailingReads &) = delete;
    FailingReads &operator=(const FailingReads &) = delete;

    // Where the records of the table at path begin and how long each is, as
    // its header lays them out; false when the header cannot be read.
    static bool recordLayout(const QString &path, qint64 &header, qint64 &record)
    {
        QFile file(path);
        int headerLength = 0;
        int recordLength = 0;
        quint32 count = 0;
        QString error;
        if (!file.open(QIODevice::ReadOnly)
            || !DbfFormat::parsePrologue(file.read(32), headerLength, recordLength, count, error))
            return false;
        header = headerLength;
        record = recordLength;
        return true;
    }

    // Every read of records first to last (1-based; last 0: to the end of
    // the file) of the table at path, as its header lays them out.
    static std::unique_ptr<FailingReads> ofRecords(const QString &path, int first, int last = 0)
    {
        qint64 header = 0;
        qint64 record = 0;
        if (!recordLayout(path, header, record))
            return nullptr;
        return std::make_unique<FailingReads>(path, header + (first - 1) * record,
            last > 0 ? header + last * record : std::numeric_limits<qint64>::max());
    }

    // What the table driver says of a read of the file at path that failed
    // with EIO, as under this seam: as a clause to go inside a longer
    // sentence, and as a sentence of its own.
    static QString clauseFor(const QString &path)
    {
        return QStringLiteral(
            "errore di lettura in \"%1\": errore di lettura o scrittura del disco")
            .arg(path);
    }
    static QString sentenceFor(const QString &path)
    {
        return QStringLiteral(
            "Errore di lettura in \"%1\": errore di lettura o scrittura del disco.")
            .arg(path);
    }

private:
    struct State
    {
        dev_t device = 0;
        ino_t inode = 0;
        qint64 from = 0;
        qint64 to = 0;
        int reason = EIO;
    };
    static State &state()
    {
        static State s;
        return s;
    }

    static PosixIo::Calls calls(const QString &path, qint64 from, qint64 to, int reason)
    {
        struct stat st
        {
        };
        State &s = state();
        s = State();
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            s.device = st.st_dev;
            s.inode = st.st_ino;
            s.from = from;
            s.to = to;
        }
        s.reason = reason;
        PosixIo::Calls c = PosixIo::calls();
        c.pread = failingPread;
        return c;
    }

    static ssize_t failingPread(int fd, void *out, size_t size, off_t offset)
    {
        const State &s = state();
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0 && st.st_dev == s.device && st.st_ino == s.inode
            && qint64(offset) < s.to && qint64(offset) + qint64(size) > s.from) {
            errno = s.reason;
            return -1;
        }
        return ::pread(fd, out, size, offset);
    }

    Seam<PosixIo::Calls> m_io;
};
