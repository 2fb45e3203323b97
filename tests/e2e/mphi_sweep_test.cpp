// End to end: a seeded sweep of piles bent towards and past the last point of their moment-curvature
// curves, through the real host. A 24 in pile, 60 ft long, bends on a bilinear curve: elastic (6e10
// lb-in2) to 3e6 lb-in at 5e-5 rad/in, then a twentieth of that slope to its last point, 4e6 lb-in at
// 3.8333e-4 rad/in. With a vertical load the set holds a second curve, at 1,000 kips, a tenth stronger
// and ending at the same curvature, so that the pile reads between two curves. The curve is given as a
// user set (a section of type 10) or as the section's own curves (a round concrete section).
//
// The problems: the load along +Y, -Y, +Z, -Z or at 45 degrees (both planes bent at once); a free head
// (the cap free to turn), a fixed head (the cap's rotations held) or a rotational head spring under a
// held cap; without and with a vertical load; single piles and seeded random 2 x 2 and 3 x 2 groups;
// three dimensions and the plane; an elastic subgrade, soft clay and stiff clay. The loads range from
// half to one and a half times the load that brings the largest moment to the curve's last moment, as
// the independent beam on the same springs and section finds it (tests/support/beamsprings.h).
//
// What every run must show: a run whose piles stay within their curves completes (exit 0) and names no
// failed pile; a run with a node past the last curvature ends "6 NO CONVERGENCE ON PILES", exit 5,
// naming exactly the piles whose along-pile table (moment over EI: the curvature of the closed state)
// passes the last curvature, the same line on the case status file, the results, the summary, the
// runtime file and the console, and never a pile that did not close. Between runs: mirrored and turned
// problems give mirrored and turned answers; the plane gives the three-dimensional answer on a plane
// problem; identical piles under a held cap and a centred load carry equal heads; a free head past the
// curve matches the independent beam within 1 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <tuple>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/hostrun.h"
#include "support/beamsprings.h"
#include "support/pilefile.h"
#include "support/processors.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

constexpr double LENGTH = 720.0;  // in
constexpr double B = 24.0;        // in, the diameter
constexpr double PHI_YIELD = 5e-5, M_YIELD = 3e6;
constexpr double PHI_LAST = 0.00038333333333333334, M_LAST = 4e6;
constexpr double P_SECOND = 1.0e6;     // lb, the axial load of the second curve
constexpr double SECOND_SHARE = 1.1;   // its moments against the first curve's
constexpr double HEAD_SPRING = 1.0e9;  // lb-in/rad, of the order of the fixed head's own stiffness
const char* const PAST_LINE = "FAILED PILES, PAST THE END OF THE MOMENT-CURVATURE CURVE : ";
const char* const FARTHEST_LINE = "FAILED PILES, FARTHEST PAST THE CURVE : PILE ";

enum class Soil { Elastic, SoftClay, StiffClay, Sand };
enum class Head { Free, Fixed, Spring };
enum class Curve { UserSet, Section };
// The curve's shape: bilinear (elastic to the yield point, then a twentieth of that slope to the last
// point), or trilinear (elastic, 6e10 lb-in2, to 1.2e6 lb-in at 2e-5 rad/in, then 2.5e10 lb-in2 to 3.2e6
// lb-in at 1e-4 rad/in, then to the same last point).
enum class Shape { Bilinear, Trilinear };

const char* name(Soil s) {
    return s == Soil::Elastic ? "elastic" : s == Soil::SoftClay ? "soft clay" : s == Soil::StiffClay ? "stiff clay" : "sand";
}
const char* name(Head h) { return h == Head::Free ? "free" : h == Head::Fixed ? "fixed" : "spring"; }

struct PileAt {
    double y = 0.0, z = 0.0;  // ft
};

struct Problem {
    bool plane = false;
    Soil soil = Soil::Elastic;
    Head head = Head::Free;
    Curve curve = Curve::UserSet;
    Shape shape = Shape::Bilinear;
    double angle = 0.0;  // degrees, the load's direction from +Y towards +Z
    double H = 0.0;      // lb, the horizontal load on the cap
    double P = 0.0;      // lb, the vertical load on the cap (down)
    std::vector<PileAt> piles{PileAt{}};  // three dimensions: each pile; the plane: each row at y, of
                                          // rowPiles piles
    int rowPiles = 1;
    int increments = 100;
    int capIterations = 300;  // the cap's iteration limit
};

