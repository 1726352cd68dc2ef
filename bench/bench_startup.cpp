// From start to the main window shown: the program against a bare Qt main
// window (bench_bare_mainwindow) built with the same flags, both started on
// the offscreen platform and asked to leave as soon as their window is up.
// The runs alternate, so a busy machine weighs on both alike; the medians of
// the children's CPU time and peak memory are compared as ratios.
#include "Figures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 15;

struct Run
{
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakKiB = 0;
};

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Starts `program` with its output thrown away and waits for it; false when it
// could not start or did not end normally.
bool runOnce(const char *program, Run &run)
{
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout))
            _exit(127);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    timespec end {};
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.wallSeconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    run.peakKiB = double(usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    char home[] = "/tmp/tv-bench-startup-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    setenv("XDG_DATA_HOME", home, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TERVANOLA_EXIT_WHEN_SHOWN", "1", 1);

    // The first start prepares the data folder; it is not what is measured.
    Run run;
    if (!runOnce(TV_PROGRAM, run) || !runOnce(TV_ANCHOR, run)) {
        std::fprintf(stderr, "the program or the anchor did not start\n");
        return 1;
    }
    std::vector<double> cpu[2], wall[2], peak[2];
    for (int i = 0; i < kRuns; ++i) {
        int which = 0;
        for (const char *program : { TV_PROGRAM, TV_ANCHOR }) {
            if (!runOnce(program, run)) {
                std::fprintf(stderr, "%s failed\n", program);
                return 1;
            }
            cpu[which].push_back(run.cpuSeconds);
            wall[which].push_back(run.wallSeconds);
            peak[which].push_back(run.peakKiB);
            ++which;
        }
    }
    std::printf("program: %.1f ms CPU, %.1f ms, %.0f KiB peak\n", median(cpu[0]) * 1e3,
        median(wall[0]) * 1e3, median(peak[0]));
    std::printf("anchor:  %.1f ms CPU, %.1f ms, %.0f KiB peak\n", median(cpu[1]) * 1e3,
        median(wall[1]) * 1e3, median(peak[1]));
    printFigure("startup_cpu_ratio", median(cpu[0]) / median(cpu[1]), 1.3);
    printFigure("startup_rss_ratio", median(peak[0]) / median(peak[1]), 1.3);
    printFigure("startup_wall_ratio", median(wall[0]) / median(wall[1]), 1.3);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
