// The beam-column on soil springs that the laterally loaded pile solvers share: one lateral plane of a
// pile, discretised by central differences on equally spaced nodes,
//     EI y'''' + Q y'' + Es y = W,
// with the head displacement given, a head row that expresses a pinned, fixed or spring-restrained
// head, and a free tip (no moment, no shear). Solved by a forward sweep that leaves every slot as
//     y_i = a_i + b_i y_(i+1) + c_i y_(i+2),
// two tip equations for the two fictitious slots below the tip, and back-substitution.
//
// Slots as in every along-pile array of the pile solvers: node j (1 at the head to n + 1 at the tip)
// at slot j + 3; slot 3 above the head and slots n + 5, n + 6 below the tip are fictitious. Internal to
// the single-pile solvers.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "model/ctlpar.h"
#include "model/input.h"
#include "pile/pile.h"

namespace kaldo {

// The moment-curvature law's tangent for Newton's iteration on the section and the soil together (as
// EIMPHIY / EIMPHIZ with held moments): at every node with a set, EI the slope K of the law at its
// curvature phi and Mh = (M(phi) - K phi) sign(y''), so that K y'' + Mh is the law's moment at phi and
// its first-order change about it (within the curves as past them, where K keeps its floor); no
// turn-back rule. The node farthest past its curve is kept as there.
void mphiTangentY(int p, double P, SlotArray& EI, const SlotArray& y, HeldMoment& held);
void mphiTangentZ(int p, double P, SlotArray& EI, const SlotArray& y, HeldMoment& held);

}  // namespace kaldo

