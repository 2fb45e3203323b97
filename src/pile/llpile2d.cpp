// The laterally loaded pile of a plane group: one pile for a given head movement, as one beam-column (the
// pile's lateral plane) on the nonlinear soil springs of the p-y curves, taken at the deflection relative
// to the soil with its sign (relativeToSoil).
// The beam-column, its head rows and the soil-modulus iteration are those of the three-dimensional pile
// (pile/beamcol.h); this file holds what the plane does its own way: the start of the iteration, the
// single plane's soil movement and loads, and the stores of the plane results.
//
// It runs on the plane pile loop's threads, one call per pile: every working array is a local of the
// call, and it writes nothing shared but pile p's entries of EQSSOL and of the result stores, the
// solver state (only ever raised) and whole warning records.
#include <algorithm>
#include <cmath>

#include "model/ctlpar.h"
#include "model/eqssol.h"
#include "model/input.h"
#include "model/modelinput.h"
#include "model/nodes.h"
#include "model/piles.h"
#include "model/results.h"
#include "model/runblocks.h"
#include "model/runpoint.h"
#include "model/sections.h"
#include "model/wrknode.h"
#include "pile/beamcol.h"
#include "pile/pile.h"
#include "services/psec.h"
#include "services/status.h"
#include "soil/lateral/lateral.h"

namespace kaldo {

namespace {

// A movement, a deflection or a capacity at most this large counts as zero (single-precision 1e-14).
constexpr double TINY = static_cast<double>(1e-14f);

// A term a / b of the stresses and ratios: a section without area, inertia or capacity adds nothing.
double over(double a, double b) { return b != 0.0 ? a / b : 0.0; }

struct Solve2D {
    int p = 0, pset = 0, n = 0;
    double h = 0.0;
    double P = 0.0;
    bool userCurves = false;
    bool moving = false;

    beamcol::Plane pl;
    SlotArray Q{};
    SlotArray Es{};

