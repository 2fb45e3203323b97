// End to end: the generated load-settlement curve that the analysis reads when the axial force is not
// followed along the pile, against the t-z path of the same pile (the same side and tip curves, the same
// march, solved for the head movement at every load). The curve's nine listed points are marches at
// nine tip movements; between them the pile's load climbs steeply (from a third of its capacity to all
// of it between 0.01 and 0.05 inch of tip movement), so the straight line between two of them lies far
// off the march. Loads halfway between listed points must settle as the t-z path settles.
//
// And where a layer's side curves lie: a layer the piles do not reach, or how far the layer that holds
// the tips goes on below them, changes no result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/model.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

std::string replaced(std::string s, const std::string& from, const std::string& to, bool all = false) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    while (at != std::string::npos) {
        s.replace(at, from.size(), to);
        at = all ? s.find(from, at + to.size()) : std::string::npos;
    }
    return s;
}

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

// ---- The piles ------------------------------------------------------------------------------------------

// A single vertical pile under a vertical load at its head; `tz` asks for the axial force along the pile
// (the t-z path), otherwise the head force is read off the generated curve.
struct Profile {
    const char* name;
    bool english;
    int type;  // 1 driven pile, 2 drilled shaft
};

// SI: the 610 mm steel pipe, 18.3 m, 100 increments, stiff clay (0 to 8 m) over soft clay.
// English: the 24 in steel pipe, 60 ft, 60 increments, soft clay (0 to 15 ft) over sand (36 degrees) down
// to 80 ft, its free-head case loaded vertically only.
std::string pileInput(const Profile& p, double load, bool tz) {
    if (!p.english) {
        std::string s = fixture("axial-tz-810kN.inp");
        s = replaced(s, "V 810.000 kN", "V " + num(load) + " kN");
        s = replaced(s, "810.000000 0.000000", num(load) + " 0.000000");
        s = replaced(s, "100 18.28800000 1", "100 18.28800000 " + std::to_string(p.type));
        if (!tz) s = replaced(s, "2 1 1.0 0 0.0 0.0 1 0 0", "2 1 1.0 0 0.0 0.0 0 0 0");
        return s;
    }
    std::string s = fixture("tip-layer-ends-80ft.inp");
    s = replaced(s, "100000.0 20000.0 0.0", num(load) + " 0.0 0.0");
    s = replaced(s, "60 60.0 1", "60 60.0 " + std::to_string(p.type));
    if (tz) s = replaced(s, "2 5 1.0 0 0.0 0.0 0 0 0", "2 5 1.0 0 0.0 0.0 1 0 0", true);
    return s;
}

struct PileRun {
    int exit = -1;
    double settlement = 0.0;  // the cap's vertical movement (of the first case), internal length units
    std::vector<double> loads, moves;  // the nine compression points of the listing, internal units
};

PileRun runPile(const std::string& input) {
    WorkDir dir;
    dir.write("pile.inp", input);
    PileRun r;
    r.exit = runHostIn(dir, "pile.inp").exit;
    const std::vector<std::string> sum = lines(dir.read("pile.sum"));
    for (size_t i = 0; i + 1 < sum.size() && r.settlement == 0.0; ++i)
        if (sum[i].find("DISP X,") != std::string::npos) {
            const std::vector<double> v = lineNumbers(sum[i + 1]);
            if (!v.empty()) r.settlement = v[0];
        }
    // The listing's table of head load, head movement, tip movement and tip load: the uplift branch
    // first (negative), then the compression branch.
    const std::vector<std::string> axt = lines(dir.read("pile.axt"));
    for (size_t i = 0; i < axt.size(); ++i) {
        if (axt[i].find("TOP  LOAD     TOP MOVEMENT") == std::string::npos) continue;
        for (size_t k = i + 2; k < i + 11 && k < axt.size(); ++k) {
            const std::vector<double> v = lineNumbers(axt[k]);
            if (v.size() == 4 && v[0] > 0.0) {
                r.loads.push_back(v[0]);
                r.moves.push_back(v[1]);
            }
        }
    }
    return r;
}

