#pragma once

#include <QString>
#include <ostream>

// A power cut for the crash tests: installed in a child process, it stands
// in for the calls through which the table driver changes the disk
// (PosixIo::calls), counts them, and at the chosen one acts as the cut:
// every file it saw changed is put back as the disk would hold it, then the
// process ends at once. What a sync made durable stays; what was not synced
// is dropped or kept as the mode says (the system may have written it back
// on its own, or not). A file's data is durable from its sync on; a file
// made, renamed or removed is so only from the sync of its folder.
namespace PowerCutIo {

struct Mode
{
    const char *name;
    bool keepUnsyncedData; // writes not synced reached the disk anyway
    bool keepUnsyncedEntries; // files made or removed without a folder sync stay so
};

inline void PrintTo(const Mode &mode, std::ostream *os)
{
    *os << mode.name;
}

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
