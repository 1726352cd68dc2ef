#pragma once

#include "../support/TempDataDir.h"
#include "data/SessionState.h"
#include "runtime/DBServer.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

// A fresh data folder set up as the program's start-up leaves it: the driver's
// default folder is the data folder, tables open shared, deleted records are
// hidden, and the session holds its start values.
class DataTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataDir() const { return m_dir.zolvena(); }
    QString dataFile(const QString &name) const { return dataDir() + name; }

    TempDataDir m_dir;
};

// A structure as an independent reader (python3-dbfread) sees it, with the
// header's record count; nullopt (and a test failure) when it cannot read it.
struct ForeignView
{
    DBStructure fields;
    int records = -1;
};
std::optional<ForeignView> readWithDbfread(const QString &path);

// Writes rows of a table with the given structure at path (through the driver).
void writeRows(const QString &path, const DBStructure &structure,
    const std::vector<std::vector<QVariant>> &rows);
