#pragma once

#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What every fuzz target shares: a private folder for the files an input
// becomes, and a driver that reports into nothing (a report is not a fault).
namespace FuzzSupport {

// A step on a fuzzed table may be refused: only a crash or a sanitizer
// report is a fault.
template <typename Result> void tried(Result) { }

// A step on the known table an input starts from must work, or the run
// would fuzz something else.
inline void must(bool done)
{
    if (!done)
        std::abort();
}

inline const QString &folder()
{
    // Named after the target, so that a folder a crash leaves says whose it is.
    static QTemporaryDir dir(QDir::tempPath() + QLatin1Char('/')
        + QFile::decodeName(program_invocation_short_name) + QStringLiteral("-XXXXXX"));
    static const bool quiet = [] {
        DBServer::setErrorHook([](const QString &) {});
        return true;
    }();
    (void)quiet;
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

inline QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = folder() + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

// Reads every field of every record the server shows, in its active order,
// and stops at a move the driver refuses, as the programs' readers do (a
// damaged table refuses to take back a change, and then every move). Each
// step lands on another record, so a walk longer than the table is a fault
// of the driver, not a slow input: it aborts, and the run names the input.
inline void walk(DBServer &db)
{
    const int records = db.recCount();
    int steps = 0;
    for (bool moved = db.goTop(); moved && !db.eof(); moved = db.skip()) {
        if (++steps > records)
            std::abort();
        for (int f = 1; f <= db.fieldCount(); ++f)
            (void)db.fieldGet(f);
        (void)db.deleted();
    }
    db.goBottom();
    db.skip(-3);
    db.skip(INT32_MIN);
}

// A small genuine table with one field of each kind, remade for each input.
inline QString sampleTable(const QString &name)
{
    const QString path = folder() + name;
    QFile::remove(path);
    DBFileSpec spec;
    must(spec.create(path,
        { { "NOME", 'C', 12, 0 }, { "VALORE", 'N', 8, 2 }, { "GIORNO", 'D', 8, 0 },
            { "FLAG", 'L', 1, 0 } }));
    DBServer db(path, false);
    const char *names[] = { "ALFA", "BETA", "GAMMA" };
    for (int i = 0; i < 3; ++i) {
        must(db.append());
        must(db.fieldPut(1, QString::fromLatin1(names[i])));
        must(db.fieldPut(2, 10.5 * (3 - i)));
        must(db.fieldPut(3, QDate(2024, 3, 1 + i)));
        must(db.fieldPut(4, i % 2 == 0));
    }
    db.close();
    return path;
}

} // namespace FuzzSupport
