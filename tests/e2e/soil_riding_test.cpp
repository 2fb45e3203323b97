// End to end: piles in moving soil on curves with a vertical tangent at zero relative movement (stiff
// clay, p as the quarter power of the movement; soft clay, the cube root), where a node that rides with
// the soil has an unbounded tangent and a reaction of round-off. One 610 mm steel pipe, 18.288 m long in
// 100 increments, under a rigid cap: a free head (the cap free to turn) or a fixed head (the cap's
// rotations held at the origin); the soil moves 50 mm all along the pile or 80 mm at the ground, less
// linearly to nothing at 6 m; the load at the head goes with the movement, against it, across it, at 45
// degrees to it, or there is none.
//
// The reference is the independent beam on the same springs (tests/support/beamsprings.h), each spring
// read at the node's movement relative to the soil as a vector and resisting it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "e2e/soilmove.h"
#include "support/beamsprings.h"
#include "support/pilefile.h"

namespace kaldo::test {
namespace {

constexpr double LOAD = 150.0;                // kN

enum class Soil { StiffClay, SoftClay };

struct Problem {
    Soil soil = Soil::StiffClay;
    bool uniform = true;  // 50 mm all along the pile; otherwise 80 mm at the ground to 0 at 6 m
    bool fixed = false;   // the cap's rotations held (a fixed head); otherwise free to turn
    bool plane = false;
    double my = 0.0, mz = 0.0;  // the movement's direction at the ground (unit) along Y and Z
    double Hy = 0.0, Hz = 0.0;  // the load at the head, kN
};

double movementSize(const Problem& pb) { return pb.uniform ? 0.05 : 0.08; }

std::string input(const Problem& pb) {
    MovingSoilInput in;
    in.title = "Pipe in moving soil\nthe soil moves, a load at the head\n";
    in.plane = pb.plane;
    in.tolerances = "1e-07 1e-09 0.05 0.001";
    in.givenAtPoint = pb.fixed;
    if (pb.fixed) {
        // Loads X, Y, Z and the moment about X given, the rotations about Y and Z held at 0.
        in.loads = "0\n0\n0\n1 1 0 1 0 1\n0.0 0.0 0.0 " + num(pb.Hy) + " 0.0 0.0\n0.0 " + num(pb.Hz) +
                   " 0.0 0.0 0.0 0.0\n0.0 0.0 0.0\n";
    } else {
        in.loads = capLoads(pb.Hy, pb.Hz);
    }
    in.layers = {pb.soil == Soil::StiffClay ? stiffClayLayer() : softClayLayer()};
    const double m = movementSize(pb);
    const double my = m * pb.my, mz = m * pb.mz;
    if (pb.uniform)
        in.movement = {{0.0, my, mz}, {40.0, my, mz}};
    else
        in.movement = {{0.0, my, mz}, {6.0, 0.0, 0.0}, {40.0, 0.0, 0.0}};
    return movingSoilInput(in);
}

using Analysis = PileAnalysis;
Analysis analyse(const Problem& pb) { return analysePile(input(pb)); }

// The head's deflection along Z and the largest moment along the pile: the plane has neither Z nor a
// resultant moment.
double headZ(const Analysis& a, bool plane) { return plane ? 0.0 : a.headZ(); }
double largestMoment(const Analysis& a, bool plane) { return a.largest(plane ? 9 : 11); }

SpringPileResult reference(const Problem& pb) {
    SpringPile pile;
    pile.length = PIPE_LENGTH;
    pile.EI = PIPE_EI;
    pile.elements = 200;
    if (pb.soil == Soil::StiffClay)
        stiffClaySprings(pile, 100.0, 9.0, 0.005, PIPE_DIAMETER);
    else
        softClaySprings(pile, 35.0, 7.0, 0.01, 0.5, PIPE_DIAMETER);
    const double m = movementSize(pb), my = m * pb.my, mz = m * pb.mz;
    const bool uniform = pb.uniform;
    auto fall = [uniform](double x) { return uniform ? 1.0 : (x < 6.0 ? 1.0 - x / 6.0 : 0.0); };
    pile.ys = [=](double x) { return my * fall(x); };
    pile.zs = [=](double x) { return mz * fall(x); };
    pile.Hy = pb.Hy;
    pile.Hz = pb.Hz;
    pile.fixedHead = pb.fixed;
    return solveSpringPile(pile);
}

std::string describe(const Problem& pb) {
    std::ostringstream s;
    s << (pb.plane ? "plane" : "3-D") << (pb.soil == Soil::StiffClay ? ", stiff clay" : ", soft clay")
      << (pb.uniform ? ", uniform" : ", tapering") << (pb.fixed ? ", fixed head" : ", free head") << ", movement ("
      << pb.my << ", " << pb.mz << "), load (" << pb.Hy << ", " << pb.Hz << ") kN";
    return s.str();
}

// The loads of the sweep, with the soil moving along +Y: none, with the movement, against it, across it
// and at 45 degrees to it.
std::vector<std::pair<double, double>> loads() {
    const double d = LOAD / std::sqrt(2.0);
    return {{0.0, 0.0}, {LOAD, 0.0}, {-LOAD, 0.0}, {0.0, LOAD}, {d, d}};
}

struct Sweep {
    Soil soil;
    bool uniform;
};

class SoilRiding : public ::testing::TestWithParam<Sweep> {};

// Every case completes (exit 0), its head within 1 % of the reference beam's (as a vector, against
// the head's size) and its largest moment within 1 % (or 0.5 kN-m where the pile barely bends); the
// plane run of an in-line case gives the head of the three-dimensional run to 1e-3.
TEST_P(SoilRiding, FreeAndFixedHeadsMatchTheBeamOnSpringsForEveryLoad) {
    for (bool fixed : {false, true}) {
        for (const auto& [Hy, Hz] : loads()) {
            Problem pb{GetParam().soil, GetParam().uniform, fixed, false, 1.0, 0.0, Hy, Hz};
            const SpringPileResult ref = reference(pb);
            ASSERT_TRUE(ref.converged) << describe(pb);
            const double rm = *std::max_element(ref.m.begin(), ref.m.end());
            const double rhead = std::hypot(ref.y[0], ref.z[0]);
            double planeHead = NAN;
            for (bool plane : {false, true}) {
                if (plane && Hz != 0.0) continue;
                pb.plane = plane;
                const Analysis a = analyse(pb);
                EXPECT_EQ(a.exit, 0) << describe(pb) << "\n" << a.runtime.substr(0, 4000);
                if (a.exit != 0) continue;
                EXPECT_EQ(a.runtime.find("** WARNING **"), std::string::npos) << describe(pb) << "\n" << a.runtime;
                const double dy = a.headY() - ref.y[0], dz = headZ(a, plane) - ref.z[0];
                EXPECT_LE(std::hypot(dy, dz), 0.01 * rhead)
                    << describe(pb) << ": head (" << a.headY() << ", " << headZ(a, plane) << ") against ("
                    << ref.y[0] << ", " << ref.z[0] << ")";
                EXPECT_NEAR(largestMoment(a, plane), rm, std::max(0.01 * rm, 0.5)) << describe(pb);
                if (plane)
                    EXPECT_NEAR(a.headY(), planeHead, 1e-3 * std::fabs(planeHead)) << describe(pb);
                else
                    planeHead = a.headY();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Soils, SoilRiding,
                         ::testing::Values(Sweep{Soil::StiffClay, true}, Sweep{Soil::StiffClay, false},
                                           Sweep{Soil::SoftClay, true}, Sweep{Soil::SoftClay, false}),
                         [](const ::testing::TestParamInfo<Sweep>& i) {
                             return std::string(i.param.soil == Soil::StiffClay ? "StiffClay" : "SoftClay") +
                                    (i.param.uniform ? "Uniform" : "Tapering");
                         });

// The mirrored problem (movement and load negated) and the problem turned a quarter about the pile's
// axis (the movement and the load along Z instead of Y) give the mirrored and the turned answer: the
// fixed head pushed against moving stiff clay, and the free head loaded at 45 degrees to it.
TEST(SoilRidingTurned, MirroredAndTurnedProblemsGiveMirroredAndTurnedAnswers) {
    const double d = LOAD / std::sqrt(2.0);
    for (const Problem& base : {Problem{Soil::StiffClay, true, true, false, 1.0, 0.0, -LOAD, 0.0},
                                Problem{Soil::StiffClay, false, false, false, 1.0, 0.0, d, d}}) {
        const Analysis a = analyse(base);
        ASSERT_EQ(a.exit, 0) << describe(base);
        Problem mirrored = base;
        mirrored.my = -base.my, mirrored.Hy = -base.Hy, mirrored.Hz = -base.Hz;
        const Analysis m = analyse(mirrored);
        ASSERT_EQ(m.exit, 0) << describe(mirrored);
        const double size = std::hypot(a.headY(), a.headZ());
        EXPECT_NEAR(m.headY(), -a.headY(), 1e-6 * size) << describe(mirrored);
        EXPECT_NEAR(m.headZ(), -a.headZ(), 1e-6 * size) << describe(mirrored);
        Problem turned = base;
        turned.my = 0.0, turned.mz = base.my, turned.Hy = -base.Hz, turned.Hz = base.Hy;
        const Analysis t = analyse(turned);
        ASSERT_EQ(t.exit, 0) << describe(turned);
        EXPECT_NEAR(t.headZ(), a.headY(), 1e-6 * size) << describe(turned);
        EXPECT_NEAR(t.headY(), -a.headZ(), 1e-6 * size) << describe(turned);
        EXPECT_NEAR(t.largest(11), a.largest(11), 1e-6 * a.largest(11)) << describe(turned);
    }
}


// ---- Groups riding with the soil ----------------------------------------------------------------------

// The cap of a run read back: its displacement at the origin (six values in three dimensions; the plane's
// vertical, horizontal and rotation), the exit status and the runtime file.
struct CapRun {
    int exit = -1;
    std::string runtime;
    std::vector<double> u, load;
};

CapRun runCap(const std::string& text) {
    const PileAnalysis a = analysePile(text, "cap");
    CapRun r{a.exit, a.runtime, {}, {}};
    const auto u = pileFileRowsAfter(a.pile, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    const auto load = pileFileRowsAfter(a.pile, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
    if (!u.empty()) r.u = u[0];
    if (!load.empty()) r.load = load[0];
    return r;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The same input in still soil: the soil-movement switch of the control record off and its section
// gone.
std::string stillSoil(const std::string& text, const std::string& control, const std::string& stillControl) {
    std::string s = replaced(text, control, stillControl);
    return s.substr(0, s.find("SOIL MOVEMENT"));
}

// Four vertical pipes under 400 kips in soil moving 10 in uniformly down past their tips, along +Y, -Y,
// +Z and -Z: the cap rides with the soil (10 in along the movement to 1e-5 of it, nothing across it,
// unturned),
// settles as it does in still soil, and nothing is warned of.
TEST(SoilRidingGroup, FourPilesRideWithSoilMovingPastTheirTipsInEveryDirection) {
    const std::string text = fixtureText("four-piles-soil-moving-past-tips.inp");
    const std::string control = "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 0";
    const CapRun still = runCap(stillSoil(text, control, "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0"));
    ASSERT_EQ(still.exit, 0) << still.runtime;
    ASSERT_EQ(still.u.size(), 6u);
    const std::string moving = "0.0 10.0 0.0\n80.0 10.0 0.0";
    struct Direction {
        const char* profile;
        double Y, Z;
    };
    for (const Direction& d : {Direction{"0.0 10.0 0.0\n80.0 10.0 0.0", 10.0, 0.0},
                               Direction{"0.0 -10.0 0.0\n80.0 -10.0 0.0", -10.0, 0.0},
                               Direction{"0.0 0.0 10.0\n80.0 0.0 10.0", 0.0, 10.0},
                               Direction{"0.0 0.0 -10.0\n80.0 0.0 -10.0", 0.0, -10.0}}) {
        const CapRun r = runCap(replaced(text, moving, d.profile));
        ASSERT_EQ(r.exit, 0) << d.profile << "\n" << r.runtime;
        EXPECT_EQ(r.runtime.find("** WARNING **"), std::string::npos) << d.profile << "\n" << r.runtime;
        ASSERT_EQ(r.u.size(), 6u);
        EXPECT_NEAR(r.u[0], still.u[0], 1e-4 * still.u[0]) << d.profile;
        EXPECT_NEAR(r.u[1], d.Y, 1e-5 * 10.0) << d.profile;
        EXPECT_NEAR(r.u[2], d.Z, 1e-5 * 10.0) << d.profile;
        for (std::size_t k = 3; k < 6; ++k) EXPECT_NEAR(r.u[k], 0.0, 1e-6) << d.profile << " rotation " << k;
    }
}

// Two plane rows of four pipes under 800 kips in soil moving 20 in uniformly down past their tips, either
// way: the cap rides with the soil unturned, settles as in still soil, and the two ways mirror.
TEST(SoilRidingGroup, PlaneRowsRideWithSoilMovingPastTheirTipsEitherWay) {
    const std::string text = fixtureText("plane-rows-soil-moving-past-tips.inp");
    const std::string control = "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 0";
    const CapRun still = runCap(stillSoil(text, control, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0"));
    ASSERT_EQ(still.exit, 0) << still.runtime;
    ASSERT_GE(still.u.size(), 3u);
    const std::string moving = "0.0 20.0 0.0\n80.0 20.0 0.0";
    std::vector<double> first;
    for (double m : {20.0, -20.0}) {
        const std::string profile = "0.0 " + num(m) + " 0.0\n80.0 " + num(m) + " 0.0";
        const CapRun r = runCap(replaced(text, moving, profile));
        ASSERT_EQ(r.exit, 0) << profile << "\n" << r.runtime;
        EXPECT_EQ(r.runtime.find("** WARNING **"), std::string::npos) << profile << "\n" << r.runtime;
        ASSERT_GE(r.u.size(), 3u);
        EXPECT_NEAR(r.u[0], still.u[0], 1e-4 * still.u[0]) << profile;
        EXPECT_NEAR(r.u[1], m, 1e-5 * 20.0) << profile;
        EXPECT_NEAR(r.u[2], 0.0, 1e-6) << profile;
        if (first.empty()) {
            first = r.u;
        } else {
            EXPECT_NEAR(r.u[1], -first[1], 1e-9);
            EXPECT_NEAR(r.u[2], -first[2], 1e-9);
        }
    }
}

// Two fixed-head pipes 3 m apart under a cap whose rotations are held, in stiff clay moving 30 mm at the
// ground to nothing at 4 m, no load: the case completes without a warning, the held cap takes the
// piles' head moments as its reaction while their shears balance (the force at the origin, over the
// piles' lever, is below 0.04 % of the moment), and each head sways as a single fixed-head pipe in that
// soil without load (the reference beam with its slope held).
TEST(SoilRidingGroup, HeldCapOnFixedHeadsInMovingStiffClayCompletesAndBalances) {
    const CapRun r = runCap(fixtureText("two-fixed-pipes-held-cap-moving-stiff-clay.inp"));
    ASSERT_EQ(r.exit, 0) << r.runtime;
    EXPECT_EQ(r.runtime.find("** WARNING **"), std::string::npos) << r.runtime;
    ASSERT_EQ(r.load.size(), 6u);
    ASSERT_EQ(r.u.size(), 6u);
    const double moment = std::fabs(r.load[5]);
    EXPECT_GT(moment, 100.0);
    EXPECT_LE(std::hypot(r.load[1], r.load[2]) * 1.5, 4e-4 * moment);
    SpringPile pile;
    pile.length = PIPE_LENGTH;
    pile.EI = PIPE_EI;
    pile.elements = 200;
    stiffClaySprings(pile, 100.0, 9.0, 0.005, PIPE_DIAMETER);
    pile.ys = [](double x) { return x < 4.0 ? 0.03 * (1.0 - x / 4.0) : 0.0; };
    pile.fixedHead = true;
    const SpringPileResult ref = solveSpringPile(pile);
    ASSERT_TRUE(ref.converged);
    EXPECT_NEAR(r.u[1], ref.y[0], 0.01 * ref.y[0]);
}

}  // namespace
}  // namespace kaldo::test
