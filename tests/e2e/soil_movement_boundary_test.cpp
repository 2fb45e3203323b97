// End to end: a step of the soil movement at or near a layer boundary (a block sliding on the top of a
// stiffer layer, the common slip surface). One bored pile 900 mm across and 20 m long on elastic
// subgrades (p = k b y), the soil above the step moving as a block, none below; the head held against
// rotation or free.
//
// The reference is the project's independent beam on the same springs (tests/support/beamsprings.h) with
// 2000 elements, whose nodes cut by the boundary or the step take each part of their length on its own
// layer at its own movement. Kaldo's node that both the step and the boundary cut reads each part of its
// length on the layers that part lies in: the answer converges to the reference as the increments grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/soilmove.h"
#include "support/beamsprings.h"
#include "support/pilefile.h"

namespace kaldo::test {
namespace {

constexpr double LENGTH = 20.0, B = 0.9;         // m
constexpr double EI = 2.574296e7 * 3.22062e-2;  // kN m2: E 25.74 GPa, I 3.22062e10 mm4
constexpr double BLOCK = 0.06;                  // the block's movement along Y, m

const char* const BORED_SECTION =
    "'Bored pile 900 mm'\n"
    "900.0 0 0 0 0 0 0 0\n"
    "1.07e7 636172.5 3.22062e10 3.22062e10 0.0 6.9e5 0.0 0.0 2.574296e7 0.0 0\n";

struct Problem {
    double upper, lower;  // the subgrade moduli k above and below the boundary, kN/m3
    double boundary;      // the layer boundary, m below the head (the ground)
    double step;          // the slip surface: the block moves above it, none below
    bool fixed = true;    // the head held against rotation; otherwise free
    bool plane = false;
};

std::string describe(const Problem& pb) {
    std::ostringstream s;
    s << (pb.plane ? "plane" : "3-D") << ", k " << pb.upper << " over " << pb.lower << " at " << pb.boundary
      << " m, step at " << pb.step << " m, " << (pb.fixed ? "fixed head" : "free head");
    return s.str();
}

SoilLayer subgrade(double k, double top, double bottom) {
    return {12, top, bottom, "8.0 0.0 0.0 " + num(k) + " 0.0 0.0 0.0 20.0 500.0"};
}

struct Answer {
    double head = NAN;         // deflection of the head along Y, m
    double headMoment = NAN;   // the size of the bending moment at the head, kN m
    double moment = NAN;       // the largest bending moment along the pile, kN m
    std::vector<double> x, y;  // the nodes' depths and deflections along Y
};

Answer analyse(const Problem& pb, int increments) {
    MovingSoilInput in;
    in.title = "Bored pile in a block sliding on a layer boundary\nno load at the head\n";
    in.plane = pb.plane;
    in.tolerances = "1e-09 1e-11 0.05 0.001";
    in.givenAtPoint = pb.fixed;
    // Fixed: the loads X, Y, Z and the moment about X given (none), the rotations about Y and Z held.
    in.loads = pb.fixed ? "0\n0\n0\n1 1 0 1 0 1\n0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0\n"
                        : capLoads(0.0, 0.0);
    in.increments = increments;
    in.length = LENGTH;
    in.section = BORED_SECTION;
    in.layers = {subgrade(pb.upper, 0.0, pb.boundary), subgrade(pb.lower, pb.boundary, 30.0)};
    in.movement = {{0.0, BLOCK, 0.0}, {pb.step, BLOCK, 0.0}};
    const PileAnalysis r = analysePile(movingSoilInput(in));
    EXPECT_EQ(r.exit, 0) << describe(pb) << ": " << r.runtime;
    EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(increments + 1)) << describe(pb);
    Answer a{r.headY(), r.rows.empty() ? NAN : std::fabs(r.rows[0].q[9]), r.largest(9)};
    for (const AlongPileRow& row : r.rows) {
        a.x.push_back(row.x);
        a.y.push_back(row.q[2]);
    }
    return a;
}

Answer reference(const Problem& pb) {
    SpringPile pile;
    pile.length = LENGTH;
    pile.EI = EI;
    pile.elements = 2000;
    const double boundary = pb.boundary, upper = pb.upper * B, lower = pb.lower * B;
    const auto es = [=](double x) { return x < boundary ? upper : lower; };
    pile.p = [=](double x, double r) { return es(x) * r; };
    pile.dp = [=](double x, double) { return es(x); };
    pile.energy = [=](double x, double r) { return 0.5 * es(x) * r * r; };
    const double step = pb.step;
    pile.ys = [=](double x) { return x <= step ? BLOCK : 0.0; };
    pile.breaks = {pb.boundary, pb.step};
    pile.fixedHead = pb.fixed;
    const SpringPileResult res = solveSpringPile(pile);
    EXPECT_TRUE(res.converged) << describe(pb);
    if (res.y.empty()) return {};
    return {res.y[0], res.m[0], *std::max_element(res.m.begin(), res.m.end()), res.x, res.y};
}

double error(double value, double exact) { return std::fabs(value - exact) / std::fabs(exact); }

// The largest gap between the deflections of an answer and the reference's, at the answer's nodes (on
// the reference's, whose elements divide the answer's), against the reference's largest deflection.
double shapeError(const Answer& a, const Answer& ref) {
    const double h = LENGTH / static_cast<double>(ref.x.size() - 1);
    double gap = 0.0, largest = 0.0;
    for (double y : ref.y) largest = std::max(largest, std::fabs(y));
    for (std::size_t k = 0; k < a.x.size(); ++k) {
        const auto at = static_cast<std::size_t>(std::lround(a.x[k] / h));
        gap = std::max(gap, at < ref.y.size() ? std::fabs(a.y[k] - ref.y[at]) : INFINITY);
    }
    return gap / largest;
}

// The slip surface on the top of a layer six times as stiff, 7 m down, the head held against rotation:
// from 25 to 50 and 100 increments the head's deflection, its moment and the largest moment come closer
// to the reference at each doubling, within 1 % of it at 100; the plane gives the three-dimensional
// answer.
TEST(SoilMovementBoundary, ABlockSlidingOnTheTopOfAStifferLayerConvergesToTheBeamOnSprings) {
    const Problem pb{10000.0, 60000.0, 7.0, 7.0};
    const Answer ref = reference(pb);
    ASSERT_GT(ref.head, 0.05);
    std::vector<Answer> a;
    for (int n : {25, 50, 100}) a.push_back(analyse(pb, n));
    for (std::size_t k = 1; k < a.size(); ++k) {
        SCOPED_TRACE(k == 1 ? "50 increments" : "100 increments");
        EXPECT_LT(error(a[k].head, ref.head), error(a[k - 1].head, ref.head)) << a[k].head << " against " << ref.head;
        EXPECT_LT(error(a[k].headMoment, ref.headMoment), error(a[k - 1].headMoment, ref.headMoment))
            << a[k].headMoment << " against " << ref.headMoment;
        EXPECT_LT(error(a[k].moment, ref.moment), error(a[k - 1].moment, ref.moment))
            << a[k].moment << " against " << ref.moment;
    }
    EXPECT_LT(error(a[2].head, ref.head), 0.01) << a[2].head << " against " << ref.head;
    EXPECT_LT(error(a[2].headMoment, ref.headMoment), 0.01) << a[2].headMoment << " against " << ref.headMoment;
    EXPECT_LT(error(a[2].moment, ref.moment), 0.01) << a[2].moment << " against " << ref.moment;
    Problem plane = pb;
    plane.plane = true;
    const Answer p = analyse(plane, 100);
    EXPECT_NEAR(p.head, a[2].head, 1e-6 * a[2].head);
    EXPECT_NEAR(p.moment, a[2].moment, 1e-6 * a[2].moment);
}

// Seeded placements: softer over stiffer and stiffer over softer (moduli three to eight times apart),
// the boundary anywhere from 5 to 9 m, the step on it, a little above or a little below it (2 to 15 cm:
// within one node's length at 25 increments, at 100 in the same node or the next), heads held or free,
// three dimensions or the plane. The deflections along the pile converge to the reference's about as
// the square of the increment: at 100 increments their largest gap is below 0.1 % of the largest
// deflection and an eighth of the gap at 25 (a quarter of the increment: a sixteenth at second order; a
// node whose parts all took the mean of its layers' moduli left a gap of 0.1 to 0.7 %, falling as the
// increment); the head and the largest moment are within 1 %.
TEST(SoilMovementBoundary, SeededPlacementsOfTheStepAboutTheBoundaryConvergeToTheBeamOnSprings) {
    std::mt19937 g(70);
    const auto uniform = [&g](double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(g()) / 4294967296.0); };
    for (bool stiffBelow : {true, false}) {
        for (double side : {0.0, -1.0, 1.0}) {
            const double soft = uniform(5000.0, 15000.0), stiff = soft * uniform(3.0, 8.0);
            const double boundary = uniform(5.0, 9.0), step = boundary + side * uniform(0.02, 0.15);
            const Problem pb{stiffBelow ? soft : stiff, stiffBelow ? stiff : soft, boundary, step, g() % 2 == 1,
                             g() % 4 == 0};
            SCOPED_TRACE(describe(pb));
            const Answer ref = reference(pb);
            const Answer coarse = analyse(pb, 25), fine = analyse(pb, 100);
            EXPECT_LT(shapeError(fine, ref), 1e-3);
            EXPECT_LT(8.0 * shapeError(fine, ref), shapeError(coarse, ref));
            EXPECT_LT(error(fine.head, ref.head), 0.01) << fine.head << " against " << ref.head;
            EXPECT_LT(error(fine.moment, ref.moment), 0.01) << fine.moment << " against " << ref.moment;
        }
    }
}

}  // namespace
}  // namespace kaldo::test
