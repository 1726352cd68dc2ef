#pragma once

#include <cstdio>
#include <cstdlib>

// A figure taken on a table the driver refused would measure nothing: the
// run stops and says which step failed.
inline void require(bool done, const char *step)
{
    if (!done) {
        std::fprintf(stderr, "%s failed\n", step);
        std::abort();
    }
}
