// Start-up benchmark: runs the baseline window program and the application alternately, each
// until it reports its first complete frame, and prints the median, minimum and maximum time
// from process start to that frame and the peak resident memory at that point, with the
// ratios of the medians, and how many objects each had created by then (QObjects in all, and
// those the QML engine made that are alive in the window). Run it under a real X server (scripts/bench uses xvfb-run).
//
//   startup_harness <runs> <baseline program> <application program>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Sample {
    double wallMs = -1;    // from spawn to the report, seen from here
    double reportedMs = -1; // from the kernel's process start, seen from the program
    long rssKb = -1;
    long qobjects = -1;
    long qmlObjects = -1;
};

Sample runOnce(const char *program) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char *argv[] = {const_cast<char *>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    Sample sample;
    if (rc != 0) {
        close(pipeFds[0]);
        return sample;
    }
    std::string out;
    char buffer[512];
    while (out.find("FIRST_FRAME") == std::string::npos || out.find('\n', out.find("FIRST_FRAME")) == std::string::npos) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, size_t(n));
    }
    const auto end = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    const auto at = out.find("FIRST_FRAME");
    if (at != std::string::npos) {
        sample.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
        std::sscanf(out.c_str() + at, "FIRST_FRAME ms=%lf rss_kb=%ld qobjects=%ld qml_objects=%ld",
                    &sample.reportedMs, &sample.rssKb, &sample.qobjects, &sample.qmlObjects);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return sample;
}

struct Stats {
    double min, median, max;
};

Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {0, 0, 0};
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <runs> <baseline> <application>\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> wall[2], rss[2], qobjects[2], qmlObjects[2];
    // One warm-up round each, then alternate so that drift hits both alike.
    runOnce(argv[2]);
    runOnce(argv[3]);
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < 2; ++p) {
            const Sample s = runOnce(argv[2 + p]);
            if (s.wallMs < 0) {
                std::fprintf(stderr, "%s reported no first frame\n", argv[2 + p]);
                return 1;
            }
            wall[p].push_back(s.wallMs);
            rss[p].push_back(double(s.rssKb) / 1024.0);
            qobjects[p].push_back(double(s.qobjects));
            qmlObjects[p].push_back(double(s.qmlObjects));
        }
    }
    const char *names[2] = {"baseline window", "application"};
    for (int p = 0; p < 2; ++p) {
        const Stats w = stats(wall[p]);
        const Stats r = stats(rss[p]);
        std::printf("%-16s first frame ms: median %.1f (min %.1f, max %.1f); peak RSS MiB: median %.1f (min %.1f, max %.1f)\n",
                    names[p], w.median, w.min, w.max, r.median, r.min, r.max);
    }
    for (int p = 0; p < 2; ++p)
        std::printf("%-16s objects before the first frame: %.0f QObjects created, %.0f QML objects alive in the window\n",
                    names[p], stats(qobjects[p]).median, stats(qmlObjects[p]).median);
    std::printf("ratio of medians (application / baseline): first frame %.2f, peak RSS %.2f, over %d runs each\n",
                stats(wall[1]).median / stats(wall[0]).median,
                stats(rss[1]).median / stats(rss[0]).median, runs);
    return 0;
}
