// End to end: a single pile modelled as the input reference says (docs/input.md, "A single pile with a
// free or a fixed head"), held against the closed forms of a long beam on an elastic foundation. One
// 24 in steel pipe (E I = 29e6 x 2549 lb-in2), 50 ft long in 100 increments, on an elastic subgrade of
// k = 100 lb/in3 (Es = k b = 2400 lb/in2), under a lateral load H = 10 kips at the head:
//   beta = (Es / (4 E I))^(1/4) = 9.4917e-3 /in, beta L = 5.7 (a long pile);
//   free head:  y0 = 2 H beta / Es,  rotation 2 H beta^2 / Es;
//   fixed head: y0 = H beta / Es,    head moment H / (2 beta).
// The free head is the pile fixed to a cap loaded at its origin; the fixed head is the same pile with
// its rotations given as 0 at the origin. A pinned single pile leaves the cap without rotational
// stiffness.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

// The input with the head connection code of the pile (2 fixed to the cap, 1 pinned).
std::string input(int connection) {
    std::ostringstream s;
    s << "One pipe pile on an elastic subgrade, free head and fixed head\n"
         "second title line\n"
         "CONTROL RECORD\n"
         "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0\n"
         "PILE CAP\n"
         "0.0 0.0 0.0 0.0 0.0 0\n"
         "LOAD CASES\n"
         "2 0 0 0 0\n"
         "0 0 0 1 1 100 100\n"
         "1.0E-5 1.0E-5 0.25 0.01\n"
         "Free head\n"
         "0 0 0 0 0 0 0 0\n"
         "0 1 1.0 0 0.0 0.0 0 0 0\n"
         "0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
         "1\n"
         "0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "0\n"
         "0\n"
         "0 0 0 1 1 100 100\n"
         "1.0E-5 1.0E-5 0.25 0.01\n"
         "Fixed head\n"
         "0 0 0 0 0 0 0 1\n"
         "0 1 1.0 0 0.0 0.0 0 0 0\n"
         "0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
         "0\n"
         "0\n"
         "0\n"
         "1 1 0 1 0 1\n"
         "0.0 0.0 0.0 10000.0 0.0 0.0\n"
         "0.0 0.0 0.0 0.0 0.0 0.0\n"
         "0.0 0.0 0.0\n"
         "LOAD COMBINATIONS\n"
         "0 0 0 0 0\n"
         "DISTRIBUTED LOADS\n"
         "0\n"
         "PILE GROUPS\n"
         "1\n"
      << connection << " " << connection
      << " 1 0 0 0 0 0 1 1\n"
         "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
         "0.0 0.0 0.0 0.0 90.0 0.0 0.0\n"
         "PILE PROPERTIES\n"
         "1\n"
         "1 1\n"
         "100 50.0 1\n"
         "0.0 50.0 1\n"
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
         "1 12\n"
         "0.0 80.0\n"
         "2 9\n"
         "100.0 0.0 0.0 100.0 0.0 0.0 0.0 1000.0 50000.0\n"
         "100.0 0.0 0.0 100.0 0.0 0.0 0.0 1000.0 50000.0\n"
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

// The six values on the line after each occurrence of the heading in the summary collection (the end
// of the summary report), case after case.
std::vector<std::vector<double>> rowsAfter(const std::string& report, const std::string& heading) {
    std::vector<std::vector<double>> out;
    const std::vector<std::string> ls = lines(report);
    for (size_t i = 0; i + 1 < ls.size(); ++i) {
        if (ls[i].find(heading) == std::string::npos) continue;
        std::istringstream in(ls[i + 1]);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        out.push_back(v);
    }
    return out;
}

TEST(SinglePile, FreeAndFixedHeadMatchTheLongBeamOnAnElasticFoundation) {
    WorkDir dir;
    dir.write("pile.inp", input(2));
    const HostOutcome r = runHostIn(dir, "pile.inp");
    ASSERT_EQ(r.exit, 0) << r.out;
    const std::string sum = dir.read("pile.sum");
    const std::string collection = sum.substr(sum.find("SUMMARY FOR LOAD CASES AND COMBINATIONS"));
    // Displacements X, Y, Z (in), rotations X, Y, Z (rad); loads X, Y, Z (kip), moments X, Y, Z (kip-in).
    const auto disp = rowsAfter(collection, "DISP X,IN      DISP Y,IN");
    const auto load = rowsAfter(collection, "LOAD X,KIP     LOAD Y,KIP");
    ASSERT_EQ(disp.size(), 2u) << collection;
    ASSERT_EQ(load.size(), 2u) << collection;
    ASSERT_EQ(disp[0].size(), 6u);
    ASSERT_EQ(load[1].size(), 6u);

    const double EI = 29.0e6 * 2549.0, Es = 100.0 * 24.0, H = 10000.0;
    const double beta = std::pow(Es / (4.0 * EI), 0.25);
    // Finite differences of 6 in (beta h = 0.057) and a pile of beta L = 5.7: within half a per cent.
    const double tol = 5e-3;
    EXPECT_NEAR(disp[0][1], 2.0 * H * beta / Es, tol * 2.0 * H * beta / Es) << "free head deflection";
    EXPECT_NEAR(std::fabs(disp[0][5]), 2.0 * H * beta * beta / Es, tol * 2.0 * H * beta * beta / Es)
        << "free head rotation";
    EXPECT_NEAR(disp[1][1], H * beta / Es, tol * H * beta / Es) << "fixed head deflection";
    EXPECT_NEAR(disp[1][5], 0.0, 1e-12) << "the fixed head does not turn";
    // The moment that holds the head becomes part of the load at the origin (kip-in).
    EXPECT_NEAR(std::fabs(load[1][5]), H / (2.0 * beta) / 1000.0, tol * H / (2.0 * beta) / 1000.0) << "fixed head moment";
    EXPECT_NEAR(load[0][5], 0.0, 1e-9) << "a free head carries no moment";
    // The fixed head halves the free head's deflection.
    EXPECT_NEAR(disp[0][1] / disp[1][1], 2.0, 2.0 * tol);
}

// A pinned single pile gives the cap no stiffness against rotation: the case has no results, and the
// summary says so under its heading.
TEST(SinglePile, APinnedSinglePileLeavesTheCapWithoutRotationalStiffness) {
    WorkDir dir;
    dir.write("pile.inp", input(1));
    const HostOutcome r = runHostIn(dir, "pile.inp");
    EXPECT_EQ(r.exit, 5) << r.out;
    EXPECT_NE(dir.read("pile.cst").find("    7 SINGULAR STIFFNESS MATRIX"), std::string::npos);
    const std::string sum = dir.read("pile.sum");
    EXPECT_NE(sum.find("     ** NO RESULTS **  THE ANALYSIS DID NOT CONVERGE\n"
                       "                       CASE STATUS : 7 SINGULAR STIFFNESS MATRIX\n"),
              std::string::npos)
        << sum;
}

}  // namespace
}  // namespace kaldo::test
