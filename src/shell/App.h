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

    // The main window with the start state of its menu: only "&Carica",
    // "&Ricomincia" and "I&nfo" on.
    static std::unique_ptr<MainWindow> createMainWindow();
    static void applyStartMenuState(MainWindow &window);
};