// The movement on the straight line between the listed points at a load.
double chordMovement(const PileRun& r, double load) {
    for (size_t k = 1; k < r.loads.size(); ++k)
        if (load <= r.loads[k])
            return r.moves[k - 1] + (r.moves[k] - r.moves[k - 1]) * (load - r.loads[k - 1]) /
                                        (r.loads[k] - r.loads[k - 1]);
    return NAN;
}

// Loads halfway between the fourth and fifth and between the fifth and sixth listed points (tip
// movements 0.01, 0.05 and 0.1 inch), where the curve bends most, settle within 1 % of the t-z path;
// the straight lines between the listed points alone would be off by several per cent there.
TEST(ReadCurve, LoadsBetweenTheListedPointsSettleAsTheTzPath) {
    const Profile profiles[] = {{"driven pipe, SI, stiff over soft clay", false, 1},
                                {"drilled shaft, SI, stiff over soft clay", false, 2},
                                {"driven pipe, English, soft clay over sand", true, 1},
                                {"drilled shaft, English, soft clay over sand", true, 2}};
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.name);
        const PileRun listed = runPile(pileInput(p, p.english ? 50000.0 : 300.0, false));
        ASSERT_EQ(listed.exit, 0);
        ASSERT_EQ(listed.loads.size(), 9u);
        double chordError = 0.0;
        for (size_t k : {4u, 5u}) {
            const double load = 0.5 * (listed.loads[k - 1] + listed.loads[k]);
            SCOPED_TRACE(load);
            const PileRun curve = runPile(pileInput(p, load, false));
            const PileRun tz = runPile(pileInput(p, load, true));
            EXPECT_EQ(curve.exit, 0);
            EXPECT_EQ(tz.exit, 0);
            ASSERT_GT(tz.settlement, 0.0);
            EXPECT_NEAR(curve.settlement, tz.settlement, 0.01 * tz.settlement);
            chordError = std::max(chordError, std::fabs(chordMovement(listed, load) / tz.settlement - 1.0));
        }
        EXPECT_GT(chordError, 0.03);
    }
}

// The case the fault was found with: 510 kN on the driven SI pipe settles 1.2374 mm by an independent
// t-z solution; the straight line between the listed points gave 1.456 mm.
TEST(ReadCurve, TheDrivenPipeUnder510kNSettlesAsTheIndependentSolution) {
    const Profile pipe{"driven pipe, SI", false, 1};
    const PileRun curve = runPile(pileInput(pipe, 510.0, false));
    EXPECT_EQ(curve.exit, 0);
    EXPECT_NEAR(curve.settlement, 1.23741e-3, 0.01 * 1.23741e-3);
}

// ---- Where the side curves lie ---------------------------------------------------------------------------

// The reports of a run of `input`, dates, times and processor counts masked; the echo apart.
struct Reports {
    int exit = -1;
    std::vector<std::string> files;
    std::string echo;
};

Reports reportsOf(const std::string& input) {
    WorkDir dir;
    dir.write("pile.inp", input);
    Reports r;
    r.exit = runHostIn(dir, "pile.inp").exit;
    for (const char* ext : {"out", "sum", "pile", "cst", "axt", "ltc", "plot"})
        r.files.push_back(maskVolatile(dir.read(std::string("pile.") + ext)));
    r.echo = maskVolatile(dir.read("pile.echo"));
    return r;
}

// The English pipe with its layers replaced (the second title line says how).
std::string withLayers(const std::string& title, const std::string& layers) {
    std::string s = fixture("tip-layer-ends-80ft.inp");
    s = replaced(s, "uniform sand holding the tip (60 ft) down to 80 ft", title);
    const size_t from = s.find("SOIL LAYERS\n"), to = s.find("GENERATED AXIAL CURVES\n");
    return s.substr(0, from) + "SOIL LAYERS\n" + layers + s.substr(to);
}

const char* const CLAY_ROWS =
    "2 9\n110.0 500.0 0.0 0.0 0.0 0.02 0.5 500.0 0.0\n110.0 700.0 0.0 0.0 0.0 0.01 0.5 700.0 0.0\n";
const char* const SAND_ROWS =
    "2 9\n120.0 0.0 36.0 125.0 0.0 0.0 0.0 0.0 0.0\n120.0 0.0 36.0 125.0 0.0 0.0 0.0 0.0 0.0\n";
