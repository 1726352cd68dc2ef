/*
 * Makes the calling thread obey file permission bits for a scope by taking root's override
 * capabilities out of its effective set, then proves the bits hold on a probe file. The
 * constructor saves both effective words, clears the overrides in word 0 and records why it could
 * not; the destructor puts the saved words back only when the drop succeeded. dropForGood, meant
 * for a child before exec, removes them from the bounding, permitted and inheritable sets too, so
 * nothing can raise them again.
 */
#include "ObeyFilePermissions.h"
#include "TempFolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using CapData = __user_cap_data_struct[2];

// Reads (set false) or writes (set true) the thread's capability sets in the version 3 layout of
// two 32-bit words per set; true only when the system call succeeds.
bool capabilities(CapData &data, bool set)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 }; // 0: this thread
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

// Only for capabilities below 32, which all live in word 0; each one used here qualifies.
constexpr unsigned bit(int capability)
{
    return 1u << capability;
}

// The overrides that let root read and write through a file's permission bits.
constexpr unsigned kOverrides = bit(CAP_DAC_OVERRIDE) | bit(CAP_DAC_READ_SEARCH) | bit(CAP_FOWNER);

} // namespace

ObeyFilePermissions::ObeyFilePermissions()
{
    if (::geteuid() == 0) {
        CapData data {};
        if (!capabilities(data, false)) {
            m_whyNot = QStringLiteral("the thread's capabilities cannot be read");
            return;
        }
        m_savedEffective[0] = data[0].effective;
        m_savedEffective[1] = data[1].effective;
        // Word 1 is left alone because every override bit is in word 0.
        data[0].effective &= ~kOverrides;
        if (!capabilities(data, true)) {
            m_whyNot = QStringLiteral("root's capabilities cannot be dropped here");
            return;
        }
        // Set only after the capset succeeded, so the destructor restores nothing it did not
        // change.
        m_dropped = true;
    }
    // Proof rather than trust: a read-only file must refuse to open for writing.
    TempFolder dir;
    const QString probe = dir.filePath(QStringLiteral("probe"));
    QFile file(probe);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        m_whyNot = QStringLiteral("no temporary file for the probe");
        return;
    }
    file.close();
    QFile::setPermissions(probe, QFileDevice::ReadOwner);
    const int fd = ::open(QFile::encodeName(probe).constData(), O_RDWR);
    // Only EACCES counts as proof; any other failure leaves the bits unenforced.
    m_enforced = fd < 0 && errno == EACCES;
    if (fd >= 0)
        ::close(fd);
    if (!m_enforced) {
        m_whyNot = QStringLiteral("a read-only file can still be written");
        return;
    }
    // And a file without read permission must refuse to be read.
    QFile::setPermissions(probe, QFileDevice::WriteOwner);
    const int readFd = ::open(QFile::encodeName(probe).constData(), O_RDONLY);
    m_enforced = readFd < 0 && errno == EACCES;
    if (readFd >= 0)
        ::close(readFd);
    if (!m_enforced)
        m_whyNot = QStringLiteral("a file without read permission can still be read");
}

ObeyFilePermissions::~ObeyFilePermissions()
{
    if (!m_dropped)
        return;
    CapData data {};
    if (capabilities(data, false)) {
        data[0].effective = m_savedEffective[0];
        data[1].effective = m_savedEffective[1];
        capabilities(data, true);
    }
}

bool ObeyFilePermissions::canDropForGood()
{
    if (::geteuid() != 0)
        return true;
    CapData data {};
    return capabilities(data, false) && (data[0].effective & bit(CAP_SETPCAP)) != 0;
}

void ObeyFilePermissions::dropForGood()
{
    if (::geteuid() != 0)
        return;
    // Out of the bounding set, root's program cannot get them back at exec.
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_FOWNER, 0, 0, 0);
    CapData data {};
    if (capabilities(data, false)) {
        // Clearing permitted as well means the thread cannot raise them back into its effective
        // set.
        data[0].effective &= ~kOverrides;
        data[0].permitted &= ~kOverrides;
        data[0].inheritable &= ~kOverrides;
        capabilities(data, true);
    }
}
