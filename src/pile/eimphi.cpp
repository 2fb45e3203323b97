// Bending stiffness from moment-curvature curves: the secant stiffness M / phi of each node's section at
// the node's current curvature, for sections that have a moment-curvature set. Each set holds curves at
// increasing levels of axial load; the node takes the curves that bracket the head axial force and
// interpolates linearly between them. Reads the model tables only.
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/mphi.h"
#include "model/nodes.h"
#include "model/piles.h"
#include "model/sections.h"
#include "pile/beamcol.h"
#include "pile/pile.h"
#include "services/psec.h"

namespace kaldo {

namespace {

// A curvature below this counts as a straight pile (single-precision 1e-15).
constexpr double PHI_ZERO = static_cast<double>(1e-15f);

using SetLookup = int (*)(int, int, double);

// The secant stiffness on curve c of set m at curvature phi; current is the node's EI, kept for a
// curve that has no segment.
double secant(int m, int c, double phi, double current) {
    const MphiTable& t = MPHI;
    const int npt = std::clamp(t.MPNPT(m, c), 0, MAXMPPT);
    if (npt < 2) return current;
    // A straight pile takes the initial stiffness, the slope of the first segment.
    if (phi <= t.MPPHI(m, c, 1)) return t.MPMOM(m, c, 2) / t.MPPHI(m, c, 2);
    for (int k = 2; k <= npt; ++k) {
        const double pk = t.MPPHI(m, c, k);
        if (phi <= pk) {
            const double p0 = t.MPPHI(m, c, k - 1), m0 = t.MPMOM(m, c, k - 1), mk = t.MPMOM(m, c, k);
            const double moment = phi == pk ? mk : m0 + (phi - p0) * (mk - m0) / (pk - p0);
            return moment / phi;
        }
    }
    // Past the last point the moment holds at its last value: a plastic plateau.
    return t.MPMOM(m, c, npt) / phi;
}

// The moment-curvature law of curve c of set m at curvature phi > 0: the moment, its slope, and, for a
// curvature past the curve's last point, the held moment with a slope of 0. A curve without a segment
// has no law (valid false).
struct Law {
    bool valid = false;
    double moment = 0.0, slope = 0.0;
    bool past = false;
    double lastPhi = 0.0, lastSecant = 0.0;  // the curve's last point: its curvature and its secant
};

Law law(int m, int c, double phi) {
    const MphiTable& t = MPHI;
    Law l;
    const int npt = std::clamp(t.MPNPT(m, c), 0, MAXMPPT);
    if (npt < 2) return l;
    l.valid = true;
    l.lastPhi = t.MPPHI(m, c, npt);
    l.lastSecant = t.MPMOM(m, c, npt) / l.lastPhi;
    if (phi <= t.MPPHI(m, c, 1)) {
        l.slope = t.MPMOM(m, c, 2) / t.MPPHI(m, c, 2);
        l.moment = l.slope * phi;
        return l;
    }
    for (int k = 2; k <= npt; ++k) {
        const double pk = t.MPPHI(m, c, k);
        if (phi <= pk) {
            const double p0 = t.MPPHI(m, c, k - 1), m0 = t.MPMOM(m, c, k - 1), mk = t.MPMOM(m, c, k);
            l.slope = (mk - m0) / (pk - p0);
            l.moment = phi == pk ? mk : m0 + (phi - p0) * l.slope;
            return l;
        }
    }
    l.past = true;
    l.moment = t.MPMOM(m, c, npt);
    return l;
}

// Of the held stiffness K at a node past its curve: the share of the secant at the curve's last point
// below which it is not taken. Above 0, so that a hinge of several nodes keeps a stiffness in its
// equations; small, so that each pass closes nearly all of the gap to the held moment (a stiffness near
// the secant closed a hundredth of it a pass: the parts of the pile on either side of a hinge turn
// against little more than their soil).
constexpr double HELD_STIFFNESS_SHARE = 0.01;
// The same floor for Newton's linearisation (mphiTangentY/Z): the plateau's own slope is 0, and a floor
// of a hundredth stiffened the hinge against the only thing that holds it, the soil on either side, so
// that Newton closed some 2 % of the gap a pass. A millionth keeps the equations of a hinge of several
// nodes solvable and leaves Newton its pace; the step's search along the energy keeps it in hand.
constexpr double TANGENT_STIFFNESS_SHARE = 1e-3;

// At a node whose curvature has passed the last point of a curve it reads (weights w0 on curve c, w1 on
// curve c + 1): the held stiffness into EI(i) and the held moment into held (see HeldMoment); before is
// the held moment the node had in the pass before (0 for none). False when no curve it reads is past
// its last point.
bool holdPastCurve(int m, int c, double w0, int c1, double w1, double phi, double kappa, double before, int i,
                   SlotArray& EI, HeldMoment& held, double share = HELD_STIFFNESS_SHARE) {
    if (!(phi > 0.0)) return false;
    const Law l0 = law(m, c, phi);
    const Law l1 = w1 > 0.0 ? law(m, c1, phi) : Law{};
    if (!(l0.valid && l0.past) && !(l1.valid && l1.past)) return false;
    double moment = 0.0, slope = 0.0, reference = 0.0, ratio = 0.0;
    for (const auto& [l, w] : {std::pair{l0, w0}, std::pair{l1, w1}}) {
        if (!(w > 0.0)) continue;
        // A curve without a segment keeps the node's EI, as its secant does.
        moment += w * (l.valid ? l.moment : EI(i) * phi);
        slope += w * (l.valid ? l.slope : EI(i));
        reference += w * (l.valid ? l.lastSecant : EI(i));
        if (l.valid && l.past) ratio = std::max(ratio, phi / l.lastPhi);
    }
    if (ratio > held.ratio) {
        held.ratio = ratio;
        held.slot = i;
    }
    if (before != 0.0 && std::signbit(before) != std::signbit(kappa)) {
        // The node held a moment of the other sign and has swung through straight: the held moment drives
        // a node that carries less than it far past zero. It takes the secant at the curves' last points
        // (no less than any of their slopes) and no held moment, so that it settles back onto its curve.
        EI(i) = reference;
        return true;
    }
    const double K = std::max(slope, share * reference);
    EI(i) = K;
    held.M(i) = std::copysign(moment - K * phi, kappa);
    held.any = true;
    return true;
}

// At a node within every curve it reads: the law's slope into EI(i) and the moment the slope leaves out,
// (M(phi) - K phi) sign(kappa), into held (Newton's linearisation of the law at phi).
void tangentWithinCurve(int m, int c, double w0, int c1, double w1, double phi, double kappa, int i, SlotArray& EI,
                        HeldMoment& held) {
    double moment = 0.0, slope = 0.0;
    for (const auto& [curve, w] : {std::pair{c, w0}, std::pair{c1, w1}}) {
        if (!(w > 0.0)) continue;
        const Law l = law(m, curve, phi);
        // A curve without a segment keeps the node's EI, as its secant does.
        moment += w * (l.valid ? l.moment : EI(i) * phi);
        slope += w * (l.valid ? l.slope : EI(i));
    }
    EI(i) = slope;
    const double Mh = moment - slope * phi;
    if (Mh == 0.0) return;
    held.M(i) = std::copysign(Mh, kappa);
    held.any = true;
}

void eiFromCurves(int p, double P, SlotArray& EI, const SlotArray& y, SetLookup setOf, HeldMoment* held,
                  bool tangent = false) {
    const int pset = PILE.PSETNO(p);
    const int n = std::clamp(PILESET.NINC(pset), 1, MAXINC);
    const double h = PILESET.PLEN(pset) / n;
    const double h2 = h * h;
    const MphiTable& t = MPHI;
    SlotArray before{};
    if (held != nullptr) {
        before = held->M;
        held->M.fill(0.0);
        held->any = false;
        held->ratio = 0.0;
        held->slot = 0;
    }
    for (int i = 4; i <= n + 4; ++i) {
        const double kappa = (y(i + 1) - 2.0 * y(i) + y(i - 1)) / h2;
        double phi = std::fabs(kappa);
        if (phi < PHI_ZERO) phi = 0.0;
        const int m = setOf(p, pset, NODES.NODEAX(p, i - 3));
        if (m < 1 || m > MAXMPSET) continue;

        // The curve of the axial force: the first curve at or below it, the end curves beyond them.
        const int nc = std::clamp(t.MPNCRV(m), 1, MAXMPCRV);
        int c = 1;
        if (nc == 1 || P <= t.MPAXL(m, 1))
            c = 1;
        else if (P >= t.MPAXL(m, nc))
            c = nc;
        else
            while (c < nc - 1 && !(P < t.MPAXL(m, c + 1))) ++c;

        const bool between = c < nc && P > t.MPAXL(m, c);
        if (held != nullptr) {
            const double w0 = between ? (t.MPAXL(m, c + 1) - P) / (t.MPAXL(m, c + 1) - t.MPAXL(m, c)) : 1.0;
            const double w1 = between ? 1.0 - w0 : 0.0;
            // Newton's linearisation has no turn-back rule: it forms the law's own tangent at every pass.
            if (tangent ? holdPastCurve(m, c, w0, c + 1, w1, phi, kappa, 0.0, i, EI, *held, TANGENT_STIFFNESS_SHARE)
                        : holdPastCurve(m, c, w0, c + 1, w1, phi, kappa, before(i), i, EI, *held))
                continue;
            if (tangent) {
                tangentWithinCurve(m, c, w0, c + 1, w1, phi, kappa, i, EI, *held);
                continue;
            }
        }
        const double Sc = secant(m, c, phi, EI(i));
        if (between) {
            const double S1 = secant(m, c + 1, phi, EI(i));
            const double P0 = t.MPAXL(m, c), P1 = t.MPAXL(m, c + 1);
            EI(i) = S1 - (P1 - P) * (S1 - Sc) / (P1 - P0);
        } else {
            EI(i) = Sc;
        }
    }
}

}  // namespace

void EIMPHIY(int p, double P, SlotArray& EI, const SlotArray& y) { eiFromCurves(p, P, EI, y, PSECMPHZ, nullptr); }

void EIMPHIZ(int p, double P, SlotArray& EI, const SlotArray& y) { eiFromCurves(p, P, EI, y, PSECMPHY, nullptr); }

void EIMPHIY(int p, double P, SlotArray& EI, const SlotArray& y, HeldMoment& held) {
    eiFromCurves(p, P, EI, y, PSECMPHZ, &held);
}

void EIMPHIZ(int p, double P, SlotArray& EI, const SlotArray& y, HeldMoment& held) {
    eiFromCurves(p, P, EI, y, PSECMPHY, &held);
}

void mphiTangentY(int p, double P, SlotArray& EI, const SlotArray& y, HeldMoment& held) {
    eiFromCurves(p, P, EI, y, PSECMPHZ, &held, true);
}

void mphiTangentZ(int p, double P, SlotArray& EI, const SlotArray& y, HeldMoment& held) {
    eiFromCurves(p, P, EI, y, PSECMPHY, &held, true);
}

}  // namespace kaldo
