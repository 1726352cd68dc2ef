#pragma once

#include "ScriptedPrompt.h"
#include "Seam.h"
#include "TempDataDir.h"
#include "gui/Beep.h"
#include "runtime/DBServer.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Pravello {
class MainWindow;
class UnicaWin;
} // namespace Pravello

class QAction;
class QLineEdit;

// One day of a temperature table as the fixtures write it.
struct Giorno
{
    int nprog;
    QDate data;
    double max;
    double min;
    bool deleted = false;
};

// A fresh data folder, the program's runtime settings, a scripted prompt, and
// helpers to make temperature tables and CSV files and to read tables back.
class PravelloTest : public ::testing::Test
{
public:
    // Debian's own python3 (where python3-dbfread lives), else the first on PATH.
    static QString python();
    // The records of path as python3-dbfread reads them: one JSON array per
    // record, [NPROG, "yyyy-mm-dd" or null, MAX, MIN]; empty on failure.
    static QStringList dbfread(const QString &path, QString *error);

protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return m_data.irrigazione(); }
    // A temperature table as Tervanola makes it: NPROG N 3, DATA D 8, MAX and
    // MIN N 5.2, one record per day given, in that order.
    QString creaTem(const QString &name, const std::vector<Giorno> &days);
    // Seven days from day 60 (1 March 2009): max 10.25 + day, min -1.5 + day/10.
    QString creaTemCampione(const QString &name = QStringLiteral("Rovigo.TEM"));
    QString creaCsv(const QString &name, const QByteArray &content);
    static std::vector<Giorno> leggi(const QString &path);
    static QByteArray bytes(const QString &path);

    // The frame with its first editor window, as the program starts.
    std::unique_ptr<Pravello::MainWindow> avvia();
    // Runs an enabled action (fails the test when it is disabled).
    static void esegui(QAction *action);
    static QAction *azione(QWidget *window, const char *name);
    // Opens path in editor through "Apri".
    void apri(Pravello::UnicaWin *editor, const QString &path);

    TempDataDir m_data;
    ScriptedPrompt::Scope prompt;
    QStringList driverErrors;
    int beeps = 0;

private:
    const Seam<DBServer::ErrorHook> m_errorHook { DBServer::setErrorHook,
        [this](const QString &m) { driverErrors << m; } };
    const Seam<std::function<void()>> m_beep { Beep::install, [this] { ++beeps; } };
};

// The text a cell of the editor's grid shows, without its padding.
QString cell(const Pravello::UnicaWin *editor, int row, int column);
// Opens a cell's editor as a user does, its text selected, lets act type or
// paste into it, then ends the cell with Enter.
void nellaCella(
    Pravello::UnicaWin *editor, int row, int column, const std::function<void(QLineEdit *)> &act);
// Types text into a cell of the grid as a user does: the cell editor, then Enter.
void scrivi(Pravello::UnicaWin *editor, int row, int column, const QString &text);
