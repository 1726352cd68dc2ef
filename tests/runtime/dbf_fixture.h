#pragma once

#include "Seam.h"
#include "TempDataDir.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"

#include <QStringList>
#include <gtest/gtest.h>

// A fresh data folder per test, the default data folder pointed at it, and
// the driver's error reports collected instead of printed.
class DbfTest : public ::testing::Test
{
public:
    // Debian's own python3 (where python3-dbfread lives), else the first on PATH.
    static QString systemPython();

protected:
    void SetUp() override;
    void TearDown() override;

    // The balance layout the program keeps one record per day in.
    static DBStructure balanceFields();
    // Creates name in the data folder with fields; fails the test on error.
    QString createTable(const QString &name, const DBStructure &fields);
    QByteArray fileBytes(const QString &path) const;
    QString folder() const { return m_data.zolvena(); }

    QStringList errors; // what the error hook was told

private:
    TempDataDir m_data;
    const Seam<DBServer::ErrorHook> m_errorHook { DBServer::setErrorHook,
        [this](const QString &m) { errors << m; } };
};
