#pragma once

#include <QString>
#include <memory>

class MainWindow;

// The start of the main program: takes the steps of ProgramSetup, then shows
// the main window and runs until it closes.
class App
{
public:
    // Runs the whole program; the process's exit code.
    int Start();

    // The start before the event loop: the runtime settings, the session's
    // start values, the data folder made ready from shareFolder, the province
    // table repaired, and the main window shown with its start menu, over
    // which whatever the repair has to say is said.
    static std::unique_ptr<MainWindow> startUp(const QString &shareFolder);

    // The main window with the start state of its menu: only "&Carica",
    // "&Ricomincia" and "I&nfo" on.
    static std::unique_ptr<MainWindow> createMainWindow();
    static void applyStartMenuState(MainWindow &window);
};