std::string num(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

// The points (curvature, moment) of a curve of each shape, from the origin to the last point.
std::vector<std::pair<double, double>> shapePoints(Shape shape) {
    if (shape == Shape::Trilinear) return {{0.0, 0.0}, {2e-5, 1.2e6}, {1e-4, 3.2e6}, {PHI_LAST, M_LAST}};
    return {{0.0, 0.0}, {PHI_YIELD, M_YIELD}, {PHI_LAST, M_LAST}};
}

// A curve of the set: its axial load and its points (moment, curvature), the moments times share.
std::string curvePoints(double share, Shape shape) {
    const std::vector<std::pair<double, double>> points = shapePoints(shape);
    std::string s = "0 " + std::to_string(points.size()) + "\n";
    for (const auto& [phi, m] : points) s += num(share * m) + " " + num(phi) + "\n";
    return s;
}

// The curves of one family: one at no axial load, with a vertical load a second one at P_SECOND.
// Section families carry one unused record more per curve.
std::string family(bool axial, bool section, Shape shape) {
    std::string s = std::string(axial ? "2" : "1") + "\n";
    s += "0.0\n" + std::string(section ? "0.0\n" : "") + curvePoints(1.0, shape);
    if (axial) s += num(P_SECOND) + "\n" + (section ? "0.0\n" : "") + curvePoints(SECOND_SHARE, shape);
    return s;
}

std::string soilLayer(Soil soil) {
    switch (soil) {
        case Soil::Elastic:  // k = 100 lb/in3: Es = k b = 2400 lb/in2 all along
            return "1 12\n0.0 100.0\n2 10\n110.0 0.0 0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
                   "110.0 0.0 0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
        case Soil::SoftClay:  // c = 800 psf, 50 pcf, e50 0.01, J 0.5
            return "1 1\n0.0 100.0\n2 9\n50 800 0 0 0 0.01 0.5 0 0\n50 800 0 0 0 0.01 0.5 0 0\n";
        case Soil::StiffClay:  // without free water: c = 2000 psf, 60 pcf, e50 0.005
            return "1 3\n0.0 100.0\n2 9\n60 2000 0 0 0 0.005 0 0 0\n60 2000 0 0 0 0.005 0 0 0\n";
        case Soil::Sand:  // 60 pcf, 35 degrees, k = 90 lb/in3
            return "1 4\n0.0 100.0\n2 9\n60 0 35 90 0 0 0 0 0\n60 0 35 90 0 0 0 0 0\n";
    }
    return "";
}

std::string input(const Problem& pb) {
    const double a = pb.angle * M_PI / 180.0;
    const double Hy = pb.plane ? pb.H : pb.H * std::cos(a), Hz = pb.plane ? 0.0 : pb.H * std::sin(a);
    const bool held = pb.head != Head::Free;
    const bool axial = pb.P != 0.0;
    std::ostringstream s;
    s << "24 in pile, 60 ft, bilinear moment-curvature curve\n"
         "sweep\n"
         "CONTROL RECORD\n"
      << "1 " << (pb.plane ? 2 : 3) << " 0 0 0 1 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n"
      << "PILE CAP\n"
         "0.0 0.0 0.0 0.0 0.0 0\n"
         "LOAD CASES\n"
         "1 0 0 0 0\n"
         "0 0 1 1 1 " << pb.capIterations << " 300\n"
         "1.0E-07 1.0E-08 0.05 0.0001\n"
         "Lateral load\n"
      << "0 0 0 0 0 0 0 " << (held ? 1 : 0) << "\n"
      << "2 1 1.0 0 0.0 0.0 0 0 0\n0\n"
         "0 1 1 0 0 0 0 0 1 1 0 1 1 0 1 1 0 0 0 1 1 0 0 0 0\n";
    if (held) {
        // The loads X, Y, Z and the moment about X given, the cap's rotations about Y and Z held at 0.
        s << "0\n0\n0\n1 1 0 1 0 1\n"
          << "0.0 " << num(pb.P) << " 0.0 " << num(Hy) << " 0.0 0.0\n"
          << "0.0 " << num(Hz) << " 0.0 0.0 0.0 0.0\n0.0 0.0 0.0\n";
    } else {
        s << "1\n" << num(pb.P) << " " << num(Hy) << " 0.0 " << num(Hz) << " 0.0 0.0 0.0 0.0 0.0\n0\n0\n";
    }
    s << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOADS\n0\nPILE GROUPS\n" << pb.piles.size() << "\n";
    const int conn = pb.head == Head::Spring ? 3 : 2;
    const std::string spring = pb.head == Head::Spring ? num(HEAD_SPRING) : "0.0";
    for (const PileAt& at : pb.piles) {
        if (pb.plane)
            s << conn << " " << pb.rowPiles << " 1 0 1 0 0\n"
              << spring << " 1.0 1.0 1.0 1.0\n0.0 " << num(at.y) << " 0.0 0.0\n";
        else
            s << conn << " " << conn << " 1 0 1 1 0 0 0 0\n"
              << spring << " " << spring << " 1.0 1.0 1.0 1.0 1.0\n0.0 " << num(at.y) << " " << num(at.z)
              << " 0.0 90.0 0.0 0.0\n";
    }
    s << "PILE PROPERTIES\n1\n1 1\n" << pb.increments << " 60.0 1\n0.0 60.0 1\nCROSS SECTIONS\n1\n";
    if (pb.curve == Curve::UserSet)
        s << "1 0 0 1\n'User EI bilinear'\n24.0 452.389 20000.0 20000.0 1.0e10 0.0 0.0 3.0e6\n"
             "10 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\nnone\n"
             "0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0\n"
             "0 0 1 1 0 0 0 0 0.0 0.0 0.0\n";
    else
        s << "1 0 0 1\n'Round concrete 24 in'\n24.0 452.389 20000.0 20000.0 1.0e10 0.0 0.0 3.0e6\n"
             "2 0.0 0.0 24.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0.0 5000.0 0.0 0.0 0.0 0.0 0 0 0 0\nnone\n"
             "0 0 0 0 0 0.0 0.0 0.0 29.0e6 60000.0 0\n0 0 0 0 0 0 0.0 0.0 0.0 0.0\n"
             "0 0 0 0 0 0.0 0.0 0.0 0.0 0.0\n0 0 0 0.0 0.0\n0 0 0 0 0 0 0 0 0.0 0.0 0.0\n";
    s << "SOIL LAYERS\n1\n" << soilLayer(pb.soil) << "GENERATED AXIAL CURVES\n0\n";
    if (!pb.plane) s << "GENERATED TORQUE CURVES\n0\n";
    // Axially stiff piles (5e6 lb/in), so that a group's cap turns little.
    s << "USER AXIAL CURVES\n1\n1 3\n-10000000.0 -2.0\n0.0 0.0\n10000000.0 2.0\n"
         "USER TORQUE CURVES\n1\n1 3\n-1.0E+10 -1.0\n0.0 0.0\n1.0E+10 1.0\n";
    if (pb.curve == Curve::UserSet) {
        s << "MOMENT CURVATURE SETS\n1\n1 " << family(axial, false, pb.shape) << "SECTION MOMENT CURVATURE\n1\n1 0\n"
          << (pb.plane ? "" : "1 0\n");
    } else {
        s << "MOMENT CURVATURE SETS\n0\nSECTION MOMENT CURVATURE\n1\n1 " << family(axial, true, pb.shape);
        if (!pb.plane) s << "1 " << family(axial, true, pb.shape);
    }
    return s.str();
}

// One pile's (or plane row's) state from its along-pile table.
struct PileState {
    double y = NAN, z = NAN;    // head deflections
    double my = NAN, mz = NAN;  // head moments (about z: bending in y; about y)
    double largest = 0.0;       // the largest moment of either plane along the pile
    double ratio = 0.0;         // the largest curvature (moment over EI) against the curve's last
    double springGap = NAN;     // a spring head's moment less the spring's, against the moment (plane y)
};

struct Analysis {
    std::string what;
    double H = 0.0;
    HostOutcome host;
    std::string caseStatus, results, summary, runtime;
    std::vector<PileState> piles;
};

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The rest of the line that holds the text, without trailing blanks; empty when none does.
std::string lineAfter(const std::string& text, const std::string& what) {
    const std::size_t at = text.find(what);
    if (at == std::string::npos) return "";
    std::string rest = text.substr(at + what.size(), text.find('\n', at) - at - what.size());
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
    return rest;
}

std::string describe(const Problem& pb) {
    std::ostringstream s;
    s << (pb.plane ? "plane" : "3-D") << ", " << name(pb.soil) << ", " << name(pb.head) << " head, "
      << (pb.curve == Curve::UserSet ? "user set" : "section curves") << ", " << pb.piles.size()
      << (pb.plane ? " rows" : " piles") << ", load " << pb.H << " lb at " << pb.angle << " deg, vertical " << pb.P;
    return s.str();
}

Analysis analyse(const Problem& pb) {
    WorkDir dir;
    dir.write("pile.inp", input(pb));
    Analysis r;
    r.what = describe(pb);
    r.H = pb.H;
    r.host = runHostIn(dir, "pile.inp");
    r.caseStatus = dir.read("pile.cst");
    r.results = dir.read("pile.out");
    r.summary = dir.read("pile.sum");
    r.runtime = dir.read("pile.run");
    const std::string pileFile = dir.read("pile.pile");
    for (std::size_t k = 0; k < pb.piles.size(); ++k) {
        const std::vector<AlongPileRow> rows = pileFileAlongPile(pileFile, static_cast<int>(k));
        PileState st;
        if (!rows.empty()) {
            st.y = rows[0].q[2];
            st.my = rows[0].q[9];
            st.z = pb.plane ? 0.0 : rows[0].q[3];
            st.mz = pb.plane ? 0.0 : rows[0].q[10];
        }
        if (rows.size() > 1 && rows[0].q[20] > 0.0 && st.my != 0.0) {
            // The head row of a spring: with the moment R y'' at the head and the slot above it, y3 =
            // M h^2 / R + 2 y4 - y5, the spring S (y3 - y5) / 2h answers the moment (the cap held from
            // turning): M + S (y3 - y5) / 2h = 0.
            const double h = LENGTH / pb.increments, R = rows[0].q[20], y4 = rows[0].q[2], y5 = rows[1].q[2];
            const double y3 = st.my * h * h / R + 2.0 * y4 - y5;
            st.springGap = (st.my + HEAD_SPRING * (y3 - y5) / (2.0 * h)) / st.my;
        }
        for (const AlongPileRow& row : rows) {
            st.largest = std::max(st.largest, std::fabs(row.q[9]));
            if (row.q[20] > 0.0) st.ratio = std::max(st.ratio, std::fabs(row.q[9]) / row.q[20] / PHI_LAST);
            if (pb.plane) continue;
            st.largest = std::max(st.largest, std::fabs(row.q[10]));
            if (row.q[21] > 0.0) st.ratio = std::max(st.ratio, std::fabs(row.q[10]) / row.q[21] / PHI_LAST);
        }
        r.piles.push_back(st);
    }
    return r;
}

// Pile numbers as the failed-pile lines list them: "1-4, 7".
std::string pileList(const std::vector<int>& piles) {
    std::string text;
    for (std::size_t k = 0; k < piles.size();) {
        std::size_t end = k;
        while (end + 1 < piles.size() && piles[end + 1] == piles[end] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(piles[k]);
        if (end > k) text += "-" + std::to_string(piles[end]);
        k = end + 1;
    }
    return text;
}

// Curvatures within this share of the last one either side are not judged: the tables' nine digits.
constexpr double UNDECIDED = 1e-6;

// The verdict of a run against its along-pile tables: completed with every node within the last
// curvature, or failed naming exactly the piles with a node past it, on every channel. Returns whether
// the run was judged past its curves.
bool expectVerdictOfTheTables(const Analysis& r) {
    SCOPED_TRACE(r.what);
    std::vector<int> past;
    bool undecided = false;
    for (std::size_t k = 0; k < r.piles.size(); ++k) {
        const double ratio = r.piles[k].ratio;
        if (std::fabs(ratio - 1.0) <= UNDECIDED) undecided = true;
        if (ratio > 1.0 + UNDECIDED) past.push_back(static_cast<int>(k) + 1);
    }
    EXPECT_FALSE(has(r.caseStatus, "NO CLOSURE")) << r.caseStatus;
    EXPECT_FALSE(has(r.results, "NO CLOSURE")) << r.caseStatus;
    EXPECT_FALSE(r.piles.empty() || std::isnan(r.piles[0].y)) << "no along-pile table\n" << r.host.out;
    if (undecided) return !past.empty();
    if (past.empty()) {
        EXPECT_EQ(r.host.exit, 0) << r.host.out << r.caseStatus;
        EXPECT_TRUE(has(r.caseStatus, "1 ANALYSIS COMPLETED")) << r.caseStatus;
        for (const std::string* t : {&r.caseStatus, &r.results, &r.summary, &r.runtime, &r.host.out})
            EXPECT_FALSE(has(*t, "FAILED PILES")) << *t;
        return false;
    }
    EXPECT_EQ(r.host.exit, 5) << r.host.out << r.caseStatus;
    EXPECT_TRUE(has(r.caseStatus, "6 NO CONVERGENCE ON PILES")) << r.caseStatus;
    const std::string piles = pileList(past);
    for (const std::string* t : {&r.caseStatus, &r.results, &r.summary, &r.runtime, &r.host.out}) {
        EXPECT_EQ(lineAfter(*t, PAST_LINE), piles) << *t;
        EXPECT_TRUE(has(*t, FARTHEST_LINE)) << *t;
    }
    // The pile named farthest past is one whose table passes the last curvature farthest (within the
    // tables' digits of the largest).
    std::istringstream farthest(lineAfter(r.caseStatus, FARTHEST_LINE));
    int worst = 0;
    farthest >> worst;
    double largest = 0.0;
    for (const PileState& st : r.piles) largest = std::max(largest, st.ratio);
    EXPECT_TRUE(worst >= 1 && worst <= static_cast<int>(r.piles.size()) &&
                r.piles[static_cast<std::size_t>(worst) - 1].ratio >= largest * (1.0 - 1e-6))
        << r.caseStatus;
    return true;
}

// The largest size of the heads' deflections and moments of a run, the scale its comparisons take.
struct Scale {
    double deflection = 0.0, moment = 0.0;
};
Scale scaleOf(const Analysis& r) {
    Scale s;
    for (const PileState& st : r.piles) {
        s.deflection = std::max({s.deflection, std::fabs(st.y), std::fabs(st.z)});
        s.moment = std::max({s.moment, std::fabs(st.my), std::fabs(st.mz), st.largest});
    }
    return s;
}

// b is a turned by a quarter turn from +Y to +Z, mirrored or not: b's y equals sy times a's y and b's
// z sz times a's z (turned: b's z is a's y times sy, b's y a's z times sz), pile for pile, within 1e-4 of
// the largest value; moments by size.
void expectTransformed(const Analysis& a, const Analysis& b, bool turned, double sy, double sz) {
    SCOPED_TRACE(a.what + " against " + b.what);
    ASSERT_EQ(a.piles.size(), b.piles.size());
    EXPECT_EQ(a.host.exit, b.host.exit);
    const Scale s = scaleOf(a);
    const double dTol = 1e-4 * s.deflection, mTol = 1e-4 * s.moment;
    for (std::size_t k = 0; k < a.piles.size(); ++k) {
        SCOPED_TRACE("pile " + std::to_string(k + 1));
        const PileState &p = a.piles[k], &q = b.piles[k];
        const double ay = turned ? q.z : q.y, az = turned ? q.y : q.z;
        const double amy = turned ? q.mz : q.my, amz = turned ? q.my : q.mz;
        EXPECT_NEAR(ay, sy * p.y, dTol);
        EXPECT_NEAR(az, sz * p.z, dTol);
        EXPECT_NEAR(std::fabs(amy), std::fabs(p.my), mTol);
        EXPECT_NEAR(std::fabs(amz), std::fabs(p.mz), mTol);
        EXPECT_NEAR(q.largest, p.largest, mTol);
        EXPECT_NEAR(q.ratio, p.ratio, 1e-4 * std::max(1.0, p.ratio));
    }
    EXPECT_EQ(lineAfter(a.caseStatus, PAST_LINE), lineAfter(b.caseStatus, PAST_LINE));
}

// ---- The independent beam on the same springs and section -----------------------------------------

void springsOf(SpringPile& pile, Soil soil) {
    switch (soil) {
        case Soil::Elastic:
            pile.p = [](double, double r) { return 2400.0 * r; };
            pile.dp = [](double, double) { return 2400.0; };
            pile.energy = [](double, double r) { return 1200.0 * r * r; };
            break;
        case Soil::SoftClay:
            softClaySprings(pile, 800.0 / 144.0, 50.0 / 1728.0, 0.01, 0.5, B);
            break;
        case Soil::StiffClay:
            stiffClaySprings(pile, 2000.0 / 144.0, 60.0 / 1728.0, 0.005, B);
            break;
        case Soil::Sand:  // from the ground surface down: the overburden gamma x, the wedge x deep
            sandSprings(pile, 35.0 * M_PI / 180.0, 90.0, B, [](double x) { return 60.0 / 1728.0 * x; },
                        [](double x) { return x; });
            break;
    }
}

// The reference of a head: free, fixed, or free but for the head spring (the cap held from turning).
SpringPile referencePile(Soil soil, Head head, double angle, double H, int elements, Shape shape = Shape::Bilinear) {
    SpringPile pile;
    pile.length = LENGTH;
    pile.elements = elements;
    springsOf(pile, soil);
    momentCurvatureSection(pile, shapePoints(shape));
    const double a = angle * M_PI / 180.0;
    pile.Hy = H * std::cos(a);
    pile.Hz = H * std::sin(a);
    pile.fixedHead = head == Head::Fixed;
    if (head == Head::Spring) pile.headSpring = HEAD_SPRING;
    return pile;
}

SpringPileResult reference(Soil soil, Head head, double angle, double H, int elements, Shape shape = Shape::Bilinear) {
    return solveSpringPile(referencePile(soil, head, angle, H, elements, shape));
}

// The largest bending moment of either plane of the reference, by statics from its springs: below the
// head, M(x) = M0 + H x - the integral of p(s) (x - s) from the head to x (the trapezoid rule over the
// nodes), M0 0 for a free head and, for a fixed or a spring head, what leaves no moment at the free tip.
double largestPlaneMoment(const SpringPile& pile, const SpringPileResult& r) {
    const std::size_t n = r.x.size();
    double largest = 0.0;
    for (int dir = 0; dir < 2; ++dir) {
        const std::vector<double>& u = dir == 0 ? r.y : r.z;
        const double H = dir == 0 ? pile.Hy : pile.Hz;
        std::vector<double> q(n), base(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double size = std::hypot(r.y[i], r.z[i]);
            q[i] = size > 0.0 ? pile.p(r.x[i], size) * u[i] / size : 0.0;
        }
        for (std::size_t k = 1; k < n; ++k) {
            double soil = 0.0;
            for (std::size_t i = 0; i + 1 <= k; ++i)
                soil += 0.5 * (q[i] * (r.x[k] - r.x[i]) + q[i + 1] * (r.x[k] - r.x[i + 1])) * (r.x[i + 1] - r.x[i]);
            base[k] = H * r.x[k] - soil;
        }
        const double M0 = pile.fixedHead || pile.headSpring > 0.0 ? -base[n - 1] : 0.0;
        for (std::size_t k = 0; k < n; ++k) largest = std::max(largest, std::fabs(M0 + base[k]));
    }
    return largest;
}

// The head load along the angle that brings the reference's largest moment of either plane to the
// curve's last moment, by bisection to two thousandths on a beam of 100 elements, kept for the run. In
// clay the reference's Newton iteration does not settle once a hinge has formed: a load it does not
// solve is taken as past the last moment.
double loadToLastMoment(Soil soil, Head head, double angle, Shape shape = Shape::Bilinear) {
    static std::map<std::tuple<Soil, Head, double, Shape>, double> found;
    static std::mutex guard;
    const auto key = std::make_tuple(soil, head, angle, shape);
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto at = found.find(key); at != found.end()) return at->second;
    }
    auto reaches = [&](double H) {
        const SpringPile pile = referencePile(soil, head, angle, H, 100, shape);
        const SpringPileResult r = solveSpringPile(pile);
        return !r.converged || largestPlaneMoment(pile, r) >= M_LAST;
    };
    double lo = 0.0, hi = 50000.0;
    while (!reaches(hi)) {
        lo = hi;
        hi *= 2.0;
    }
    while (hi - lo > 2e-3 * hi) {
        const double mid = 0.5 * (lo + hi);
        (reaches(mid) ? hi : lo) = mid;
    }
    const std::lock_guard<std::mutex> lock(guard);
    return found[key] = 0.5 * (lo + hi);
}

