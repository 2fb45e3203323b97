// End to end: the passive resistance of an embedded cap against the hand value.
//
// Three dimensions: four 24 in steel pipes, 60 ft long, at (+-3 ft, +-3 ft) under a 10 ft square cap
// 3 ft thick whose underside (the pile heads, X = 0) stands 2 ft below the ground, in a uniform soft
// clay (c = 500 psf, effective unit weight 110 pcf, E50 = 0.02, J = 0.5). 400 kips down and 40 kips
// along Y, along Z or along the diagonal. The pressure on the cap's face grows linearly from the ground
// to the pile heads, where it is Matlock's soft clay reaction for the cap's width (its plan diagonal,
// b = 120 sqrt 2 in) at x = 24 in and at the cap's horizontal movement d:
//     pu = (3 + gamma' x / c + J x / b) c b,  y50 = 2.5 E50 b,  p(d) = 0.5 pu (d / y50)^(1/3),
// a triangle of 1/2 x p(d) acting 8 in above the heads, against the movement along its direction. It
// holds for vertical piles and for piles battered 10 degrees with their toes along Y or along Z alike:
// the cap's movement, not a pile's own head deflection (which for a battered pile holds a share of the
// settlement), sets the reaction at cap level.
//
// Plane: the retaining-wall footing of the reproducer, two rows of HP12x53 (the front row battered 15
// degrees) under a footing 3 ft thick whose underside stands 3 ft below the ground, in API sand of
// k = 90 lb/in3: at the small movement of the cap the reaction at cap level is the initial line
// k x d, and the force 1/2 x k x d.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/hostrun.h"
#include "support/pilefile.h"

