#pragma once

#include "FileBytes.h"
#include "FolderTree.h"
#include "UnimportableFiles.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <unistd.h>

// What killed runs leave in a folder, and everything that only looks like it
// and belongs to a user: the whole set every cleanup of the programs must
// tell apart, wherever it cleans (the data folder, "Bilanci", a folder a run
// noted outside). The user's own files lie in a folder of theirs beside it,
// where the links lead and the second names are.
namespace LookAlikes {

// What a cleanup removes: a killed save's temporary, a killed export's
// folder of parts, an earlier release's hidden workbook.
inline const QStringList kLeftovers { ".esportazione-Ab12Cd.xlsx", ".tervanola-aaaaaaaaaaaa.tmp",
    ".tervanola-bbbbbbbbbbbb.tmpdir" };

// Lays the leftovers and the look-alikes in folder; user is a folder of the
// user's on the same disk.
inline void lay(const QString &folder, const QString &user)
{
    const QDir at(folder);
    writeFileBytes(user + "/BARLETTA.TEM", "the user's table");
    writeFileBytes(user + "/Campo1.SAV", "the user's archive");
    const auto secondName = [&](const QString &name) {
        ASSERT_EQ(::link(QFile::encodeName(user + "/Campo1.SAV").constData(),
                      QFile::encodeName(at.filePath(name)).constData()),
            0)
            << name.toStdString();
    };

    writeFileBytes(at.filePath(".tervanola-aaaaaaaaaaaa.tmp"), "left by a kill");
    ASSERT_TRUE(at.mkdir(".tervanola-bbbbbbbbbbbb.tmpdir"));
    writeFileBytes(at.filePath(".tervanola-bbbbbbbbbbbb.tmpdir/tmp.Xy12Ab"), "a library's part");
    writeFileBytes(at.filePath(".esportazione-Ab12Cd.xlsx"), "a hidden copy of the balance");

    // Names only like ours: a letter short or more, capitals, not hidden,
    // something after the suffix.
    for (const char *name : { ".tervanola-cccccccccc.tmp", ".tervanola-ccccccccccccc.tmp",
             ".tervanola-CCCCCCCCCCCC.tmp", "tervanola-cccccccccccc.tmp",
             ".tervanola-cccccccccccc.tmp.bak", ".tervanola-cccccccccccc.TMP",
             ".esportazione-12345.xlsx", ".esportazione-1234567.xlsx", "esportazione-abcdef.xlsx",
             ".esportazione-abcdef.xlsx.bak", "BARLETTA.TEM.1700jyg" })
        writeFileBytes(at.filePath(QString::fromLatin1(name)), "the user's");
    // Our names on what the programs never make there: a folder where a file
    // would be, a file where a folder would be, links, pipes, a socket, a
    // file with a second name, a folder with something of a user's in it.
    ASSERT_TRUE(at.mkdir(".tervanola-dddddddddddd.tmp"));
    writeFileBytes(at.filePath(".tervanola-dddddddddddd.tmp/inside"), "the user's");
    writeFileBytes(at.filePath(".tervanola-eeeeeeeeeeee.tmpdir"), "a file named as a folder");
    makeLink(user + "/BARLETTA.TEM", at.filePath(".tervanola-ffffffffffff.tmp"));
    makeLink(user, at.filePath(".tervanola-ffffffffffff.tmpdir"));
    makeLink("/nowhere", at.filePath(".tervanola-gggggggggggg.tmp"));
    secondName(".tervanola-hhhhhhhhhhhh.tmp");
    ASSERT_TRUE(at.mkdir(".tervanola-iiiiiiiiiiii.tmpdir"));
    writeFileBytes(at.filePath(".tervanola-iiiiiiiiiiii.tmpdir/0.part"), "a writer's part");
    ASSERT_TRUE(at.mkdir(".tervanola-iiiiiiiiiiii.tmpdir/sync"));
    writeFileBytes(at.filePath(".tervanola-iiiiiiiiiiii.tmpdir/sync/state"), "a sync tool's");
    ASSERT_TRUE(at.mkdir(".tervanola-jjjjjjjjjjjj.tmpdir"));
    secondName(".tervanola-jjjjjjjjjjjj.tmpdir/copia");
    makePipe(at.filePath(".tervanola-pppppppppppp.tmp"));
    makePipe(at.filePath(".tervanola-pppppppppppp.tmpdir"));
    makeSocket(at.filePath(".tervanola-ssssssssssss.tmp"));
    // The same for an earlier release's workbook.
    ASSERT_TRUE(at.mkdir(".esportazione-Fo1der.xlsx"));
    makeLink(user + "/Campo1.SAV", at.filePath(".esportazione-L1nk00.xlsx"));
    secondName(".esportazione-Tw0nam.xlsx");
}

// The folder after a cleanup: as before it (before, its folderTree) but for
// the leftovers and what gone names besides (temporaries the test's own
// kills left); and the user's files as they were.
// The user's files beside the folder, as lay wrote them.
inline void expectTheUsersFilesKept(const QString &user)
{
    EXPECT_EQ(readFileBytes(user + "/BARLETTA.TEM"), "the user's table");
    EXPECT_EQ(readFileBytes(user + "/Campo1.SAV"), "the user's archive");
}

inline void expectOnlyTheLeftoversGone(const QString &folder, const QString &user,
    const FolderTree &before, const QStringList &gone = QStringList())
{
    EXPECT_EQ(folderTree(folder), withoutEntries(before, kLeftovers + gone));
    expectTheUsersFilesKept(user);
}

} // namespace LookAlikes
