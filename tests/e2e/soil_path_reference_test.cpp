// End to end: a pile in moving stiff clay with free water, whose curves soften past their peak, held
// against the beam on springs followed along the load path (tests/support/beamsprings.h): the soil's
// movement and the head load grow together from nothing, each balance found from the one before.
//
// One 610 mm steel pipe, 18.288 m long, under a rigid cap: a free head, or a fixed one (the cap's
// rotations held at the origin). The soil moves along +Y by one of three profiles: linearly from the
// ground to nothing at a depth; deep, as a block down to a depth and then linearly to nothing; or as a
// block from a depth (a step from none above it) down to 6 m and then linearly to nothing at 10 m. The
// head carries a load with the movement, against it, at 45 degrees to it, or none.
//
// The reference is followed at steps of 5 % and of 1 %. Where the path is continuous the 1 % steps move
// the head by about a fifth of what the 5 % steps move it at most, and both end at one balance; there
// every run completes, its head within 1 % of the path's (as a vector, against its size) and its
// largest moment within 1 %, at 50 and 100 pile increments and first load steps of 5 % and 20 %, and the
// plane analysis of a problem in its plane gives the 3-D answer to 1e-3. Where the path folds (a jump of
// the head between path steps that does not shrink with the step) no state near the path balances past
// the fold, and a run must not complete without a word: it stops short of its load ("SOLUTION AT") or
// tells the fold ("THE LOAD PATH FOLDS AT ").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e/soilmove.h"
#include "support/beamsprings.h"
#include "support/processors.h"

