// End to end: seeded random single piles carried far by moving soil, held against the beam on springs.
// One 610 mm steel pipe, 18.288 m long in 100 increments, under a rigid cap: a free head or a fixed one
// (the cap's rotations held at the origin); in sand, soft clay, stiff clay without free water, or soft
// clay over sand; the ground at the head or a free length of a few metres above it; the soil moving
// along Y, Z or at 45 degrees, by up to about a metre at the head: linearly to nothing at a depth, or as
// a block down to a depth and then linearly to nothing (a deep profile); a load at the head with the
// movement, against it, across it, or none.
//
// Such a pile rides with the soil over much of its length: its springs stand on the flat of their curves
// and its sideways stiffness relative to the soil is all but gone, while its head leans under the
// movement, so the head's sideways force takes a share of any change of the axial force. Each run
// completes, its head within 1 % of the reference's (as a vector, against the head's size) and its
// largest moment within 1 %; a problem in the plane (movement and load along Y) gives the same answer
// in the plane analysis, to 1e-3.
//
// The reference is the project's independent beam on the same springs (tests/support/beamsprings.h):
// these curves never soften, so the balance is one and the same whatever the path to it. A fixed head in
// stiff clay with free water, whose curves soften past their peak, is held against the same beam
// followed along the load path (the load and the soil movement growing together) in steps of 4 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/soilmove.h"
#include "support/beamsprings.h"

namespace kaldo::test {
namespace {

constexpr double B = PIPE_DIAMETER;
constexpr int INCREMENTS = 100;
// The sand: effective unit weight, friction angle (degrees), subgrade modulus (kN/m3).
constexpr double SAND_GAMMA = 10.0, SAND_PHI = 36.0, SAND_K = 16300.0;
// The stiff clay without free water: strength, effective unit weight, strain at half the strength.
constexpr double STIFF_C = 100.0, STIFF_GAMMA = 9.0, STIFF_E50 = 0.005;
// With free water it takes an initial modulus (kN/m3).
constexpr double STIFF_K = 135000.0;
// The soft clay over sand reaches this far below the ground.
constexpr double CLAY_OVER_SAND = 1.8288;

enum class Soil { Sand, SoftClay, StiffClay, ClayOverSand, StiffClayWater };

const char* nameOf(Soil s) {
    switch (s) {
        case Soil::Sand: return "sand";
        case Soil::SoftClay: return "soft clay";
        case Soil::StiffClay: return "stiff clay";
        case Soil::ClayOverSand: return "soft clay over sand";
        case Soil::StiffClayWater: return "stiff clay with free water";
    }
    return "";
}

struct Point {
    double x, move;  // depth below the head (m) and movement along the direction (m)
};

struct Problem {
    Soil soil = Soil::Sand;
    double ground = 0.0;        // free length above the ground, m
    bool fixed = false;         // the cap's rotations held
    std::vector<Point> profile;  // down to 40 m
    double dy = 1.0, dz = 0.0;  // the movement's direction
    double Hy = 0.0, Hz = 0.0;  // the load at the head, kN
    bool plane = false;
};

// A seeded stream of choices from the raw output of mt19937 (a sequence the standard fixes).
class Choices {
public:
    explicit Choices(std::uint32_t seed) : g_(seed) {}
    double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(g_()) / 4294967296.0); }
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(g_() % n); }

private:
    std::mt19937 g_;
};

