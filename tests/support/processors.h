// Test support: how many threads a test may ask for. A test asks for at most the processors this
// process may run on (its affinity mask, as the thread runtime counts them, and as a child process
// inherits it), so that it checks the same thing on a machine of two processors as on a large one.
#pragma once

#include <omp.h>

#include <algorithm>

namespace kaldo::test {

// The processors this process may run on.
inline int processors() { return std::max(1, omp_get_num_procs()); }

// wanted threads, or as many as there are processors when there are fewer.
inline int threadsUpTo(int wanted) { return std::min(wanted, processors()); }

}  // namespace kaldo::test