namespace kaldo::test {
namespace {

constexpr double B = PIPE_DIAMETER;
// The stiff clay with free water: strength, effective unit weight, strain at half the strength and the
// initial modulus (kN/m3).
constexpr double STIFF_C = 100.0, STIFF_GAMMA = 9.0, STIFF_E50 = 0.005, STIFF_K = 135000.0;

enum class Profile { Linear, Deep, Block };
enum class Load { With, Against, At45, None };

struct Point {
    double x, move;  // depth below the head (m) and movement along +Y (m)
};

struct Problem {
    bool fixed = false;
    Profile profile = Profile::Deep;
    Load load = Load::None;
    double H = 0.0;     // the size of the head load, kN
    double size = 0.0;  // the movement of the block (or at the ground for the linear profile), m
    double depth = 0.0;  // where the linear profile reaches nothing, or where the block starts, m
};

std::vector<Point> profileOf(const Problem& pb) {
    switch (pb.profile) {
        case Profile::Linear: return {{0.0, pb.size}, {pb.depth, 0.0}, {40.0, 0.0}};
        case Profile::Deep: return {{0.0, pb.size}, {pb.depth, pb.size}, {pb.depth + 5.0, 0.0}, {40.0, 0.0}};
        case Profile::Block: return {{pb.depth, pb.size}, {6.0, pb.size}, {10.0, 0.0}, {40.0, 0.0}};
    }
    return {};
}

// The head load along Y and Z.
std::pair<double, double> loadOf(const Problem& pb) {
    const double d45 = std::sqrt(0.5);
    switch (pb.load) {
        case Load::With: return {pb.H, 0.0};
        case Load::Against: return {-pb.H, 0.0};
        case Load::At45: return {pb.H * d45, pb.H * d45};
        case Load::None: break;
    }
    return {0.0, 0.0};
}

std::string describe(const Problem& pb) {
    static const char* const PROFILES[] = {"linear", "deep", "block"};
    static const char* const LOADS[] = {"with", "against", "at 45 degrees to", "without load along"};
    std::ostringstream s;
    s << (pb.fixed ? "fixed" : "free") << " head, " << PROFILES[static_cast<int>(pb.profile)] << " profile "
      << pb.size << " m, depth " << pb.depth << " m, " << pb.H << " kN " << LOADS[static_cast<int>(pb.load)]
      << " the movement";
    return s.str();
}

struct PathRun {
    bool plane = false;
    int increments = 100;
    double step = 0.05;  // the first load increment
};

std::string input(const Problem& pb, const PathRun& run) {
    MovingSoilInput in;
    in.title = "Pipe in moving stiff clay with free water on its load path\n" + describe(pb) + "\n";
    in.plane = run.plane;
    in.tolerances = "1e-07 1e-09 " + num(run.step) + " 0.001";
    const auto [Hy, Hz] = loadOf(pb);
    in.givenAtPoint = pb.fixed;
    if (pb.fixed)
        // Loads X, Y, Z and the moment about X given, the rotations about Y and Z held at 0.
        in.loads = "0\n0\n0\n1 1 0 1 0 1\n0.0 0.0 0.0 " + num(Hy) + " 0.0 0.0\n0.0 " + num(Hz) +
                   " 0.0 0.0 0.0 0.0\n0.0 0.0 0.0\n";
    else
        in.loads = capLoads(Hy, Hz);
    in.increments = run.increments;
    in.layers = {SoilLayer{2, 0.0, 40.0, "9 100 0 " + num(STIFF_K) + " 0 0.005 0 0 0"}};
    for (const Point& p : profileOf(pb)) in.movement.push_back({p.x, p.move, 0.0});
    return movingSoilInput(in);
}

double profileAt(const std::vector<Point>& pts, double x) {
    if (x < pts.front().x) return 0.0;
    for (std::size_t k = 1; k < pts.size(); ++k)
        if (x <= pts[k].x)
            return pts[k - 1].move + (x - pts[k - 1].x) * (pts[k].move - pts[k - 1].move) / (pts[k].x - pts[k - 1].x);
    return pts.back().move;
}

// The reference followed along the load path in the given number of steps, with the head after each.
struct Path {
    SpringPileResult end;
    std::vector<std::pair<double, double>> heads;
    // The largest move of the head between two steps of the path, the first step's included.
    double largestJump() const {
        double jump = 0.0, y = 0.0, z = 0.0;
        for (const auto& [hy, hz] : heads) {
            jump = std::max(jump, std::hypot(hy - y, hz - z));
            y = hy, z = hz;
        }
        return jump;
    }
};

Path follow(const Problem& pb, int steps) {
    SpringPile pile;
    pile.length = PIPE_LENGTH;
    pile.EI = PIPE_EI;
    pile.elements = 100;
    stiffClayWaterSprings(pile, STIFF_C, STIFF_GAMMA, STIFF_E50, STIFF_K, B);
    const std::vector<Point> pts = profileOf(pb);
    pile.ys = [pts](double x) { return profileAt(pts, x); };
    for (const Point& p : pts) pile.breaks.push_back(p.x);
    std::tie(pile.Hy, pile.Hz) = loadOf(pb);
    pile.fixedHead = pb.fixed;
    Path path;
    path.end = followSpringPile(pile, steps, &path.heads);
    return path;
}

double largestMoment(const SpringPileResult& r) { return *std::max_element(r.m.begin(), r.m.end()); }

struct Row {
    Problem pb;
    std::vector<PathRun> runs;
    bool folds = false;  // the path folds (as the reference itself shows, below)
};

// The runs of a problem: 3-D and plane (the plane where the load lies in it) at the given increments,
// each at a first load step of 5 %, and where the step matters at 20 % too.
std::vector<PathRun> runsOf(const Problem& pb, std::vector<int> increments, bool steps, bool plane = true) {
    std::vector<PathRun> runs;
    for (const bool inPlane : {false, true}) {
        if (inPlane && (!plane || pb.load == Load::At45)) continue;
        for (const int n : increments) {
            runs.push_back({inPlane, n, 0.05});
            if (steps) runs.push_back({inPlane, n, 0.2});
        }
    }
    return runs;
}

// The table. The free head against the load left the path in the plane at 50 increments (its pile's
// secant iteration did not close on the softening curves at 90 %, and the step's retry landed on the far
// side); the fixed head against it reached another balance of the pile in the plane at 50 increments
// (the plane's pile started from another shape). The free head loaded with the movement snaps through
// (the head jumps some 0.11 m between steps of 1 % as between steps of 5 %), so does the free head
// against the load where the soil moves to nothing at 6 m (to the far side, 0.25 m), and the block from 3.2 m
// under a fixed head and from 3.7 m under a free head fold; the fixed head's plane run stops at the fold
// only after a long search of its cut steps, and is read in 3-D alone.
std::vector<Row> table() {
    std::vector<Row> rows;
    auto add = [&rows](const Problem& pb, std::vector<int> increments, bool steps, bool plane = true,
                       bool folds = false) { rows.push_back({pb, runsOf(pb, increments, steps, plane), folds}); };
    add({false, Profile::Deep, Load::Against, 300.0, 0.25, 5.0}, {50, 100}, true);
    add({true, Profile::Deep, Load::Against, 300.0, 0.25, 5.0}, {50, 100}, false);
    add({false, Profile::Deep, Load::With, 300.0, 0.25, 5.0}, {100}, false, true, true);
    add({true, Profile::Deep, Load::With, 300.0, 0.25, 5.0}, {100}, false);
    add({true, Profile::Deep, Load::At45, 300.0, 0.25, 5.0}, {100}, false);
    add({false, Profile::Linear, Load::Against, 300.0, 0.25, 10.0}, {50}, false);
    add({false, Profile::Linear, Load::Against, 300.0, 0.25, 6.0}, {100}, false, true, true);
    add({true, Profile::Linear, Load::None, 0.0, 0.25, 8.0}, {100}, false);
    add({true, Profile::Block, Load::None, 0.0, 0.05, 2.5}, {100}, false);
    add({true, Profile::Block, Load::None, 0.0, 0.05, 3.2}, {100}, false, false, true);
    add({false, Profile::Block, Load::None, 0.0, 0.05, 3.7}, {100}, false, true, true);
    return rows;
}

struct Outcome {
    Path coarse, fine;
    std::vector<PileAnalysis> runs;
};

constexpr int PARTS = 3;

class SoilPathReference : public ::testing::TestWithParam<int> {};

// Every row of the part: the reference at 5 % and 1 % steps and the runs of the row, side by side on at
// most two processors (each run of the host is one thread: one pile).
TEST_P(SoilPathReference, EveryContinuousPathCompletesAtTheBeamFollowedAlongItAndAFoldIsNeverSilent) {
    std::vector<Row> rows;
    const std::vector<Row> all = table();
    for (std::size_t r = static_cast<std::size_t>(GetParam()); r < all.size(); r += PARTS) rows.push_back(all[r]);
    std::vector<Outcome> outcomes(rows.size());
    std::vector<std::pair<std::size_t, int>> jobs;  // (row, run) with run -1 for the references
    for (std::size_t r = 0; r < rows.size(); ++r) {
        outcomes[r].runs.resize(rows[r].runs.size());
        jobs.emplace_back(r, -1);
        for (std::size_t k = 0; k < rows[r].runs.size(); ++k) jobs.emplace_back(r, static_cast<int>(k));
    }
    sideBySide(
        jobs.size(),
        [&](std::size_t j) {
            const auto [r, k] = jobs[j];
            Outcome& o = outcomes[r];
            if (k < 0) {
                o.coarse = follow(rows[r].pb, 20);
                o.fine = follow(rows[r].pb, 100);
            } else {
                o.runs[static_cast<std::size_t>(k)] = analysePile(input(rows[r].pb, rows[r].runs[static_cast<std::size_t>(k)]));
            }
        },
        2);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const Outcome& o = outcomes[r];
        SCOPED_TRACE(describe(row.pb));
        ASSERT_TRUE(o.fine.end.converged && o.coarse.end.converged);
        const double fy = o.fine.end.y[0], fz = o.fine.end.z[0], fm = largestMoment(o.fine.end);
        // A continuous path: the 1 % steps move the head by well under what the 5 % steps do, and both
        // end at one balance.
        const bool folds = o.fine.largestJump() > 0.5 * o.coarse.largestJump();
        ASSERT_EQ(folds, row.folds) << "largest jumps of the head " << o.coarse.largestJump() << " and "
                                    << o.fine.largestJump() << " m at steps of 5 % and 1 %";
        if (!folds) {
            EXPECT_LE(std::hypot(o.coarse.end.y[0] - fy, o.coarse.end.z[0] - fz), 0.002 * std::hypot(fy, fz));
            EXPECT_NEAR(largestMoment(o.coarse.end), fm, 0.002 * fm);
        }
        for (std::size_t k = 0; k < row.runs.size(); ++k) {
            const PathRun& run = row.runs[k];
            const PileAnalysis& a = o.runs[k];
            SCOPED_TRACE(std::string(run.plane ? "plane, " : "3-D, ") + std::to_string(run.increments) +
                         " increments, first step " + std::to_string(run.step));
            const bool told = a.cst.find("THE LOAD PATH FOLDS AT ") != std::string::npos;
            if (folds) {
                // Stopped short of the load, or completed with the fold told.
                const bool stopped = a.exit != 0 && a.cst.find("SOLUTION AT") != std::string::npos;
                EXPECT_TRUE(stopped || told) << "exit " << a.exit;
                continue;
            }
            ASSERT_EQ(a.exit, 0) << a.runtime.substr(0, 3000);
            EXPECT_FALSE(told);
            const double y = a.headY(), z = run.plane ? 0.0 : a.headZ(), m = a.largest(run.plane ? 9 : 11);
            EXPECT_LE(std::hypot(y - fy, z - fz), 0.01 * std::hypot(fy, fz))
                << "head (" << y << ", " << z << ") against the path's (" << fy << ", " << fz << ")";
            EXPECT_NEAR(m, fm, 0.01 * fm) << "largest moment";
            if (!run.plane) continue;
            // The plane's twin of the 3-D run at the same increments and first step.
            for (std::size_t t = 0; t < row.runs.size(); ++t) {
                const PathRun& twin = row.runs[t];
                if (twin.plane || twin.increments != run.increments || twin.step != run.step) continue;
                const PileAnalysis& b = o.runs[t];
                EXPECT_NEAR(y, b.headY(), 1e-3 * std::fabs(b.headY())) << "the plane's head against the 3-D";
                EXPECT_NEAR(m, b.largest(11), 1e-3 * b.largest(11)) << "the plane's largest moment against the 3-D";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, SoilPathReference, ::testing::Range(0, PARTS));

}  // namespace
}  // namespace kaldo::test
