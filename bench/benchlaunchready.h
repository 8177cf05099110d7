#pragma once
// What bench_launcher's children print when they are ready: "<monotonic ns> <1 shown | 0 not>".

#include <cstdio>
#include <ctime>

namespace benchlaunch {

inline long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline void printReady(bool ok)
{
    std::printf("%lld %d\n", monotonicNs(), ok ? 1 : 0);
    std::fflush(stdout);
}

}  // namespace benchlaunch