Problem randomProblem(Choices& c) {
    Problem pb;
    pb.soil = static_cast<Soil>(c.pick(4));
    pb.ground = c.pick(3) == 0 ? c.uniform(1.0, 3.5) : 0.0;
    pb.fixed = c.pick(5) < 2;
    const double head = c.uniform(0.05, 1.1);
    if (c.pick(2) == 0) {
        pb.profile = {{0.0, head}, {pb.ground + c.uniform(3.0, 10.0), 0.0}, {40.0, 0.0}};
    } else {
        const double block = pb.ground + c.uniform(2.0, 8.0);
        pb.profile = {{0.0, head}, {block, head}, {block + c.uniform(2.0, 6.0), 0.0}, {40.0, 0.0}};
    }
    const double d45 = std::sqrt(0.5);
    const double directions[5][2] = {{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}, {d45, d45}};
    const std::size_t d = c.pick(5);
    pb.dy = directions[d][0], pb.dz = directions[d][1];
    const double H = 100.0 * static_cast<double>(1 + c.pick(3));
    switch (c.pick(4)) {
        case 0: pb.Hy = H * pb.dy, pb.Hz = H * pb.dz; break;
        case 1: pb.Hy = -H * pb.dy, pb.Hz = -H * pb.dz; break;
        case 2: pb.Hy = -H * pb.dz, pb.Hz = H * pb.dy; break;
        default: break;
    }
    return pb;
}

bool inThePlane(const Problem& pb) { return pb.dz == 0.0 && pb.Hz == 0.0; }

std::string describe(const Problem& pb) {
    std::ostringstream s;
    s << (pb.plane ? "plane, " : "3-D, ") << nameOf(pb.soil) << ", ground " << pb.ground << " m, "
      << (pb.fixed ? "fixed" : "free") << " head, movement (" << pb.dy << ", " << pb.dz << ") at";
    for (const Point& p : pb.profile) s << " (" << p.x << ", " << p.move << ")";
    s << ", load (" << pb.Hy << ", " << pb.Hz << ") kN";
    return s.str();
}

const std::string SAND_VALUES = num(SAND_GAMMA) + " 0 " + num(SAND_PHI) + " " + num(SAND_K) + " 0 0 0 0 0";

std::string input(const Problem& pb) {
    MovingSoilInput in;
    in.title = "Random pile carried by moving soil\n" + describe(pb) + "\n";
    in.plane = pb.plane;
    in.tolerances = "1e-07 1e-09 0.05 0.001";
    in.givenAtPoint = pb.fixed;
    if (pb.fixed)
        // Loads X, Y, Z and the moment about X given, the rotations about Y and Z held at 0.
        in.loads = "0\n0\n0\n1 1 0 1 0 1\n0.0 0.0 0.0 " + num(pb.Hy) + " 0.0 0.0\n0.0 " + num(pb.Hz) +
                   " 0.0 0.0 0.0 0.0\n0.0 0.0 0.0\n";
    else
        in.loads = capLoads(pb.Hy, pb.Hz);
    in.piles[0].ground = pb.ground;
    in.increments = INCREMENTS;
    const double g = pb.ground;
    switch (pb.soil) {
        case Soil::Sand: in.layers = {{4, g, 40.0, SAND_VALUES}}; break;
        case Soil::SoftClay: in.layers = {softClayLayer(g, 40.0)}; break;
        case Soil::StiffClay: in.layers = {{3, g, 40.0, stiffClayLayer().profile}}; break;
        case Soil::ClayOverSand:
            in.layers = {softClayLayer(g, g + CLAY_OVER_SAND), {4, g + CLAY_OVER_SAND, 40.0, SAND_VALUES}};
            break;
        case Soil::StiffClayWater: in.layers = {{2, g, 40.0, "9 100 0 " + num(STIFF_K) + " 0 0.005 0 0 0"}}; break;
    }
    for (const Point& p : pb.profile) in.movement.push_back({p.x, p.move * pb.dy, p.move * pb.dz});
    return movingSoilInput(in);
}

double profileAt(const std::vector<Point>& pts, double x) {
    for (std::size_t k = 1; k < pts.size(); ++k)
        if (x <= pts[k].x) return pts[k - 1].move + (x - pts[k - 1].x) * (pts[k].move - pts[k - 1].move) / (pts[k].x - pts[k - 1].x);
    return pts.back().move;
}

