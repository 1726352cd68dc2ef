#pragma once

#include "runtime/PosixIo.h"

#include <csignal>
#include <cstring>

// For a child process that is to die like a program killed at a chosen
// point of its way to the disk: from now on, the occurrence-th time a table
// journal or a whole-file replacement reaches step (PosixIo::step), the
// process is killed outright (SIGKILL, so nothing of its own runs after).
namespace KillAtStep {

inline const char *g_step = nullptr;
inline int g_left = 0;

inline void arm(const char *step, int occurrence)
{
    g_step = step;
    g_left = occurrence;
    PosixIo::setStepHook([](const char *reached) {
        if ((g_step == nullptr || std::strcmp(reached, g_step) == 0) && --g_left == 0)
            ::raise(SIGKILL);
    });
}

// The same at the occurrence-th step of any name: a command killed at each
// of its steps in turn, whatever they are.
inline void armAtAnyStep(int occurrence)
{
    arm(nullptr, occurrence);
}

} // namespace KillAtStep
