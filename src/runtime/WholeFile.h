#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes for files that are not open tables: the
// session profile, an index, a table rewritten in one go, the shipped tables
// copied into the data folder. Each failure answers the system's reason,
// taken from errno at the failing call and worded in Italian
// (systemErrorText), in why.

// Puts bytes at path through a temporary file beside it, synced and then
// renamed over it, so that a crash or a full disk leaves the old file or the
// new one, never a part of it. A link is followed: its target is replaced.
[[nodiscard]] bool saveFileWhole(const QString &path, const QByteArray &bytes, QString &why);

// The whole content of the regular file at path.
[[nodiscard]] bool readFileWhole(const QString &path, QByteArray &bytes, QString &why);

// Removes the file at path; a file already gone counts as removed.
[[nodiscard]] bool removeFile(const QString &path, QString &why);

// What a file of that mode (stat's st_mode) is when it is no regular file,
// said as a user knows it: "una cartella", "una pipe (FIFO)", "un
// dispositivo", "un socket"; empty for a regular file or a kind without a
// common name.
QString kindOfNonRegularFile(unsigned mode);