Problem single(Soil soil, Head head, double angle, double H) {
    Problem pb;
    pb.soil = soil;
    pb.head = head;
    pb.angle = angle;
    pb.H = H;
    return pb;
}

// ---- The sweep ---------------------------------------------------------------------------------------
// Past the curve the sweep runs on the elastic subgrade, the clays within their curves; piles past
// their curves in clay and sand are held in the last test.

// A free head past its curve in each direction: the verdict of the tables, mirrored and turned answers,
// and the independent beam (400 elements, within 0.15 % of 800 there) within 1 % at 1.05 and 1.2 times
// the load that brings it to the last moment. At 45 degrees each plane bends on its own curvature, in
// the engine as in the reference.
TEST(MomentCurvatureSweep, FreeHeadsPastTheCurveInEveryDirectionMatchTheBeamOnSprings) {
    const Soil soil = Soil::Elastic;
    const double along = loadToLastMoment(soil, Head::Free, 0.0), diagonal = loadToLastMoment(soil, Head::Free, 45.0);
    struct Case {
        double angle, factor;
    };
    const Case cases[] = {{0.0, 1.2}, {180.0, 1.2}, {90.0, 1.2}, {270.0, 1.2}, {0.0, 1.05}, {45.0, 1.05}, {45.0, 1.2}};
    std::vector<Analysis> runs;
    for (const Case& c : cases) {
        const double last = c.angle == 45.0 ? diagonal : along;
        // The reference's Newton iteration misses the balance at some loads just past the hinge's
        // forming; the load is then taken a thousandth smaller, for the engine as for the reference.
        // The mirrored and turned problems take the load of +Y and are held to it.
        double H = c.factor * last;
        const bool compared = c.angle == 0.0 || c.angle == 45.0;
        SpringPileResult ref = compared ? reference(soil, Head::Free, c.angle, H, 400) : SpringPileResult{};
        if (!compared) H = runs.front().H;
        for (int retry = 0; compared && retry < 5 && !ref.converged; ++retry) {
            H *= 0.999;
            ref = reference(soil, Head::Free, c.angle, H, 400);
        }
        const Problem pb = single(soil, Head::Free, c.angle, H);
        runs.push_back(analyse(pb));
        const Analysis& r = runs.back();
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(expectVerdictOfTheTables(r));
        EXPECT_EQ(lineAfter(r.caseStatus, PAST_LINE), "1");
        if (!compared) continue;
        ASSERT_TRUE(ref.converged);
        const double refHead = std::hypot(ref.y.at(0), ref.z.at(0));
        EXPECT_NEAR(std::hypot(r.piles[0].y, r.piles[0].z), refHead, 0.01 * refHead);
        // The load's direction is kept: the head moves along it.
        const double a = c.angle * M_PI / 180.0;
        EXPECT_NEAR(r.piles[0].y * std::sin(a) - r.piles[0].z * std::cos(a), 0.0, 1e-4 * refHead);
    }
    expectTransformed(runs[0], runs[1], false, -1.0, 1.0);  // +Y and -Y
    expectTransformed(runs[2], runs[3], false, 1.0, -1.0);  // +Z and -Z
    expectTransformed(runs[0], runs[2], true, 1.0, -1.0);   // +Y turned to +Z
}

