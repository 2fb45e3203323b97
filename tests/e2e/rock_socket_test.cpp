// End to end: a 4 x 4 group of 0.9 m drilled shafts socketed into weak rock under 6 m of stiff clay, with
// the group reduction factors estimated from the direction of the cap's movement (factors from 0.50 to
// 0.87), under 19,200 kN down, 1,200 kN along Y and -2,000 kN-m about Z. The group solution must reach
// the whole load, and the pile heads must hold the cap in equilibrium: their forces sum to the applied
// load, and their axial forces and head moments to the applied moment about Z.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/results.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

constexpr int X = 0, Y = 1, Z = 2, RZ = 5;
// The applied load at the origin: X (down), Y, and the moment about Z.
constexpr double FX = 19200.0, FY = 1200.0, MZ = -2000.0;
// The report prints five or six significant digits of each pile's forces; sixteen piles.
constexpr double PRINTED = 1e-4;

TEST(RockSocketedGroup, ConvergesWithTheReductionFactorsAndBalancesTheLoad) {
    WorkDir dir;
    dir.write("rock.inp", WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "rock-socketed-group.inp"));
    const HostOutcome run = runHostIn(dir, "rock.inp");
    ASSERT_EQ(run.exit, 0) << run.out << dir.read("rock.run");
    EXPECT_NE(dir.read("rock.cst").find("1 ANALYSIS COMPLETED"), std::string::npos) << dir.read("rock.cst");

    const std::vector<CaseResults> results = readResults(dir.read("rock.out"));
    ASSERT_EQ(results.size(), 1u);
    const CaseResults& r = results[0];
    EXPECT_NEAR(r.capLoad[X], FX, PRINTED * FX) << "the whole load";
    EXPECT_NEAR(r.capLoad[Y], FY, PRINTED * FY);
    EXPECT_NEAR(r.capLoad[RZ], MZ, PRINTED * std::fabs(MZ));
    // Heads at X = 0, rows at Y = -4.05, -1.35, 1.35, 4.05 m of four piles each (in the input's order).
    ASSERT_EQ(r.piles.size(), 16u);
    double sumX = 0.0, sumY = 0.0, sumZ = 0.0, sumMz = 0.0;
    for (size_t i = 0; i < r.piles.size(); ++i) {
        const double headY = -4.05 + 2.7 * static_cast<double>(i / 4);
        const Six& f = r.piles[i].globalForce;
        sumX += f[X];
        sumY += f[Y];
        sumZ += f[Z];
        // X points down: an axial force on the +Y side turns the cap about Z by -y Fx.
        sumMz += f[RZ] - headY * f[X];
    }
    EXPECT_NEAR(sumX, FX, PRINTED * FX);
    EXPECT_NEAR(sumY, FY, PRINTED * FX);
    EXPECT_NEAR(sumZ, 0.0, PRINTED * FX);
    EXPECT_NEAR(sumMz, MZ, PRINTED * 4.05 * FX);
}

}  // namespace
}  // namespace kaldo::test
