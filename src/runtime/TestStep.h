#pragma once

#include <QByteArray>

#include <functional>
#include <mutex>
#include <utility>

// A step a test runs at a chosen point of the programs' code, with the path
// the code works on there; the programs set none. Made once and never
// destroyed (see forProcess), so that a thread still working when the
// process ends finds it there; set and read under a lock of its own, so that
// a test may set it while another thread runs past it.
class TestStep
{
public:
    using Step = std::function<void(const QByteArray &path)>;

    // A new slot that lives as long as the process.
    static TestStep &forProcess() { return *new TestStep; }

    // Runs the step set, if any.
    void run(const QByteArray &path) const
    {
        Step step;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            step = m_step;
        }
        if (step)
            step(path);
    }

    // Sets step; answers the one it replaces.
    Step exchange(Step step)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_step, std::move(step));
    }

private:
    TestStep() = default;

    mutable std::mutex m_mutex;
    Step m_step;
};
