#pragma once

#include "TempDataDir.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A fresh data folder with the start-up settings and session values of a new
// run, and helpers that write and read the tables a session works on.
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataDir() const { return m_data->zolvena(); }
    QString path(const QString &name) const { return dataDir() + name; }

    // "Province.IRR" with these names (in this record order); the names in
    // deleted are written too, then marked deleted.
    void writeProvinces(const QStringList &names, const QStringList &deleted = {});
    // A temperature table for the province with days 1..days.
    void writeTem(const QString &province, int days = 5);
    // A balance table at the session's work name holding count records.
    void writeWorkBalance(int count);
    int recordCount(const QString &file) const;
    // Field pos of the single profile record of the session.
    QVariant profileField(int pos) const;
    // The names of the provinces in the order of Province.ntx.
    QStringList provincesByIndex() const;

    std::unique_ptr<TempDataDir> m_data;
};
