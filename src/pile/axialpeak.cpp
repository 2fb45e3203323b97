// Peaks of a pile's axial head curve: where the load the curve gives falls again as the head moves on
// (side friction that softens past its peak), and where, further on, it regains that load (the tip and
// the deeper layers take over). A cap loaded past such a peak has states beyond the dip.
#include <cmath>

#include "model/piles.h"
#include "pile/pile.h"
#include "services/linalg.h"

namespace kaldo {

namespace {
// A fall of the load by more than this share of the peak's load makes a peak (a flat run is no peak:
// the flat end of a curve is its end load).
constexpr double PEAK_FALL_SHARE = 1e-3;
}  // namespace

AxialPeak headCurvePeakAhead(const HeadCurve& c, double w, int side) {
    AxialPeak peak;
    if (c.n < 3 || (side != 1 && side != -1)) return peak;
    const CurveRead here = readHeadCurve(c, w, false);
    if (here.reach != CurveReach::Inside) return peak;
    peak.forceHere = here.force;
    // g grows away from the origin on either side: the load in bearing, the pull in pull-out.
    auto g = [&](int k) { return side * c.F(k); };
    // The first point strictly ahead of w.
    int k = side > 0 ? 1 : c.n;
    while (k >= 1 && k <= c.n && side * (c.X(k) - w) <= 0.0) k += side;
    if (k < 1 || k > c.n) return peak;
    // Ahead, the load rises (or holds) until a point after which it falls.
    auto inside = [&](int j) { return j >= 1 && j <= c.n; };
    // The peak is the highest point of that run (a fall within the share may precede the fall that ends it).
    int top = k;
    while (inside(k + side) && !(g(k + side) < g(k) - PEAK_FALL_SHARE * std::abs(c.F(k)))) {
        k += side;
        if (g(k) > g(top)) top = k;
    }
    if (!inside(k + side)) return peak;
    k = top;
    // w may itself stand on a fall (past a peak): the point found then lies lower, and is none.
    if (g(k) < side * here.force) return peak;
    peak.found = true;
    peak.move = c.X(k);
    peak.force = c.F(k);
    for (int m = k + side; inside(m); m += side) {
        if (g(m) < g(k)) continue;
        const int prev = m - side;
        const double span = g(m) - g(prev);
        const double t = span > 0.0 ? (g(k) - g(prev)) / span : 1.0;
        peak.regained = true;
        peak.regain = c.X(prev) + t * (c.X(m) - c.X(prev));
        break;
    }
    return peak;
}

double pileAxialMovement(int p, const Vec6& cap) {
    Mat6 TF{}, TD{}, TL{}, TG{};
    PILETRAN(p, TF, TD, TL, TG);
    Vec6 head{}, local{};
    MATV6(head, TD, cap, 1);
    MATV6(local, TG, head, 1);
    return local[0];
}

}  // namespace kaldo
