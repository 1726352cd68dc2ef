#pragma once

#include <QString>
#include <memory>

class MainWindow;

// The start of the main program: fixes the runtime settings, gives the
// session its start values, makes the data folder ready, repairs the
// province table, then shows the main window and runs until it closes.
class App
{
public:
    // Runs the whole program; the process's exit code.
    int Start();

    // The steps of the start, in their order (tests run them one by one).
    static void applyRuntimeSettings();
    static void resetSession();
    // Data folder made and filled with the shipped tables it lacks.
    static void prepareDataFolder(const QString &shareFolder);
    // Removes deleted provinces for good and rebuilds "Province.ntx" on NOME.
    static bool repairProvinceTable();
    // The main window with the start state of its menu: only "&Carica",
    // "&Ricomincia" and "I&nfo" on.
    static std::unique_ptr<MainWindow> createMainWindow();
    static void applyStartMenuState(MainWindow &window);
};
