// Test support: how many threads a test may ask for. A test asks for at most the processors this
// process may run on (its affinity mask, as the thread runtime counts them, and as a child process
// inherits it), so that it checks the same thing on a machine of two processors as on a large one.
#pragma once

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace kaldo::test {

// The processors this process may run on.
inline int processors() { return std::max(1, omp_get_num_procs()); }

// wanted threads, or as many as there are processors when there are fewer.
inline int threadsUpTo(int wanted) { return std::min(wanted, processors()); }

// The jobs 0 to count - 1, side by side on as many threads as there are processors, up to most; each job
// writes only its own results.
template <class Job>
void sideBySide(std::size_t count, Job job, int most = 4) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int k = 0; k < threadsUpTo(most); ++k)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) job(i);
        });
    for (std::thread& t : workers) t.join();
}

}  // namespace kaldo::test
