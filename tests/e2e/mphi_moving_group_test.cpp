// End to end: a group of six round concrete piles on moment-curvature curves (the section's own curves,
// 24 in, eight No. 8 bars), fixed to a cap under 60 kips along -Y, in soft clay over sand moving 12 in
// along Z at the ground and tapering to none 22.3 ft down, with a pile iteration limit of 100. The piles
// bend along their curves with the moving soil; Newton on their sections and soil together closes each pile
// within the limit, so the case completes, and at the answer it gives with a larger limit (120): the
// limit cuts off no state.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

std::string input(int limit) {
    // The section's moment-curvature record, the same in both places the input asks for it.
    const std::string curve = "1 1\n0.0\n0.0\n0 5\n0.0 0.0\n7.0e5 1.07e-5\n2.5e6 1.0e-4\n4.2e6 4.0e-4\n4.6e6 1.5e-3\n";
    std::ostringstream s;
    s << ""
      << "Six round concrete piles, 2 x 3, on moment-curvature curves, fixed heads, soil moving 12 in at the top\n"
      << "60 kips along -Y, soil moving 12 in along Z tapering to 0 at 22.3 ft; pile iteration limit 100\n"
      << "CONTROL RECORD\n"
      << "1 3 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0\n"
      << "PILE CAP\n"
      << "12.0 18.0 4.0 0.0 0.0 0\n"
      << "LOAD CASES\n"
      << "1 0 1 5 0\n"
      << "0 0 1 1 1 " << limit << " " << limit << "\n"
      << "1.0E-5 1.0E-5 0.25 0.01\n"
      << "case 2\n"
      << "0 0 0 0 0 0 0 0\n"
      << "2 5 1.0 0 0.0 0.0 0 0 0\n"
      << "0\n"
      << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
      << "1\n"
      << "0.0 -60000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
      << "0\n"
      << "0\n"
      << "LOAD COMBINATIONS\n"
      << "0 0 0 0 0\n"
      << "DISTRIBUTED LOADS\n"
      << "0\n"
      << "PILE GROUPS\n"
      << "6\n"
      << "2 2 1 0 0 0 0 0 1 1\n"
      << "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      << "0.0 -3.0 -6.0 0.0 90.0 0.0 0.0\n"
      << "2 2 1 0 0 0 0 0 1 1\n"
      << "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      << "0.0 -3.0 0.0 0.0 90.0 0.0 0.0\n"
      << "2 2 1 0 0 0 0 0 1 1\n"
      << "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      << "0.0 -3.0 6.0 0.0 90.0 0.0 0.0\n"
      << "2 2 1 0 0 0 0 0 1 1\n"
      << "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      << "0.0 3.0 -6.0 0.0 90.0 0.0 0.0\n"
      << "2 2 1 0 0 0 0 0 1 1\n"
      << "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      << "0.0 3.0 0.0 0.0 90.0 0.0 0.0\n"
      << "2 2 1 0 0 0 0 0 1 1\n"
      << "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      << "0.0 3.0 6.0 0.0 90.0 0.0 0.0\n"
      << "PILE PROPERTIES\n"
      << "1\n"
      << "1 1\n"
      << "50 50.0 1\n"
      << "0.0 50.0 1\n"
      << "CROSS SECTIONS\n"
      << "1\n"
      << "1 0 0 1\n"
      << "'Round concrete pile 24 in, 8 No. 8 bars'\n"
      << "24.0 452.4 16286.0 16286.0 5.47e10 0.0 0.0 4.03e6\n"
      << "2 0.0 0.0 24.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
      << "0.0 5000.0 0.0 0.0 0.0 0.0 0 0 0 0\n"
      << "none\n"
      << "0 0 0 0 8 0.79 1.0 0.0 29.0e6 60000.0 0\n"
      << "0 0 0 0 0 0 0.0 0.0 0.0 0.0\n"
      << "9.0 0.0\n"
      << "6.364 6.364\n"
      << "0.0 9.0\n"
      << "-6.364 6.364\n"
      << "-9.0 0.0\n"
      << "-6.364 -6.364\n"
      << "0.0 -9.0\n"
      << "6.364 -6.364\n"
      << "0 0 0 0 0 0.0 0.0 0.0 0.0 0.0\n"
      << "0 0 0 0.0 0.0\n"
      << "0 0 0 0 0 0 0 0 0.0 0.0 0.0\n"
      << "SOIL LAYERS\n"
      << "2\n"
      << "1 1\n"
      << "0.0 15.0\n"
      << "2 9\n"
      << "110.0 500.0 0.0 0.0 0.0 0.02 0.5 500.0 0.0\n"
      << "110.0 700.0 0.0 0.0 0.0 0.01 0.5 700.0 0.0\n"
      << "2 4\n"
      << "15.0 80.0\n"
      << "2 9\n"
      << "120.0 0.0 34.0 90.0 0.0 0.0 0.0 1500.0 100000.0\n"
      << "120.0 0.0 36.0 125.0 0.0 0.0 0.0 2500.0 150000.0\n"
      << "GENERATED AXIAL CURVES\n"
      << "1\n"
      << "1\n"
      << "GENERATED TORQUE CURVES\n"
      << "1\n"
      << "1\n"
      << "MOMENT CURVATURE SETS\n"
      << "0\n"
      << "SECTION MOMENT CURVATURE\n"
      << "1\n"
      << curve << curve
      << "\n"
      << "SOIL MOVEMENT\n"
      << "3\n"
      << "0.0 0.0000 12.0000\n"
      << "22.3 0 0\n"
      << "80.0 0 0\n";
    return s.str();
}

struct GroupRun {
    HostOutcome host;
    std::string caseStatus;
    double capZ = 0.0;  // the cap's horizontal displacement along Z at the origin
};

GroupRun run(int limit) {
    WorkDir dir;
    dir.write("group.inp", input(limit));
    GroupRun r;
    r.host = runHostIn(dir, "group.inp");
    r.caseStatus = dir.read("group.cst");
    const std::string out = dir.read("group.out");
    const std::size_t at = out.find("DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN");
    if (at != std::string::npos) {
        std::istringstream in(out.substr(out.find("HORIZONTAL Z,IN", at) + 15));
        double vertical = 0.0, y = 0.0;
        in >> vertical >> y >> r.capZ;
    }
    return r;
}

TEST(MomentCurvatureMovingSoil, GroupCompletesWithinItsPileIterationLimit) {
    const GroupRun tight = run(100), loose = run(120);
    for (const GroupRun* r : {&tight, &loose}) {
        EXPECT_EQ(r->host.exit, 0) << r->host.out << r->caseStatus;
        EXPECT_NE(r->caseStatus.find("1 ANALYSIS COMPLETED"), std::string::npos) << r->caseStatus;
    }
    EXPECT_GT(tight.capZ, 1.0);
    EXPECT_NEAR(tight.capZ, loose.capZ, 1e-4 * loose.capZ);
}

}  // namespace
}  // namespace kaldo::test
