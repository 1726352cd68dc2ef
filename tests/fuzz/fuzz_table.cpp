// Opens any bytes as a table and does what the program does with a table:
// reads every field of every record, writes each value back, and seeks
// through an index built on each field. The same bytes also go through the
// salvage the start-up uses on a damaged province table, whose mended file
// must read back as sound with the records it found.
#include "FuzzSupport.h"

#include "runtime/TableSalvage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TableSalvage::Finding finding = TableSalvage::inspect(bytes);
    if (finding.isTable) {
        const TableSalvage::Finding again
            = TableSalvage::inspect(TableSalvage::mended(bytes, finding, QDate(2026, 1, 2)));
        if (!again.isTable || again.damaged() || again.wholeRecords != finding.wholeRecords)
            std::abort();
    }

    const QString path = FuzzSupport::writeInput(QStringLiteral("t.dbf"), data, size);
    DBServer db(path, false);
    if (!db.isOpen())
        return 0;
    FuzzSupport::walk(db);
    db.goTop();
    if (!db.eof()) {
        for (int f = 1; f <= db.fieldCount(); ++f)
            FuzzSupport::tried(db.fieldPut(f, db.fieldGet(f)));
        FuzzSupport::tried(db.commit());
    }
    const int fields = qMin(db.fieldCount(), 4);
    for (int f = 1; f <= fields; ++f) {
        if (!db.createIndex(QStringLiteral("t%1").arg(f), db.fieldName(f)))
            continue;
        FuzzSupport::walk(db);
        db.goTop();
        const QVariant key = db.fieldGet(f);
        db.seek(key);
        db.seek(key, true);
        db.seek(QStringLiteral("A"), true);
    }
    FuzzSupport::tried(db.append());
    FuzzSupport::tried(db.fieldPut(1, QStringLiteral("9")));
    FuzzSupport::tried(db.commit());
    db.close();
    return 0;
}
