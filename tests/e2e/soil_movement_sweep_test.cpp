// End to end: soil movement swept over every lateral soil criterion, layered soils, free and fixed heads,
// the movement's directions (+Y, -Y, +Z, -Z, 45 degrees), loads at the head with, against and across it
// or none, three dimensions and the plane, profiles that start or end inside the soil with a value (a
// step), and seeded random groups of 2 x 2 and 3 x 2 piles.
//
// Each run goes through the kaldo host and is held against properties that need no outside reference:
// - it completes (exit 0, no case left not completed), as its single pile in the same soil does;
// - the mirrored problem (+Y against -Y, +Z against -Z) gives the mirrored answer and the problem turned a
//   right angle about X the turned answer, to 1e-4 of the largest value; the plane gives the
//   three-dimensional answer of a problem in its plane;
// - a profile point exactly on a node and 1e-6 above or below it give the same answer (1e-4 relative);
// - the head deflection and the largest moment converge as the increments grow from 25 to 50 and 100
//   (the change at each doubling shrinks);
// - a symmetric group of identical piles without group reduction rides as its single pile does, each
//   head taking the single pile's shear, and the head shears add up to the load on the cap.
//
// The pile is a 610 mm steel pipe, 18.288 m long, its head at the cap origin; the soil reaches 40 m.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/pilefile.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

constexpr double LENGTH = 18.288;  // m
constexpr double B = 0.6096;       // m, the pipe's diameter

// ---- The problem and its input ------------------------------------------------------------------------

// A soil layer: criterion, X of its top and bottom (m) and the row of values for its top and bottom.
struct Layer {
    int criterion;
    double top, bottom;
    const char* values;  // nine values: unit weight, cohesion, friction angle, k, Er, E50, J, side, tip
};

// A soil: its layers and whether the piles take the user p-y curves of the input (along the whole pile
// when no layer has criterion 5, else in that layer).
struct Soil {
    const char* name;
    std::vector<Layer> layers;
    bool userCurves = false;
};

// A point of the movement profile: X (m) and the movement at it along the direction of the problem (m).
struct Point {
    double x, move;
};

struct Problem {
    Soil soil;
    bool plane = false;
    bool fixed = false;                   // heads held against rotation (otherwise free to turn)
    int increments = 50;
    double ground = 0.0;                  // free length of the piles above the ground, m
    std::vector<Point> profile;           // along the direction (dy, dz)
    double dy = 1.0, dz = 0.0;            // the movement's direction (unit)
    double Hy = 0.0, Hz = 0.0;            // the load at the head of each pile, kN
    std::vector<std::array<double, 2>> piles{{0.0, 0.0}};  // (Y, Z) of the heads
    int factors = 0;                      // control item 8
    std::array<double, 2> given{1.0, 0.0};  // the given movement of options 3 and 4
};

// The host's runs here leave out the sanitizer's leak check at exit (the other end-to-end tests make it),
// which would take three times as long as the analysis itself.
const std::string NO_LEAK_CHECK = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0";