namespace kaldo::beamcol {

// One lateral plane of a pile: its recursion, deflections, stiffness, load and, after closure, the
// internal forces. All values per slot.
struct Plane {
    SlotArray a{}, b{}, c{};  // recursion coefficients
    SlotArray y{}, yprev{};   // deflection of this and of the previous solution
    SlotArray R{};            // bending stiffness EI
    SlotArray W{};            // load term per length: distributed load, plus Es times the soil movement
    SlotArray DL{};           // distributed load per length alone, kept for the report
    SlotArray S{}, M{}, V{};  // slope, bending moment -EI y'', shear
    SlotArray p{};            // soil reaction Es y
    // With moment-curvature curves, the known moment of the nodes bent past their curves' last points
    // (HeldMoment): the bending moment EI y'' at a slot is R y'' + held.M. Folded into R once the pile
    // has closed (settleHeldMoments).
    HeldMoment held{};
    // The head row's inputs as headRows took them, so that a rotational spring's row can follow the
    // head's stiffness and held moment as the moment-curvature curves change them (refreshSpringRow).
    int headCode = 1;
    double headYt = 0.0, headS = 0.0, headSpring = 0.0, headH = 0.0;
};

// The soil moduli a pile's iteration starts from, at slots 4 to n + 4 of Es: the default modulus gradient
// times each node's depth below the ground surface, times its share of the soil (0 above the ground).
// The three-dimensional and the plane pile start from the same moduli: on curves that soften past their
// peak one head movement can hold the pile in several balances, and the start decides which one the
// iteration reaches, so that a plane problem solved in three dimensions and in the plane gives one answer.
void startingModuli(int p, int n, SlotArray& Es);

// The head rows. The head slot is held at the deflection yt; the fictitious slot above it follows from
// the connection: code 1 pinned (no moment), code 2 fixed (slope (y5 - y3) / 2h = -s), any other code a
// rotational spring of stiffness spring balancing the head moment against the rotation s. s is the
// negated head slope: the three-dimensional solver passes -u6 and u5, a plane solver minus its rotation.
// A rotational spring balances the head's moment R y'' + held.M (with the held moment of a head bent
// past its curve) against the rotation.
void headRows(Plane& pl, int code, double yt, double s, double spring, double h);
// The row of a rotational-spring head formed again from the head's present stiffness and held moment
// (the inputs headRows kept); pinned and fixed rows do not depend on them and are left.
void refreshSpringRow(Plane& pl);
// The head row of headRows as y3 = ay yt + as s + c3 y5 (the same three cases), for the linearised
// pile's unit head inputs.
void headRowCoefficients(int code, double R, double spring, double h, double& ay, double& as, double& c3);

// One solution for the current stiffness, axial force Q and soil moduli Es: keeps the previous
// deflections of the head to tip slots, sweeps, solves the two tip conditions and substitutes back.
void solve(Plane& pl, const SlotArray& Q, const SlotArray& Es, int n, double h);
// The same with the springs K and the load per length load in place of Es and the plane's own W (a
// Newton pass: the tangent springs and the load that goes with them).
void solve(Plane& pl, const SlotArray& Q, const SlotArray& K, const SlotArray& load, int n, double h);

// The parts of a plane's sweep coefficients that depend on its bending stiffness and axial force alone,
// formed once for the solutions of an iteration that keeps both (the pile's Newton iteration).
struct Band {
    SlotArray A{}, B{}, C{}, D{}, E{}, Q2{};
};
void band(const Plane& pl, const SlotArray& Q, int n, double h, Band& b);
// Both lateral planes of a pile in one call, each with its band, springs and load per length: the same
// solution as solve() for each plane, bit for bit; the two sweeps run interleaved (each slot waits for
// the slot before it, so two independent sweeps side by side take little longer than one). With from
// above 5 only the slots from there down are swept again: the springs and loads above it must be those
// of the planes' last solution.
void solvePair(Plane& py, const Band& by, const SlotArray& Ky, const SlotArray& Ly, Plane& pz, const Band& bz,
               const SlotArray& Kz, const SlotArray& Lz, const SlotArray& Q, int n, double h, int from = 5);

// The recursion b, c of a plane with the springs K alone (no load), keeping each slot's beta and 1 / G
// of the sweep: a solution for a load F then needs only a_i = -(A a_(i-2) + beta_i a_(i-1) - F_i h^4) g_i
// (the pile's condensation on its head solves one system for many loads). Slots 3 and 4 of b and c are
// the head rows', set by the caller.
void factorise(Plane& f, const Band& bd, const SlotArray& K, int n, double h, SlotArray& beta, SlotArray& g);

// True when no deflection of the head to tip slots has changed by tol or more since the previous
// solution (a deflection that is not a number never closes).
bool closedWithin(const Plane& pl, int n, double tol);

// After closure: slope and moment at slots 4 to n + 5, shear and soil reaction at slots 4 to n + 4.
// Returns the head shear, the soil reaction less the load along the pile by the trapezoid rule (half
// weights at head and tip for both).
double internalForces(Plane& pl, const SlotArray& Q, const SlotArray& Es, int n, double h);

// The size of the load that moving soil puts along a pile: the trapezoid sum (half weights at head and
// tip) of the load term less the distributed load, Es times the free-field movement, in one plane (W,
// DL) or as the vector of two (Wz, DLz not null). A pile riding with the soil balances this load with
// reactions of round-off, and its head forces are round-off too: the size of what the soil does to it
// is this load.
double movingSoilLoad(const SlotArray& W, const SlotArray& DL, const SlotArray* Wz, const SlotArray* DLz, int n,
                      double h);

// The warning of a pile whose soil-modulus iteration did not close within MAXITP solutions, to the
// results and runtime files as one record; it raises the solver state to SOLVER_NO_CLOSURE.
void warnNoClosure(int p);
// The same for a pile on moment-curvature curves (planes): where a node of its last pass is past its
// curve's last point, the pile is marked failed past its curve (the node farthest past) and the warning
// says so; the solver state is raised all the same, so that the load that bent it there is not taken.
void warnNoClosure(int p, std::initializer_list<Plane*> planes, double h);

// The closure tolerance of a pile's iteration over its lateral planes: TOLPIL, but no more than a
// thousandth of the pile's largest deflection, and no less than a thousandth of TOLPIL or of the head's
// movement, whichever is less (a pile moved only by a difference step of the cap's stiffness, 1e-11 in,
// while its head settles with the cap, keeps the closure it had), nor than YMIN. TOLPIL is a
// length fitted to deflections of tenths of an inch; a pile whose head moves by 1e-4 in (a fixed head
// turned by a cap rotation of 1e-6 rad, the sway of a cap under a small load) would close under it on its
// second solution, with head forces some 10 % from its balance, and on curves with a vertical tangent at
// zero deflection (cube-root and quarter-power clay) that error jumps as the head moves: the cap's
// iteration cycled on such forces without end (a rigid cap of nine piles under a vertical load and a
// moment of 1,000 kip-in stopped at 77.5 %). A pile that deflects more than TOLPIL / 1e-3 (0.01 in with
// a TOLPIL of 1e-5 in) is held to TOLPIL alone, as before. A plane pile whose head moves less than TOLPIL
// altogether (under a thousandth of a working load the heads settle 1e-6 in or m and sway 1e-7) closed
// to a thousandth of TOLPIL would give forces that are noise against its movement, and the cap's
// differenced stiffness with them: plane rows of fixed pipes in clay under such loads cycled to their
// iteration limit. The movement is the head's sideways movement, which the pile's bending follows: the
// head's settlement does not bend it. Taken as the larger of the two, a battered pipe whose head stood
// sideways still within 1e-13 in while it settled 7e-6 in (the cap settling along its batter) was closed
// to 7e-9 in, its bending never iterated at all, and its forces were noise: the plane cap cycled or
// completed several per cent off its load. Three-dimensional piles under a hundred-thousandth of a
// working load sway some 4e-9 in, below a thousandth of TOLPIL, and closed to it by Newton their forces
// were noise as well: the three-dimensional Newton closure passes the sideways movement too (its
// secant iteration passes none). The floor is then a thousandth of the sideways movement, and never
// below YMIN.
// largest: the largest deflection of the pile's nodes over its planes (largestDeflection); movement: the
// head's sideways movement.
double closureTolerance(double largest, double tolpil, double movement = HUGE_VAL);
double largestDeflection(const Plane& pl, int n);

// After closure with moment-curvature curves: at every slot that carried a held moment, R becomes the
// secant of the closed state, (R y'' + held.M) / y'', so that the moments, shears and the stiffness
// reported are those of the curve's law; and when a node of pile p is past the last point of its curve
// in an evaluation whose failures are judged, the pile is marked failed (PILE_FAILED_PAST_MPHI) with the
// node farthest past, its distance below the head and its curvature against the curve's last.
void settleHeldMoments(int p, std::initializer_list<Plane*> planes, int n, double h);

// How the soil-modulus iteration of a pile ended.
// GaveUp: Newton on the sections (iterateNewton) ran out of passes, nothing written; the caller runs the
// secant iteration.
enum class Closure { Closed, NoClosure, SoilFailed, GaveUp };

// The soil-modulus iteration that the pile solvers share, over the lateral planes of one pile (one in
// the plane, two in three dimensions): each round solves every plane with the current moduli Es, and
// the iteration stops when no deflection of any plane moved by the closure tolerance (closureTolerance,
// with the head's movement) since the previous round (never on the first solution). With moment-curvature curves (KMPHI >= 1)
// updateStiffness(), the solver's secant EI from the deflections, runs before each solution (KEIPREV >= 1,
// from the previous deflections) or after it; it forms each plane's held moments (Plane::held), which the
// solutions carry as a load. Between rounds newModuli() takes the secant moduli at the new deflections;
// false (a failing soil lookup) ends the iteration. After MAXITP solutions without closure the warning
// is written for pile p.
template <class UpdateStiffness, class NewModuli>
Closure iterate(int p, std::initializer_list<Plane*> planes, const SlotArray& Q, const SlotArray& Es, int n, double h,
                UpdateStiffness updateStiffness, NewModuli newModuli, double movement = HUGE_VAL) {
    const bool curves = CTLIN.KMPHI >= 1;
    const bool fromPrevious = CTLPAR.KEIPREV >= 1;
    for (int it = 1;; ++it) {
        if (curves && fromPrevious) {
            updateStiffness();
            for (Plane* pl : planes) refreshSpringRow(*pl);
        }
        for (Plane* pl : planes) solve(*pl, Q, Es, n, h);
        if (curves && !fromPrevious) {
            updateStiffness();
            for (Plane* pl : planes) refreshSpringRow(*pl);
        }
        bool closed = it != 1;
        for (Plane* pl : planes) closed = closed && closedWithin(*pl, n, CTLPAR.TOLPIL);
        // The pile's own deflections may ask for less than TOLPIL, only once TOLPIL is met.
        if (closed) {
            double largest = 0.0;
            for (const Plane* pl : planes) largest = std::max(largest, largestDeflection(*pl, n));
            const double tolerance = closureTolerance(largest, CTLPAR.TOLPIL, movement);
            if (tolerance < CTLPAR.TOLPIL)
                for (Plane* pl : planes) closed = closed && closedWithin(*pl, n, tolerance);
        }
        if (closed) {
            if (curves) settleHeldMoments(p, planes, n, h);
            return Closure::Closed;
        }
        if (it >= CTLPAR.MAXITP) {
            if (curves)
                warnNoClosure(p, planes, h);
            else
                warnNoClosure(p);
            return Closure::NoClosure;
        }
        if (!newModuli()) return Closure::SoilFailed;
    }
}

// Newton on the section's moment-curvature law and the soil's curves together, for the lateral planes of
// one pile whose sections follow moment-curvature curves (one plane in the plane, two in three
// dimensions; the pile-solver's own Newton leaves such piles out). Each pass linearises both laws at
// the present deflections: the soil by its tangent springs K (moduli() writes Es, the load W and each
// plane's K, never below 0), the section by the slope of its law and the moment the slope leaves out
// (sections(): EI and the held moments, mphiTangentY/Z), and solves
//     A(EI) y_new + K y_new = W + (K - Es) y - held,
// whose fixed point is the balance of the curves. The secant iteration it replaces changed EI and the
// held moments in one step and the clay's moduli in another, and near a hinge the two answered each
// other pass after pass: the held moment cycled with the clay's secant and a pile that holds a state
// ran out of passes. A node whose movement relative to the soil (soil: the plane's free-field movement)
// the pass swings through zero, or unloads to less than a quarter, takes its secant modulus and the
// pass is solved again, as in the soil Newton of the three-dimensional pile.
// A moment-curvature law bends sharply at its points: a pass from the elastic line takes the elastic
// slope and throws a node far past the curve's end, the next takes the plateau's and throws it back,
// and Newton cycled. Each step d = y_new - y is therefore searched along: the pile's out-of-balance
// force r (the law's moments, the axial force, the soil's reaction less the load, at each equation)
// times d is the slope of the pile's energy along the step, negative at its start; where it has turned
// positive at the full step, the balance along d lies short of it and is found by false position
// (within half the starting slope). The laws are formed at the point taken, which starts the next pass.
// The closure test is the secant iteration's on the full step (closureTolerance with the head's
// movement), and one more pass follows it. The reaction of each plane is the one its last pass solved
// with, Es y0 + K (y - y0), returned as a modulus per plane (reactions); then the held moments are
// settled (settleHeldMoments). After passes without closure: GaveUp, nothing written (the caller runs
// the secant iteration from the start, which closes wherever it closed before and otherwise tells
// whether the pile is past its curve).
// A tangent step that raises the pile's largest out-of-balance force more than this is replaced by the
// secant step.
constexpr double FORCE_GROWTH = 4.0;

template <class Moduli, class Sections>
Closure iterateNewton(int p, std::initializer_list<Plane*> planes, std::initializer_list<SlotArray*> springs,
                      std::initializer_list<const NodeArray*> soil, std::initializer_list<SlotArray*> reactions,
                      const SlotArray& Q, const SlotArray& Es, int n, double h, Moduli moduli, Sections sections,
                      double movement, int passes) {
    const std::size_t count = planes.size();
    const double h2 = h * h;
    SlotArray y0[2], d[2], r[2];
    auto plane = [&planes](std::size_t k) -> Plane& { return *planes.begin()[k]; };
    // The laws at the planes' deflections, and the out-of-balance force of every equation (r).
    auto formLaws = [&]() -> bool {
        if (!moduli()) return false;
        sections(false);
        for (std::size_t k = 0; k < count; ++k) {
            Plane& pl = plane(k);
            refreshSpringRow(pl);
            SlotArray M{};
            for (int s = 4; s <= n + 5; ++s)
                M(s) = pl.R(s) * (pl.y(s - 1) - 2.0 * pl.y(s) + pl.y(s + 1)) / h2 + pl.held.M(s);
            for (int s = 5; s <= n + 4; ++s)
                r[k](s) = (M(s - 1) - 2.0 * M(s) + M(s + 1) + Q(s) * (pl.y(s - 1) - 2.0 * pl.y(s) + pl.y(s + 1))) / h2 +
                          Es(s) * pl.y(s) - pl.W(s);
        }
        return true;
    };
    // The largest out-of-balance force at the deflections whose laws were formed last.
    auto largestForce = [&]() {
        double largest = 0.0;
        for (std::size_t k = 0; k < count; ++k)
            for (int s = 5; s <= n + 4; ++s) largest = std::max(largest, std::fabs(r[k](s)));
        return largest;
    };
    // The slope of the energy along the step at the deflections whose laws were formed last.
    auto slope = [&]() {
        double g = 0.0;
        for (std::size_t k = 0; k < count; ++k)
            for (int s = 5; s <= n + 4; ++s) g += r[k](s) * d[k](s);
        return g;
    };
    // The planes at the share a of the step, with their laws formed there.
    auto stepTo = [&](double a) -> bool {
        for (std::size_t k = 0; k < count; ++k)
            for (int s = 1; s <= n + 6; ++s) plane(k).y(s) = y0[k](s) + a * d[k](s);
        return formLaws();
    };
    // Along the step d from y0, whose out-of-balance forces r hold: the laws at the full step, and where
    // the energy's slope has turned positive there, the balance along the step by false position. False
    // when a soil lookup failed.
    auto search = [&]() -> bool {
        const double g0 = slope();
        if (!formLaws()) return false;
        double g = slope();
        if (!(g0 < 0.0) || g <= 0.5 * -g0) return true;
        double lo = 0.0, glo = g0, hi = 1.0, ghi = g;
        for (int trial = 0; trial < 8 && std::fabs(g) > 0.5 * -g0; ++trial) {
            const double a =
                std::clamp(lo + (hi - lo) * glo / (glo - ghi), lo + 0.05 * (hi - lo), hi - 0.05 * (hi - lo));
            if (!stepTo(a)) return false;
            g = slope();
            // The end kept counts half (Illinois), so that false position does not stall on one side.
            if (g > 0.0) {
                hi = a, ghi = g;
                glo *= 0.5;
            } else {
                lo = a, glo = g;
                ghi *= 0.5;
            }
        }
        return true;
    };
    for (Plane* pl : planes) solve(*pl, Q, Es, n, h);
    if (!formLaws()) return Closure::SoilFailed;
    bool polished = false;
    for (int it = 2; it <= passes; ++it) {
        // The step from y0: Newton's, or with secant the secant iteration's (the soil's secant moduli as
        // its springs, the sections' secant stiffness and held moments, sections(true)), formed at y0.
        auto step = [&](bool secant) {
            if (secant) {
                sections(true);
                for (Plane* pl : planes) refreshSpringRow(*pl);
            }
            for (std::size_t k = 0; k < count; ++k) {
                Plane& pl = plane(k);
                SlotArray& K = *springs.begin()[k];
                const NodeArray& ys = *soil.begin()[k];
                if (secant) K = Es;
                SlotArray L{};
                for (int round = 0; round <= 3; ++round) {
                    for (int s = 4; s <= n + 4; ++s) L(s) = pl.W(s) + (K(s) - Es(s)) * y0[k](s);
                    solve(pl, Q, K, L, n, h);
                    bool swung = false;
                    for (int s = 5; s <= n + 4; ++s) {
                        if (K(s) == Es(s)) continue;
                        const double d0 = y0[k](s) - ys(s - 3), d1 = pl.y(s) - ys(s - 3);
                        if (d0 * d1 < 0.0 || 16.0 * d1 * d1 < d0 * d0) {
                            K(s) = Es(s);
                            swung = true;
                        }
                    }
                    if (!swung) break;
                }
                for (int s = 1; s <= n + 6; ++s) d[k](s) = pl.y(s) - y0[k](s);
            }
        };
        for (std::size_t k = 0; k < count; ++k) y0[k] = plane(k).y;
        const double force0 = largestForce();
        step(false);
        // Where the tangents leave the step no descent of the pile's energy, the secant step is taken: a
        // section bent far along its curve has a tangent of a hundredth of its elastic stiffness, and
        // with the axial force's share and a pile riding with moving soil on the flat of its curves the
        // tangent system stood past its buckling load (a group in moving soil threw its piles off by
        // hundreds of inches a pass).
        const bool secant = !(slope() < 0.0);
        if (secant) step(true);
        auto within = [&](double tolerance) {
            for (std::size_t k = 0; k < count; ++k)
                for (int s = 4; s <= n + 4; ++s)
                    if (!(std::fabs(d[k](s)) < tolerance)) return false;
            return true;
        };
        bool closed = within(CTLPAR.TOLPIL);
        if (closed) {
            double largest = 0.0;
            for (const Plane* pl : planes) largest = std::max(largest, largestDeflection(*pl, n));
            const double tolerance = closureTolerance(largest, CTLPAR.TOLPIL, movement);
            if (tolerance < CTLPAR.TOLPIL) closed = within(tolerance);
        }
        if (closed && polished) {
            SlotArray q[2];
            for (std::size_t k = 0; k < count; ++k) {
                const Plane& pl = plane(k);
                const SlotArray& K = *springs.begin()[k];
                for (int s = 4; s <= n + 4; ++s) {
                    const double y = pl.y(s), reaction = Es(s) * y0[k](s) + K(s) * (y - y0[k](s));
                    q[k](s) = y != 0.0 ? reaction / y : Es(s);
                }
            }
            for (std::size_t k = 0; k < count; ++k) *reactions.begin()[k] = q[k];
            settleHeldMoments(p, planes, n, h);
            return Closure::Closed;
        }
        polished = polished || closed;
        if (!search()) return Closure::SoilFailed;
        // A tangent step that leaves the pile far more out of balance than it found it (Newton's own way
        // to a balance may pass through larger forces, not through FORCE_GROWTH times them) is not
        // taken: the secant step from the same deflections is.
        if (!secant && !(largestForce() <= FORCE_GROWTH * force0)) {
            if (!stepTo(0.0)) return Closure::SoilFailed;
            for (std::size_t k = 0; k < count; ++k) y0[k] = plane(k).y;
            step(true);
            if (!formLaws()) return Closure::SoilFailed;
        }
    }
    return Closure::GaveUp;
}

}  // namespace kaldo::beamcol
