// End to end: piles bent past the last point of their moment-curvature curves. A 24 in pile, 60 ft long,
// on an elastic subgrade (k = 100 lb/in3, so Es = k b = 2400 lb/in2 along the whole pile), bending on a
// bilinear curve: elastic (6e10 lb-in2) to 3e6 lb-in at 5e-5 rad/in, then a twentieth of that slope to
// its last point, 4e6 lb-in at 3.8333e-4 rad/in; past it the moment holds at 4e6.
//
// A free head (a single pile fixed to a cap that may turn: no head moment) under a shear H past the one
// that brings the pile to its last moment (HLAST = 169567.5 lb) closes on the held moment: its head
// deflection is held against an independent beam on the same springs whose section follows the same law
// (tests/support/beamsprings.h, Hermite elements). Past the curve's end the hinge sits between two nodes of
// the engine's 100 increments, so the 100-increment pile carries a mesh error of its own there; it is
// shown to be one by refinement: the pile of 50 increments is off by about four times as much, and the
// two extrapolate (second order) onto the reference. Every pile bent past its curve fails its case: exit
// status 5, the failed-pile line naming the piles and the node farthest past on the case status file, the
// reports, the runtime file and the console. The same piles within their curves complete.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/beamsprings.h"
#include "support/pilefile.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

constexpr double LENGTH = 720.0;  // in
constexpr double ES = 2400.0;     // lb/in2: k = 100 lb/in3 times the 24 in diameter
constexpr double HLAST = 169567.5;  // lb, the free head's shear that brings the pile to its last moment
const char* const PAST_LINE = "FAILED PILES, PAST THE END OF THE MOMENT-CURVATURE CURVE : ";
const char* const FARTHEST_LINE = "FAILED PILES, FARTHEST PAST THE CURVE : PILE ";

enum class Head { Free, Fixed };

struct Problem {
    bool plane = false;
    Head head = Head::Free;
    bool group = false;  // a 2 x 2 group of fixed-head piles at 6 ft under a cap that may turn
    int increments = 100;
    double H = 0.0;      // lb, the horizontal load at the cap
};

std::string input(const Problem& pb) {
    std::ostringstream s;
    s.precision(17);
    s << "24 in pile, 60 ft, bilinear moment-curvature curve\n"
         "elastic subgrade\n"
         "CONTROL RECORD\n"
      << "1 " << (pb.plane ? 2 : 3) << " 0 0 0 1 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n"
      << "PILE CAP\n"
         "0.0 0.0 0.0 0.0 0.0 0\n"
         "LOAD CASES\n"
         "1 0 0 0 0\n"
         "0 0 1 1 1 300 300\n"
         "1.0E-07 1.0E-08 0.05 0.0001\n"
         "Lateral load\n";
    if (pb.head == Head::Fixed) {
        // The cap's rotations held at 0, the horizontal force given, at the origin.
        s << "0 0 0 0 0 0 0 1\n2 1 1.0 0 0.0 0.0 0 0 0\n0\n"
             "0 1 1 0 0 0 0 0 1 1 0 1 1 0 1 1 0 0 0 1 1 0 0 0 0\n0\n0\n0\n"
             "1 1 0 1 0 1\n"
          << "0.0 0.0 0.0 " << pb.H << " 0.0 0.0\n"
          << "0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0\n";
    } else {
        s << "0 0 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 0 0\n0\n"
             "0 1 1 0 0 0 0 0 1 1 0 1 1 0 1 1 0 0 0 1 1 0 0 0 0\n1\n"
          << "0.0 " << pb.H << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n";
    }
    s << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOADS\n0\nPILE GROUPS\n";
    if (pb.plane) {
        s << "1\n2 1 1 0 1 0 0\n0.0 1.0 1.0 1.0 1.0\n0.0 0.0 0.0 -1.0\n";
    } else if (pb.group) {
        s << "4\n";
        for (const char* yz : {"-3.0 -3.0", "3.0 -3.0", "-3.0 3.0", "3.0 3.0"})
            s << "2 2 1 0 1 1 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " << yz << " 0.0 90.0 0.0 -1.0\n";
    } else {
        s << "1\n2 2 1 0 1 1 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0 90.0 0.0 -1.0\n";
    }
    s << "PILE PROPERTIES\n1\n1 1\n"
      << pb.increments << " 60.0 1\n"
      << "0.0 60.0 1\n"
         "CROSS SECTIONS\n1\n1 0 0 1\n'User EI bilinear'\n"
         "24.0 452.389 20000.0 20000.0 1.0e10 0.0 0.0 3.0e6\n"
         "10 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\nnone\n"
         "0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0\n"
         "0 0 1 1 0 0 0 0 0.0 0.0 0.0\n"
         "SOIL LAYERS\n1\n1 12\n-1.0 100.0\n2 10\n"
         "110.0 0.0 0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0\n110.0 0.0 0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "GENERATED AXIAL CURVES\n0\n";
    if (!pb.plane) s << "GENERATED TORQUE CURVES\n0\n";
    s << "USER AXIAL CURVES\n1\n1 3\n-10000000.0 -20.0\n0.0 0.0\n10000000.0 20.0\n"
         "USER TORQUE CURVES\n1\n1 3\n-1.0E+10 -1.0\n0.0 0.0\n1.0E+10 1.0\n"
         "MOMENT CURVATURE SETS\n1\n1 1\n0.0\n0 3\n0.0 0.0\n3000000.0 5e-05\n4000000.0 0.00038333333333333334\n"
         "SECTION MOMENT CURVATURE\n1\n1 0\n"
      << (pb.plane ? "" : "1 0\n");
    return s.str();
}

