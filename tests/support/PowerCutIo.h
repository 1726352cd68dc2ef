#pragma once

#include <QString>
#include <array>
#include <ostream>

// A power cut for the crash tests: installed in a child process, it stands
// in for the calls through which the table driver and every whole-file
// replacement change the disk (PosixIo::calls), counts them, and at the
// chosen one acts as the cut: every file it saw changed is put back as the
// disk would hold it, then the process ends at once.
//
// It keeps the disk's own two books, as a real file system does. A file's
// data belongs to the file (its inode), and is durable from the file's sync
// on. A name belongs to its folder: a file made, renamed or removed is so on
// the disk only from the sync of its folder, and a name the disk keeps leads
// to the file it named then, with that file's data; so a rename whose folder
// was synced carries the data the source had made durable, and a removal
// whose folder was not brings the file back. What was not synced is dropped
// or kept as the mode says (the system may have written it back on its own,
// or not).
namespace PowerCutIo {

struct Mode
{
    const char *name;
    bool keepUnsyncedData; // writes not synced reached the disk anyway
    bool keepUnsyncedEntries; // files made, renamed or removed without a folder sync stay so
    // Of the writes not synced, those to files the run made are lost and
    // those to files that were there before are kept: the hazard of a table
    // on the disk ahead of its journal, which a journal never synced cannot
    // mend. Only with keepUnsyncedData.
    bool madeFilesLoseUnsyncedData = false;
};

inline void PrintTo(const Mode &mode, std::ostream *os)
{
    *os << mode.name;
}

// Every way the crash tests let the disk keep what was not synced.
inline constexpr std::array<Mode, 6> kModes = {
    Mode { "unsynced_lost", false, false },
    Mode { "unsynced_data_written_back", true, false },
    Mode { "unsynced_entries_kept", false, true },
    Mode { "unsynced_all_written_back", true, true },
    Mode { "new_files_lose_unsynced_data", true, false, true },
    Mode { "new_files_lose_unsynced_data_entries_kept", true, true, true },
};

// The exit code of a child stopped by the cut.
inline constexpr int kCutExit = 42;

// Cuts the power at the call number cutAt (1: the first change the driver
// makes). Only ever in a child process: the cut ends the process.
void install(int cutAt, Mode mode);
// Cuts the power now (after the last call), then ends the process with code.
[[noreturn]] void cutNow(int code);
// The changing calls made since install.
int callsMade();

} // namespace PowerCutIo
