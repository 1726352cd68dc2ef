#pragma once

#include <QString>

// Names of provinces the user adds. A province's name is the key of the
// province table (NOME, 20 characters) and names its temperature table, so a
// name that does not fit whole must be refused before anything is written:
// cut, it would name another province's table or none.
namespace ProvinceName {
inline constexpr int maxLength = 20;

// A name taken from a file's name as the province table keeps it. A file
// copied from another system may spell "ì" as "i" and a combining accent,
// which looks the same: it is composed first. A word processor's apostrophe
// (’, as in "Sant’Agata"), which the table's code page lacks, is the plain
// one.
QString fromFileName(const QString &fileName);

// "+ " followed by the base name of the user's CSV file in capitals, without
// trailing blanks; it names both the province and its temperature table.
QString forUserTable(const QString &csvBaseName);

// Why nome cannot be stored as a province name (empty when it can): it is
// empty, longer than the NOME field, holds a character the table's code page
// lacks (the first one is named), or one a file name cannot hold.
QString error(const QString &nome);
} // namespace ProvinceName
