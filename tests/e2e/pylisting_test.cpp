// End to end: the listed p-y curves of the echo (Table N) say which loading they follow and which
// multipliers their points include, and the echo names the loading the analysis runs with. Two piles of
// 24 in stand in line along Y, 6 ft (3 diameters) apart, in soft clay over an elastic subgrade of
// k = 100 lb/in3; the load pushes the cap along +Y. Every number is checked against hand values: the
// group reduction factors of a leading and a trailing pile at 3 diameters, the pile's own multipliers,
// a set of multipliers along depth interpolated at the curve's depth, and the subgrade's p = k b y.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

// The input: control item 8 (group reduction factors) and the loading code and cycle count of the one
// load case are the variables. Pile 1 (Y = -3 ft) has its own multipliers 0.5 (p) and 2.0 (y) and the
// multiplier set 1 along depth: 1.0 at X = 10 ft to 0.6 at X = 30 ft. Curve 1: pile 2 at X = 5 ft in the
// soft clay, default points; curve 2: pile 1 at X = 20 ft in the subgrade, at y = 0.1, 0.5 and 1.0 in.
std::string input(int groupFactors, int loading, int cycles) {
    std::ostringstream s;
    s << "Two piles in line along Y, listed p-y curves\n"
         "second title line\n"
         "CONTROL RECORD\n"
         "1 3 0 0 0 0 0 "
      << groupFactors
      << " 0 0 1 0 0 0 0 0 0 1 0 0 0\n"
         "PILE CAP\n"
         "0.0 0.0 0.0 0.0 0.0 0\n"
         "LOAD CASES\n"
         "1 0 0 0 0\n"
         "0 0 0 "
      << loading << " " << cycles
      << " 100 100\n"
         "1.0E-5 1.0E-5 0.5 0.01\n"
         "Lateral load along Y\n"
         "0 0 0 0 0 0 0 0\n"
         "0 1 1.0 0 0.0 0.0 0 0 0\n"
         "0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
         "1\n"
         "0.0 2000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "0\n"
         "0\n"
         "LOAD COMBINATIONS\n"
         "0 0 0 0 0\n"
         "DISTRIBUTED LOADS\n"
         "0\n"
         "PILE GROUPS\n"
         "2\n"
         "2 2 1 0 0 0 1 0 1 1\n"
         "0.0 0.0 0.5 2.0 1.0 1.0 1.0\n"
         "0.0 -3.0 0.0 0.0 90.0 0.0 0.0\n"
         "2 2 1 0 0 0 0 0 1 1\n"
         "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
         "0.0 3.0 0.0 0.0 90.0 0.0 0.0\n"
         "PILE PROPERTIES\n"
         "1\n"
         "1 1\n"
         "50 50.0 1\n"
         "0.0 50.0 1\n"
         "CROSS SECTIONS\n"
         "1\n"
         "1 0 1 0\n"
         "'Steel pipe 24 in'\n"
         "24.0 23.0 0 0 0 0 0 0\n"
         "11.6e6 36.1 2549.0 2549.0 0.0 4.4e10 0.0 0.0 29.0e6 0.0 0\n"
         "0 0 0.0 0 0\n"
         "none\n"
         "SOIL LAYERS\n"
         "2\n"
         "1 1\n"
         "0.0 10.0\n"
         "2 6\n"
         "57.6 500.0 0.0 0.0 0.0 0.02\n"
         "57.6 500.0 0.0 0.0 0.0 0.02\n"
         "2 12\n"
         "10.0 80.0\n"
         "2 9\n"
         "60.0 0.0 0.0 100.0 0.0 0.0 0.0 1000.0 50000.0\n"
         "60.0 0.0 0.0 100.0 0.0 0.0 0.0 1000.0 50000.0\n"
         "P-Y PRINT REQUESTS\n"
         "2\n"
         "2 5.0\n"
         "0\n"
         "1 20.0\n"
         "3\n"
         "0.1 0.5 1.0\n"
         "GENERATED AXIAL CURVES\n"
         "1\n"
         "1\n"
         "GENERATED TORQUE CURVES\n"
         "1\n"
         "1\n"
         "SECTION MOMENT CURVATURE\n"
         "1\n"
         "1 0\n"
         "1 0\n"
         "REDUCTION FACTORS ALONG DEPTH\n"
         "1\n"
         "1 2\n"
         "10.0 1.0 1.0\n"
         "30.0 0.6 1.0\n";
    return s.str();
}

struct Listing {
    std::string echo;
    std::string curve1, curve2;  // Table N from each curve's number to the next
};

Listing run(int groupFactors, int loading, int cycles) {
    const HostReports r = runReports("pyl", input(groupFactors, loading, cycles));
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    Listing l;
    l.echo = r.echo;
    const auto table = l.echo.find("* TABLE N *");
    EXPECT_NE(table, std::string::npos);
    const auto c1 = l.echo.find("CURVE NUMBER              =    1", table);
    const auto c2 = l.echo.find("CURVE NUMBER              =    2", table);
    EXPECT_NE(c1, std::string::npos);
    EXPECT_NE(c2, std::string::npos);
    if (c1 != std::string::npos && c2 != std::string::npos) {
        l.curve1 = l.echo.substr(c1, c2 - c1);
        l.curve2 = l.echo.substr(c2);
    }
    return l;
}

bool has(const std::string& text, const std::string& line) { return text.find("\n" + line + "\n") != std::string::npos; }