// Single piles with every head, both sources of the curve, with and without a vertical load (seeded):
// within their curves on every soil (half the load that brings a fixed head to its last moment) and past
// it on the elastic subgrade (one and a half times a free head's): the verdict of the tables and the
// expected side; the plane's answer equal to the three-dimensional one; a head spring that answers the
// head's moment.
TEST(MomentCurvatureSweep, SinglePilesEveryHeadCurveAndAxialLoadInThePlaneAsInThreeDimensions) {
    std::mt19937 random(6601);
    int past = 0, within = 0;
    for (Soil soil : {Soil::Elastic, Soil::SoftClay, Soil::StiffClay}) {
        const double fixedLast = loadToLastMoment(soil, Head::Fixed, 0.0);
        const double freeLast = soil == Soil::Elastic ? loadToLastMoment(soil, Head::Free, 0.0) : 0.0;
        for (Head head : {Head::Free, Head::Fixed, Head::Spring}) {
            for (bool beyond : {false, true}) {
                if (beyond && soil != Soil::Elastic) continue;
                Problem pb = single(soil, head, 0.0, beyond ? 1.5 * freeLast : 0.5 * fixedLast);
                pb.increments = 50;
                pb.curve = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? Curve::UserSet : Curve::Section;
                // A vertical load of 200 kips on about half the problems.
                if (std::uniform_int_distribution<int>(0, 1)(random) == 1) pb.P = 2.0e5;
                const Analysis space = analyse(pb);
                const bool judgedPast = expectVerdictOfTheTables(space);
                EXPECT_EQ(judgedPast, beyond) << space.what << "\n" << space.caseStatus;
                (judgedPast ? past : within)++;
                // The spring answers the head's moment, however far the head has bent.
                if (head == Head::Spring) {
                    EXPECT_NEAR(space.piles[0].springGap, 0.0, 1e-4) << space.what;
                }
                if (soil != Soil::Elastic && head != Head::Fixed) continue;
                pb.plane = true;
                const Analysis plane = analyse(pb);
                expectVerdictOfTheTables(plane);
                expectTransformed(space, plane, false, 1.0, 0.0);
            }
        }
    }
    EXPECT_GT(past, 0);
    EXPECT_GT(within, 0);
}

