// Appends any bytes as delimited text to a small genuine table, then reads
// the table back.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString table = FuzzSupport::sampleTable(QStringLiteral("d.dbf"));
    const QString text = FuzzSupport::writeInput(QStringLiteral("d.csv"), data, size);
    DBServer db(table, false);
    FuzzSupport::tried(db.createIndex(QStringLiteral("d"), QStringLiteral("NOME")));
    const QChar delimiter = size > 0 && data[0] == ';' ? QLatin1Char(';') : QLatin1Char(',');
    FuzzSupport::tried(db.appendDelimited(text, delimiter));
    FuzzSupport::walk(db);
    db.close();
    return 0;
}
