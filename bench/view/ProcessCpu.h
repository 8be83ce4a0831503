// CPU time of the whole process (every thread, the software renderer's too), in milliseconds: on a
// busy machine it says more about the work of a frame than the wall time.
#pragma once

#include <sys/resource.h>

inline double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}
