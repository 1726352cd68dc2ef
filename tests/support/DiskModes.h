#pragma once

#include "Seam.h"
#include "runtime/PosixIo.h"

#include <cerrno>
#include <sys/types.h>

// While it lives, every fchmod through PosixIo fails with errnum, as a disk
// answers that has no permissions to set (a FAT stick through FUSE: ENOSYS;
// a share with fixed ones: EPERM, EOPNOTSUPP) or fails (EIO); the calls in
// use before come back at its end.
class DiskModes
{
public:
    explicit DiskModes(int errnum)
        : m_io(setPosixIoCalls, refusingWith(errnum))
    {
    }

private:
    static PosixIo::Calls refusingWith(int errnum)
    {
        s_answer = errnum;
        PosixIo::Calls calls = PosixIo::calls();
        calls.fchmod = refuse;
        return calls;
    }
    static int refuse(int, mode_t)
    {
        errno = s_answer;
        return -1;
    }

    static inline int s_answer = 0;
    const Seam<PosixIo::Calls> m_io;
};
