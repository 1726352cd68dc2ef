#pragma once

#include <QString>

// While it lives, the calling thread obeys file permission bits even when the
// tests run as root, who would otherwise write a file installed read-only, or
// read one whose owner took its read permission away:
// the capabilities that override them leave the thread's effective set and
// come back at the end. For anyone else it changes nothing.
//
// The tests of read-only tables use it so that they run, rather than skip,
// under a root CI. Only the calling thread is affected; the table driver does
// its file work on the thread that calls it.
class ObeyFilePermissions
{
public:
    ObeyFilePermissions();
    ~ObeyFilePermissions();
    ObeyFilePermissions(const ObeyFilePermissions &) = delete;
    ObeyFilePermissions &operator=(const ObeyFilePermissions &) = delete;

    // True once a read-only file has been seen refusing to open for writing.
    bool enforced() const { return m_enforced; }
    // Why not, for the test's skip message.
    QString whyNot() const { return m_whyNot; }

    // For a child process about to run a program (a QProcess child modifier):
    // the overrides leave it for good, across the exec too, so the program
    // obeys permission bits as any user's would. Only system calls, as is
    // required between fork and exec; for anyone but root it does nothing.
    static void dropForGood();
    // Whether dropForGood can work here: root needs CAP_SETPCAP to take the
    // overrides out of the bounding set, without which the program would get
    // them back at exec and the test would prove nothing. Always true for
    // anyone but root.
    static bool canDropForGood();

private:
    bool m_dropped = false;
    bool m_enforced = false;
    unsigned m_savedEffective[2] = { 0, 0 };
    QString m_whyNot;
};
