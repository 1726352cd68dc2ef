#include "Seam.h"
#include "TempFolder.h"
#include "runtime/PosixIo.h"
#include "runtime/SystemErrorText.h"

#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

// A whole read or write that the system ends without moving a byte, and
// without an error of its own, still leaves errno saying why: a message built
// from it never reads "Success".

namespace {

ssize_t writesNothingAt(int, const void *, size_t, off_t)
{
    return 0;
}

ssize_t writesNothing(int, const void *, size_t)
{
    return 0;
}

// The system's calls, but for writes that move nothing.
PosixIo::Calls writingNothing()
{
    PosixIo::Calls calls = PosixIo::calls();
    calls.pwrite = writesNothingAt;
    calls.write = writesNothing;
    return calls;
}

struct NoProgressCase
{
    const char *name;
    std::function<bool(int fd, const char *data, qint64 size)> call;
    int errnum;
};

class NoProgress : public ::testing::TestWithParam<NoProgressCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile f(m_dir.filePath("dati"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("12345"), 5);
        f.close();
        m_fd = ::open(QFile::encodeName(f.fileName()).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    TempFolder m_dir;
    int m_fd = -1;
    const Seam<PosixIo::Calls> m_io { setPosixIoCalls, writingNothing() };
};

TEST_P(NoProgress, FailsWithItsOwnReason)
{
    char bytes[10] = {};
    errno = 0;
    EXPECT_FALSE(GetParam().call(m_fd, bytes, sizeof bytes));
    EXPECT_EQ(errno, GetParam().errnum);
    EXPECT_NE(systemErrorText(errno), systemErrorText(0));
}

INSTANTIATE_TEST_SUITE_P(Calls, NoProgress,
    ::testing::Values(
        // Five bytes in the file, ten asked for: the read meets the end.
        NoProgressCase { "ReadPastTheEnd",
            [](int fd, const char *data, qint64 size) {
                return PosixIo::preadAll(fd, const_cast<char *>(data), size, 0);
            },
            EIO },
        NoProgressCase { "PositionedWrite",
            [](int fd, const char *data, qint64 size) {
                return PosixIo::pwriteAll(fd, data, size, 0);
            },
            ENOSPC },
        NoProgressCase { "Write",
            [](int fd, const char *data, qint64 size) { return PosixIo::writeAll(fd, data, size); },
            ENOSPC }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PosixIoRead, AWholeFileReadsInFull)
{
    TempFolder dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("dati"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write("12345"), 5);
    f.close();
    const int fd = ::open(QFile::encodeName(f.fileName()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char bytes[5] = {};
    EXPECT_TRUE(PosixIo::preadAll(fd, bytes, 5, 0));
    ::close(fd);
    EXPECT_EQ(QByteArray(bytes, 5), QByteArray("12345"));
}

} // namespace
