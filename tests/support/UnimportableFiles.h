#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// What a user may pick for an import that is no file to import: a named pipe
// no program writes to, a device without end, a folder, a socket, a link to each of
// them, a file larger than any import, a file the user may not read, a file
// whose name (or whose folder's) is not UTF-8, which the file dialog gives
// with U+FFFD in place of the bytes it could not read. Every import refuses
// each at once with one sentence naming what was picked.
struct Unimportable
{
    enum Kind {
        Pipe,
        Device,
        Folder,
        Socket,
        LinkToPipe,
        LinkToDevice,
        LinkToFolder,
        TooBig,
        Unreadable,
        NameNotUtf8,
        FolderNotUtf8
    };
    Kind kind;
    const char *id; // the name of its test
    const char *what;
    // The refusal the user reads; %1 stands for the path picked.
    const char *refusal;
};

void PrintTo(const Unimportable &c, std::ostream *os);
// Names each case's test after its id.
std::string unimportableName(const ::testing::TestParamInfo<Unimportable> &info);

// Every case, for a table of tests.
std::vector<Unimportable> unimportableFiles();

// Makes the case in folder and returns the path the user picks, as the file
// dialog gives it. The file too
// large and the unreadable file hold goodCsv, which the import would take,
// the large one followed by blank lines up to one byte past the limit: only
// their size or their permissions are at fault.
QString makeUnimportable(const Unimportable &c, const QString &folder, const QByteArray &goodCsv);

// The name and bytes of every regular file in folder, to show that a refused
// import wrote nothing there.
QMap<QString, QByteArray> regularFilesIn(const QString &folder);

// Each makes what it names at path (link: a symbolic link to target) and
// returns path, failing the test when it cannot.
QString makePipe(const QString &path);
// A local socket a program listens on: its name stays in the folder.
QString makeSocket(const QString &path);
QString makeLink(const QString &target, const QString &link);
