// The load factor of the next solution of a target-deflection point.
//
// The history holds the solutions that carried their whole load, as (computed displacement, load
// factor) pairs in ascending order of factor. A solution that failed, or stopped short of its load,
// has no displacement under its factor: it brackets nothing and only says that its factor lies past
// what the foundation (or the cap iteration) carries there. Its factor is kept apart (EQSXF), and a
// next factor at or past it is cut back towards the closest good solution.
//
// When two neighbouring factors bracket the target (their displacements lie on either side of it), a
// monotone response has its factor inside, and the next factor is the false position between them
// (with the Illinois rule against a bracket end that stays put), so every solution narrows the
// bracket. Without a bracket the next factor follows the secant through the two solutions closest to
// the target. A factor that was tried already gives nothing new; when none can be found the search ends
// with EQSFLAT = 1.
#include <algorithm>
#include <cmath>
#include <optional>

#include "capstiff/capstiff.h"
#include "model/blocks.h"

namespace kaldo {

namespace {

// Two factors closer than this (relative to the larger, at least 1) are one factor.
constexpr double SAME_FACTOR = 1e-9;
// A failed factor more than this many times the closest good one is cut back to their geometric mean
// rather than half-way: an extrapolation from a nearly linear start can ask thousands of times the
// load of a response that softens towards failure, and halving would take as many solutions to come
// back as the ratio has powers of two.
constexpr double FAR_RATIO = 4.0;

bool sameFactor(double a, double b) {
    return std::fabs(a - b) <= SAME_FACTOR * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool tried(const EqsEst& e, double f) {
    for (int i = 1; i <= e.EQSNH; ++i)
        if (sameFactor(e.EQSHF(i), f)) return true;
    for (int i = 1; i <= e.EQSNX; ++i)
        if (sameFactor(e.EQSXF(i), f)) return true;
    return false;
}

// The newest pair is sorted in by its factor, after any older pair of the same factor.
void sortInNewest(EqsEst& e) {
    const int n = e.EQSNH;
    const double newestD = e.EQSHD(n), newestF = e.EQSHF(n);
    for (int i = 1; i <= n - 1; ++i) {
        if (e.EQSHF(i) > newestF) {
            for (int k = n; k > i; --k) {
                e.EQSHD(k) = e.EQSHD(k - 1);
                e.EQSHF(k) = e.EQSHF(k - 1);
            }
            e.EQSHD(i) = newestD;
            e.EQSHF(i) = newestF;
            return;
        }
    }
}

double miss(const EqsEst& e, int i) { return e.EQSHD(i) - e.EQSDTGT; }

// Two neighbouring pairs whose displacements lie on either side of the target (or one on it): the
// one next to the closest pair b when there is one there, else the first.
std::optional<std::pair<int, int>> bracketOf(const EqsEst& e, int b) {
    auto brackets = [&](int i) { return i >= 1 && i < e.EQSNH && miss(e, i) * miss(e, i + 1) <= 0.0; };
    if (brackets(b - 1)) return std::pair{b - 1, b};
    if (brackets(b)) return std::pair{b, b + 1};
    for (int i = 1; i < e.EQSNH; ++i)
        if (brackets(i)) return std::pair{i, i + 1};
    return std::nullopt;
}

// A factor at or past a failed one, seen from the closest good factor fb, is cut back between fb and
// the nearest such failure: half-way, or to their geometric mean when the failure lies more than
// FAR_RATIO times as far out.
double cutBack(const EqsEst& e, double fb, double c) {
    const double lo = std::min(fb, c), hi = std::max(fb, c);
    std::optional<double> nearest;
    for (int i = 1; i <= e.EQSNX; ++i) {
        const double x = e.EQSXF(i);
        if (x < lo || x > hi || sameFactor(x, fb)) continue;
        if (!nearest || std::fabs(x - fb) < std::fabs(*nearest - fb)) nearest = x;
    }
    if (!nearest) return c;
    const double ratio = *nearest / fb;
    if (fb != 0.0 && ratio > FAR_RATIO) return std::copysign(std::sqrt(fb * *nearest), fb);
    return 0.5 * (fb + *nearest);
}

}  // namespace

void TGTFACT() {
    EqsEst& e = EQSEST;
    const int n = e.EQSNH;
    e.EQSFLAT = 0;
    // The side of the target (+1 past it, -1 short of it) on which the newest solution landed, when the
    // last solution joined the history.
    int side = 0;
    if (n > e.EQSSEEN && n >= 1) side = miss(e, n) > 0.0 ? 1 : (miss(e, n) < 0.0 ? -1 : 0);
    const int sideBefore = e.EQSSIDE;
    if (side != 0) e.EQSSIDE = side;
    e.EQSSEEN = n;
    if (n >= 2) sortInNewest(e);
    if (n <= 0) {
        // The first solution records the displacement without the scaled load; when even that failed
        // nothing is left to scale.
        e.EQSFAC = 0.0;
        e.EQSFLAT = e.EQSNX > 0 ? 1 : 0;
        return;
    }
    const int b = closestPair();
    const double fb = e.EQSHF(b);
    double c = 1.0;
    std::optional<std::pair<int, int>> bracket;
    if (n >= 2) {
        bracket = bracketOf(e, b);
        if (bracket) {
            // False position between the bracket's ends. An end kept while two solutions running landed
            // on the other side counts half its miss (the Illinois rule): the bracket then closes from
            // both sides instead of creeping along a curved response.
            const int lo = bracket->first, hi = bracket->second;
            const double f1 = e.EQSHF(lo), f2 = e.EQSHF(hi);
            double m1 = miss(e, lo), m2 = miss(e, hi);
            if (side != 0 && side == sideBefore) {
                if ((m1 > 0.0 ? 1 : -1) == side)
                    m2 *= 0.5;
                else
                    m1 *= 0.5;
            }
            c = m2 != m1 ? (f1 * m2 - f2 * m1) / (m2 - m1) : NAN;
            if (!(c > std::min(f1, f2) && c < std::max(f1, f2))) c = 0.5 * (f1 + f2);
        } else {
            // The secant through the two solutions closest to the target.
            int o = 0;
            for (int i = 1; i <= n; ++i)
                if (i != b && (o == 0 || std::fabs(miss(e, i)) < std::fabs(miss(e, o)))) o = i;
            const double dd = e.EQSHD(o) - e.EQSHD(b);
            c = dd != 0.0 ? fb - miss(e, b) * (e.EQSHF(o) - fb) / dd : NAN;
        }
    }
    if (std::isfinite(c)) c = cutBack(e, fb, c);
    if (std::isfinite(c) && tried(e, c) && bracket) c = 0.5 * (e.EQSHF(bracket->first) + e.EQSHF(bracket->second));
    if (!std::isfinite(c) || tried(e, c)) {
        // No slope to follow and nothing left to halve: the closest solution stands.
        e.EQSFAC = fb;
        e.EQSFLAT = 1;
        return;
    }
    e.EQSFAC = c;
}

}  // namespace kaldo
