// The p- and y-multipliers shape the curve the analysis uses as the listing shows it: the curve stretched
// along y by YMUL and scaled in p by PMUL, on every branch (weak rock's line included), for several
// criteria; and the Matlock soft clay pile of Lake Austin with YMUL 2 against the
// curve worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "soil/pymodel.h"

namespace kaldo::test {
namespace {

class Multipliers : public PyModel {
protected:
    // A pile of 240 in in 10 increments of 24 in, b = 12 in, head at the ground surface, in one layer of
    // the criterion with values every one of them can use (node 3 lies 48 in down, inside the layer).
    void build(int code) {
        propertySet(1, 240.0, 10, 12.0);
        pile(1, 1, 0.0, 0.0);
        const SoilRow row = code == 9 || code == 6
                                ? SoilRow{.gamma = 0.04, .c = 1000.0, .e50 = 0.0005, .j = 50.0}
                                : SoilRow{.gamma = 0.04, .c = 5.0, .phi = PHI30, .e50 = 0.01, .k = 100.0};
        soil({uniform(code, 0.0, 600.0, row)});
        SOILPRF.ER(1) = SOILPRF.ER(2) = 1e5;  // the rock's modulus (weak rock)
        layOut(1);
    }
    // The listed points (YMUL y, PMUL p(y)) of node 3 at the curve's own deflections ys.
    std::vector<std::pair<double, double>> listed(int code, const std::vector<double>& ys) {
        fileListing(1, 3, {});
        PYMODE.NPYPT = static_cast<int>(ys.size());
        for (size_t i = 0; i < ys.size(); ++i) OPTCRV.CRVPYDEF(static_cast<int>(i) + 1) = ys[i];
        EXPECT_EQ(evaluate(1), 0);
        std::vector<std::pair<double, double>> out;
        for (size_t i = 0; i < ys.size(); ++i)
            out.emplace_back(PYPLOT.PLY(static_cast<int>(i) + 1), PYPLOT.PLP(static_cast<int>(i) + 1));
        // Back to the analysis: the pile's own layer table and the evaluation mode.
        CTLIN.KPYOP = 0;
        PYMODE.PYPRTMODE = 0;
        PYMODE.PYFILEMODE = 0;
        PYMODE.NPYPT = 0;
        build(code);
        return out;
    }
};

// At every listed deflection the analysis takes the listed reaction, and its secant is that reaction
// over the deflection; the last deflection of each list lies on the curve's plateau (or its residual).
TEST_F(Multipliers, TheAnalysisUsesTheListedCurve) {
    struct Case {
        int code;
        const char* name;
        std::vector<double> ys;  // the curve's own deflections, to the plateau
    };
    const Case cases[] = {
        {1, "soft clay", {0.03, 0.3, 0.9, 2.4, 10.0}},              // y50 = 0.3 in: pu from 8 y50
        {3, "stiff clay without free water", {0.012, 0.12, 1.0, 10.0}},
        {4, "sand", {1e-5, 0.1, 0.2, 1.0, 10.0}},                   // b / 60 = 0.2, 3 b / 80 = 0.45
        {6, "vuggy limestone", {0.002, 0.0048, 0.02, 1.0}},         // lines to 0.0288 in, then residual
        {9, "weak rock", {1e-4, 0.0015, 0.006, 0.5}},               // ya = 1.7e-4 in, pur from 16 yrm
        {12, "elastic subgrade", {0.01, 0.04, 1.0}},                // c / k = 0.05 in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.code);
        PILEFAC.PMUL(1) = 0.5;
        PILEFAC.YMUL(1) = 2.0;
        const auto points = listed(c.code, c.ys);
        PILEFAC.PMUL(1) = 0.5;
        PILEFAC.YMUL(1) = 2.0;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto [yl, pl] = points[i];
            EXPECT_TRUE(near(yl, 2.0 * c.ys[i], 1e-15)) << "listed y at " << c.ys[i];
            const Spring sp = at(1, 3, yl);
            EXPECT_TRUE(near(-sp.p, pl, 1e-12)) << "p at y = " << yl;
            EXPECT_TRUE(near(sp.Es, pl / yl, 1e-12)) << "Es at y = " << yl;
        }
    }
}

// Weak rock's line carries the multipliers as the branch above it does: the curve the analysis uses is
// continuous where they meet (ya = 1.71e-4 in at node 3, the line 5e7 lb/in2 there), and a pile at rest
// starts from the line's multiplied modulus.
TEST_F(Multipliers, WeakRockIsContinuousAtTheEndOfItsLine) {
    build(9);
    PILEFAC.PMUL(1) = 0.58;
    const double ar = 1.0 - 50.0 * s(1.0f / 150.0f);
    const double pur = s(10.4f) * ar * 500.0 * 12.0;
    const double ya = std::pow(0.5 * pur / std::pow(0.006, 0.25) / 5e7, 4.0 / 3.0);
    const Spring below = at(1, 3, ya * (1.0 - 1e-9)), above = at(1, 3, ya * (1.0 + 1e-9));
    EXPECT_TRUE(near(below.Es, 0.58 * 5e7, 1e-12));
    EXPECT_TRUE(near(above.Es, below.Es, 1e-6));
    EXPECT_TRUE(near(above.p, below.p, 1e-6));
    EXPECT_TRUE(near(at(1, 3, 0.0).Es, 0.58 * 5e7, 1e-12));
}

// The Lake Austin soft clay pile (Matlock static): a 324 mm pipe in clay of c = 38.3 kPa, gamma' = 10
// kN/m3, E50 = 0.012, with YMUL 2. At the node 2.048 m down:
//   pu = (3 + 10 * 2.048 / 38.3 + 0.5 * 2.048 / 0.324) * 38.3 * 0.324 = 83.08 kN/m,
//   y50 = 2.5 * 0.012 * 0.324 = 0.00972 m.
// Stretched by 2 the curve is 0.5 pu (y / (2 y50))^(1/3) up to its plateau pu from 16 y50: 0.5 pu at
// 2 y50, pu at 16 y50 and beyond (the curve squashed in p instead reached only pu / 2 = 41.5 kN/m).
TEST_F(Multipliers, LakeAustinSoftClayWithTheDeflectionsDoubled) {
    si();
    propertySet(1, 8.192, 32, 0.324);  // node 9 at 8 increments of 0.256 m: 2.048 m
    pile(1, 1, 0.0, 0.0);
    soil({uniform(1, 0.0, 20.0, {.gamma = 10.0, .c = 38.3, .e50 = 0.012})});
    layOut(1);
    PILEFAC.YMUL(1) = 2.0;
    const double pu = (3.0 + 10.0 * 2.048 / 38.3 + 0.5 * 2.048 / 0.324) * 38.3 * 0.324;
    const double y50 = 2.5 * 0.012 * 0.324;
    EXPECT_NEAR(pu, 83.08, 0.01);
    struct Case {
        double y, p;
    };
    const Case cases[] = {
        {2.0 * y50, 0.5 * pu},
        {6.0 * y50, 0.5 * pu * std::cbrt(3.0)},
        {16.0 * y50, pu},
        {0.5, pu},
    };
    for (const Case& c : cases) {
        const Spring sp = at(1, 9, c.y);
        EXPECT_TRUE(near(-sp.p, c.p, 1e-7)) << "y = " << c.y;
        EXPECT_TRUE(near(sp.Es, c.p / c.y, 1e-7)) << "y = " << c.y;
    }
}

}  // namespace
}  // namespace kaldo::test