    // Node arrays of the p-y routines (node j at j): deflection, modulus, soil movement in the plane,
    // an unused second movement, Es times the movement, soil reaction.
    NodeArray yNode{}, esNode{}, ysNode{}, zsNode{}, esyNode{}, rNode{};
    // The same by slot, for the pile's own user p-y curves.
    SlotArray ySlot{}, ysSlot{}, zsSlot{}, esySlot{}, rSlot{};
};

// Soil movement in the plane and the distributed load along the pile's lateral axis.
void loadsAlongPile(Solve2D& w) {
    const int n = w.n;
    if (w.moving) {
        SOILMOVP(w.p);
        NODEZERO1(w.p, w.rNode);
        NODEZERO3(w.p, w.ysNode);
        NODEZERO2(w.p, w.zsNode);
        SOILMOVX(w.p, w.ysNode);
        for (int j = 1; j <= n + 1; ++j) w.ysSlot(j + 3) = w.ysNode(j);
    }
    if (WRKNODE.DLNNODE(w.p) != 0) {
        NodeArray q{};
        DLODNODY(w.p, q);
        for (int j = 1; j <= n + 1; ++j) w.pl.DL(j + 3) = w.pl.W(j + 3) = q(j);
    }
}

// The p-y springs at the node deflections yNode into Es (nodes in no soil layer keep theirs). False
// when a soil lookup failed.
bool springsAtNodes(Solve2D& w, int& status) {
    int st = ST_OK;
    PYLAYERS(w.pset, st, w.p, w.p, w.yNode, w.esNode, w.ysNode, w.zsNode, w.esyNode, w.rNode);
    if (st != ST_OK) {
        status = st;
        return false;
    }
    for (int j = 1; j <= w.n + 1; ++j) w.Es(j + 3) = w.esNode(j);
    return true;
}

// The starting soil modulus: for the pile's own user curves one growing with the distance below the
// head; otherwise the moduli the three-dimensional pile starts from (beamcol::startingModuli).
void startingModulus(Solve2D& w) {
    const int n = w.n;
    if (w.userCurves) {
        for (int k = 0; k <= n; ++k) w.Es(k + 4) = k * w.h;
        return;
    }
    beamcol::startingModuli(w.p, n, w.Es);
}

// Bending stiffness of the sections (fictitious slots take the head and tip sections) and the axial
// force along the pile.
void stiffnessAndAxialForce(Solve2D& w, const SlotArray& axforce) {
    const int n = w.n;
    for (int s = 3; s <= n + 6; ++s) w.pl.R(s) = PSECEIZ(w.p, w.pset, NODES.NODEAX(w.p, std::clamp(s - 3, 1, n + 1)));
    if (CTLIN.KMPHI >= 1) EIMPHIY(w.p, w.P, w.pl.R, w.pl.y, w.pl.held);
    const bool alongPile = CTLPAR.KAXVAR == 1 && PILE.LSCRV(w.p) <= 0;
    for (int s = 3; s <= n + 6; ++s) w.Q(s) = alongPile ? axforce(std::clamp(s, 4, n + 4)) : w.P;
}

// The springs of the nodes whose length a step of the soil movement cuts: each part of the length read at
// its own movement relative to the soil, by the rule of the pile's curves (splitSpringsAtSteps). The
// nodes' movements follow (ysNode and its slot copy). False when a soil lookup failed.
bool splitAtSteps(Solve2D& w, int& status) {
    const int n = w.n;
    int st = ST_OK;
    const SideModuli sides = [&w, &st, n](const NodeArray& vy, const NodeArray& vz, const NodeParts& part,
                                          NodeArray& es) {
        if (w.userCurves) {
            SlotArray ys{}, e = w.Es, esy{}, r{};
            for (int j = 1; j <= n + 1; ++j) {
                ys(j + 3) = vy(j);
                e(j + 3) = es(j);
            }
            PYUSERPILE(w.p, w.ySlot, e, ys, w.zsSlot, esy, r);
            for (int j = 1; j <= n + 1; ++j) es(j) = part.share(j) * e(j + 3);
            return true;
        }
        PYLAYERSPART(w.pset, st, w.p, part.top, part.bottom, w.yNode, es, vy, vz);
        return st == ST_OK;
    };
    if (!splitSpringsAtSteps(w.p, w.Es, w.ysNode, w.zsNode, w.ysSlot, w.zsSlot, sides)) {
        status = st;
        return false;
    }
    return true;
}

// New secant moduli at the signed deflections less the soil movement, by the rule of every pile (the
// pile's own user curves or the layers'); with soil movement the load of the moving soil, on either kind
// of pile.
bool newModuli(Solve2D& w, int& status) {
    const int n = w.n;
    for (int s = 4; s <= n + 4; ++s) {
        w.ySlot(s) = w.pl.y(s);
        w.yNode(s - 3) = w.pl.y(s);
    }
    if (w.userCurves)
        PYUSERPILE(w.p, w.ySlot, w.Es, w.ysSlot, w.zsSlot, w.esySlot, w.rSlot);
    else if (!springsAtNodes(w, status))
        return false;
    if (w.moving && !splitAtSteps(w, status)) return false;
    if (w.moving)
        for (int j = 1; j <= n + 1; ++j) w.pl.W(j + 3) = w.Es(j + 3) * w.ysNode(j) + w.pl.DL(j + 3);
    return true;
}

// The moduli of a Newton pass (newModuli on the layers' curves,
// with the slopes of the moduli read in the same walk) and the plane's tangent springs K there, at the
// signed deflection relative to the soil (soilTangent), never below 0. False when a soil lookup failed.
bool moduliAndTangents(Solve2D& w, SlotArray& K, int& status) {
    const int n = w.n;
    for (int s = 4; s <= n + 4; ++s) w.yNode(s - 3) = w.pl.y(s);
    NodeArray slopes{};
    int st = ST_OK;
    PYLAYERSSLOPE(w.pset, st, w.p, w.yNode, w.esNode, w.ysNode, w.zsNode, w.esyNode, w.rNode, slopes);
    if (st != ST_OK) {
        status = st;
        return false;
    }
    for (int j = 1; j <= n + 1; ++j) w.Es(j + 3) = w.esNode(j);
    if (w.moving && !splitAtSteps(w, status)) return false;
    if (w.moving)
        for (int j = 1; j <= n + 1; ++j) w.pl.W(j + 3) = w.Es(j + 3) * w.ysNode(j) + w.pl.DL(j + 3);
    for (int j = 1; j <= n + 1; ++j) {
        const double d = w.yNode(j) - w.ysNode(j);
        K(j + 3) = std::max(0.0, soilTangent({d, 0.0, std::fabs(d)}, w.esNode(j), slopes(j)).ky);
    }
    return true;
}

// Equivalent-stiffness pass: the head's axial stiffness and every node's secant stiffness. A head that
// has not settled takes its load-settlement curve's initial slope, and a node that has not moved the
// soil modulus the pile's own iteration used there, as in three dimensions: a pile without axial or
// lateral load keeps the stiffness of its soil.
void storeEquivalentStiffness(const Solve2D& w, double u1) {
    auto& e = EQSSOL;
    const int p = w.p;
    e(1, p) = w.P;
    double slope = 0.0;
    if (std::fabs(u1) > TINY) {
        e(2, p) = w.P / u1;
    } else {
        AXSLOPE(p, 1, slope);
        e(2, p) = slope;
    }
    e(3, p) = w.h;
    for (int s = 4; s <= w.n + 4; ++s) {
        e(4 + s, p) = (s - 4) * w.h;
        e(111 + s, p) = std::fabs(w.pl.y(s)) > TINY ? w.pl.p(s) / w.pl.y(s) : w.Es(s);
    }
}

// Results pass: the pile top and the along-pile quantities of the plane into the result stores.
void storeResults(Solve2D& w, double yt, double theta, double V, double M, const Vec3& u, const Mat3& A,
                  const SlotArray& axdisp, const SlotArray& axforce) {
    const int p = w.p, n = w.n;
    beamcol::Plane& pl = w.pl;

    SlotArray stress{}, mratio{}, vratio{};
    const bool combination = RUNPOINT.CURCOMB != 0;
    for (int s = 4; s <= n + 4; ++s) {
        const double x = NODES.NODEAX(p, s - 3);
        (void)PSECTYPE(p, w.pset, x);
        stress(s) = over(std::fabs(pl.M(s)) * PSECDIAM(p, w.pset, x), 2.0 * PSECIZ(p, w.pset, x)) +
                    over(std::fabs(w.Q(s)), PSECAREA(p, w.pset, x));
        if (!combination) continue;
        const double mcap = PSECMCAP(p, w.pset, x), vcap = PSECVCAP(p, w.pset, x);
        if (mcap > TINY) mratio(s) = std::fabs(pl.M(s)) / mcap / CTLPAR.RFBEND;
        if (vcap > TINY) vratio(s) = std::fabs(pl.V(s)) / vcap / CTLPAR.RFSHEAR;
    }

    // The pile top: displacements and head forces in plane and in the pile's own axes.
    const double b = PILE.BATTER(p), cb = std::cos(b), sb = std::sin(b);
    const double u1 = u[0];
    const double FX = A[0] * w.P + A[3] * V + A[6] * M;
    const double FY = A[1] * w.P + A[4] * V + A[7] * M;
    PTENV2D(p, u1 * cb - yt * sb, u1 * sb + yt * cb, theta, u1, yt, theta, FX, FY, M, w.P, V, M, stress(4));

    // Along the pile the moments are reported as EI y''. The soil reaction keeps the sign convention of
    // a run without soil movement: Es times the deflection relative to the soil, Es (y - ys), the
    // reaction the beam-column was solved with; the load is the plain distributed load.
    RESCUR.HEADREL(p) = std::hypot(u[0], yt - w.ysNode(1));
    RESCUR.SOILPULL(p) = w.moving ? beamcol::movingSoilLoad(pl.W, pl.DL, nullptr, nullptr, n, w.h) : 0.0;
    for (int s = 4; s <= n + 4; ++s) {
        pl.M(s) = -pl.M(s);
        if (w.moving) {
            pl.p(s) = pl.p(s) - w.Es(s) * w.ysNode(s - 3);
            pl.W(s) = pl.DL(s);
        }
    }

    SlotArray axd{}, axf{};
    if (CTLPAR.KAXVAR != 0 && PILE.LSCRV(p) <= 0) {
        axd = axdisp;
        axf = axforce;
    } else {
        axf.fill(w.P);
    }
    SlotArray gX{}, gY{};
    for (int s = 4; s <= n + 4; ++s) {
        gX(s) = axd(s) * cb - pl.y(s) * sb;
        gY(s) = axd(s) * sb + pl.y(s) * cb;
    }

    const SlotArray none{};
    AlongPileRecord record{};
    PACKLLP(record, {&axd, &pl.y, &none, &none, &gX, &gY, &none, &none, &pl.M, &none, &none, &pl.V, &none, &none,
                     &pl.p, &none, &none, &axf, &stress, &pl.R, &none, &pl.DL, &none, &mratio, &vratio});
    ENVLLP(p, n + 4, record);
}

}  // namespace

void LLPILE2D(int p, double yt, double theta, double P, double& V, double& M, int& status, const Vec3& u, const Mat3& A,
              const SlotArray& axdisp, const SlotArray& axforce) {
    Solve2D w;
    w.p = p;
    w.pset = PILE.PSETNO(p);
    w.n = std::clamp(PILESET.NINC(w.pset), 1, MAXINC);
    w.h = PILESET.PLEN(w.pset) / w.n;
    w.P = P;
    w.userCurves = CTLIN.KUSERPY == 1 && PILE.PYCRV(p) > 0;
    w.moving = SMOV.NSMOV > 0;

    loadsAlongPile(w);
    startingModulus(w);
    stiffnessAndAxialForce(w, axforce);
    // The head slope is the rotation: the shared head rows take it negated.
    beamcol::headRows(w.pl, PILE.CONNZ(p), yt, -theta, PILE.SPRZ(p), w.h);

    // Piles in the layers' soil close by Newton on the tangents of their curves (beamcol::iterateNewton),
    // on moment-curvature curves on the section and the soil together, as in three dimensions: the secant
    // iteration is a fixed point that a curve softening past its peak drives away (its secant moduli
    // fall as the node moves on), and where the soil moved past such nodes it did not close at head
    // movements that three dimensions closed, so that the cap left the load path. Where Newton does not
    // close, the secant iteration from the start.
    beamcol::Closure end = beamcol::Closure::NoClosure;
    if (!w.userCurves && pileNewtonOn()) {
        SlotArray K{};
        end = beamcol::iterateNewton(
            p, {&w.pl}, {&K}, {&w.ysNode}, {&w.Es}, w.Q, w.Es, w.n, w.h,
            [&w, &K, &status] { return moduliAndTangents(w, K, status); },
            [&w](bool secant) {
                if (CTLIN.KMPHI < 1) return;  // the elastic section keeps its EI
                if (secant)
                    EIMPHIY(w.p, w.P, w.pl.R, w.pl.y, w.pl.held);
                else
                    mphiTangentY(w.p, w.P, w.pl.R, w.pl.y, w.pl.held);
            },
            std::fabs(u[1]), CTLPAR.MAXITP);
        if (end == beamcol::Closure::SoilFailed) return;
        if (end == beamcol::Closure::GaveUp) {
            // Straight, no held moment, no load of moving soil.
            w.pl.y.fill(0.0);
            w.pl.W = w.pl.DL;
            w.pl.held.M.fill(0.0);
            w.pl.held.any = false;
            startingModulus(w);
            stiffnessAndAxialForce(w, axforce);
            beamcol::headRows(w.pl, PILE.CONNZ(p), yt, -theta, PILE.SPRZ(p), w.h);
        }
    }
    if (end != beamcol::Closure::Closed)
        end = beamcol::iterate(
            p, {&w.pl}, w.Q, w.Es, w.n, w.h, [&w] { EIMPHIY(w.p, w.P, w.pl.R, w.pl.y, w.pl.held); },
            [&w, &status] { return newModuli(w, status); },
            // The head's sideways movement sets how finely a pile that barely moves is closed
            // (closureTolerance): the iteration closes the bending of the pile, which the settlement of
            // its head does not move.
            std::fabs(u[1]));
    if (end != beamcol::Closure::Closed) return;

    V = beamcol::internalForces(w.pl, w.Q, w.Es, w.n, w.h);
    M = w.pl.M(4);

    switch (RUNSTATE.RUNPASS) {
        case PASS_STIFFNESS:
            storeEquivalentStiffness(w, u[0]);
            break;
        case PASS_RESULTS:
            storeResults(w, yt, theta, V, M, u, A, axdisp, axforce);
            break;
        default:
            break;
    }
}

}  // namespace kaldo
