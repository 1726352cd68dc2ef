#pragma once

#include <QString>
#include <vector>

// One field of a table's structure (DBStruct): name, type letter (C, N, D, L),
// length and decimals.
struct DBField
{
    QString name;
    char type = 'C';
    int length = 0;
    int decimals = 0;

    bool operator==(const DBField &) const = default;
};
using DBStructure = std::vector<DBField>;