SpringPileResult reference(const Problem& pb) {
    SpringPile pile;
    pile.length = PIPE_LENGTH;
    pile.EI = PIPE_EI;
    pile.elements = pb.soil == Soil::StiffClayWater ? 200 : 400;
    const double g = pb.ground, phi = SAND_PHI * std::atan(1.0) / 45.0;
    // The curves by the depth z below the ground. Below the clay of thickness t the sand's wedge starts
    // at the depth where the sand alone builds up the clay's integrated ultimate resistance; its
    // overburden is the clay's weight and its own.
    SpringPile clay, sand, stiff, water;
    softClaySprings(clay, SOFT_CLAY_C, SOFT_CLAY_GAMMA, SOFT_CLAY_E50, SOFT_CLAY_J, B);
    stiffClaySprings(stiff, STIFF_C, STIFF_GAMMA, STIFF_E50, B);
    stiffClayWaterSprings(water, STIFF_C, STIFF_GAMMA, STIFF_E50, STIFF_K, B);
    const double t = pb.soil == Soil::ClayOverSand ? CLAY_OVER_SAND : 0.0;
    const double F = (3.0 + 0.5 * (SOFT_CLAY_GAMMA / SOFT_CLAY_C + SOFT_CLAY_J / B) * t) * SOFT_CLAY_C * B * t;
    const double top = t > 0.0 ? sandEquivalentDepth(F, phi, SOFT_CLAY_GAMMA, B, t) : 0.0;
    sandSprings(
        sand, phi, SAND_K, B, [=](double z) { return SOFT_CLAY_GAMMA * t + SAND_GAMMA * (z - t); },
        [=](double z) { return top + (z - t); });
    const Soil soil = pb.soil;
    const auto at = [=](double x) -> const SpringPile* {
        if (x < g) return nullptr;
        switch (soil) {
            case Soil::Sand: return &sand;
            case Soil::SoftClay: return &clay;
            case Soil::StiffClay: return &stiff;
            case Soil::ClayOverSand: return x - g < t ? &clay : &sand;
            case Soil::StiffClayWater: return &water;
        }
        return nullptr;
    };
    pile.p = [=](double x, double r) { const SpringPile* s = at(x); return s ? s->p(x - g, r) : 0.0; };
    pile.dp = [=](double x, double r) { const SpringPile* s = at(x); return s ? s->dp(x - g, r) : 0.0; };
    pile.energy = [=](double x, double r) { const SpringPile* s = at(x); return s ? s->energy(x - g, r) : 0.0; };
    const std::vector<Point> pts = pb.profile;
    const double dy = pb.dy, dz = pb.dz;
    pile.ys = [=](double x) { return dy * profileAt(pts, x); };
    pile.zs = [=](double x) { return dz * profileAt(pts, x); };
    pile.breaks = {g, g + t};
    for (const Point& p : pts) pile.breaks.push_back(p.x);
    pile.Hy = pb.Hy;
    pile.Hz = pb.Hz;
    pile.fixedHead = pb.fixed;
    // Curves that soften have several balances: the one the load path reaches, in steps of 4 %.
    return pb.soil == Soil::StiffClayWater ? followSpringPile(pile, 25) : solveSpringPile(pile);
}

// The run of the problem (into a) completes with its head within 1 % of the reference's (as a vector,
// against the head's size) and its largest moment within 1 %.
void expectAtTheReference(const Problem& pb, const SpringPileResult& ref, PileAnalysis& a) {
    a = analysePile(input(pb));
    ASSERT_EQ(a.exit, 0) << a.runtime.substr(0, 4000);
    ASSERT_EQ(a.rows.size(), static_cast<std::size_t>(INCREMENTS + 1));
    const double z = pb.plane ? 0.0 : a.headZ();
    EXPECT_LE(std::hypot(a.headY() - ref.y[0], z - ref.z[0]), 0.01 * std::hypot(ref.y[0], ref.z[0]))
        << "head (" << a.headY() << ", " << z << ") against (" << ref.y[0] << ", " << ref.z[0] << ")";
    const double rm = *std::max_element(ref.m.begin(), ref.m.end());
    EXPECT_NEAR(a.largest(pb.plane ? 9 : 11), rm, 0.01 * rm) << "largest moment";
}

