#pragma once

#include "Seam.h"
#include "runtime/FolderNote.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

// How long a test waits for a start's look before it fails: far beyond what
// a look of a few folders takes on any machine, however loaded, so that only
// a look that never ends fails a test (and still before the suite's own
// timeout).
inline constexpr std::chrono::minutes kLookLimit(5);

// While it lives, a start's look (FolderNote) that comes to folder stops
// before it opens it, as at a share that does not answer, until release();
// the look then goes on. When it goes, it lets the look go and waits for
// every look of the process to end, so that none outlives the test.
class FolderThatDoesNotAnswer
{
public:
    explicit FolderThatDoesNotAnswer(const QString &folder)
        : m_folder(QFile::encodeName(QFileInfo(folder).canonicalFilePath()))
        , m_seam(FolderNote::setBeforeLookingAtFolder, [this](const QByteArray &path) {
            if (path != m_folder)
                return;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_reached = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        })
    {
    }
    ~FolderThatDoesNotAnswer()
    {
        release();
        EXPECT_TRUE(FolderNote::waitForLooks(kLookLimit)) << "a start's look never ended";
    }
    FolderThatDoesNotAnswer(const FolderThatDoesNotAnswer &) = delete;
    FolderThatDoesNotAnswer &operator=(const FolderThatDoesNotAnswer &) = delete;

    // True once a look waits at the folder.
    [[nodiscard]] bool waitUntilReached()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kLookLimit, [this] { return m_reached; });
    }

    // The folder answers again.
    void release()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    const QByteArray m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_released = false;
    const Seam<TestStep::Step> m_seam; // last: its step uses the members above
};