std::string num(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

bool hasCriterion5(const Soil& s) {
    return std::any_of(s.layers.begin(), s.layers.end(), [](const Layer& l) { return l.criterion == 5; });
}

// The user p-y curves: one set, a softening curve at the ground and a stiffer one at 40 m.
const char* const USER_CURVES =
    "USER P-Y CURVES\n1\n1 2\n0.0\n5\n0.0 0.0\n40.0 0.005\n100.0 0.02\n160.0 0.08\n180.0 0.5\n"
    "40.0\n5\n0.0 0.0\n400.0 0.005\n1000.0 0.02\n1600.0 0.08\n1800.0 0.5\n";

std::string input(const Problem& pb) {
    const bool single = pb.piles.size() == 1;
    // A single pile on a cap free to turn has a free head through fixed connections; the heads of a
    // group free to turn are pinned; fixed heads are fixed connections under a cap whose rotations are
    // held at the origin.
    const int connection = single || pb.fixed ? 2 : 1;
    const int pySet = pb.soil.userCurves ? (hasCriterion5(pb.soil) ? -1 : 1) : 0;
    const double count = static_cast<double>(pb.piles.size());
    const double Hy = pb.Hy * count, Hz = pb.Hz * count;
    std::ostringstream s;
    s << "Pipes in moving soil: " << pb.soil.name << "\n"
      << "the soil moves, a load at the head\n"
         "CONTROL RECORD\n"
      << "2 " << (pb.plane ? 2 : 3) << " 0 0 " << (pb.soil.userCurves ? 1 : 0) << " 0 0 " << pb.factors
      << " 0 0 0 0 0 0 0 0 0 0 1 0 0\n";
    if (pb.factors == 3 || pb.factors == 4) s << num(pb.given[0]) << " " << num(pb.given[1]) << "\n";
    s << "PILE CAP\n"
         "0.0 0.0 0.0 0.0 0.0 0\n"
         "LOAD CASES\n"
         "1 0 0 0 0\n"
         "0 0 1 1 0 300 300\n"
         "1e-09 1e-11 0.05 0.001\n"
         "Load at the head\n"
      << "0 0 0 0 0 0 0 " << (pb.fixed ? 1 : 0) << "\n"
      << "2 1 1.0 0 0.0 0.0 0 0 0\n"
         "0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    if (pb.fixed) {
        // Loads X, Y, Z and the moment about X given, the rotations about Y and Z held at 0.
        s << "0\n0\n0\n1 1 0 1 0 1\n"
          << "0.0 0.0 0.0 " << num(Hy) << " 0.0 0.0\n"
          << "0.0 " << num(Hz) << " 0.0 0.0 0.0 0.0\n"
          << "0.0 0.0 0.0\n";
    } else {
        s << "1\n0.0 " << num(Hy) << " 0.0 " << num(Hz) << " 0.0 0.0 0.0 0.0 0.0\n0\n0\n";
    }
    s << "LOAD COMBINATIONS\n"
         "0 0 0 0 0\n"
         "DISTRIBUTED LOADS\n"
         "0\n"
         "PILE GROUPS\n"
      << pb.piles.size() << "\n";
    for (const auto& q : pb.piles) {
        if (pb.plane)
            s << connection << " 1 1 " << pySet << " 0 0 1\n0.0 1.0 1.0 1.0 1.0\n0.0 " << num(q[0]) << " 0.0 "
              << num(pb.ground) << "\n";
        else
            s << connection << " " << connection << " 1 " << pySet << " 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 "
              << num(q[0]) << " " << num(q[1]) << " 0.0 90.0 0.0 " << num(pb.ground) << "\n";
    }
    s << "PILE PROPERTIES\n"
         "1\n"
         "1 1\n"
      << pb.increments << " 18.288 1\n"
      << "0.0 18.288 1\n"
         "CROSS SECTIONS\n"
         "1\n"
         "1 0 1 0\n"
         "'Pipe'\n"
         "609.6 584.2 0 0 0 0 0 0\n"
         "7.7e7 2.38152515e4 1.06112098e9 1.06112098e9 0.0 1.63412631e5 0.0 0.0 2.0e8 0.0 0\n"
         "0 0 0.0 0 0\n"
         "none\n"
         "SOIL LAYERS\n"
      << pb.soil.layers.size() << "\n";
    int id = 0;
    for (const Layer& l : pb.soil.layers) {
        // The first layer's top is the piles' ground.
        const double top = id == 0 ? pb.ground : l.top;
        s << ++id << " " << l.criterion << "\n" << num(top) << " " << num(l.bottom) << "\n2 9\n" << l.values << "\n" << l.values << "\n";
    }
    if (pb.soil.userCurves) s << USER_CURVES;
    s << "GENERATED AXIAL CURVES\n1\n1\n";
    if (!pb.plane) s << "GENERATED TORQUE CURVES\n1\n1\n";
    s << "SECTION MOMENT CURVATURE\n1\n1 0\n" << (pb.plane ? "" : "1 0\n") << "SOIL MOVEMENT\n" << pb.profile.size() << "\n";
    for (const Point& p : pb.profile) s << num(p.x) << " " << num(p.move * pb.dy) << " " << num(p.move * pb.dz) << "\n";
    return s.str();
}

// ---- The answer -----------------------------------------------------------------------------------------

// One pile's answer: deflections along the pile (y and z, the plane's z 0), the size of the bending
// moment at each node, and the head's reactions on the cap in global axes (forces X, Y, Z and moments
// about X, Y, Z; the plane's axial force, shear and moment in places 1, 2 and 6).
struct PileAnswer {
    std::vector<double> y, z, m;
    std::array<double, 6> head{};
};

struct Answer {
    int exit = -1;
    std::string runtime, summary;
    std::vector<PileAnswer> piles;
    std::vector<double> capLoad, capMove;
    bool completed() const {
        return exit == 0 && summary.find("NOT COMPLETED") == std::string::npos && !piles.empty();
    }
    // The share named by the fold line of the summary, %; NaN without one.
    double foldShare() const {
        const std::string lead = "THE LOAD PATH FOLDS AT ";
        const std::size_t at = summary.find(lead);
        return at == std::string::npos ? NAN : std::stod(summary.substr(at + lead.size()));
    }
    // Stopped where its load path folds: the partial solution's exit, and the fold line.
    bool stoppedAtFold() const { return exit == 5 && !std::isnan(foldShare()); }
    // The largest deflection and the largest moment of any pile.
    double largestMove() const {
        double v = 0.0;
        for (const PileAnswer& p : piles)
            for (std::size_t k = 0; k < p.y.size(); ++k) v = std::max({v, std::fabs(p.y[k]), std::fabs(p.z[k])});
        return v;
    }
    double largestMoment() const {
        double v = 0.0;
        for (const PileAnswer& p : piles)
            for (double m : p.m) v = std::max(v, m);
        return v;
    }
    double largestForce() const {
        double v = 0.0;
        for (const PileAnswer& p : piles) v = std::max({v, std::fabs(p.head[1]), std::fabs(p.head[2])});
        return v;
    }
};

