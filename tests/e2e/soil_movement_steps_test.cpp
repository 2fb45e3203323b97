// End to end: a soil movement that jumps, resolved within the pile's increments. One free-head 610 mm
// steel pipe, 18.288 m long, pinned to a cap that carries 150 kN at the head against the movement, in
// soft clay (c = 35 kPa, effective unit weight 7 kN/m3, E50 0.01, J 0.5). The movement starts inside the
// soil with a value (no movement above the first point: a liquefied layer moving as a block below a
// crust) or ends with one (a block sliding on a plane below it).
//
// The reference is the project's independent beam on the same soil springs (tests/support/beamsprings.h)
// with 3200 elements, so fine that where the step falls between its nodes no longer matters. Kaldo's
// node whose length a step cuts takes each side's movement for its share of its length: the answer at
// 100 increments is within 1 % of the reference, it converges as the increments grow, and it does not
// jump as a profile point crosses a node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/soilmove.h"
#include "support/beamsprings.h"
#include "support/pilefile.h"

namespace kaldo::test {
namespace {

constexpr double LENGTH = PIPE_LENGTH, B = PIPE_DIAMETER, EI = PIPE_EI;  // the pipe
constexpr double C = SOFT_CLAY_C, GAMMA = SOFT_CLAY_GAMMA, E50 = SOFT_CLAY_E50, J = SOFT_CLAY_J;  // the soft clay
constexpr double LOAD = -150.0;  // kN along Y, against the movement

struct Point {
    double x, move;  // depth below the head (m) and movement along Y (m)
};

struct Problem {
    const char* name;
    double ground;              // free length above the ground, m
    std::vector<Point> points;  // the movement profile; none above the first point or below the last
    // Where a sand (friction angle 36 degrees, k 16300 kN/m3, effective unit weight 10 kN/m3) takes
    // over from the clay, m below the head; 0: the clay reaches all the way down; at the ground: sand
    // alone.
    double sand = 0.0;
};

constexpr double PHI = 36.0, K_SAND = 16300.0, GAMMA_SAND = 10.0;

std::string input(const Problem& pb, int increments, bool plane) {
    MovingSoilInput in;
    in.title = "Free-head pipe in soil moving with a step\n150 kN against the movement\n";
    in.plane = plane;
    in.loads = capLoads(LOAD, 0.0);
    in.piles[0].ground = pb.ground;
    in.increments = increments;
    const bool clay = !(pb.sand > 0.0) || pb.sand > pb.ground, sand = pb.sand > 0.0;
    in.layers.clear();
    if (clay) in.layers.push_back(softClayLayer(pb.ground, sand ? pb.sand : 40.0));
    if (sand) in.layers.push_back({4, pb.sand, 40.0, num(GAMMA_SAND) + " 0 " + num(PHI) + " " + num(K_SAND) + " 0 0 0 0 0"});
    for (const Point& p : pb.points) in.movement.push_back({p.x, p.move, 0.0});
    return movingSoilInput(in);
}

struct Answer {
    double head = NAN;     // deflection of the head along Y, m
    double moment = NAN;   // the largest bending moment along the pile, kN m
    double largest = NAN;  // the largest deflection along the pile, m
};

Answer analyse(const Problem& pb, int increments, bool plane = false) {
    const PileAnalysis r = analysePile(input(pb, increments, plane));
    EXPECT_EQ(r.exit, 0) << pb.name << ": " << r.runtime;
    EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(increments + 1)) << pb.name;
    return {r.headY(), r.largest(9), r.largest(2)};
}

// The movement of the profile at depth x: none above the first point or below the last, linear between.
double profileAt(const std::vector<Point>& pts, double x) {
    if (pts.empty() || x < pts.front().x || x > pts.back().x) return 0.0;
    for (std::size_t k = 1; k < pts.size(); ++k)
        if (x <= pts[k].x) return pts[k - 1].move + (x - pts[k - 1].x) * (pts[k].move - pts[k - 1].move) / (pts[k].x - pts[k - 1].x);
    return pts.back().move;
}

Answer reference(const Problem& pb) {
    SpringPile pile;
    pile.length = LENGTH;
    pile.EI = EI;
    pile.elements = 3200;
    SpringPile clay, sand;
    softClaySprings(clay, C, GAMMA, E50, J, B);
    // The curves by the depth z below the ground surface, none above it. Below the clay, of thickness
    // t, the sand's wedge starts at the depth where the sand alone would have built up the clay's
    // integrated ultimate resistance (3 + (gamma / c + J / b) t / 2) c b t; its overburden is the clay's
    // weight and its own.
    const bool layered = pb.sand > 0.0;
    const double g = pb.ground, t = layered ? pb.sand - g : 0.0, phi = PHI * std::atan(1.0) / 45.0;
    const double F = (3.0 + 0.5 * (GAMMA / C + J / B) * t) * C * B * t;
    const double top = t > 0.0 ? sandEquivalentDepth(F, phi, GAMMA, B, t) : 0.0;
    sandSprings(
        sand, phi, K_SAND, B, [=](double z) { return GAMMA * t + GAMMA_SAND * (z - t); },
        [=](double z) { return top + (z - t); });
    // The soil at depth x below the head: none, the clay or the sand.
    const auto soil = [=](double x) -> const SpringPile* {
        if (x < g) return nullptr;
        return layered && x >= pb.sand ? &sand : &clay;
    };
    pile.p = [=](double x, double r) { const SpringPile* s = soil(x); return s ? s->p(x - g, r) : 0.0; };
    pile.dp = [=](double x, double r) { const SpringPile* s = soil(x); return s ? s->dp(x - g, r) : 0.0; };
    pile.energy = [=](double x, double r) { const SpringPile* s = soil(x); return s ? s->energy(x - g, r) : 0.0; };
    const std::vector<Point> pts = pb.points;
    pile.ys = [=](double x) { return profileAt(pts, x); };
    // The ground, the layer boundary and the profile's ends cut nodes' lengths.
    pile.breaks = {g, pb.sand, pts.front().x, pts.back().x};
    pile.Hy = LOAD;
    const SpringPileResult res = solveSpringPile(pile);
    EXPECT_TRUE(res.converged) << pb.name;
    Answer a;
    a.head = res.y.empty() ? NAN : res.y[0];
    a.largest = 0.0;
    for (double y : res.y) a.largest = std::max(a.largest, std::fabs(y));
    // The largest moment from the deflected shape, EI times the central second difference.
    a.moment = 0.0;
    const double h = LENGTH / pile.elements;
    for (std::size_t k = 1; k + 1 < res.y.size(); ++k)
        a.moment = std::max(a.moment, std::fabs(EI * (res.y[k - 1] - 2.0 * res.y[k] + res.y[k + 1]) / (h * h)));
    return a;
}

const Problem STEPS[] = {
    {"a block 80 mm from 4 m below the head under a 2 m free length", 2.0,
     {{4.0, 0.08}, {6.0, 0.08}, {10.0, 0.0}, {40.0, 0.0}}},
    {"a block 80 mm from 4.1 m with the ground at the head", 0.0, {{4.1, 0.08}, {6.0, 0.08}, {10.0, 0.0}, {40.0, 0.0}}},
    {"30 mm from the ground down to 5.1 m, none below", 0.0, {{0.0, 0.03}, {5.1, 0.03}}},
};

// A step at the first or the last point of the profile: from 25 to 50 and 100 increments the head and
// the largest moment come closer to the fine reference and change less at each doubling, and at 100
// increments they are within 1 % of it.
TEST(SoilMovementSteps, StepsInTheProfileConvergeToTheBeamOnSpringsWithTheIncrements) {
    for (const Problem& pb : STEPS) {
        SCOPED_TRACE(pb.name);
        const Answer ref = reference(pb);
        ASSERT_GT(std::fabs(ref.head), 0.005);
        std::vector<Answer> a;
        for (int n : {25, 50, 100}) a.push_back(analyse(pb, n));
        const auto headError = [&](const Answer& x) { return std::fabs(x.head - ref.head) / std::fabs(ref.head); };
        const auto momentError = [&](const Answer& x) { return std::fabs(x.moment - ref.moment) / ref.moment; };
        for (std::size_t k = 1; k < 3; ++k) {
            SCOPED_TRACE(k == 1 ? "50 increments" : "100 increments");
            EXPECT_LT(headError(a[k]), headError(a[0])) << a[k].head << " against " << ref.head;
            EXPECT_LT(momentError(a[k]), momentError(a[0])) << a[k].moment << " against " << ref.moment;
        }
        EXPECT_LT(std::fabs(a[2].head - a[1].head), std::fabs(a[1].head - a[0].head));
        EXPECT_LT(std::fabs(a[2].moment - a[1].moment), std::fabs(a[1].moment - a[0].moment));
        EXPECT_LT(headError(a[2]), 0.01) << a[2].head << " against " << ref.head;
        EXPECT_LT(momentError(a[2]), 0.01) << a[2].moment << " against " << ref.moment;
    }
}

// The first point on a node and just beside it, above and below, at 100 increments: the answers agree;
// so do the last point on a node and beside it, in three dimensions, and the first point in the plane.
TEST(SoilMovementSteps, APointOnANodeActsAsThePointBesideIt) {
    const double node = 22 * LENGTH / 100;  // node 23 from the head
    struct Run {
        bool plane, first;
        std::vector<double> shifts;
    };
    const Run runs[] = {{false, true, {-1e-6, 0.0, 1e-6}}, {false, false, {-1e-6, 0.0, 1e-6}}, {true, true, {-1e-6, 0.0}}};
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(run.plane ? "plane" : "3-D") + (run.first ? ", first point" : ", last point"));
        std::vector<Answer> answers;
        for (double shift : run.shifts) {
            Problem pb{"on or beside a node", 0.0, {}};
            if (run.first)
                pb.points = {{node + shift, 0.08}, {6.0, 0.08}, {10.0, 0.0}, {40.0, 0.0}};
            else
                pb.points = {{0.0, 0.03}, {node + shift, 0.03}};
            answers.push_back(analyse(pb, 100, run.plane));
        }
        const Answer& on = answers[1];
        for (const Answer& a : answers) {
            EXPECT_NEAR(a.head, on.head, 1e-4 * std::fabs(on.head));
            EXPECT_NEAR(a.moment, on.moment, 1e-4 * on.moment);
        }
    }
}

