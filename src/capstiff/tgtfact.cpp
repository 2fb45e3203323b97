// The load factor of the next solution of a target-deflection point.
//
// The history holds the solutions that carried their whole load, as (computed displacement, load
// factor) pairs in ascending order of factor. A solution that failed, or stopped short of its load,
// has no displacement under its factor: it brackets nothing and only says that its factor lies past
// what the foundation (or the cap iteration) carries there. Its factor is kept apart (EQSXF), and a
// next factor at or past it is cut back towards the closest good solution.
//
// When two neighbouring factors bracket the target (their displacements lie on either side of it), a
// monotone response has its factor inside, and the next factor is the false position between them, so
// every solution narrows the bracket. The false position is taken in the logarithms of factor and
// displacement when both ends lie on the target's side of zero at positive factors: a load-displacement
// response that softens (a power of the load) is nearly straight there, where in the values themselves
// one end may miss by thousands of times the other's miss. Against an end that stays put the Illinois
// rule halves that end's miss for every further solution that keeps it, and such a step takes at least
// a tenth of the bracket off the side the solutions keep landing on: the bracket closes from both
// sides. Without a bracket the next factor follows the secant through the two solutions closest to the
// target (in logarithms where both allow it). A factor that was tried already gives nothing new; when none can be found the search ends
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
// The least share of a bracket that a step from an end kept again takes off the side the solutions keep
// landing on.
constexpr double SAFE_SHARE = 0.1;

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
            const int lo = bracket->first, hi = bracket->second;
            const double f1 = e.EQSHF(lo), f2 = e.EQSHF(hi);
            // The end on the other side of the target from the newest solution is the one kept. Kept
            // again after the last choice (the Illinois rule), its miss counts half, and half again for
            // every further choice that keeps it; an end newly kept counts in full.
            const bool loKept = (miss(e, lo) > 0.0 ? 1 : -1) != side;
            const bool keptAgain = side != 0 && side == sideBefore;
            const double keptF = loKept ? f1 : f2;
            e.EQSKEEPW = keptAgain ? (e.EQSKEEPF == keptF ? 0.5 * e.EQSKEEPW : 0.5) : 1.0;
            e.EQSKEEPF = keptF;
            // False position in the coordinates where a load-displacement response is closest to a
            // line: the logarithms of factor and displacement when both ends and the target lie on the
            // target's side of zero at positive factors (a power law is a line there), else the values.
            const double d1 = e.EQSHD(lo), d2 = e.EQSHD(hi), t = e.EQSDTGT;
            const bool logs = f1 > 0.0 && d1 / t > 0.0 && d2 / t > 0.0;
            const double x1 = logs ? std::log(f1) : f1, x2 = logs ? std::log(f2) : f2;
            double m1 = logs ? std::log(d1 / t) : d1 - t, m2 = logs ? std::log(d2 / t) : d2 - t;
            if (side != 0) (loKept ? m1 : m2) *= e.EQSKEEPW;
            double x = m2 != m1 ? (x1 * m2 - x2 * m1) / (m2 - m1) : NAN;
            if (!(x > x1 && x < x2)) x = 0.5 * (x1 + x2);
            // An end kept again: the step takes at least a share of the bracket off the side the
            // solutions keep landing on, however lopsided the misses.
            if (keptAgain) {
                const double share = SAFE_SHARE * (x2 - x1);
                x = loKept ? std::min(x, x2 - share) : std::max(x, x1 + share);
            }
            c = logs ? std::exp(x) : x;
            if (!(c > f1 && c < f2)) c = 0.5 * (f1 + f2);
        } else {
            // The secant through the two solutions closest to the target.
            int o = 0;
            for (int i = 1; i <= n; ++i)
                if (i != b && (o == 0 || std::fabs(miss(e, i)) < std::fabs(miss(e, o)))) o = i;
            // In logarithms where both lie on the target's side of zero at positive factors, as above.
            const double t = e.EQSDTGT, fo = e.EQSHF(o), db = e.EQSHD(b), d_o = e.EQSHD(o);
            if (fb > 0.0 && fo > 0.0 && db / t > 0.0 && d_o / t > 0.0 && db != d_o) {
                const double mb = std::log(db / t), mo = std::log(d_o / t);
                c = std::exp(std::log(fb) - mb * (std::log(fo) - std::log(fb)) / (mo - mb));
            } else {
                const double dd = d_o - db;
                c = dd != 0.0 ? fb - miss(e, b) * (fo - fb) / dd : NAN;
            }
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
