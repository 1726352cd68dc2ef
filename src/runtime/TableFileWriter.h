#pragma once

#include "runtime/DbfFormat.h"

#include <QString>

// Writes a whole table file in one go: into a temporary file beside the target
// and then renamed over it, so a crash or a full disk never leaves half a table.
// Refused when the target is open, here or in another program.
[[nodiscard]] bool writeTableFile(const QString &path, const DbfFormat::Layout &layout,
    const QByteArray &records, int count, QString &error);

// Whether some server or program has the file at path open (false when the
// file does not exist).
bool tableFileInUse(const QString &path);