struct Analysis {
    HostOutcome host;
    std::string caseStatus, results, summary, runtime;
    double headY = NAN;  // the head deflection of the first pile
    double headM = NAN;  // and its head moment (the first plane's)
};

Analysis analyse(const Problem& pb) {
    WorkDir dir;
    dir.write("pile.inp", input(pb));
    Analysis r;
    r.host = runHostIn(dir, "pile.inp");
    r.caseStatus = dir.read("pile.cst");
    r.results = dir.read("pile.out");
    r.summary = dir.read("pile.sum");
    r.runtime = dir.read("pile.run");
    const std::vector<AlongPileRow> rows = pileFileAlongPile(dir.read("pile.pile"), 0);
    if (!rows.empty()) {
        r.headY = rows[0].q[2];
        r.headM = rows[0].q[9];
    }
    return r;
}

// The independent beam of elements on the same springs and section, under the shear H at its free head.
double referenceHead(double H, int elements) {
    SpringPile pile;
    pile.length = LENGTH;
    pile.elements = elements;
    pile.p = [](double, double r) { return ES * r; };
    pile.dp = [](double, double) { return ES; };
    pile.energy = [](double, double r) { return 0.5 * ES * r * r; };
    momentCurvatureSection(pile, {{0.0, 0.0}, {5e-5, 3e6}, {0.00038333333333333334, 4e6}});
    pile.Hy = H;
    const SpringPileResult r = solveSpringPile(pile);
    EXPECT_TRUE(r.converged) << "reference at H = " << H << ", " << elements << " elements";
    return r.y.at(0);
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Whether a line of the text ends with the given text, blanks after it aside.
bool hasLineEnding(const std::string& text, const std::string& end) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) return true;
    }
    return false;
}

// The piles named failed past their curves on every channel the failed piles are told on.
void expectFailedPast(const Analysis& r, const std::string& piles) {
    EXPECT_EQ(r.host.exit, 5) << r.host.out;
    const std::string line = PAST_LINE + piles;
    EXPECT_TRUE(has(r.caseStatus, "6 NO CONVERGENCE ON PILES")) << r.caseStatus;
    EXPECT_TRUE(hasLineEnding(r.caseStatus, line)) << r.caseStatus;
    EXPECT_TRUE(has(r.caseStatus, FARTHEST_LINE)) << r.caseStatus;
    for (const std::string* report : {&r.results, &r.summary, &r.runtime, &r.host.out})
        EXPECT_TRUE(hasLineEnding(*report, line)) << *report;
    // Never told as a pile that did not close.
    EXPECT_FALSE(has(r.caseStatus, "NO CLOSURE OF THE LATERAL ANALYSIS")) << r.caseStatus;
}

void expectCompleted(const Analysis& r) {
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    EXPECT_TRUE(has(r.caseStatus, "1 ANALYSIS COMPLETED")) << r.caseStatus;
    EXPECT_FALSE(has(r.caseStatus, "FAILED PILES")) << r.caseStatus;
    EXPECT_FALSE(has(r.results, "MOMENT-CURVATURE CURVE")) << r.results;
}

// Past the last moment the free head closes on the held moment, against the reference of 800 elements:
// at 1.05 and 1.2 times HLAST the 100-increment pile is within 1 % of it.
TEST(MomentCurvaturePast, FreeHeadClosesOnTheHeldMomentAsTheBeamOnSpringsDoes) {
    for (double factor : {1.05, 1.2}) {
        SCOPED_TRACE("H = " + std::to_string(factor) + " HLAST");
        Problem pb;
        pb.H = factor * HLAST;
        const double ref = referenceHead(pb.H, 800);
        const Analysis r = analyse(pb);
        expectFailedPast(r, "1");
        EXPECT_NEAR(r.headY, ref, 0.01 * ref);
    }
}

