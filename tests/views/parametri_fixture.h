#pragma once

#include "ScriptedPrompt.h"
#include "TempDataDir.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

class ParameterRowEditor;
class ParameterTableWindow;

// A data folder with small radiation and formula tables, scripted message
// boxes and the alert sound counted instead of played.
class ParametriTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &name) const { return m_data->zolvena() + name; }

    // Ra.IRR with these rows (latitude, formula).
    void scriviRa(const std::vector<std::pair<QString, QString>> &righe);
    // Formule.IRR with these rows (element, formula).
    void scriviFormule(const std::vector<std::pair<QString, QString>> &righe);
    // Every record of a parameter table, as "KEY|FORMULA" with both fields
    // whole (blank-filled), in record order.
    QStringList righe(const QString &tabella) const;

    // Double clicks row of the window's grid and runs script on the row
    // editor that opens; the editor is closed with Esci afterwards if the
    // script left it open. Returns whether an editor opened.
    bool modifica(ParameterTableWindow &window, int row,
        const std::function<void(ParameterRowEditor &)> &script);
    // Replaces the editor's text by typing text.
    static void digita(ParameterRowEditor &editor, const QString &text);
    // Clicks a button of the editor by name, after checking it can be used.
    static void premi(ParameterRowEditor &editor, const char *name);

    std::unique_ptr<TempDataDir> m_data;
    std::unique_ptr<ScriptedPrompt::Scope> m_prompt;
    ScriptedPrompt &prompt() { return **m_prompt; }
    int suoni = 0;

private:
    std::function<void()> m_suonoPrecedente;
};

// The fields of a parameter table as the driver holds them.
QString campo(const QString &text, int width);
