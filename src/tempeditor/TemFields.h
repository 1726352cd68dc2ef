#pragma once

#include <QString>

class DBServer;

namespace Pravello {

// The four fields of a temperature table as the editor knows them: the day
// number NPROG (numeric, never changed), the date DATA, and the maximum MAX
// and minimum MIN (numeric, °C).
namespace TemFields {
    // Whether the open table has the four fields with those types; when it has
    // not, why names the first one missing or of another type.
    bool verifica(const DBServer &table, QString *why);
} // namespace TemFields

} // namespace Pravello
