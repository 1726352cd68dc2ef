// Opens any bytes as an NTX index of a small genuine table and moves and
// seeks through it.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString table = FuzzSupport::sampleTable(QStringLiteral("n.dbf"));
    FuzzSupport::writeInput(QStringLiteral("n.ntx"), data, size);
    DBServer db(table, false);
    if (!db.setIndex(QStringLiteral("n.ntx")))
        return 0;
    FuzzSupport::walk(db);
    db.seek(QStringLiteral("BETA"));
    db.seek(10.5);
    db.seek(QDate(2024, 3, 2));
    db.seek(QStringLiteral("Z"), true);
    db.goTop();
    FuzzSupport::tried(db.fieldPut(1, QStringLiteral("ZETA")));
    FuzzSupport::tried(db.commit());
    db.close();
    return 0;
}