// The listed points of a curve: the lines after the multiplier lines that hold two numbers and nothing
// else, as (y, p).
std::vector<std::pair<double, double>> points(const std::string& curve) {
    std::vector<std::pair<double, double>> out;
    const auto from = curve.find("THE LISTED p AND y INCLUDE THESE MULTIPLIERS");
    if (from == std::string::npos) return out;
    for (const std::string& line : lines(curve.substr(from))) {
        std::istringstream in(line);
        double y = 0.0, p = 0.0;
        std::string rest;
        if (in >> y >> p && !(in >> rest)) out.emplace_back(y, p);
    }
    return out;
}

// Side-by-side, leading and trailing factors of two piles s diameters apart in line with the movement:
// leading 0.7 s^0.26, trailing 0.48 s^0.38 (the curves' constants as single-precision values).
double leading(double s) { return static_cast<double>(0.7f) * std::pow(s, static_cast<double>(0.26f)); }
double trailing(double s) { return static_cast<double>(0.48f) * std::pow(s, static_cast<double>(0.38f)); }

std::string fixed4(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10.4f", v);
    return buf;
}

TEST(PyListing, GroupFactorsOfTheLeadingAndTrailingPileAndTheDepthSetAreListed) {
    const Listing l = run(1, 0, 100);
    // Pile 2 leads the movement along +Y, pile 1 trails it, 3 diameters apart; the pile's own
    // multipliers (0.5, 2.0) are replaced by the group's, and the y-multiplier is 1.
    const double lead = leading(3.0), trail = trailing(3.0);
    EXPECT_NEAR(lead, 0.9314, 1e-4);
    EXPECT_NEAR(trail, 0.7287, 1e-4);
    EXPECT_TRUE(has(l.curve1, "         P-MULTIPLIER              =" + fixed4(lead) + " (GROUP REDUCTION FACTOR)"))
        << l.curve1;
    EXPECT_TRUE(has(l.curve1, "         Y-MULTIPLIER              =    1.0000 (GROUP REDUCTION FACTOR)")) << l.curve1;
    EXPECT_TRUE(has(l.curve2, "         P-MULTIPLIER              =" + fixed4(trail) + " (GROUP REDUCTION FACTOR)"))
        << l.curve2;
    // The depth set at X = 20 ft, half-way from 1.0 (10 ft) to 0.6 (30 ft); pile 2 has no set.
    EXPECT_TRUE(has(l.curve2, "         MULTIPLIERS ALONG DEPTH   = SET   1, P    0.8000, Y    1.0000")) << l.curve2;
    EXPECT_EQ(l.curve1.find("MULTIPLIERS ALONG DEPTH"), std::string::npos);
    // Cyclic loading of 100 cycles for the soft clay; the subgrade has one curve for both.
    EXPECT_TRUE(has(l.curve1, "         LOADING                   = CYCLIC, NO. OF CYCLES =      100.")) << l.curve1;
    EXPECT_TRUE(has(l.curve2, "         LOADING                   = ONE CURVE FOR STATIC AND CYCLIC LOADING"))
        << l.curve2;
    // The subgrade's points are k b y = 2400 y lb/in times the trailing factor and the depth set's 0.8.
    const auto pts = points(l.curve2);
    ASSERT_EQ(pts.size(), 3u) << l.curve2;
    const double ys[] = {0.1, 0.5, 1.0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(pts[i].first, ys[i], 1e-6);
        const double p = 100.0 * 24.0 * ys[i] * trail * 0.8;
        EXPECT_NEAR(pts[i].second, p, 5e-6 * p) << "y = " << ys[i];
    }
}

TEST(PyListing, ThePilesOwnMultipliersAreListedAndScaleThePoints) {
    const Listing l = run(0, 1, 0);
    EXPECT_TRUE(has(l.curve2, "         P-MULTIPLIER              =    0.5000 (PILE INPUT)")) << l.curve2;
    EXPECT_TRUE(has(l.curve2, "         Y-MULTIPLIER              =    2.0000 (PILE INPUT)")) << l.curve2;
    EXPECT_TRUE(has(l.curve1, "         P-MULTIPLIER              =    1.0000 (PILE INPUT)")) << l.curve1;
    EXPECT_TRUE(has(l.curve1, "         LOADING                   = STATIC")) << l.curve1;
    EXPECT_TRUE(has(l.echo, "     * THE LOADING IS STATIC *"));
    // Listed as (2 y, 0.5 x 0.8 x 2400 y).
    const auto pts = points(l.curve2);
    ASSERT_EQ(pts.size(), 3u) << l.curve2;
    const double ys[] = {0.1, 0.5, 1.0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(pts[i].first, 2.0 * ys[i], 1e-6);
        const double p = 0.5 * 0.8 * 2400.0 * ys[i];
        EXPECT_NEAR(pts[i].second, p, 5e-6 * p) << "y = " << ys[i];
    }
}

// A loading code of 2, like any value but 1, is cyclic: the echo says so with its cycles, and the
// listed soft clay curve is the cyclic one, the same as under code 0 with as many cycles.
TEST(PyListing, ALoadingCodeOfTwoIsCyclic) {
    const Listing two = run(0, 2, 20);
    EXPECT_TRUE(has(two.echo, "     * THE LOADING IS CYCLIC *")) << two.echo;
    EXPECT_TRUE(has(two.echo, "     NO. OF CYCLES =       20."));
    EXPECT_TRUE(has(two.curve1, "         LOADING                   = CYCLIC, NO. OF CYCLES =       20.")) << two.curve1;
    const Listing zero = run(0, 0, 20);
    EXPECT_EQ(points(two.curve1), points(zero.curve1));
    const Listing one = run(0, 1, 20);
    EXPECT_NE(points(one.curve1), points(zero.curve1)) << "the static soft clay curve differs from the cyclic";
}

}  // namespace
}  // namespace kaldo::test
