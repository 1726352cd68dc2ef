#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

// While it lives, the step it guards must end within a minute: a step that
// waits for good (an open that waits for a pipe's writer, a read of a file
// without end) cannot fail a test by itself, so when the time is up the test
// program stops with a message naming the test and the step, and its run
// fails long before ctest's own timeout. The steps guarded take milliseconds; the limit
// is far above what a sanitized build on a machine with every core busy
// makes of them, so that no run fails by chance.
class Watchdog
{
public:
    explicit Watchdog(std::string step, std::chrono::seconds limit = std::chrono::seconds(60))
        : m_thread([this, test = currentTest(), step = std::move(step), limit] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_done.wait_for(lock, limit, [this] { return m_ended; }))
                return;
            std::fprintf(stderr, "FAILED: %s: \"%s\" did not end within %lld s\n", test.c_str(),
                step.c_str(), static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    static std::string currentTest()
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test ? std::string(test->test_suite_name()) + '.' + test->name() : std::string("?");
    }

    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
    std::thread m_thread; // last: it starts once the members it uses exist
};
