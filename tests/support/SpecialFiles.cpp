/*
 * Makes a named pipe, a bound local socket or a symbolic link at a given path, checking each
 * system call with non-fatal expectations and answering the path.
 */
#include "SpecialFiles.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

QString makePipe(const QString &path)
{
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
    return path;
}

QString makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A name that does not fit is reported, then cut to one byte short of sun_path, so the zeroed
    // address keeps its end.
    EXPECT_LT(size_t(name.size()), sizeof address.sun_path) << path.toStdString();
    std::memcpy(address.sun_path, name.constData(),
        std::min(size_t(name.size()), sizeof address.sun_path - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0)
        << path.toStdString();
    ::close(fd);
    return path;
}

QString makeLink(const QString &target, const QString &link)
{
    EXPECT_TRUE(QFile::link(target, link)) << link.toStdString();
    return link;
}