// At 1.5 times HLAST the hinge is sharpest: the 100-increment pile is within 2 % of the reference of 800
// elements (which the reference of 400 meets within 0.15 %), the 50-increment pile about four times as
// far off, and the two extrapolated to a vanishing increment (second order) within 1 %: the difference
// is the mesh's own error.
TEST(MomentCurvaturePast, FreeHeadFarPastTheCurveConvergesWithTheMesh) {
    Problem pb;
    pb.H = 1.5 * HLAST;
    const double ref = referenceHead(pb.H, 800);
    EXPECT_NEAR(referenceHead(pb.H, 400), ref, 1.5e-3 * ref);
    const Analysis fine = analyse(pb);
    expectFailedPast(fine, "1");
    pb.increments = 50;
    const Analysis coarse = analyse(pb);
    expectFailedPast(coarse, "1");
    const double e100 = fine.headY - ref, e50 = coarse.headY - ref;
    EXPECT_LT(std::fabs(e100), 0.02 * ref) << fine.headY << " against " << ref;
    EXPECT_GT(std::fabs(e50), 2.5 * std::fabs(e100)) << coarse.headY << ", " << fine.headY << " against " << ref;
    EXPECT_NEAR(fine.headY + (fine.headY - coarse.headY) / 3.0, ref, 0.01 * ref);
}

// The plane pile past its curve is the three-dimensional one: the same head deflection, the same failure.
TEST(MomentCurvaturePast, PlanePileFailsAsTheThreeDimensionalOne) {
    Problem pb;
    pb.H = 1.2 * HLAST;
    const Analysis space = analyse(pb);
    pb.plane = true;
    const Analysis plane = analyse(pb);
    expectFailedPast(plane, "1");
    EXPECT_NEAR(plane.headY, space.headY, 1e-6 * space.headY);
}

// Within its curve the same free head completes, on the reference within 1 %.
TEST(MomentCurvaturePast, FreeHeadWithinTheCurveCompletes) {
    Problem pb;
    pb.H = 0.9 * HLAST;
    const Analysis r = analyse(pb);
    expectCompleted(r);
    const double ref = referenceHead(pb.H, 800);
    EXPECT_NEAR(r.headY, ref, 0.01 * ref);
}

// Fixed heads (the cap held from turning) and a 2 x 2 group of fixed-head piles past the curve's last
// point fail naming their piles; under smaller loads, within their curves, they complete. A fixed head
// reaches its last moment at the head: the farthest node is the head's, well past the last curvature,
// and the head holds the last moment, 4e6 lb-in.
TEST(MomentCurvaturePast, FixedHeadsAndGroupsPastTheCurveNameTheirPiles) {
    struct Case {
        const char* name;
        Problem pb;
        const char* piles;  // nullptr: within the curves
    };
    auto fixed = [](double H) {
        Problem p;
        p.head = Head::Fixed;
        p.H = H;
        return p;
    };
    auto group = [](double H) {
        Problem p;
        p.group = true;
        p.H = H;
        return p;
    };
    const Case cases[] = {
        {"fixed head past", fixed(149757.9), "1"},
        {"fixed head within", fixed(79871.0), nullptr},
        {"group past", group(800000.0), "1-4"},
        {"group within", group(300000.0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Analysis r = analyse(c.pb);
        if (c.piles == nullptr) {
            expectCompleted(r);
            continue;
        }
        expectFailedPast(r, c.piles);
        if (c.pb.group) continue;
        EXPECT_NEAR(std::fabs(r.headM), 4e6, 1e-6 * 4e6) << r.headM;
        const std::size_t at = r.caseStatus.find(FARTHEST_LINE);
        ASSERT_NE(at, std::string::npos);
        std::istringstream line(r.caseStatus.substr(at + std::string(FARTHEST_LINE).size()));
        int pile = 0;
        std::string word, unit;
        double depth = -1.0, ratio = 0.0;
        line >> pile >> word >> depth >> unit;
        line.ignore(64, ',');
        line >> word >> ratio;
        EXPECT_EQ(pile, 1);
        EXPECT_EQ(depth, 0.0) << r.caseStatus;
        EXPECT_EQ(unit, "FT");
        EXPECT_GT(ratio, 2.0) << r.caseStatus;
    }
}

}  // namespace
}  // namespace kaldo::test
