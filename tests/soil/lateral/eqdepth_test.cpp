// Equivalent depth in layered soil: a two-layer soft clay case worked by hand through the integrated
// ultimate resistance of the upper layer (a head buried below the ground included), the closed-form rules
// at their thresholds, the value kept while the loading stays and formed again under the other loading,
// and a depth that cannot be formed (never kept; the true depth of the layer top
// stands in).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "soil/pymodel.h"

namespace kaldo::test {
namespace {

// The depth-to-diameter ratios of the sand tables (not read by the clay rules).
constexpr double XB[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};

// Pile: head at the ground surface X = 0, 240 in in 10 increments of 24 in, b = 12 in. Layer 1 (soft
// clay with J = 0.5 from the profile, code 13) from 0 to 96: c = 5 psi, gamma' = 0.03 pci; layer 2 (soft
// clay, code 1) from 96 down: c = 10 psi, gamma' = 0.03 pci. Nodes 1..4 lie in layer 1, 5..11 in layer 2.
class EquivalentDepth : public PyModel {
protected:
    void build(double c2 = 10.0, double j2 = 0.0, int code2 = 1) {
        propertySet(1, 240.0, 10, 12.0);
        pile(1, 1, 0.0, 0.0);
        soil({uniform(13, 0.0, 96.0, {.gamma = 0.03, .c = 5.0, .e50 = 0.01, .j = 0.5}),
              uniform(code2, 96.0, 600.0, {.gamma = 0.03, .c = c2, .e50 = 0.01, .j = j2})});
        layOut(1);
    }
};

TEST_F(EquivalentDepth, TwoLayerSoftClayByHand) {
    build();
    ASSERT_EQ(PYDRV.LNFIRST(1, 2), 5);
    ASSERT_EQ(evaluate(1), 0);

    // Layer 1 under static loading: pu(x) = (0.5 x / 12 + 3 + 0.03 x / 5) * 5 * 12 = 180 + 2.86 x, a
    // straight line, which the trapezoids from the ground through the nodes to the layer's bottom at 96
    // integrate exactly: F = 180 * 96 + 1.43 * 96^2 = 30458.88 (the bottom read 1e-6 above it: 1e-8).
    const double F = 30458.88;
    EXPECT_TRUE(near(PYDRV.PUINT(1, 1), F, 1e-8));
    // Layer 2 at its top (x = 96): xr = 720 / (5 + 0.36) = 134.33 > 96, so no crossing; a = 2.68,
    // d = 360, Fr = (a xr + d) xr = 720 xr > F: the root of a X^2 + d X = F.
    const double root = (std::sqrt(360.0 * 360.0 + 4.0 * 2.68 * F) - 360.0) * 0.5 / 2.68;
    EXPECT_NEAR(root, 58.8369, 1e-4);
    EXPECT_TRUE(near(PYDRV.EQDEP(1, 2), root, 1e-8));

    // The wedge below layer 2's top measures from it: at node 6 (x = 120) x_e = root + 24, and at the
    // deflection y50 = 0.3 the reaction is pu / 2 with pu = (0.5 x_e / 12 + 3 + 0.03 * 120 / 10) * 120.
    y(6) = 0.3;
    ASSERT_EQ(evaluate(1), 0);
    const double pu = (0.5 * (root + 24.0) / 12.0 + 3.0 + 0.03 * 120.0 / 10.0) * 120.0;
    EXPECT_TRUE(near(-p(6), 0.5 * pu, 1e-8));
}

TEST_F(EquivalentDepth, StraightResistanceIsSummedExactlyWhereverTheBoundaryFalls) {
    // The upper layer's pu = 180 + 2.86 x is a straight line: the trapezoids from the ground through the
    // nodes to the layer's bottom, read there, give its integral 180 B + 1.43 B^2 at every mesh, with the
    // bottom on a node or between two.
    for (const double B : {90.0, 96.0}) {
        for (const int n : {10, 25, 100}) {
            SCOPED_TRACE("bottom " + std::to_string(B) + ", " + std::to_string(n) + " increments");
            SetUp();
            propertySet(1, 240.0, n, 12.0);
            pile(1, 1, 0.0, 0.0);
            soil({uniform(13, 0.0, B, {.gamma = 0.03, .c = 5.0, .e50 = 0.01, .j = 0.5}),
                  uniform(1, B, 600.0, {.gamma = 0.03, .c = 10.0, .e50 = 0.01})});
            layOut(1);
            ASSERT_EQ(evaluate(1), 0);
            EXPECT_TRUE(near(PYDRV.PUINT(1, 1), 180.0 * B + 1.43 * B * B, 1e-8)) << PYDRV.PUINT(1, 1);
        }
    }
}

TEST_F(EquivalentDepth, BelongsToTheLoadingItWasFormedWith) {
    // Under cyclic loading the upper soft clay resists 0.72 pu: F = 0.72 * 30458.88, below the lower
    // layer's cyclic threshold 0.72 Fr, so its depth is the root of a X^2 + d X = F (a = 2.68, d = 360).
    const double Fc = s(0.72f) * 30458.88;
    const double cyclicRoot = (std::sqrt(360.0 * 360.0 + 4.0 * 2.68 * Fc) - 360.0) * 0.5 / 2.68;
    const double staticRoot = (std::sqrt(360.0 * 360.0 + 4.0 * 2.68 * 30458.88) - 360.0) * 0.5 / 2.68;
    // The springs at a deflected shape, under cyclic loading in a run of its own.
    auto deflect = [&] {
        for (int j = 1; j <= 11; ++j) y(j) = 0.05 * (12 - j);
    };
    build();
    CTLPAR.KSTATIC = 0;
    deflect();
    ASSERT_EQ(evaluate(1), 0);
    const double alone = PYDRV.EQDEP(1, 2);
    EXPECT_TRUE(near(alone, cyclicRoot, 1e-8)) << alone;
    const NodeArray EsAlone = Es, pAlone = p;

    // The same cyclic evaluation after a static one forms its own depth and gives the same springs, bit
    // for bit; a static one after it takes the static depth again.
    SetUp();
    build();
    deflect();
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_TRUE(near(PYDRV.EQDEP(1, 2), staticRoot, 1e-8));
    CTLPAR.KSTATIC = 0;
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_EQ(PYDRV.EQDEP(1, 2), alone);
    EXPECT_TRUE(near(PYDRV.PUINT(1, 1), Fc, 1e-8));
    for (int j = 1; j <= 11; ++j) {
        EXPECT_EQ(Es(j), EsAlone(j)) << "node " << j;
        EXPECT_EQ(p(j), pAlone(j)) << "node " << j;
    }
    CTLPAR.KSTATIC = 1;
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_TRUE(near(PYDRV.EQDEP(1, 2), staticRoot, 1e-8));

    // Within one loading the depth is kept: a stronger upper layer afterwards changes nothing, and with
    // no depth left to form the upper layer's resistance is not summed again.
    SOILPRF.CU(1) = SOILPRF.CU(2) = 8.0;
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_TRUE(near(PYDRV.EQDEP(1, 2), staticRoot, 1e-8));
    EXPECT_TRUE(near(PYDRV.PUINT(1, 1), 30458.88, 1e-8));
}

TEST_F(EquivalentDepth, SoilAboveABuriedHeadResistsAsTheRestOfTheLayer) {
    // The head at X = 0 lies 30 in below the ground (X = -30); the upper layer (code 13, c = 5 psi,
    // gamma' = 0.03 pci, J = 0.5, b = 12 in) reaches from the ground to X = 90, where x = 120 below the
    // ground. Its pu(x) = 180 + 2.86 x is straight (below 9 c b = 540 down to x = 125.9), so the
    // trapezoids from the ground through the points of the node spacing above the head and through the
    // nodes integrate it exactly, at every mesh: F = 180 * 120 + 1.43 * 120^2 = 42192. (A triangle of
    // the head's pu over the 30 in above it gave 3987 there instead of 180 * 30 + 1.43 * 900 = 6687.)
    const double F = 42192.0;
    // The lower layer's top at x = 120 lies above its transition depth 134.33: the root of
    // a X^2 + d X = F.
    const double root = (std::sqrt(360.0 * 360.0 + 4.0 * 2.68 * F) - 360.0) * 0.5 / 2.68;
    for (const int n : {10, 25, 100}) {
        SCOPED_TRACE(std::to_string(n) + " increments");
        SetUp();
        propertySet(1, 240.0, n, 12.0);
        pile(1, 1, 0.0, -30.0);
        soil({uniform(13, -30.0, 90.0, {.gamma = 0.03, .c = 5.0, .e50 = 0.01, .j = 0.5}),
              uniform(1, 90.0, 600.0, {.gamma = 0.03, .c = 10.0, .e50 = 0.01})});
        layOut(1);
        ASSERT_EQ(evaluate(1), 0);
        EXPECT_TRUE(near(PYDRV.PUINT(1, 1), F, 1e-8)) << PYDRV.PUINT(1, 1);
        EXPECT_TRUE(near(PYDRV.EQDEP(1, 2), root, 1e-8)) << PYDRV.EQDEP(1, 2);
    }

    // A head buried below the whole upper layer (X = -30 to -10, x = 0 to 20), in the lower one: the
    // upper layer's resistance is all above the head, F = 180 * 20 + 1.43 * 400 = 4172, and the lower
    // layer's depth at its top (x = 20) the root for it.
    SetUp();
    propertySet(1, 240.0, 10, 12.0);
    pile(1, 1, 0.0, -30.0);
    soil({uniform(13, -30.0, -10.0, {.gamma = 0.03, .c = 5.0, .e50 = 0.01, .j = 0.5}),
          uniform(1, -10.0, 600.0, {.gamma = 0.03, .c = 10.0, .e50 = 0.01})});
    layOut(1);
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_TRUE(near(PYDRV.PUINT(1, 1), 4172.0, 1e-8)) << PYDRV.PUINT(1, 1);
    EXPECT_TRUE(near(PYDRV.EQDEP(1, 2), (std::sqrt(360.0 * 360.0 + 4.0 * 2.68 * 4172.0) - 360.0) * 0.5 / 2.68, 1e-8))
        << PYDRV.EQDEP(1, 2);
}

TEST_F(EquivalentDepth, SameCriterionOrCrossingGivesTheTrueDepth) {
    // The same code above and below: the true depth of the layer top.
    build(10.0, 0.5, 13);
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_EQ(PYDRV.EQDEP(1, 2), 96.0);
    // A weak lower layer: xr = 6 * 1 * 12 / (0.36 + 0.5) = 83.7 < 96, the node is below its transition
    // depth.
    SetUp();
    build(1.0);
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_EQ(PYDRV.EQDEP(1, 2), 96.0);
}

// The closed-form rules on their own, with F given through PUINT of the layers above.
class EquivalentDepthRule : public PyModel {
protected:
    double depth(int code, double F, double b, double c, double ca, double g, double J = 0.5) {
        SOILLAY.NLAYER = 3;
        SOILLAY.LCRIT(3) = code;
        PYDRV.PUINT(1, 1) = 0.25 * F;
        PYDRV.PUINT(1, 2) = 0.75 * F;
        PYDRV.EQDEP(1, 3) = -1.0;
        EXPECT_TRUE(PYEQDEPTH(1, 3, 1, b, c, ca, g, 0, 0, 0, 0, 0, 0, 100.0, J, XB));
        return PYDRV.EQDEP(1, 3);
    }
};

TEST_F(EquivalentDepthRule, SoftClayThresholdAndExtension) {
    // b = 12, c = 10, gamma = 0.03: xr = 720 / 5.36, a = 2.68, d = 360, Fr = 720 xr, pmax = 1080.
    const double xr = 720.0 / 5.36, Fr = 720.0 * xr;
    EXPECT_EQ(depth(1, 0.0, 12, 10, 0, 0.03), 0.0);  // nothing above: the ground surface
    EXPECT_TRUE(near(depth(1, Fr, 12, 10, 0, 0.03), xr, 1e-12));  // F = Fr takes the root: xr itself
    EXPECT_TRUE(near(depth(1, Fr + 2160.0, 12, 10, 0, 0.03), xr + 2.0));
    // Cyclic loading: the threshold and the deep resistance at 0.72, the root without it.
    CTLPAR.KSTATIC = 0;
    const double c72 = s(0.72f);
    EXPECT_TRUE(near(depth(1, c72 * Fr + 2160.0 * c72, 12, 10, 0, 0.03), xr + 2.0));
    const double F = 10000.0;
    const double root = (std::sqrt(360.0 * 360.0 + 4.0 * 2.68 * F) - 360.0) * 0.5 / 2.68;
    EXPECT_TRUE(near(depth(1, F, 12, 10, 0, 0.03), root));
    // Codes 13 and 14 with J = 0.5 give the same depth as code 1, and so does a code without a rule.
    CTLPAR.KSTATIC = 1;
    EXPECT_TRUE(near(depth(13, Fr + 2160.0, 12, 10, 0, 0.03, 0.5), xr + 2.0));
    EXPECT_TRUE(near(depth(14, F, 12, 10, 0, 0.03, 0.5), root));
    EXPECT_TRUE(near(depth(12, F, 12, 10, 0, 0.03), root));
}

TEST_F(EquivalentDepthRule, StiffClayWithoutFreeWater) {
    // b = 12, c = 10, ca = 4, gamma = 0.03: xr = (90 - 12) * 12 / 5.36, Fr = (2.68 xr + 360) xr; below
    // it 9 c b = 1080 per unit depth.
    const double xr = 78.0 * 12.0 / 5.36, Fr = (2.68 * xr + 360.0) * xr;
    for (int code : {3, 10}) {
        EXPECT_TRUE(near(depth(code, Fr + 1080.0, 12, 10, 4, 0.03), xr + 1.0));
        EXPECT_TRUE(near(depth(code, Fr, 12, 10, 4, 0.03), xr, 1e-12));
    }
}

TEST_F(EquivalentDepthRule, ZeroDivisorKeepsNoDepth) {
    SOILLAY.NLAYER = 2;
    SOILLAY.LCRIT(2) = 1;
    PYDRV.PUINT(1, 1) = 500.0;
    // No strength and no unit weight: the transition depth has no divisor.
    EXPECT_FALSE(PYEQDEPTH(1, 2, 1, 12.0, 0.0, 0.0, 0.0, 0, 0, 0, 0, 0, 0, 50.0, 0.5, XB));
    EXPECT_EQ(PYDRV.EQDEP(1, 2), 0.0);
}

TEST_F(EquivalentDepth, NonFiniteDepthFallsBackToTheLayerTopAndIsNotKept) {
    // Modified soft clay below (code 14, k large enough not to matter) with J = -3/64, c = 8 psi and
    // gamma' = 1/32 pci throughout: J c + gamma' b = -0.375 + 0.375 = 0, so the transition depth is
    // infinite (no crossing) and the rule of codes 13 and 14 has no divisor. The wedge then measures
    // from the true depth of the layer top, 90: at node 6 (X = 120, all of its length in the layer),
    // x_e = 90 + 30 and Np = -0.046875 * 120 / 12 + 3 + 0.03125 * 120 / 8 = 3, pu = 3 * 8 * 12 = 288
    // (from a depth of 0, x_e = 30 and Np would be 3.35).
    propertySet(1, 240.0, 10, 12.0);
    pile(1, 1, 0.0, 0.0);
    soil({uniform(13, 0.0, 90.0, {.gamma = 0.03125, .c = 5.0, .e50 = 0.01, .j = 0.5}),
          uniform(14, 90.0, 600.0, {.gamma = 0.03125, .c = 8.0, .e50 = 0.01, .k = 1000.0, .j = -0.046875})});
    layOut(1);
    y(6) = 0.3;
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_TRUE(near(-p(6), 0.5 * 288.0));
    EXPECT_EQ(PYDRV.EQDEP(1, 2), 0.0);
    // Not kept: computed again at the next evaluation, with the same outcome.
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_TRUE(near(-p(6), 0.5 * 288.0));
    EXPECT_EQ(PYDRV.EQDEP(1, 2), 0.0);
}

// The depth-factor tables at r = x / b with b = 12 and the ground surface at X = 0.
TEST_F(EquivalentDepthRule, FactorTablesInterpolateAndExtend) {
    propertySet(1, 240.0, 10, 12.0);
    pile(1, 1, 0.0, 0.0);
    PYDRV.GSURFP(1) = 0.0;
    const double as[] = {s(0.223f), s(0.46f), s(0.55f)};
    EXPECT_DOUBLE_EQ(CFASTAT(1, 1, 12.0), as[1]);
    EXPECT_DOUBLE_EQ(CFASTAT(1, 1, 18.0), 0.5 * (as[1] + as[2]));
    EXPECT_DOUBLE_EQ(CFASTAT(1, 1, -12.0), as[0] - (as[1] - as[0]));  // first segment extended up
    EXPECT_DOUBLE_EQ(CFASTAT(1, 1, 84.0), s(0.60f));                 // flat beyond r = 5
    EXPECT_DOUBLE_EQ(CFACYC(1, 1, 6.0), 0.5 * (s(0.20f) + s(0.29f)));
    EXPECT_DOUBLE_EQ(CFACYC(1, 1, 48.0), s(0.30f));
    const double A[10] = {s(2.83f), s(2.48f), s(2.11f), s(1.76f), s(1.48f),
                          s(1.23f), s(1.06f), s(0.90f), s(0.88f), s(0.88f)};
    EXPECT_DOUBLE_EQ(CFTAB10(1, 1, 9.0, A, XB), 0.5 * (A[1] + A[2]));  // r = 0.75
    EXPECT_DOUBLE_EQ(CFTAB10(1, 1, 42.0, A, XB), A[6] + 0.5 * (A[7] - A[6]));  // r = 3.5
    EXPECT_DOUBLE_EQ(CFTAB10(1, 1, 120.0, A, XB), A[9]);  // r = 10, along the flat last segment
}

TEST_F(EquivalentDepthRule, SandRuleStepsAndExtendsBelowTheCrossing) {
    // API sand (code 8) under cyclic loading, A = 0.9 (single precision) at every step: the sum over
    // the 50 steps of 0.9 gamma b^2 dx (C2 x_i / b + C1 (x_i / b)^2), x_i = i dx, is in closed form
    // 0.9 gamma b^2 dx (C2 dx / b n(n+1)/2 + C1 dx^2 / b^2 n(n+1)(2n+1)/6). Beyond it the flow
    // resistance 0.88 x C3 gamma b per unit depth.
    const double PI = 3.141592653589793;
    const double phi = PI / 6, alpha = phi / 2, beta = PI / 4 + phi / 2, K0 = 0.4;
    const double Ka = std::pow(std::tan(PI / 4 - phi / 2), 2), T = std::pow(std::tan(beta), 2);
    const double ta = std::tan(alpha), tb = std::tan(beta), tp = std::tan(phi);
    const double C1 = tb * (T * ta + K0 * (std::sin(beta) * (1 / std::cos(alpha) + 1) * tp - ta));
    const double C2 = T - Ka, C3 = T * T * (T + K0 * tp) - Ka;
    const double b = 12.0, g = 0.04, x = 200.0;
    const double xt = (C3 - C2) * b / C1, dx = xt / 50.0;
    const double sumX = 50 * 51 / 2.0, sumX2 = 50 * 51 * 101 / 6.0;  // sums of i and i^2 over the steps
    const double S = s(0.9f) * g * b * b * dx * (C2 * dx / b * sumX + C1 * dx * dx / (b * b) * sumX2);
    SOILLAY.NLAYER = 2;
    SOILLAY.LCRIT(2) = 8;
    CTLPAR.KSTATIC = 0;
    const double F = S + 1000.0;
    PYDRV.PUINT(1, 1) = F;
    ASSERT_TRUE(PYEQDEPTH(1, 2, 1, b, 0, 0, g, phi, alpha, beta, K0, Ka, T, x, 0, XB));
    EXPECT_TRUE(near(PYDRV.EQDEP(1, 2), xt + 1000.0 / (s(0.88f) * x * C3 * g * b), 1e-12));
    // Nothing above: the first step already passes F, at its top.
    PYDRV.PUINT(1, 1) = 0.0;
    ASSERT_TRUE(PYEQDEPTH(1, 2, 1, b, 0, 0, g, phi, alpha, beta, K0, Ka, T, x, 0, XB));
    EXPECT_EQ(PYDRV.EQDEP(1, 2), 0.0);
}

}  // namespace
}  // namespace kaldo::test