// A step in sand: a block moving 80 mm from 4 m below the head, in sand under a 2 m free length; and
// the block from 4.02336 m (on node 23 at 100 increments, half-way between nodes at 25) in sand below
// soft clay that reaches from the head down to 1.8288 m, the sand's curves starting from its
// equivalent depth below the clay. The pile rides with the block; below the clay the head, pulled back
// by the load, moves only the small difference of that bending (a step 2 cm deeper moves it by
// 0.7 mm). As the increments grow the head comes closer to the fine reference; at 100 it is within
// 1 % of the pile's largest deflection from it, the largest moment within 1 % (at every mesh its error
// is a few kN m in some 2,000). Where the ground falls at another place between nodes at each mesh, the head's changes from
// mesh to mesh need not shrink at each doubling; below the clay (ground and boundary on nodes) they do,
// and the point on the node and a micrometre beside it give one answer.
TEST(SoilMovementSteps, StepsInSandConvergeToTheBeamOnSprings) {
    const Problem sands[] = {
        {"sand under a 2 m free length", 2.0, {{4.0, 0.08}, {6.0, 0.08}, {10.0, 0.0}, {40.0, 0.0}}, 2.0},
        {"soft clay over sand", 0.0, {{4.02336, 0.08}, {6.0, 0.08}, {10.0, 0.0}, {40.0, 0.0}}, 1.8288},
    };
    for (const Problem& pb : sands) {
        SCOPED_TRACE(pb.name);
        const Answer ref = reference(pb);
        std::vector<Answer> a;
        for (int n : {25, 50, 100}) a.push_back(analyse(pb, n));
        for (std::size_t k = 1; k < 3; ++k)
            EXPECT_LT(std::fabs(a[k].head - ref.head), std::fabs(a[k - 1].head - ref.head)) << a[k].head;
        EXPECT_NEAR(a[2].head, ref.head, 0.01 * ref.largest);
        EXPECT_NEAR(a[2].largest, ref.largest, 0.01 * ref.largest);
        EXPECT_NEAR(a[2].moment, ref.moment, 0.01 * ref.moment);
        if (pb.ground > 0.0) continue;
        EXPECT_LT(std::fabs(a[2].head - a[1].head), std::fabs(a[1].head - a[0].head));
        for (double shift : {-1e-6, 1e-6}) {
            Problem beside = pb;
            beside.points.front().x += shift;
            const Answer b = analyse(beside, 100);
            EXPECT_NEAR(b.head, a[2].head, 1e-4 * a[2].largest) << shift;
            EXPECT_NEAR(b.moment, a[2].moment, 1e-4 * a[2].moment) << shift;
        }
    }
}

