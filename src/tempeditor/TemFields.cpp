/*
 * Compares an open table's structure with the four fields a temperature table needs, names
 * case-insensitively and types by one-letter code, stopping at the first mismatch.
 */
#include "tempeditor/TemFields.h"

#include "runtime/DBServer.h"

namespace Pravello {

bool TemFields::verifica(const DBServer &table, QString *why)
{
    const struct
    {
        const char *name;
        char type;
        const char *kind;
    } fields[] = {
        { "NPROG", 'N', "numerico" },
        { "DATA", 'D', "data" },
        { "MAX", 'N', "numerico" },
        { "MIN", 'N', "numerico" },
    };
    const DBStructure structure = table.dbStruct();
    for (const auto &expected : fields) {
        const QString name = QString::fromLatin1(expected.name);
        const auto it = std::find_if(structure.begin(), structure.end(),
            [&](const DBField &f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
        // A missing field and one of another type give one message: DATA of type 'C' gives "manca
        // il campo DATA di tipo data".
        if (it == structure.end() || it->type != expected.type) {
            if (why)
                *why = QStringLiteral("manca il campo %1 di tipo %2")
                           .arg(name, QString::fromLatin1(expected.kind));
            return false;
        }
    }
    return true;
}

} // namespace Pravello
