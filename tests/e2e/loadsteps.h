// End-to-end support: the load levels of the runtime file's step lines ("STEP n, TCUR t, DTCUR d"), read
// independently of the solution: a step's number goes up only after a converged step, so the last
// converged level is the last level of the last step whose number was followed by the next one.
#pragma once

#include <cstdio>
#include <string>

#include "support/workdir.h"

namespace kaldo::test {

// The last converged load level of the solution-th solution of the runtime file (0 when no step
// converged).
inline double lastConvergedLevel(const std::string& run, int solution) {
    int seen = 0, step = 0;
    double converged = 0.0, level = 0.0;
    for (const std::string& line : lines(run)) {
        if (line.find("GLOBAL ITERATIONS") != std::string::npos && line.find("NUMBER") == std::string::npos) {
            if (++seen > solution) break;
            continue;
        }
        if (seen != solution) continue;
        int n = 0;
        double t = 0.0, d = 0.0;
        if (std::sscanf(line.c_str(), " STEP %d, TCUR %lf, DTCUR %lf", &n, &t, &d) == 3) {
            if (n == step + 1 && step > 0) converged = level;
            step = n;
            level = t;
        }
    }
    return converged;
}

}  // namespace kaldo::test