// The clay moving 80 mm as a block over the sand below 4 m, sliding on the sand's top or on a surface
// 5 cm above or below it, so that one node's length holds the step and the boundary. From 25 to 100
// increments the head and the largest moment come closer to the fine reference, within 1 % of it at
// 100; the plane gives the three-dimensional answer.
TEST(SoilMovementSteps, ABlockSlidingOnTheTopOfTheSandConvergesToTheBeamOnSprings) {
    for (double slip : {4.0, 3.95, 4.05}) {
        const Problem pb{"clay sliding over sand", 0.0, {{0.0, 0.08}, {slip, 0.08}}, 4.0};
        SCOPED_TRACE(slip);
        const Answer ref = reference(pb);
        const Answer coarse = analyse(pb, 25), fine = analyse(pb, 100);
        const auto headError = [&](const Answer& x) { return std::fabs(x.head - ref.head) / std::fabs(ref.head); };
        const auto momentError = [&](const Answer& x) { return std::fabs(x.moment - ref.moment) / ref.moment; };
        EXPECT_LT(headError(fine), headError(coarse)) << fine.head << " against " << ref.head;
        EXPECT_LT(momentError(fine), momentError(coarse)) << fine.moment << " against " << ref.moment;
        EXPECT_LT(headError(fine), 0.01) << fine.head << " against " << ref.head;
        EXPECT_LT(momentError(fine), 0.01) << fine.moment << " against " << ref.moment;
        if (slip != 4.0) continue;
        const Answer plane = analyse(pb, 100, true);
        EXPECT_NEAR(plane.head, fine.head, 1e-4 * std::fabs(fine.head));
        EXPECT_NEAR(plane.moment, fine.moment, 1e-4 * fine.moment);
    }
}

}  // namespace
}  // namespace kaldo::test