constexpr std::uint32_t SEED = 70003;
constexpr int DRAWS = 12;
constexpr int PARTS = 3;

class SoilRidingSweep : public ::testing::TestWithParam<int> {};

// Every draw completes at the reference's head and largest moment, in the plane too where it lies in it.
TEST_P(SoilRidingSweep, RandomPilesCarriedFarCompleteAtTheBeamOnSprings) {
    for (int draw = GetParam(); draw < DRAWS; draw += PARTS) {
        Choices c(SEED + static_cast<std::uint32_t>(draw));
        Problem pb = randomProblem(c);
        SCOPED_TRACE("draw " + std::to_string(draw) + ": " + describe(pb));
        const SpringPileResult ref = reference(pb);
        ASSERT_TRUE(ref.converged);
        PileAnalysis a, b;
        expectAtTheReference(pb, ref, a);
        if (!inThePlane(pb) || a.exit != 0) continue;
        pb.plane = true;
        SCOPED_TRACE("plane");
        expectAtTheReference(pb, ref, b);
        if (b.exit != 0) continue;
        EXPECT_NEAR(b.headY(), a.headY(), 1e-3 * std::fabs(a.headY())) << "the plane's head against the 3-D";
        EXPECT_NEAR(b.largest(9), a.largest(11), 1e-3 * a.largest(11)) << "the plane's largest moment against the 3-D";
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, SoilRidingSweep, ::testing::Range(0, PARTS));

// A free head under a 3.27 m free length in soft clay moving 0.78 m at 45 degrees down to 8.67 m, to
// nothing at 11.29 m, with 200 kN along the movement: the cap's first trial step of a late load step
// pushed the pile 33 mm down (the symmetric mean of the one-way coupling of its leaning head) past its
// axial capacity, and the run ended "7 SINGULAR STIFFNESS MATRIX".
TEST(SoilRidingSweep, LeaningHeadCarriedFarByTheSoilCompletesAtTheBeamOnSprings) {
    Problem pb;
    pb.soil = Soil::SoftClay;
    pb.ground = 3.2743338860346833;
    pb.profile = {{0.0, 0.7789916656204839}, {8.668984009922772, 0.7789916656204839}, {11.294403548261972, 0.0}, {40.0, 0.0}};
    pb.dy = pb.dz = std::sqrt(0.5);
    pb.Hy = pb.Hz = 200.0 * std::sqrt(0.5);
    const SpringPileResult ref = reference(pb);
    ASSERT_TRUE(ref.converged);
    PileAnalysis a;
    expectAtTheReference(pb, ref, a);
}

// A fixed head in stiff clay with free water moving 250 mm down to 5 m, to nothing at 10 m, 300 kN at 45
// degrees to the movement: a node of the pile settles where the softening curve used to step (at 6 As
// y50), and the pile's own iteration cycled there until the case stopped at 90 % of the load, "6 NO
// CONVERGENCE ON PILES". The run completes at the balance the load path reaches.
TEST(SoilRidingSweep, FixedHeadInSofteningClayAt45DegreesCompletesOnTheLoadPath) {
    Problem pb;
    pb.soil = Soil::StiffClayWater;
    pb.fixed = true;
    pb.profile = {{0.0, 0.25}, {5.0, 0.25}, {10.0, 0.0}, {40.0, 0.0}};
    pb.Hy = pb.Hz = 300.0 * std::sqrt(0.5);
    const SpringPileResult ref = reference(pb);
    ASSERT_TRUE(ref.converged);
    PileAnalysis a;
    expectAtTheReference(pb, ref, a);
}

}  // namespace
}  // namespace kaldo::test
