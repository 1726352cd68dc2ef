#pragma once

#include "runtime/DBServer.h"

// Creates tables from a field list.
class DBFileSpec
{
public:
    // A new empty dBASE III table with exactly these fields at path (a name
    // without folder goes to the default data folder), replacing any file
    // there through a temporary file. False (with error()) on bad fields or I/O.
    [[nodiscard]] bool create(const QString &path, const DBStructure &fields);
    QString error() const { return m_error; }

private:
    QString m_error;
};