// Weak rock: 135 pcf, unconfined strength 144000 psf, rock modulus 7.2e7 psf, krm 0.0005, RQD 50 %.
const char* const ROCK_ROWS =
    "2 9\n135.0 144000.0 0.0 0.0 72000000.0 0.0005 50.0 0.0 0.0\n"
    "135.0 144000.0 0.0 0.0 72000000.0 0.0005 50.0 0.0 0.0\n";

std::string clayOverSand(const std::string& sandBottom, const std::string& below = "") {
    std::string layers = std::string(below.empty() ? "2" : "3") + "\n1 1\n0.0 15.0\n" + CLAY_ROWS + "2 4\n15.0 " +
                         sandBottom + "\n" + SAND_ROWS;
    return layers + below;
}

// The tip (60 ft) in sand that ends 20 or 40 ft below it: the same results, the same listing of side and
// tip curves; the echo differs only in the layer's bottom and what is estimated there. (Before, the
// sand's three curves spread over the whole layer and the pile settled 0.0396698 in and 0.0397702 in.)
TEST(ReadCurve, WhereTheTipLayerEndsBelowTheTipChangesNoResult) {
    const Reports to80 = reportsOf(withLayers("sand to 80 ft", clayOverSand("80.0")));
    const Reports to100 = reportsOf(withLayers("sand to 80 ft", clayOverSand("100.0")));
    EXPECT_EQ(to80.exit, 0);
    EXPECT_EQ(to100.exit, 0);
    ASSERT_EQ(to80.files.size(), to100.files.size());
    for (size_t f = 0; f < to80.files.size(); ++f) EXPECT_EQ(to80.files[f], to100.files[f]) << f;
    const std::vector<std::string> a = lines(to80.echo), b = lines(to100.echo);
    ASSERT_EQ(a.size(), b.size());
    std::set<std::string> differing;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            const bool layerRow = a[i].find("X COORDINATE") != std::string::npos ||
                                  a[i].find("ULTIMATE UNIT SIDE FRICTION") != std::string::npos ||
                                  a[i].find("ULTIMATE UNIT TIP RESISTANCE") != std::string::npos;
            EXPECT_TRUE(layerRow) << a[i] << "\n" << b[i];
            differing.insert(a[i]);
        }
    EXPECT_EQ(differing.size(), 3u);
}

// A layer wholly below the tips changes no result: weak rock 20 ft below the tips (whose friction angle
// of 0 used to set the exponent of the sand tip's curve), and sand a hundredth of an inch thick 20 ft
// below tips in soft clay (whose curves, squeezed into the layer, used to stop the run with status 25).
TEST(ReadCurve, ALayerBelowTheTipsChangesNoResult) {
    struct Pair {
        const char* name;
        std::string without, with;
    };
    // The clay's strength grows linearly over its layer, so the clay alone ends where it ends above the
    // thin sand.
    const std::string clayAlone = std::string("1\n1 1\n0.0 79.999\n") + CLAY_ROWS;
    const std::string clayThenThinSand =
        std::string("2\n1 1\n0.0 79.999\n") + CLAY_ROWS + "2 4\n79.999 80.0\n" + SAND_ROWS;
    const Pair pairs[] = {
        {"weak rock from 80 to 100 ft below sand", clayOverSand("80.0"),
         clayOverSand("80.0", std::string("3 9\n80.0 100.0\n") + ROCK_ROWS)},
        {"sand from 79.999 to 80 ft below soft clay", clayAlone, clayThenThinSand},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        const Reports without = reportsOf(withLayers("one title", p.without));
        const Reports with = reportsOf(withLayers("one title", p.with));
        EXPECT_EQ(without.exit, 0);
        EXPECT_EQ(with.exit, 0);
        ASSERT_EQ(without.files.size(), with.files.size());
        // The curve data (.plot lists the p-y curves at the nodes, which no layer below the tips holds).
        for (size_t f = 0; f < without.files.size(); ++f) EXPECT_EQ(without.files[f], with.files[f]) << f;
    }
}

}  // namespace
}  // namespace kaldo::test
