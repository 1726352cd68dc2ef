#pragma once

#include <QString>
#include <QStringList>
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
    // start values, the data folder made ready from the first of shareFolders
    // that holds shipped tables, the province table repaired, and the main
    // window shown with its start menu, over which whatever the start has to
    // say is said in one box: that no shipped tables were found (naming where
    // they were looked for), and what the repair did. What killed runs left
    // beyond the data folder is removed in the background meanwhile
    // (ProgramSetup::startRemovingLeftoversElsewhere).
    static std::unique_ptr<MainWindow> startUp(const QStringList &shareFolders);
    static std::unique_ptr<MainWindow> startUp(const QString &shareFolder);

    // The main window with the start state of its menu: only "&Carica",
    // "&Ricomincia" and "I&nfo" on.
    static std::unique_ptr<MainWindow> createMainWindow();
    static void applyStartMenuState(MainWindow &window);
};
