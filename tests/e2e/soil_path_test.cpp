// End to end: the load path of a pile in moving soil on curves that soften past their peak (stiff clay
// with free water), where one load level has several equilibria: the pile riding with the soil, or
// pushed by its load through the soil to the other side. The analysis moves the soil with the load
// level, so the answer is the state the load path reaches from no load and no movement; whatever the
// load increment, in three dimensions and in the plane, a run reports that one state.
//
// One 610 mm steel pipe, 18.288 m long in 100 increments, under a rigid cap: a free head or a fixed one
// (the cap's rotation held at the origin); the soil moves 250 mm down to 5 m, less linearly to nothing at
// 10 m; 300 kN at the head against the movement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/soilmove.h"
#include "support/pilefile.h"

namespace kaldo::test {
namespace {

struct Problem {
    bool fixed = false;
    bool plane = false;
    double H = 0.0;  // the load at the head along Y, kN (the soil moves along +Y)
    double step = 0.05;  // the first load increment
    // The soil's movement: 250 mm down to 5 m, less linearly to nothing at 10 m, unless a block is given.
    std::vector<MovementPoint> movement{{0.0, 0.25, 0.0}, {5.0, 0.25, 0.0}, {10.0, 0.0, 0.0}, {40.0, 0.0, 0.0}};
};

// A block of soil moving 50 mm from the depth top (a step from none above it) down to 6 m, less linearly
// to nothing at 10 m.
std::vector<MovementPoint> block(double top) {
    return {{top, 0.05, 0.0}, {6.0, 0.05, 0.0}, {10.0, 0.0, 0.0}, {40.0, 0.0, 0.0}};
}

// The share of the load named by the fold line of a report, or by its partial-load warning; NaN without.
double namedShare(const std::string& out, const std::string& lead) {
    const std::size_t at = out.find(lead);
    return at == std::string::npos ? NAN : std::stod(out.substr(at + lead.size()));
}
constexpr const char* FOLD_LINE = "THE LOAD PATH FOLDS AT ";

std::string input(const Problem& pb) {
    MovingSoilInput in;
    in.title = "Pipe in moving stiff clay with free water\nthe soil and the load go up together\n";
    in.plane = pb.plane;
    in.tolerances = "1e-07 1e-09 " + num(pb.step) + " 0.001";
    in.givenAtPoint = pb.fixed;
    if (pb.fixed) {
        // Loads X, Y, Z and the moment about X given, the rotations about Y and Z held at 0: the pairs
        // (displacement, load) of X, Y and rotation Z, then of Z, rotation Y and rotation X.
        in.loads = "0\n0\n0\n1 1 0 1 0 1\n0.0 0.0 0.0 " + num(pb.H) + " 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0\n";
    } else {
        in.loads = capLoads(pb.H, 0.0);
    }
    in.increments = 100;
    in.layers = {SoilLayer{2, 0.0, 40.0, "9 100 0 135000 0 0.005 0 0 0"}};
    in.movement = pb.movement;
    return movingSoilInput(in);
}

double largestMoment(const PileAnalysis& a, bool plane) { return a.largest(plane ? 9 : 11); }

// Every run of a problem, in both analyses and at first increments of 5 % and 20 %, completes at
// one state: the head within 1 % of the others' and on the side where the soil carries it (the pile
// starts by riding with the soil, and the path goes on from there without a break), the largest moment
// within 1 %. The free head against the load once left the path at 75 % in the plane and completed at
// -219 mm against +266 mm.
TEST(SoilPath, OneAnswerWhateverTheIncrementInBothAnalyses) {
    struct Case {
        bool fixed;
        double H;
    };
    for (const Case c : {Case{false, -300.0}, Case{true, -300.0}}) {
        std::vector<double> heads, moments;
        for (const bool plane : {false, true}) {
            for (const double step : {0.05, 0.2}) {
                const Problem pb{c.fixed, plane, c.H, step};
                SCOPED_TRACE((c.fixed ? "fixed head, " : "free head, ") + std::to_string(c.H) + " kN, " +
                             (plane ? "plane" : "3-D") + ", first step " + std::to_string(step));
                const PileAnalysis a = analysePile(input(pb));
                // Exit 0: the case carried its whole load.
                ASSERT_EQ(a.exit, 0);
                heads.push_back(a.headY());
                moments.push_back(largestMoment(a, plane));
                EXPECT_GT(heads.back(), 0.0);
                EXPECT_EQ(a.out.find(FOLD_LINE), std::string::npos);
            }
        }
        for (std::size_t i = 1; i < heads.size(); ++i) {
            EXPECT_NEAR(heads[i], heads[0], 0.01 * std::fabs(heads[0])) << "run " << i;
            EXPECT_NEAR(moments[i], moments[0], 0.01 * moments[0]) << "run " << i;
        }
    }
}

// Where the soil moves as a block from a depth the path can fold: past a load share no state near it
// balances (a fixed head with no load, the block from 3.2 m: at 70.16 % with the head at 2.41 mm; a free
// head, the block from 3.7 m: near 96 %). Both analyses stop there, at the same share within a per cent
// of the fold (the last level before it, found by cutting the step), keep that state as a partial
// solution and name the share in the fold line; the three-dimensional analysis once jumped to the
// branch where the pile rides with the block and completed, the plane ran its iterations out at every
// cut. Blocks from other depths, whose paths are continuous, complete without the line in both.
TEST(SoilPath, AFoldStopsBothAnalysesAtOneShareAndAContinuousPathDoesNot) {
    struct Case {
        bool fixed;
        double top;
        double fold;  // the share where the path folds, %; 0 for a continuous path
    };
    for (const Case c : {Case{true, 3.2, 70.16}, Case{false, 3.7, 96.0}, Case{true, 2.5, 0.0},
                         Case{true, 5.5, 0.0}}) {
        std::vector<double> stops;
        for (const bool plane : {false, true}) {
            Problem pb{c.fixed, plane, 0.0};
            pb.movement = block(c.top);
            SCOPED_TRACE((c.fixed ? "fixed head, block from " : "free head, block from ") + std::to_string(c.top) +
                         (plane ? " m, plane" : " m, 3-D"));
            const PileAnalysis a = analysePile(input(pb));
            const double told = namedShare(a.out, FOLD_LINE);
            if (c.fold == 0.0) {
                EXPECT_EQ(a.exit, 0);
                EXPECT_TRUE(std::isnan(told));
                continue;
            }
            // "2 SOLUTION AT x %": the results are for the share reached, the one the fold line names.
            EXPECT_EQ(a.exit, 5);
            const double reached = namedShare(a.out, "RESULTS ARE FOR ");
            EXPECT_NEAR(told, reached, 0.005);
            EXPECT_NEAR(reached, c.fold, 1.0);
            stops.push_back(reached);
        }
        if (stops.size() == 2) EXPECT_NEAR(stops[0], stops[1], 0.5);
    }
}

}  // namespace
}  // namespace kaldo::test
