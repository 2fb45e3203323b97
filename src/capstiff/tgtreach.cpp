// What the solutions of a target-deflection point say about its target: which one came closest, and
// whether the target lies past everything the foundation carried.
#include <cmath>

#include "capstiff/capstiff.h"
#include "model/blocks.h"

namespace kaldo {

namespace {

double miss(const EqsEst& e, int i) { return e.EQSHD(i) - e.EQSDTGT; }

}  // namespace

int closestPair() {
    const EqsEst& e = EQSEST;
    int b = 0;
    for (int i = 1; i <= e.EQSNH; ++i)
        if (b == 0 || std::fabs(miss(e, i)) <= std::fabs(miss(e, b))) b = i;
    return b;
}

bool targetBeyondReach() {
    const EqsEst& e = EQSEST;
    if (e.EQSNX == 0 || e.EQSNH == 0) return false;
    for (int i = 1; i <= e.EQSNH; ++i)
        if (miss(e, i) * miss(e, 1) <= 0.0) return false;
    return true;
}

}  // namespace kaldo
