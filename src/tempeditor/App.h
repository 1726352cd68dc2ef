#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace Pravello {

class MainWindow;

// The start of the temperature-table editor: fixes the runtime settings once,
// makes the data folder ready, shows the frame with one empty editor window
// and runs until the frame closes.
class App
{
public:
    // Runs the whole program; the process's exit code.
    int Start();

    // "<XDG_DATA_HOME>/Vesk/irrigazione/", with its trailing '/': the start
    // folder of the open dialogs and the folder of the import's staging files.
    static QString dataDirectory();
    // The settings every table and date of the program follow (its numbers
    // keep the point from ProgramApplication on): tables shared unless a window
    // asks otherwise, deleted records hidden, two-digit years from 1960, and
    // the data folder (created when missing) as the default folder.
    static void applyRuntimeSettings();
    // Removes what killed runs left in the data folder: the temporaries no
    // running program holds. Returns the names removed, for the log.
    static QStringList removeLeftovers();
    // The start before the event loop: the runtime settings, the data
    // folder's leftovers removed, the frame shown with one empty editor
    // window; then what killed runs left in every folder where a run noted
    // it made a temporary (beside a table opened from another folder) is
    // removed in the background, in a process of its own
    // (FolderNote::lookOutsideInBackground), where a folder that does not
    // answer holds neither the frame, the commands nor the end of the
    // program.
    static std::unique_ptr<MainWindow> startUp();
};

} // namespace Pravello