namespace kaldo::test {
namespace {

// ALPHA and BETA of the four piles (degrees; BETA 90 vertical, ALPHA 0 puts a battered toe on +Y).
// The lateral loads (load Y and load Z, lb) are one load case each.
std::string input3d(double alpha, double beta, const std::vector<std::pair<double, double>>& lateral) {
    std::ostringstream s;
    s.precision(12);
    s << "Four steel pipe piles under a 10 ft square cap embedded 2 ft in soft clay\n"
         "Passive resistance of the embedded cap\n"
         "CONTROL RECORD\n"
         "1 3 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0\n"
         "PILE CAP\n"
         "10.0 10.0 3.0 0.0 0.0 0\n"
         "LOAD CASES\n"
      << lateral.size() << " 0 0 0 0\n";
    for (const auto& [loadY, loadZ] : lateral) {
        s << "0 0 0 1 1 100 100\n"
             "1.0E-6 1.0E-6 0.25 0.01\n"
             "Dead load and wind\n"
             "4 0 0 0 0 0 0 0\n"
             "2 1 1.0 0 0.0 0.0 0 0 0\n"
             "0\n"
             "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
             "2\n"
             "400000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
          << "0.0 " << loadY << " 0.0 " << loadZ << " 0.0 0.0 0.0 0.0 0.0\n0\n0\n";
    }
    s << "LOAD COMBINATIONS\n"
         "0 0 0 0 0\n"
         "DISTRIBUTED LOADS\n"
         "0\n"
         "PILE GROUPS\n"
         "4\n";
    for (const char* at : {"-3.0 -3.0", "3.0 -3.0", "-3.0 3.0", "3.0 3.0"})
        s << "2 2 1 0 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " << at << " " << alpha << " " << beta
          << " 0.0 -2.0\n";
    s << "PILE PROPERTIES\n"
         "1\n"
         "1 1\n"
         "60 60.0 1\n"
         "0.0 60.0 1\n"
         "CROSS SECTIONS\n"
         "1\n"
         "1 0 1 0\n"
         "'Steel pipe 24 x 0.5 in'\n"
         "24.0 23.0 0 0 0 0 0 0\n"
         "11.2e6 36.91 2549.0 2549.0 0.0 5.71e10 0.0 0.0 29.0e6 0.0 0\n"
         "0 0 0.0 0 0\n"
         "none\n"
         "SOIL LAYERS\n"
         "1\n"
         "1 1\n"
         "-2.0 80.0\n"
         "2 9\n"
         "110.0 500.0 0.0 0.0 0.0 0.02 0.5 500.0 50000.0\n"
         "110.0 500.0 0.0 0.0 0.0 0.02 0.5 500.0 50000.0\n"
         "GENERATED AXIAL CURVES\n"
         "1\n"
         "1\n"
         "GENERATED TORQUE CURVES\n"
         "1\n"
         "1\n"
         "SECTION MOMENT CURVATURE\n"
         "1\n"
         "1 0\n"
         "1 0\n";
    return s.str();
}

// The passive force of the soft clay by hand for the cap's horizontal movement d (in), lb.
double softClayPassive(double d) {
    const double c = 500.0 / 144.0, gamma = 110.0 / 1728.0, e50 = 0.02, J = 0.5;
    const double b = 120.0 * std::sqrt(2.0), x = 24.0;
    const double pu = std::min(3.0 + gamma * x / c + J * x / b, 9.0) * c * b;
    const double y50 = 2.5 * e50 * b;
    const double p = d <= 8.0 * y50 ? 0.5 * pu * std::cbrt(d / y50) : pu;
    return 0.5 * x * p;
}

// A run of the cap's input and what the pile results file says of every case: the cap's displacement
// at the origin and the passive resistance of the cap.
struct CapRun {
    HostReports reports;
    std::vector<std::vector<double>> u, passive;
};

CapRun runCap(const std::string& stem, const std::string& input) {
    CapRun r{runReports(stem, input), {}, {}};
    r.u = pileFileRowsAfter(r.reports.pile, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    r.passive = pileFileRowsAfter(r.reports.pile, "* PASSIVE RESISTANCE IN PILE CAP *");
    return r;
}

TEST(EmbeddedCap, PassiveForceIsTheHandValueAtTheCapsMovementForVerticalAndBatteredPiles) {
    struct Piles {
        const char* name;
        double alpha, beta;
    };
    const Piles groups[] = {{"vertical", 0.0, 90.0}, {"toes along Y", 0.0, 80.0}, {"toes along Z", 90.0, 80.0}};
    const char* loads[] = {"along Y", "along Z", "along the diagonal"};
    for (const Piles& g : groups) {
        SCOPED_TRACE(g.name);
        const CapRun r =
            runCap("cap", input3d(g.alpha, g.beta, {{40000.0, 0.0}, {0.0, 40000.0}, {28284.2712, -28284.2712}}));
        ASSERT_EQ(r.reports.host.exit, 0) << r.reports.host.out;
        EXPECT_EQ(r.reports.cst.find("ANALYSIS COMPLETED") != std::string::npos, true);
        const auto& u = r.u;
        const auto& passive = r.passive;
        ASSERT_EQ(u.size(), 3u);
        ASSERT_EQ(passive.size(), 3u);
        for (size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(loads[c]);
            ASSERT_EQ(u[c].size(), 6u);
            ASSERT_EQ(passive[c].size(), 3u);
            const double d = std::hypot(u[c][1], u[c][2]);
            ASSERT_GT(d, 0.01);
            const double F = softClayPassive(d);
            // The reports print nine digits: the force within 1e-6 of the hand value, whatever the
            // direction, each part the force times the movement's direction cosine, sign included.
            EXPECT_NEAR(std::hypot(passive[c][0], passive[c][1]), F, 1e-6 * F);
            EXPECT_NEAR(passive[c][0], F * u[c][1] / d, 1e-6 * F);
            EXPECT_NEAR(passive[c][1], F * u[c][2] / d, 1e-6 * F);
            EXPECT_NEAR(passive[c][2], -8.0, 1e-6) << "the centroid of the triangle, 8 in above the heads";
        }
    }
}

// The same cap loaded along the diagonals of the four quadrants: the answer mirrors, and the passive
// force's parts carry the signs of the cap's movement (its force on the soil, as the plane prints it):
// the same size in every quadrant, each part with its movement's sign.
TEST(EmbeddedCap, PassiveForcePartsCarryTheSignsOfTheCapsMovementInEveryQuadrant) {
    const double a = 24000.0, b = 32000.0;
    const std::vector<std::pair<double, double>> quadrants = {{a, b}, {-a, b}, {-a, -b}, {a, -b}};
    const CapRun r = runCap("cap", input3d(0.0, 90.0, quadrants));
    ASSERT_EQ(r.reports.host.exit, 0) << r.reports.host.out;
    const auto& u = r.u;
    const auto& passive = r.passive;
    ASSERT_EQ(u.size(), 4u);
    ASSERT_EQ(passive.size(), 4u);
    for (std::size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE("case " + std::to_string(c + 1));
        ASSERT_EQ(u[c].size(), 6u);
        ASSERT_EQ(passive[c].size(), 3u);
        const double sy = quadrants[c].first > 0.0 ? 1.0 : -1.0, sz = quadrants[c].second > 0.0 ? 1.0 : -1.0;
        EXPECT_GT(sy * u[c][1], 0.0);
        EXPECT_GT(sz * u[c][2], 0.0);
        EXPECT_GT(sy * passive[c][0], 0.0);
        EXPECT_GT(sz * passive[c][1], 0.0);
        const double size = std::hypot(passive[0][0], passive[0][1]);
        EXPECT_NEAR(passive[c][0], sy * std::fabs(passive[0][0]), 1e-6 * size);
        EXPECT_NEAR(passive[c][1], sz * std::fabs(passive[0][1]), 1e-6 * size);
        const double d = std::hypot(u[c][1], u[c][2]);
        EXPECT_NEAR(passive[c][0], softClayPassive(d) * u[c][1] / d, 1e-6 * size);
        EXPECT_NEAR(passive[c][1], softClayPassive(d) * u[c][2] / d, 1e-6 * size);
    }
}

// The reproducer of the plane footing, as filed.
const char* const WALL_FOOTING =
    "Retaining wall footing on two rows of HP12x53, embedded cap with passive resistance, plane\n"
    "front row battered 15 degrees; API sand; 180 kips along the wall\n"
    "CONTROL RECORD\n"
    "1 2 1 0 0 0 0 0 0 0 1 0 0 1 0 0 1 0 0 0 0\n"
    "PILE CAP\n"
    "12.0 30.0 3.0 0.0 0.0 0\n"
    "LOAD CASES\n"
    "1 0 0 0 0\n"
    "0 0 2 1 0 100 100\n"
    "1.0E-5 1.0E-5 0.2 0.01\n"
    "Wall weight, backfill on the heel, earth pressure resultant 5 ft above the footing top\n"
    "0 0 0 0 0 0 0 0\n"
    "2 1 1.0 0 0.0 0.0 0 0 0\n"
    "0\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "3\n"
    "450000.0 0.0 0.0 0.0 0.0 0.0 0.0 -1.0 0.0\n"
    "300000.0 0.0 0.0 0.0 0.0 0.0 0.0 -3.5 0.0\n"
    "0.0 180000.0 0.0 0.0 0.0 0.0 -5.0 0.0 0.0\n"
    "0\n"
    "0\n"
    "LOAD COMBINATIONS\n"
    "0 0 0 0 0\n"
    "DISTRIBUTED LOADS\n"
    "0\n"
    "PILE GROUPS\n"
    "2\n"
    "2 5 1 0 0 0 1\n"
    "0.0 6.0 1.0 1.0 1.0\n"
    "3.0 -4.0 0.0 -3.0\n"
    "2 5 1 0 0 0 2\n"
    "0.0 6.0 1.0 1.0 1.0\n"
    "3.0 4.0 15.0 -3.0\n"
    "PILE PROPERTIES\n"
    "1\n"
    "1 1\n"
    "50 50.0 1\n"
    "0.0 50.0 1\n"
    "CROSS SECTIONS\n"
    "1\n"
    "1 0 4 0\n"
    "'HP12x53'\n"
    "12.05 0.0 12.05 11.78 0.0 0.0 0.435 0.435\n"
    "11.2e6 15.5 393.0 127.0 0.0 1.25e7 0.0 0.0 29.0e6 0.0 0\n"
    "0 0 0.0 0 0\n"
    "none\n"
    "SOIL LAYERS\n"
    "1\n"
    "1 8\n"
    "0.0 70.0\n"
    "2 9\n"
    "120.0 0.0 34.0 90.0 0.0 0.0 0.0 0.0 0.0\n"
    "120.0 0.0 36.0 90.0 0.0 0.0 0.0 0.0 0.0\n"
    "P-Y PRINT REQUESTS\n"
    "1\n"
    "1 10.0\n"
    "0\n"
    "GENERATED AXIAL CURVES\n"
    "2\n"
    "1\n"
    "2\n"
    "SECTION MOMENT CURVATURE\n"
    "0\n";

TEST(EmbeddedCap, PlaneFootingOnABatteredRowResistsByTheInitialLineAtTheCapsMovement) {
    const CapRun r = runCap("wall", WALL_FOOTING);
    ASSERT_EQ(r.reports.host.exit, 0) << r.reports.host.out;
    const auto& u = r.u;
    const auto& passive = r.passive;
    ASSERT_EQ(u.size(), 1u);
    ASSERT_EQ(passive.size(), 1u);
    ASSERT_EQ(u[0].size(), 3u);
    ASSERT_EQ(passive[0].size(), 2u);
    // The heads 36 in below the ground: k x d at x = 36 in, over the triangle of 36 in.
    const double d = u[0][1], x = 36.0;
    ASSERT_GT(d, 0.01);
    const double F = 0.5 * x * (90.0 * x * d);
    // API sand's curve, A pu tanh(k x y / (A pu)), lies below its initial line by a part in 1e4 here.
    EXPECT_NEAR(passive[0][0], F, 1e-3 * F);
    EXPECT_LT(passive[0][0], F);
    EXPECT_NEAR(passive[0][1], 24.0, 1e-6) << "12 in above the heads at X = 36 in";
}

}  // namespace
}  // namespace kaldo::test
