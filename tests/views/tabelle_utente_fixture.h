#pragma once

#include "ScriptedPrompt.h"
#include "TempDataDir.h"

#include <QByteArray>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// A data folder with a small province table (indexed on the name), a shipped
// temperature table for the current province FERRARA, scripted message boxes
// and a folder outside the data folder for the user's CSV files.
class TabelleUtenteTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataDir() const { return m_data->zolvena(); }
    QString path(const QString &name) const { return dataDir() + name; }

    // Province.IRR with these rows (name, latitude) and its name index.
    void province(const std::vector<std::pair<QString, QString>> &rows);
    // Every live row of Province.IRR in record order, as "NOME|LATITUD".
    QStringList righe() const;
    // A temperature table at name with days 1..giorni (MAX 20, MIN 10).
    void tem(const QString &name, int giorni);
    // NPROG of every record of a table.
    QList<int> giorni(const QString &name) const;
    // A CSV file written byte by byte in the user's folder.
    QString csv(const QString &name, const QByteArray &bytes) const;
    // The staging files left in the data folder.
    QStringList appoggi() const;
    QByteArray bytes(const QString &name) const;
    // The push button name of w, failing the test when it is missing or off.
    static QPushButton *button(QWidget *w, const char *name);

    std::unique_ptr<TempDataDir> m_data;
    std::unique_ptr<ScriptedPrompt::Scope> m_prompt;
    ScriptedPrompt &prompt() { return **m_prompt; }
};
