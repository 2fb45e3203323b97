// End to end: a free pile loaded only by soil movement. One 610 mm steel pipe, 15 m long in 60
// increments, fixed to a cap that carries no load, in a linear soil of Es = 20000 kPa (an elastic
// subgrade of k = 32786.9 kN/m3 on the 0.61 m diameter, or the same line as user p-y curves along the
// pile, p = 20000 y); the soil moves 50 mm at the ground, less linearly to nothing at 5 m, and stands
// still below. Three and two dimensions.
//
// Nothing holds the pile but the soil, so the soil's reactions on it balance: their resultant and their
// moment about the head vanish. The printed reaction is Es (y - ys) at every node, the sign of the
// deflection relative to the soil, as a run without movement prints Es y; the user curves load the pile
// with the moving soil as the layer does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/soilmove.h"
#include "support/pilefile.h"

namespace kaldo::test {
namespace {

constexpr double ES = 20000.0;  // kPa
constexpr double MOVE = 0.05;   // m at the ground
constexpr double DEPTH = 5.0;   // m, where the movement ends

// The free-field movement at depth x below the head (the ground).
double movementAt(double x) { return x < DEPTH ? MOVE * (1.0 - x / DEPTH) : 0.0; }

// The cross-section records of this file's 610 mm pipe.
const char* const PIPE_610 =
    "'Steel pipe 610 x 12.7 mm'\n"
    "610.0 584.6 0 0 0 0 0 0\n"
    "7.7e7 23831.0 1.0633e9 1.0633e9 0.0 1.637e5 0.0 0.0 2.0e8 0.0 0\n";

std::string input(bool plane, bool userCurves) {
    MovingSoilInput in;
    in.title = "Single 610 mm pipe pile, soil moving in the upper 5 m (SI)\nno load at the head\n";
    in.plane = plane;
    in.userCurves = userCurves ? 1 : 0;
    in.solution = "0 0 2 1 0 100 200";
    in.tolerances = "1.0E-3 1.0E-6 0.1 0.01";
    in.caseName = "Soil movement only";
    in.piles[0].pyCurveSet = userCurves ? 1 : 0;
    in.increments = 60;
    in.length = 15.0;
    in.section = PIPE_610;
    in.layers = {elasticSubgradeLayer(20.0)};
    if (userCurves) {
        std::string curves = "USER P-Y CURVES\n1\n1 4\n";
        for (const char* X : {"0.0", "5.0", "10.0", "15.0"}) curves += std::string(X) + "\n2\n0.0 0.0\n20000.0 1.0\n";
        in.userCurveSection = curves;
    }
    in.movement = {{0.0, MOVE, 0.0}, {DEPTH, 0.0, 0.0}, {15.0, 0.0, 0.0}};
    return movingSoilInput(in);
}

// The run, with the cap's (and the head's) movement along Y.
struct PileRun : PileAnalysis {
    double capY = 0.0;
};

PileRun runPile(bool plane, bool userCurves) {
    PileRun r{analysePile(input(plane, userCurves))};
    const auto cap = pileFileRowsAfter(r.pile, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    if (!cap.empty() && cap[0].size() >= 2) r.capY = cap[0][1];
    return r;
}

const char* name(bool plane, bool userCurves) {
    if (plane) return userCurves ? "plane, user curves" : "plane, layer";
    return userCurves ? "3-D, user curves" : "3-D, layer";
}

TEST(SoilMovement, FreePileReactionsAreEsTimesTheDeflectionRelativeToTheSoilAndBalance) {
    for (bool plane : {false, true}) {
        for (bool userCurves : {false, true}) {
            SCOPED_TRACE(name(plane, userCurves));
            const PileRun r = runPile(plane, userCurves);
            ASSERT_EQ(r.exit, 0) << r.runtime;
            ASSERT_EQ(r.rows.size(), 61u);
            // The cap carries no load: the pile forces at the head are round-off, and so is the unbalance.
            EXPECT_EQ(r.out.find("DO NOT BALANCE"), std::string::npos) << r.out;
            EXPECT_EQ(r.runtime.find("DO NOT BALANCE"), std::string::npos);
            const double h = r.rows[1].x - r.rows[0].x;
            double force = 0.0, moment = 0.0, size = 0.0, arm = 0.0;
            for (size_t k = 0; k < r.rows.size(); ++k) {
                const AlongPileRow& row = r.rows[k];
                const double y = row.q[2], p = row.q[15], relative = y - movementAt(row.x);
                // Es (y - ys) to the printed digits (y with nine, p with eight), in its sign.
                EXPECT_NEAR(p, ES * relative, 1e-6 * std::fabs(ES * relative) + 1e-5) << "x = " << row.x;
                if (std::fabs(relative) > 1e-8) {
                    EXPECT_EQ(p > 0.0, relative > 0.0) << "x = " << row.x;
                }
                if (!plane) {
                    EXPECT_NEAR(row.q[17], std::fabs(p), 1e-6 * std::fabs(p) + 1e-5) << "x = " << row.x;
                }
                // The trapezoid rule of the pile's own equations: half an increment at head and tip.
                const double w = (k == 0 || k + 1 == r.rows.size()) ? 0.5 * h : h;
                force += w * p;
                moment += w * p * row.x;
                size += w * std::fabs(p);
                arm += w * std::fabs(p) * row.x;
            }
            // The reactions of 448 kN in all, over some 2300 kN m of moment, sum to nothing but the
            // printed digits.
            EXPECT_NEAR(force, 0.0, 1e-6 * size);
            EXPECT_NEAR(moment, 0.0, 1e-6 * arm);
            EXPECT_GT(size, 400.0);
        }
    }
}

// The same soil as user p-y curves along the pile: the soil movement pushes the pile as the layer's
// does. The free pile moves with the soil near the top and rotates: 46.675 mm at the head.
TEST(SoilMovement, UserCurvesAlongThePileAreLoadedAsTheLayerIs) {
    for (bool plane : {false, true}) {
        SCOPED_TRACE(plane ? "plane" : "3-D");
        const PileRun layer = runPile(plane, false), user = runPile(plane, true);
        ASSERT_EQ(layer.exit, 0) << layer.runtime;
        ASSERT_EQ(user.exit, 0) << user.runtime;
        EXPECT_GT(layer.capY, 0.04);
        EXPECT_NEAR(user.capY, layer.capY, 1e-3 * layer.capY);
        ASSERT_EQ(user.rows.size(), layer.rows.size());
        const double largest = layer.largest(9);
        EXPECT_GT(largest, 300.0) << "kN m: the movement bends the pile";
        for (size_t k = 0; k < user.rows.size(); ++k) {
            EXPECT_NEAR(user.rows[k].q[2], layer.rows[k].q[2], 1e-3 * layer.capY)
                << "deflection, x = " << user.rows[k].x;
            EXPECT_NEAR(user.rows[k].q[9], layer.rows[k].q[9], 1e-3 * largest) << "moment, x = " << user.rows[k].x;
        }
    }
}

}  // namespace
}  // namespace kaldo::test