Answer analyse(const Problem& pb) {
    WorkDir dir;
    dir.write("pile.inp", input(pb));
    Answer a;
    a.exit = runHostIn(dir, "pile.inp", NO_LEAK_CHECK).exit;
    a.runtime = dir.read("pile.run");
    a.summary = dir.read("pile.sum");
    const std::string file = dir.read("pile.pile");
    const auto heads = pileFileRowsAfter(file, "* PILE TOP DISP. AND REACT. GLOBAL");
    const std::size_t dofs = pb.plane ? 3 : 6;
    for (std::size_t k = 0; k < pb.piles.size(); ++k) {
        const std::vector<AlongPileRow> rows = pileFileAlongPile(file, static_cast<int>(k));
        if (rows.size() != static_cast<std::size_t>(pb.increments + 1) || k >= heads.size() || heads[k].size() < 2 * dofs)
            return a;
        PileAnswer p;
        for (const AlongPileRow& r : rows) {
            p.y.push_back(r.q[2]);
            p.z.push_back(pb.plane ? 0.0 : r.q[3]);
            p.m.push_back(std::fabs(pb.plane ? r.q[9] : r.q[11]));
        }
        for (std::size_t i = 0; i < dofs; ++i) p.head[pb.plane && i == 2 ? 5 : i] = heads[k][dofs + i];
        a.piles.push_back(p);
    }
    const auto u = pileFileRowsAfter(file, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    const auto load = pileFileRowsAfter(file, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
    if (!u.empty()) a.capMove = u[0];
    if (!load.empty()) a.capLoad = load[0];
    return a;
}

std::string describe(const Problem& pb) {
    std::ostringstream s;
    s << pb.soil.name << ", " << (pb.plane ? "plane" : "3-D") << ", " << pb.piles.size() << " pile(s), "
      << (pb.fixed ? "fixed" : "free") << " head, " << pb.increments << " increments, movement (" << pb.dy << ", "
      << pb.dz << ") at";
    for (const Point& p : pb.profile) s << " (" << p.x << ", " << p.move << ")";
    s << ", load (" << pb.Hy << ", " << pb.Hz << ") kN, item 8 = " << pb.factors;
    return s.str();
}

// ---- Mirrors and turns ------------------------------------------------------------------------------------

enum class Image { MirrorY, MirrorZ, Turn };

// The image of a vector (Y, Z) in plan.
std::array<double, 2> planImage(Image im, std::array<double, 2> v) {
    switch (im) {
        case Image::MirrorY: return {-v[0], v[1]};
        case Image::MirrorZ: return {v[0], -v[1]};
        case Image::Turn: return {-v[1], v[0]};
    }
    return v;
}

Problem imageOf(Image im, const Problem& pb) {
    Problem r = pb;
    const auto d = planImage(im, {pb.dy, pb.dz});
    r.dy = d[0], r.dz = d[1];
    const auto h = planImage(im, {pb.Hy, pb.Hz});
    r.Hy = h[0], r.Hz = h[1];
    for (auto& q : r.piles) q = planImage(im, q);
    r.given = planImage(im, pb.given);
    return r;
}

// The image of a head's reactions: forces are vectors, moments axial vectors (a mirror turns them the
// other way too).
std::array<double, 6> imageOf(Image im, const std::array<double, 6>& f) {
    switch (im) {
        case Image::MirrorY: return {f[0], -f[1], f[2], -f[3], f[4], -f[5]};
        case Image::MirrorZ: return {f[0], f[1], -f[2], -f[3], -f[4], f[5]};
        case Image::Turn: return {f[0], -f[2], f[1], f[3], -f[5], f[4]};
    }
    return f;
}

const char* nameOf(Image im) {
    return im == Image::MirrorY ? "mirrored Y to -Y" : im == Image::MirrorZ ? "mirrored Z to -Z" : "turned (Y, Z) to (-Z, Y)";
}

std::size_t pileAt(const Problem& pb, const std::array<double, 2>& at) {
    for (std::size_t k = 0; k < pb.piles.size(); ++k)
        if (std::fabs(pb.piles[k][0] - at[0]) < 1e-9 && std::fabs(pb.piles[k][1] - at[1]) < 1e-9) return k;
    ADD_FAILURE() << "no pile at " << at[0] << ", " << at[1];
    return 0;
}

// The image problem's answer is the image of the answer: deflections, moments and head reactions of every
// pile within 1e-4 of the largest of their kind.
void expectImage(Image im, const Problem& pb, const Answer& a, const Problem& ib, const Answer& b) {
    SCOPED_TRACE(nameOf(im));
    ASSERT_EQ(a.piles.size(), pb.piles.size());
    ASSERT_EQ(b.piles.size(), ib.piles.size());
    const double move = a.largestMove(), moment = a.largestMoment(), force = std::max(a.largestForce(), 1e-3);
    for (std::size_t k = 0; k < pb.piles.size(); ++k) {
        const PileAnswer& p = a.piles[k];
        const PileAnswer& q = b.piles[pileAt(ib, planImage(im, pb.piles[k]))];
        for (std::size_t j = 0; j < p.y.size(); ++j) {
            const auto d = planImage(im, {p.y[j], p.z[j]});
            ASSERT_NEAR(q.y[j], d[0], 1e-4 * move) << "pile " << k + 1 << ", node " << j + 1;
            ASSERT_NEAR(q.z[j], d[1], 1e-4 * move) << "pile " << k + 1 << ", node " << j + 1;
            ASSERT_NEAR(q.m[j], p.m[j], 1e-4 * moment) << "pile " << k + 1 << ", node " << j + 1;
        }
        const auto f = imageOf(im, p.head);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(q.head[i], f[i], 1e-4 * force) << "pile " << k + 1 << ", force " << i + 1;
        for (std::size_t i = 3; i < 6; ++i) EXPECT_NEAR(q.head[i], f[i], 1e-4 * std::max(moment, 1e-3)) << "pile " << k + 1 << ", moment " << i - 2;
    }
}

// ---- The soils ------------------------------------------------------------------------------------------

const char* const SOFT_CLAY = "7 35 0 0 0 0.01 0.5 0 0";
const char* const SAND = "10 0 36 16300 0 0 0 0 0";
const char* const STIFF_CLAY = "9 100 0 0 0 0.005 0 0 0";

const Soil SOFT_CLAY_1{"soft clay (1)", {{1, 0.0, 40.0, SOFT_CLAY}}};
const Soil SOFT_CLAY_J{"soft clay with J (13)", {{13, 0.0, 40.0, "7 35 0 0 0 0.01 0.25 0 0"}}};
const Soil SOFT_CLAY_K{"modified soft clay with k (14)", {{14, 0.0, 40.0, "7 35 0 20000 0 0.01 0.5 0 0"}}};
const Soil STIFF_CLAY_W{"stiff clay with free water (2)", {{2, 0.0, 40.0, "9 100 0 135000 0 0.005 0 0 0"}}};
const Soil STIFF_CLAY_3{"stiff clay without free water (3)", {{3, 0.0, 40.0, STIFF_CLAY}}};
const Soil STIFF_CLAY_K{"stiff clay with k (10)", {{10, 0.0, 40.0, "9 100 0 135000 0 0.005 0 0 0"}}};
const Soil SAND_4{"sand (4)", {{4, 0.0, 40.0, SAND}}};
const Soil API_SAND{"API sand (8)", {{8, 0.0, 40.0, SAND}}};
const Soil SILT{"silt (7)", {{7, 0.0, 40.0, "9 20 30 20000 0 0.01 0 0 0"}}};
const Soil WEAK_ROCK{"weak rock (9)", {{9, 0.0, 40.0, "20 5000 0 0 500000 0.0005 50 0 0"}}};
const Soil VUGGY{"vuggy limestone (6)", {{6, 0.0, 40.0, "20 5000 0 0 0 0 0 0 0"}}};
const Soil ELASTIC{"elastic subgrade (12)", {{12, 0.0, 40.0, "9 60 0 30000 0 0.01 0 50 1000"}}};
const Soil USER_PILE{"user p-y curves along the pile", {{1, 0.0, 40.0, SOFT_CLAY}}, true};
const Soil LIQUEFIED{"liquefied sand (11) under a clay crust, over sand",
                     {{1, 0.0, 2.0, SOFT_CLAY}, {11, 2.0, 6.0, "9 0 0 0 0 0 0 0 0"}, {4, 6.0, 40.0, SAND}}};
const Soil USER_LAYER{"user curves in a layer (5) under soft clay",
                      {{1, 0.0, 3.0, SOFT_CLAY}, {5, 3.0, 40.0, SOFT_CLAY}}, true};
const Soil CLAY_OVER_SAND{"soft clay over sand", {{1, 0.0, 1.8288, SOFT_CLAY}, {4, 1.8288, 40.0, SAND}}};
const Soil THREE_LAYERS{"soft clay over sand over stiff clay",
                        {{1, 0.0, 2.0, SOFT_CLAY}, {4, 2.0, 6.0, SAND}, {3, 6.0, 40.0, STIFF_CLAY}}};
const Soil SAND_OVER_ROCK{"API sand over weak rock",
                          {{8, 0.0, 5.0, SAND}, {9, 5.0, 40.0, "20 5000 0 0 500000 0.0005 50 0 0"}}};

// ---- Profiles -------------------------------------------------------------------------------------------

// 50 mm at the ground, less linearly to nothing at 6 m.
std::vector<Point> tapering(double m = 0.05) { return {{0.0, m}, {6.0, 0.0}, {40.0, 0.0}}; }
// A block from 3.3 m (a step from none), falling from 6 m to nothing at 10 m.
std::vector<Point> firstStep(double at = 3.3, double m = 0.05) { return {{at, m}, {6.0, m}, {10.0, 0.0}, {40.0, 0.0}}; }
// From the ground to 5.1 m, none below (a step down to none).
std::vector<Point> lastStep(double at = 5.1, double m = 0.05) { return {{0.0, m}, {at, m}}; }
// A block inside the soil from 2.5 m to 5.5 m: a step at each end.
std::vector<Point> block(double m = 0.05) { return {{2.5, m}, {5.5, m}}; }

// ---- Single piles over every soil ------------------------------------------------------------------------

enum class Load { None, With, Against, Across };

// One row of the sweep: a soil and a problem in it, the image it is held against and whether the plane
// gives its three-dimensional answer (a problem in the plane: movement and load along Y).
struct Row {
    const Soil* soil;
    std::vector<Point> profile;
    bool fixed;
    double dy, dz;
    Load load;
    double H;  // kN
    Image image;
    bool plane;
    int increments = 50;
};

Problem problemOf(const Row& r) {
    Problem pb;
    pb.soil = *r.soil;
    pb.profile = r.profile;
    pb.fixed = r.fixed;
    pb.increments = r.increments;
    pb.dy = r.dy, pb.dz = r.dz;
    switch (r.load) {
        case Load::None: break;
        case Load::With: pb.Hy = r.H * r.dy, pb.Hz = r.H * r.dz; break;
        case Load::Against: pb.Hy = -r.H * r.dy, pb.Hz = -r.H * r.dz; break;
        case Load::Across: pb.Hy = -r.H * r.dz, pb.Hz = r.H * r.dy; break;
    }
    return pb;
}

const double D45 = std::sqrt(0.5);

const Row ROWS[] = {
    {&SOFT_CLAY_1, firstStep(), false, 0.0, 1.0, Load::Against, 150.0, Image::MirrorZ, false},
    {&SOFT_CLAY_J, tapering(), true, -1.0, 0.0, Load::Across, 150.0, Image::Turn, false},
    {&SOFT_CLAY_K, lastStep(), false, 1.0, 0.0, Load::With, 100.0, Image::MirrorY, true},
    {&STIFF_CLAY_W, block(), true, D45, D45, Load::None, 0.0, Image::MirrorY, false},
    {&STIFF_CLAY_3, firstStep(), false, 0.0, -1.0, Load::Across, 150.0, Image::Turn, false},
    {&STIFF_CLAY_K, tapering(), false, 1.0, 0.0, Load::Against, 150.0, Image::MirrorY, true},
    {&SAND_4, firstStep(), true, -1.0, 0.0, Load::Against, 150.0, Image::MirrorY, true},
    {&API_SAND, lastStep(), false, D45, D45, Load::Across, 100.0, Image::Turn, false},
    {&SILT, block(), false, 0.0, 1.0, Load::With, 100.0, Image::MirrorZ, false},
    {&WEAK_ROCK, firstStep(3.3, 0.01), true, 1.0, 0.0, Load::Against, 300.0, Image::MirrorY, true},
    // A curve that drops (vuggy limestone falls to its residual at the end of its second line) at a node
    // that moves in both planes: the head stiffness condensed on its tangent grew to 1e190 and the cap
    // ended singular.
    {&VUGGY, lastStep(5.1537632828103, 0.1), false, D45, D45, Load::Across, 200.0, Image::Turn, false, 100},
    {&ELASTIC, lastStep(), false, -1.0, 0.0, Load::None, 0.0, Image::MirrorY, true},
    {&USER_PILE, firstStep(), false, 1.0, 0.0, Load::Against, 100.0, Image::Turn, true},
    {&LIQUEFIED, firstStep(2.0, 0.3), true, 0.0, 1.0, Load::Across, 50.0, Image::MirrorZ, false},
    {&USER_LAYER, block(), false, -D45, D45, Load::Against, 100.0, Image::MirrorY, false},
    {&CLAY_OVER_SAND, firstStep(4.02336), false, 1.0, 0.0, Load::Against, 150.0, Image::Turn, true},
    // A fixed head moves its top nodes almost as one: they cross the soil together, and the cap swung
    // across the cusp of its forces there and back until its step was cut (stopped at 69 %).
    {&THREE_LAYERS, lastStep(), true, 0.0, 1.0, Load::Against, 150.0, Image::MirrorZ, false},
    {&SAND_OVER_ROCK, block(), false, 1.0, 0.0, Load::Across, 150.0, Image::MirrorY, false},
};

// A problem whose load path folds stops there and names the share: its image (and its plane twin) stop
// at the same share with the same line.
void expectTheSameFold(const Answer& a, const Problem& other) {
    const Answer b = analyse(other);
    EXPECT_TRUE(b.stoppedAtFold()) << describe(other) << ": exit " << b.exit << "\n" << b.runtime.substr(0, 4000);
    EXPECT_NEAR(b.foldShare(), a.foldShare(), 0.5) << describe(other);
}

// Every row completes, or stops where its load path folds (vuggy limestone, whose curve drops to its
// residual: the head jumps 58 mm at 75.8 % however small the step); its image problem gives the image
// answer; a problem in the plane gives the three-dimensional answer in the plane.
void checkRow(const Row& row) {
    const Problem pb = problemOf(row);
    SCOPED_TRACE(describe(pb));
    const Answer a = analyse(pb);
    if (a.stoppedAtFold()) {
        expectTheSameFold(a, imageOf(row.image, pb));
        if (!row.plane) return;
        Problem pp = pb;
        pp.plane = true;
        expectTheSameFold(a, pp);
        return;
    }
    ASSERT_TRUE(a.completed()) << "exit " << a.exit << "\n" << a.runtime.substr(0, 4000);
    ASSERT_GT(a.largestMove(), 1e-4) << "the soil moves the pile";
    const Problem ib = imageOf(row.image, pb);
    const Answer b = analyse(ib);
    ASSERT_TRUE(b.completed()) << describe(ib) << ": exit " << b.exit << "\n" << b.runtime.substr(0, 4000);
    expectImage(row.image, pb, a, ib, b);
    if (!row.plane) return;
    Problem pp = pb;
    pp.plane = true;
    const Answer c = analyse(pp);
    ASSERT_TRUE(c.completed()) << "plane: exit " << c.exit << "\n" << c.runtime.substr(0, 4000);
    const double move = a.largestMove(), moment = a.largestMoment();
    for (std::size_t j = 0; j < a.piles[0].y.size(); ++j) {
        EXPECT_NEAR(c.piles[0].y[j], a.piles[0].y[j], 1e-4 * move) << "plane, node " << j + 1;
        EXPECT_NEAR(c.piles[0].m[j], a.piles[0].m[j], 1e-4 * moment) << "plane, node " << j + 1;
    }
}

// The rows in three parts, run side by side: part k takes rows k, k + 3, ...
constexpr int PARTS = 3;

class SoilMovementSweep : public ::testing::TestWithParam<int> {};

TEST_P(SoilMovementSweep, EverySoilCompletesMirrorsTurnsAndMatchesThePlane) {
    for (std::size_t k = static_cast<std::size_t>(GetParam()); k < std::size(ROWS); k += PARTS) {
        SCOPED_TRACE("row " + std::to_string(k));
        checkRow(ROWS[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, SoilMovementSweep, ::testing::Range(0, PARTS));

// ---- A profile point on a node --------------------------------------------------------------------------

// A soil and which point of the profile falls on a node: the first (a step from none, 150 kN against
// the movement) or the last (a step down to none).
struct OnNode {
    const Soil* soil;
    bool first;
    bool plane;
    bool fixed;
};

// The point exactly on node 12 (or 15) of 50 and 1e-6 m above and below it: the same answer to 1e-4 of
// the largest deflection and moment.
void checkOnNode(const OnNode& on) {
    const double node = (on.first ? 11 : 14) * LENGTH / 50;
    std::vector<Answer> answers;
    Problem pb;
    for (double shift : {0.0, -1e-6, 1e-6}) {
        pb.soil = *on.soil;
        pb.plane = on.plane;
        pb.fixed = on.fixed;
        pb.profile = on.first ? firstStep(node + shift) : lastStep(node + shift);
        pb.Hy = -150.0;
        answers.push_back(analyse(pb));
        ASSERT_TRUE(answers.back().completed()) << describe(pb) << ": exit " << answers.back().exit << "\n"
                                                << answers.back().runtime.substr(0, 4000);
    }
    SCOPED_TRACE(describe(pb));
    const Answer& a = answers[0];
    const double move = a.largestMove(), moment = a.largestMoment();
    for (std::size_t k = 1; k < answers.size(); ++k) {
        SCOPED_TRACE(k == 1 ? "1e-6 m above" : "1e-6 m below");
        for (std::size_t j = 0; j < a.piles[0].y.size(); ++j) {
            ASSERT_NEAR(answers[k].piles[0].y[j], a.piles[0].y[j], 1e-4 * move) << "node " << j + 1;
            ASSERT_NEAR(answers[k].piles[0].m[j], a.piles[0].m[j], 1e-4 * moment) << "node " << j + 1;
        }
    }
}

TEST(SoilMovementOnNode, APointOnANodeActsAsThePointBesideItInEverySoil) {
    for (const OnNode& on : {OnNode{&SAND_4, true, false, false}, OnNode{&THREE_LAYERS, false, false, true},
                             OnNode{&WEAK_ROCK, true, true, false}, OnNode{&USER_PILE, false, false, false},
                             OnNode{&LIQUEFIED, true, false, true}})
        checkOnNode(on);
}

// ---- Convergence with the increments -------------------------------------------------------------------

struct Refined {
    const Soil* soil;
    std::vector<Point> profile;
    bool fixed;
    double H;  // kN along Y, against the movement along +Y when negative
};

// From 25 to 50 and 100 increments the head deflection and the largest moment change less at each
// doubling.
void checkRefined(const Refined& r) {
    std::vector<double> head, moment;
    Problem pb;
    for (int n : {25, 50, 100}) {
        pb.soil = *r.soil;
        pb.profile = r.profile;
        pb.fixed = r.fixed;
        pb.Hy = r.H;
        pb.increments = n;
        const Answer a = analyse(pb);
        ASSERT_TRUE(a.completed()) << describe(pb) << ": exit " << a.exit << "\n" << a.runtime.substr(0, 4000);
        head.push_back(a.piles[0].y[0]);
        moment.push_back(a.largestMoment());
    }
    SCOPED_TRACE(describe(pb));
    EXPECT_LT(std::fabs(head[2] - head[1]), std::fabs(head[1] - head[0]))
        << "head " << head[0] << ", " << head[1] << ", " << head[2];
    EXPECT_LT(std::fabs(moment[2] - moment[1]), std::fabs(moment[1] - moment[0]))
        << "largest moment " << moment[0] << ", " << moment[1] << ", " << moment[2];
}

TEST(SoilMovementRefined, HeadAndLargestMomentConvergeWithTheIncrementsInEverySoil) {
    for (const Refined& r : {Refined{&API_SAND, firstStep(), false, -150.0}, Refined{&SILT, lastStep(), true, 100.0},
                             Refined{&CLAY_OVER_SAND, firstStep(4.1, 0.08), false, -150.0},
                             Refined{&STIFF_CLAY_W, block(), false, -150.0}})
        checkRefined(r);
}

// ---- Random groups -------------------------------------------------------------------------------------

// A seeded stream of choices, made from the raw output of mt19937 (a sequence the standard fixes), so
// that every library draws the same groups.
class Choices {
public:
    explicit Choices(std::uint32_t seed) : g_(seed) {}
    double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(g_()) / 4294967296.0); }
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(g_() % n); }
    bool coin() { return g_() % 2 == 1; }

private:
    std::mt19937 g_;
};

const Soil* const GROUP_SOILS[] = {&SOFT_CLAY_1, &STIFF_CLAY_3, &SAND_4,        &API_SAND,     &SILT,
                                   &ELASTIC,     &SOFT_CLAY_K,  &CLAY_OVER_SAND, &THREE_LAYERS, &STIFF_CLAY_K};

// A random problem for a group: soil, profile, direction, head and load; the plane one time in four
// (movement and load along Y there).
Problem randomProblem(Choices& c) {
    Problem pb;
    pb.increments = 30;
    pb.soil = *GROUP_SOILS[c.pick(std::size(GROUP_SOILS))];
    pb.plane = c.pick(4) == 0;
    pb.fixed = c.coin();
    const std::array<std::array<double, 2>, 5> directions{{{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}, {D45, D45}}};
    const auto d = directions[pb.plane ? c.pick(2) : c.pick(directions.size())];
    pb.dy = d[0], pb.dz = d[1];
    switch (c.pick(4)) {
        case 0: pb.profile = tapering(); break;
        case 1: pb.profile = firstStep(c.uniform(2.0, 4.5)); break;
        case 2: pb.profile = lastStep(c.uniform(3.0, 6.0)); break;
        default: pb.profile = block(); break;
    }
    const double H = 100.0;
    switch (c.pick(4)) {
        case 0: break;
        case 1: pb.Hy = H * d[0], pb.Hz = H * d[1]; break;
        case 2: pb.Hy = -H * d[0], pb.Hz = -H * d[1]; break;
        default: pb.Hy = -H * d[1], pb.Hz = H * d[0]; break;
    }
    if (pb.plane) pb.Hz = 0.0;
    return pb;
}

// The heads of a 2 x 2 or 3 x 2 group (the plane: two or three rows along Y), spaced by the given number
// of diameters along Y and along Z, each moved by up to jitter diameters.
std::vector<std::array<double, 2>> groupOf(Choices& c, bool plane, double sy, double sz, double jitter) {
    const std::size_t ny = c.coin() ? 3 : 2, nz = plane ? 1 : 2;
    std::vector<std::array<double, 2>> heads;
    for (std::size_t i = 0; i < ny; ++i)
        for (std::size_t k = 0; k < nz; ++k) {
            const double y = (static_cast<double>(i) - 0.5 * static_cast<double>(ny - 1)) * sy * B;
            const double z = plane ? 0.0 : (static_cast<double>(k) - 0.5) * sz * B;
            heads.push_back({y + jitter * B * c.uniform(-1.0, 1.0), plane ? 0.0 : z + jitter * B * c.uniform(-1.0, 1.0)});
        }
    return heads;
}

constexpr std::uint32_t SEED = 20261213;

// A symmetric group of identical piles without group reduction (item 8 at 0, multipliers 1): wherever
// its single pile completes, the group completes, each pile deflects and bends as the single pile, each
// head takes the single pile's shear, and the head shears add up to the load on the cap.
void checkRide(int draw) {
    Choices c(SEED + static_cast<std::uint32_t>(draw));
    Problem single = randomProblem(c);
    Problem group = single;
    group.piles = groupOf(c, group.plane, c.uniform(2.5, 6.0), c.uniform(2.5, 6.0), 0.0);
    SCOPED_TRACE(describe(group));
    const Answer g = analyse(group);
    const Answer s = analyse(single);
    ASSERT_TRUE(s.completed()) << "single pile: exit " << s.exit << "\n" << s.runtime.substr(0, 4000);
    ASSERT_TRUE(g.completed()) << "exit " << g.exit << "\n" << g.runtime.substr(0, 4000);
    const double move = s.largestMove(), moment = s.largestMoment(), force = std::max(s.largestForce(), 1.0);
    const PileAnswer& one = s.piles[0];
    std::array<double, 2> shears{};
    for (std::size_t k = 0; k < g.piles.size(); ++k) {
        const PileAnswer& p = g.piles[k];
        for (std::size_t j = 0; j < p.y.size(); ++j) {
            ASSERT_NEAR(p.y[j], one.y[j], 1e-4 * move) << "pile " << k + 1 << ", node " << j + 1;
            ASSERT_NEAR(p.z[j], one.z[j], 1e-4 * move) << "pile " << k + 1 << ", node " << j + 1;
            ASSERT_NEAR(p.m[j], one.m[j], 1e-4 * moment) << "pile " << k + 1 << ", node " << j + 1;
        }
        EXPECT_NEAR(p.head[1], one.head[1], 1e-4 * force) << "pile " << k + 1;
        EXPECT_NEAR(p.head[2], one.head[2], 1e-4 * force) << "pile " << k + 1;
        shears[0] += p.head[1], shears[1] += p.head[2];
    }
    const double count = static_cast<double>(group.piles.size());
    const std::array<double, 2> load{group.Hy * count, group.Hz * count};
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(shears[i], load[i], 1e-4 * force * count) << (i == 0 ? "along Y" : "along Z");
}

constexpr int DRAWS = 5;

TEST(SoilMovementGroups, SymmetricGroupsWithoutReductionRideAsTheirSinglePile) {
    for (int draw = 0; draw < DRAWS; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw));
        checkRide(draw);
    }
}

