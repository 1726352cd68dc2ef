#pragma once

#include <QString>

// What the user reads when the disk takes no more bytes.
inline const QString kDiskFullText = QStringLiteral("il disco è pieno");

// The reason for a failed file operation, chosen from its errno (never from a
// text, which follows the desktop's language) and worded in Italian whatever
// the locale: a full disk, a full quota and a file that may grow no more all
// read as a full disk, the one thing the user can act on.
QString systemErrorText(int errnum);
