#pragma once

#include "runtime/DbfFormat.h"

#include <QByteArray>
#include <QString>

// The whole file of a table holding count records (records, as the layout
// lays them out): its header, dated today, the records and the end mark.
QByteArray tableFileBytes(const DbfFormat::Layout &layout, const QByteArray &records, int count);

// Writes a whole table file (tableFileBytes) in one go: into a temporary file
// beside the target and then renamed over it, so a crash or a full disk never
// leaves half a table. Refused when the target is open, here or in another
// program.
[[nodiscard]] bool writeTableFile(const QString &path, const QByteArray &bytes, QString &error);

// Whether some server or program has the file at path open (false when the
// file does not exist).
bool tableFileInUse(const QString &path);