// An irregular group with group reduction factors (item 8 at 1 to 4), mirrored or turned with its soil,
// load and given movement, gives the mirrored or turned answer; it completes wherever its single pile
// completes, unless its own load path folds.
void checkImages(int draw) {
    Choices c(SEED + 1000 + static_cast<std::uint32_t>(draw));
    Problem pb = randomProblem(c);
    pb.factors = 1 + static_cast<int>(c.pick(4));
    const double angle = c.uniform(0.0, 2.0 * 3.141592653589793);
    pb.given = {std::cos(angle), pb.plane ? 0.0 : std::sin(angle)};
    pb.piles = groupOf(c, pb.plane, c.uniform(2.5, 5.0), c.uniform(2.5, 5.0), 0.4);
    const std::array<Image, 3> images{Image::MirrorY, Image::MirrorZ, Image::Turn};
    const Image im = pb.plane ? Image::MirrorY : images[c.pick(images.size())];
    SCOPED_TRACE(describe(pb));
    const Answer a = analyse(pb);
    // A group's reduction factors turn with its movement: its path may fold where its single pile's does
    // not (silt, a block moving 50 mm: the cap jumps 18 mm at 89.5 % however small the step). It stops
    // there, and its image at the same share.
    if (a.stoppedAtFold()) {
        expectTheSameFold(a, imageOf(im, pb));
        return;
    }
    if (!a.completed()) {
        Problem single = pb;
        single.piles = {{0.0, 0.0}};
        single.factors = 0;
        const Answer s = analyse(single);
        ASSERT_FALSE(s.completed()) << "the group fails where its single pile completes: exit " << a.exit << "\n"
                                    << a.runtime.substr(0, 4000);
        FAIL() << "neither the group nor its single pile completes: exit " << a.exit << ", " << s.exit << "\n"
               << s.runtime.substr(0, 4000);
    }
    const Problem ib = imageOf(im, pb);
    const Answer b = analyse(ib);
    ASSERT_TRUE(b.completed()) << describe(ib) << ": exit " << b.exit << "\n" << b.runtime.substr(0, 4000);
    expectImage(im, pb, a, ib, b);
}

TEST(SoilMovementGroups, IrregularGroupsWithReductionMirrorAndTurn) {
    for (int draw = 0; draw < DRAWS; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw));
        checkImages(draw);
    }
}

}  // namespace
}  // namespace kaldo::test