// Seeded random 2 x 2 and 3 x 2 groups of identical piles at random spacings, heads, curves and
// vertical loads, under a load centred at the cap along a random axis direction, within their curves
// in clay or past them on the elastic subgrade: the verdict of the tables; a held cap gives every pile
// the same head; the mirrored or the turned group gives the mirrored or the turned answer; the plane
// rows give the three-dimensional group's answer.
TEST(MomentCurvatureSweep, RandomGroupsMirrorTurnAndMatchThePlane) {
    std::mt19937 random(6602);
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto uniform = [&random](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    const Soil soils[] = {Soil::Elastic, Soil::SoftClay, Soil::Elastic, Soil::StiffClay};
    const bool mirror[] = {true, false, false, true};  // otherwise turned
    const Head heads[] = {Head::Free, Head::Fixed, Head::Spring};
    int past = 0, within = 0;
    for (int g = 0; g < 4; ++g) {
        Problem pb;
        pb.increments = 50;
        pb.soil = soils[g];
        pb.head = heads[pick(3)];
        pb.curve = pick(2) == 0 ? Curve::UserSet : Curve::Section;
        const int ny = g < 2 ? 2 : 3, nz = 2;  // 2 x 2 and 3 x 2
        const double sy = uniform(6.0, 12.0), sz = uniform(6.0, 12.0);
        pb.piles.clear();
        for (int i = 0; i < ny; ++i)
            for (int j = 0; j < nz; ++j) pb.piles.push_back({(i - 0.5 * (ny - 1)) * sy, (j - 0.5 * (nz - 1)) * sz});
        const int n = static_cast<int>(pb.piles.size());
        // On the elastic subgrade each pile at one and a half times the load that brings a free head to
        // its last moment, past whatever its head; in clay at half a fixed head's, within.
        const bool elastic = pb.soil == Soil::Elastic;
        pb.H = elastic ? 1.5 * n * loadToLastMoment(pb.soil, Head::Free, 0.0)
                       : 0.5 * n * loadToLastMoment(pb.soil, Head::Fixed, 0.0);
        if (pick(2) == 1) pb.P = n * 2.0e5;
        const double angle = 90.0 * pick(4);
        pb.angle = angle;
        const Analysis r = analyse(pb);
        SCOPED_TRACE(r.what);
        const bool judgedPast = expectVerdictOfTheTables(r);
        (judgedPast ? past : within)++;
        EXPECT_EQ(judgedPast, elastic);
        if (pb.head != Head::Free) {
            // A held cap: every head moves alike, and the load is centred: every pile alike.
            const Scale s = scaleOf(r);
            for (const PileState& st : r.piles) {
                EXPECT_NEAR(st.y, r.piles[0].y, 1e-4 * s.deflection);
                EXPECT_NEAR(st.z, r.piles[0].z, 1e-4 * s.deflection);
                EXPECT_NEAR(st.my, r.piles[0].my, 1e-4 * s.moment);
                EXPECT_NEAR(st.mz, r.piles[0].mz, 1e-4 * s.moment);
                EXPECT_NEAR(st.largest, r.piles[0].largest, 1e-4 * s.moment);
            }
            EXPECT_TRUE(!judgedPast || lineAfter(r.caseStatus, PAST_LINE) == "1-" + std::to_string(n))
                << r.caseStatus;
        }
        const bool alongY = angle == 0.0 || angle == 180.0;
        if (mirror[g]) {
            // Mirrored across the load's direction (the piles mirrored with it, pile for pile).
            Problem mirrored = pb;
            mirrored.angle = alongY ? 180.0 - angle : 360.0 - angle;
            for (PileAt& at : mirrored.piles) (alongY ? at.y : at.z) *= -1.0;
            const Analysis m = analyse(mirrored);
            expectVerdictOfTheTables(m);
            expectTransformed(r, m, false, alongY ? -1.0 : 1.0, alongY ? 1.0 : -1.0);
        } else {
            // Turned a quarter turn about the vertical, from +Y towards +Z, piles and load alike.
            Problem turned = pb;
            turned.angle = angle + 90.0;
            for (PileAt& at : turned.piles) at = {-at.z, at.y};
            const Analysis t = analyse(turned);
            expectVerdictOfTheTables(t);
            expectTransformed(r, t, true, 1.0, -1.0);
        }
        // The plane rows, when the load lies along Y: the rows at each Y, of nz piles each.
        if (!alongY) continue;
        Problem plane = pb;
        plane.plane = true;
        plane.rowPiles = nz;
        plane.piles.clear();
        for (int i = 0; i < ny; ++i) plane.piles.push_back({(i - 0.5 * (ny - 1)) * sy, 0.0});
        plane.H = angle == 0.0 ? pb.H : -pb.H;
        plane.angle = 0.0;
        const Analysis q = analyse(plane);
        expectVerdictOfTheTables(q);
        // Row i holds the piles i nz + 1 to (i + 1) nz of the group, which stand alike.
        const Scale s = scaleOf(r);
        for (int i = 0; i < ny; ++i) {
            const PileState &a = r.piles[static_cast<std::size_t>(i * nz)], &b = q.piles[static_cast<std::size_t>(i)];
            EXPECT_NEAR(b.y, a.y, 1e-4 * s.deflection) << "row " << i + 1;
            EXPECT_NEAR(b.my, a.my, 1e-4 * s.moment) << "row " << i + 1;
            EXPECT_NEAR(b.largest, a.largest, 1e-4 * s.moment) << "row " << i + 1;
        }
    }
    EXPECT_GT(past, 0);
    EXPECT_GT(within, 0);
}

// The reference's head for a row: the beam of 400 elements where its hinge lies along the pile; where
// the hinge is at a fixed head, the beam extrapolated to a vanishing element. There the Hermite element
// next to the held head carries the hinge's whole rotation over its own length, and the beam converges at
// first order: in stiff clay at 1.5 times the last-moment load 3.68, 3.87 and 3.97 in at 200, 400 and 800
// elements, each difference half the one before, while the difference pile converges at second order
// from above (4.22, 4.10, 4.08 in at 25, 50 and 100 increments). The limit is taken by the measured ratio
// of the differences, which must be that of first order (near 2).
struct HeldState {
    bool holds = false;
    double head = NAN;
    double ratio = NAN;  // at a fixed head: the ratio of the beam's successive differences
};

HeldState referenceState(Soil soil, Head head, Shape shape, double H) {
    if (head != Head::Fixed) {
        const SpringPileResult r = reference(soil, head, 0.0, H, 400, shape);
        return {r.converged, r.converged ? r.y.at(0) : NAN};
    }
    double y[3];
    const int elements[3] = {200, 400, 800};
    for (int k = 0; k < 3; ++k) {
        const SpringPileResult r = reference(soil, head, 0.0, H, elements[k], shape);
        if (!r.converged) return {};
        y[k] = r.y.at(0);
    }
    const double coarse = y[1] - y[0], fine = y[2] - y[1], ratio = coarse / fine;
    return {true, y[2] + fine / (ratio - 1.0), ratio};
}

// Where no state holds the load (a mechanism), the reference's hinge at its limit: the largest load between
// one the beam holds and one it does not, found by bisection to a thousandth on a beam of the engine's own
// increments (100 elements, 7.2 in), and there the node of the largest curvature (the second difference
// of the nodes' deflections, one-sided at the head), in feet below the head. NAN when the beam holds no
// load of the bracket.
double referenceHinge(Soil soil, Head head, Shape shape, double holds, double none) {
    SpringPileResult at;
    double lo = holds, hi = none;
    while (hi - lo > 1e-3 * hi) {
        const double mid = 0.5 * (lo + hi);
        SpringPileResult r = reference(soil, head, 0.0, mid, 100, shape);
        if (r.converged) {
            lo = mid;
            at = std::move(r);
        } else {
            hi = mid;
        }
    }
    if (!at.converged) at = reference(soil, head, 0.0, lo, 100, shape);
    if (!at.converged || at.y.size() < 4) return NAN;
    const std::vector<double>& y = at.y;
    double largest = std::fabs(2.0 * y[0] - 5.0 * y[1] + 4.0 * y[2] - y[3]);
    std::size_t node = 0;
    for (std::size_t i = 1; i + 1 < y.size(); ++i) {
        const double kappa = std::fabs(y[i - 1] - 2.0 * y[i] + y[i + 1]);
        if (kappa > largest) {
            largest = kappa;
            node = i;
        }
    }
    return at.x[node] / 12.0;
}

// The node the farthest-past line names: its depth below the head (the line's unit, feet here), NAN when
// there is no such line.
double namedDepth(const std::string& caseStatus) {
    std::istringstream line(lineAfter(caseStatus, FARTHEST_LINE));
    int pile = 0;
    std::string at;
    double depth = NAN;
    line >> pile >> at >> depth;
    return at == "AT" ? depth : NAN;
}

// The part of the farthest-past line that names the pile and its node, without the curvature.
std::string namedNode(const std::string& caseStatus) {
    const std::string line = lineAfter(caseStatus, FARTHEST_LINE);
    return line.substr(0, line.find(", CURVATURE"));
}

// Piles in soil bent past the end of their curves, a hinge formed: free heads in soft clay and sand at
// 1.02 and 1.05 times the load that brings the reference to its last moment, fixed and spring heads in
// stiff clay at 1.5 times; bilinear and trilinear curves; in sand also with a vertical load of 200 kips;
// each in three dimensions and in the plane. Every run fails past its curve naming its pile and the node
// farthest past, never as a pile without closure nor as a share of its load, whether or not a state holds
// its load. Where the reference holds a state, the run reports its tables with the head within the row's
// share of it (3 %; 1 % at a fixed head, against the beam's limit); where none holds (the soil above the
// hinge at its ultimate resistance, or a spring head hinged at its head and below it: a mechanism) the
// run names the pile at the last load it tried. The reference has no axial force: with one the row is
// held to its verdict alone. The plane names the same piles as three dimensions, and where a state holds
// the same head and the same node farthest past; where none holds the same pile and node, the hinge of
// the reference at its limit load within a node. The runs go side by side, as many as there are
// processors (up to four).
TEST(MomentCurvatureSweep, PilesPastTheirCurvesInSoilAreNamedAndTheirStatesHeld) {
    enum class Ref { Holds, None, Unjudged };
    struct Case {
        Soil soil;
        Head head;
        Shape shape;
        double P;  // lb, the vertical load
        double factor;
        Ref ref;
        double within;  // the head against the reference's
    };
    const Case cases[] = {
        {Soil::SoftClay, Head::Free, Shape::Bilinear, 0.0, 1.02, Ref::Holds, 0.03},
        {Soil::StiffClay, Head::Fixed, Shape::Bilinear, 0.0, 1.5, Ref::Holds, 0.01},
        {Soil::StiffClay, Head::Fixed, Shape::Trilinear, 0.0, 1.5, Ref::Holds, 0.01},
        {Soil::StiffClay, Head::Spring, Shape::Bilinear, 0.0, 1.5, Ref::None, 0.0},
        {Soil::StiffClay, Head::Spring, Shape::Trilinear, 0.0, 1.5, Ref::None, 0.0},
        {Soil::Sand, Head::Free, Shape::Bilinear, 0.0, 1.05, Ref::None, 0.0},
        {Soil::Sand, Head::Free, Shape::Trilinear, 0.0, 1.05, Ref::None, 0.0},
        {Soil::Sand, Head::Free, Shape::Bilinear, 2.0e5, 1.05, Ref::Unjudged, 0.0},
    };
    constexpr std::size_t ROWS = std::size(cases);
    std::vector<double> last(ROWS);
    sideBySide(ROWS, [&](std::size_t row) {
        const Case& c = cases[row];
        last[row] = loadToLastMoment(c.soil, c.head, 0.0, c.shape);
    });
    // Each row's problem, three dimensions first, then the plane.
    std::vector<Problem> problems;
    for (std::size_t row = 0; row < ROWS; ++row) {
        const Case& c = cases[row];
        Problem pb = single(c.soil, c.head, 0.0, c.factor * last[row]);
        pb.shape = c.shape;
        pb.P = c.P;
        // The states held here close within ten cap iterations; a mechanism tries each level up to the
        // limit, and a hundred end its tries a third as soon as the input's three hundred.
        pb.capIterations = 100;
        problems.push_back(pb);
        pb.plane = true;
        problems.push_back(pb);
    }
    // The runs first (the soft clay's three-dimensional one, the longest, leads), then the references, then
    // the hinges of the mechanisms.
    std::vector<Analysis> runs(problems.size());
    std::vector<HeldState> refs(ROWS);
    std::vector<double> hinges(ROWS, NAN);
    sideBySide(problems.size() + 2 * ROWS, [&](std::size_t i) {
        if (i < problems.size()) {
            runs[i] = analyse(problems[i]);
            return;
        }
        const std::size_t row = (i - problems.size()) % ROWS;
        const Case& c = cases[row];
        if (i < problems.size() + ROWS) {
            if (c.ref != Ref::Unjudged) refs[row] = referenceState(c.soil, c.head, c.shape, problems[2 * row].H);
        } else if (c.ref == Ref::None) {
            hinges[row] = referenceHinge(c.soil, c.head, c.shape, last[row], problems[2 * row].H);
        }
    });
    int held = 0;
    for (std::size_t row = 0; row < ROWS; ++row) {
        const Case& c = cases[row];
        const Analysis &space = runs[2 * row], &plane = runs[2 * row + 1];
        SCOPED_TRACE(space.what);
        for (const Analysis* r : {&space, &plane}) {
            SCOPED_TRACE(r->what);
            EXPECT_EQ(r->host.exit, 5) << r->host.out << r->caseStatus;
            EXPECT_TRUE(has(r->caseStatus, "6 NO CONVERGENCE ON PILES")) << r->caseStatus;
            for (const std::string* t : {&r->caseStatus, &r->results, &r->summary, &r->runtime, &r->host.out}) {
                EXPECT_EQ(lineAfter(*t, PAST_LINE), "1") << *t;
                EXPECT_TRUE(has(*t, FARTHEST_LINE)) << *t;
            }
            EXPECT_FALSE(has(r->caseStatus, "NO CLOSURE")) << r->caseStatus;
            EXPECT_FALSE(has(r->results, "NO CLOSURE")) << r->results;
            EXPECT_FALSE(has(r->caseStatus, "SOLUTION AT")) << r->caseStatus;
            // Named once, whether the reported state or the last load tried found the pile past its curve.
            const std::size_t first = r->caseStatus.find(PAST_LINE);
            EXPECT_EQ(r->caseStatus.find(PAST_LINE, first + 1), std::string::npos) << r->caseStatus;
        }
        EXPECT_EQ(lineAfter(plane.caseStatus, PAST_LINE), lineAfter(space.caseStatus, PAST_LINE));
        // The same pile and node farthest past, state or not.
        EXPECT_EQ(namedNode(plane.caseStatus), namedNode(space.caseStatus));
        if (c.ref == Ref::Unjudged) continue;
        const HeldState& ref = refs[row];
        EXPECT_EQ(ref.holds, c.ref == Ref::Holds);
        if (!ref.holds) {
            // A mechanism names its hinge: the reference's at its limit load, within a node (0.6 ft).
            ASSERT_FALSE(std::isnan(hinges[row]));
            for (const Analysis* r : {&space, &plane})
                EXPECT_NEAR(namedDepth(r->caseStatus), hinges[row], 0.6 + 0.005) << r->what << "\n" << r->caseStatus;
            continue;
        }
        ++held;
        // The beam's first order at a fixed head's hinge.
        if (c.head == Head::Fixed) {
            EXPECT_TRUE(ref.ratio > 1.6 && ref.ratio < 2.4) << ref.ratio;
        }
        const double y = space.piles[0].y;
        EXPECT_NEAR(y, ref.head, c.within * std::fabs(ref.head)) << space.caseStatus;
        EXPECT_NEAR(plane.piles[0].y, y, 1e-4 * std::fabs(y));
        // A state held: the same node farthest past, as far.
        EXPECT_EQ(lineAfter(plane.caseStatus, FARTHEST_LINE), lineAfter(space.caseStatus, FARTHEST_LINE));
    }
    EXPECT_GE(held, 3);
}

}  // namespace
}  // namespace kaldo::test
