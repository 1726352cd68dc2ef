#pragma once

#include <QString>
#include <QStringList>

namespace Pravello {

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
    // Removes what killed runs left in the data folder and in every folder
    // where a run noted it made a temporary (beside a table opened from
    // another folder): the temporaries no running program holds. Returns
    // the names removed, for the log.
    static QStringList removeLeftovers();
};

} // namespace Pravello
