// End to end: ordinary loads on a rigid cap complete, and what they report is the cap's balance.
//
// Small movements of the pile heads (1e-4 in and less) on soil curves with a vertical tangent at zero
// deflection (cube-root soft clay, quarter-power stiff clay) once held the cap's iteration back: the
// piles closed against an absolute tolerance far larger than their movement, the plane cap's stiffness
// was differenced over a step larger than its sway, and a kind of movement was taken as settled against
// the other kind's movement while it still changed. Each reproducer below is run through the host and
// again with a cap tolerance 100 times tighter; a seeded sweep of generated groups holds every completed
// case against statics: the pile-head forces, moved to the cap origin, must carry the applied load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/results.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// The share of the pile-head forces by which a run may differ from its run at the tighter tolerance.
constexpr double AGREEMENT = 0.005;
// The share of the applied load by which the head forces may miss statics.
constexpr double STATICS = 0.01;

bool isIntegers(const std::string& line, size_t count) {
    std::istringstream words(line);
    size_t n = 0;
    for (std::string w; words >> w; ++n)
        if (w.find_first_not_of("-0123456789") != std::string::npos) return false;
    return n == count;
}

// The input with the cap tolerance TOLCAP of every load case divided by 100: the record after each
// case's first record (seven integers) starts with it.
std::string tighterCap(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    bool cases = false, next = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("LOAD CASES", 0) == 0) cases = true;
        if (line.rfind("LOAD COMBINATIONS", 0) == 0) cases = false;
        if (next) {
            std::istringstream words(line);
            double tolcap = 0.0;
            words >> tolcap;
            std::string rest;
            std::getline(words, rest);
            std::ostringstream t;
            t.precision(9);
            t << tolcap / 100.0 << rest;
            line = t.str();
            next = false;
        } else if (cases && isIntegers(line, 7)) {
            next = true;
        }
        out << line << '\n';
    }
    return out.str();
}

// The completion codes of the case status file, one per case in order.
std::vector<int> statusCodes(const std::string& cst) {
    std::vector<int> codes;
    std::istringstream in(cst);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        int code = 0;
        std::string word;
        if (line.rfind("    ", 0) == 0 && words >> code >> word &&
            (word == "ANALYSIS" || word == "SOLUTION" || word == "NO" || word == "SINGULAR"))
            codes.push_back(code);
    }
    return codes;
}

struct HostRun {
    int exit = -1;
    std::vector<int> codes;
    std::vector<CaseResults> results;
};

HostRun runInput(const std::string& name, const std::string& input) {
    WorkDir dir;
    dir.write(name + ".inp", input);
    const HostOutcome host = runHostIn(dir, name + ".inp");
    HostRun r;
    r.exit = host.exit;
    r.codes = statusCodes(dir.read(name + ".cst"));
    r.results = readResults(dir.read(name + ".out"));
    return r;
}

// The size of a head load: forces and moments together, the moments over the lever arm.
double size(const Six& v, double lever) {
    double f = 0.0, m = 0.0;
    for (int k = 0; k < 3; ++k) {
        f += v[k] * v[k];
        m += v[k + 3] * v[k + 3];
    }
    return std::sqrt(f + m / (lever * lever));
}

// The largest difference of the head forces of two runs, against the largest head force of the runs.
double headForceGap(const HostRun& a, const HostRun& b, double lever) {
    double gap = 0.0, scale = 0.0;
    for (size_t c = 0; c < a.results.size() && c < b.results.size(); ++c) {
        const auto& pa = a.results[c].piles;
        const auto& pb = b.results[c].piles;
        EXPECT_EQ(pa.size(), pb.size());
        for (size_t p = 0; p < pa.size() && p < pb.size(); ++p) {
            Six d{};
            for (int k = 0; k < 6; ++k) d[k] = pa[p].globalForce[k] - pb[p].globalForce[k];
            gap = std::max(gap, size(d, lever));
            scale = std::max({scale, size(pa[p].globalForce, lever), size(pb[p].globalForce, lever)});
        }
    }
    return scale > 0.0 ? gap / scale : gap;
}

// One pile head (a plane row of n piles), in the input's coordinates (ft or m).
struct Head {
    double x = 0.0, y = 0.0, z = 0.0;
    int n = 1;
};

// The applied load less what the pile heads carry, moved to the cap origin (a plane row's head forces
// are those of one of its piles), against the size of the load. toMomentLength: the moments' length per
// length of the input's coordinates; lever: in the moments' length.
double staticsGap(const std::vector<Head>& heads, double toMomentLength, double lever, const CaseResults& r,
                  const Six& load) {
    Six carried{};
    for (size_t p = 0; p < heads.size() && p < r.piles.size(); ++p) {
        const Head& h = heads[p];
        const Six& f = r.piles[p].globalForce;
        const double x = h.x * toMomentLength, y = h.y * toMomentLength, z = h.z * toMomentLength;
        const double arm[3] = {y * f[2] - z * f[1], z * f[0] - x * f[2], x * f[1] - y * f[0]};
        for (int k = 0; k < 3; ++k) {
            carried[k] += h.n * f[k];
            carried[k + 3] += h.n * (f[k + 3] + arm[k]);
        }
    }
    Six gap{};
    for (int k = 0; k < 6; ++k) gap[k] = load[k] - carried[k];
    return size(gap, lever) / size(load, lever);
}

// Each reproducer completes every case and reports the head forces of its run at a cap tolerance 100
// times tighter within 0.5 %. lever: the farthest pile head from the origin, in the report's length of
// moments (in; m in SI). A row that lists its pile heads (ft; m in SI) also carries each case's load by
// statics within 1 % in both runs.
TEST(CapConvergence, SmallHeadMovementsCompleteAndAgreeWithATighterCap) {
    struct Case {
        const char* fixture;
        size_t cases;
        double lever;
        std::vector<Head> heads{};
        double toMomentLength = 12.0;  // the moments' length per length of the pile heads (in per ft; SI 1)
    };
    const Case table[] = {
        // Nine fixed 16 in pipes 5 ft apart under 900 kips and a moment of 1,000 kip-in about Z: the cap
        // turns by 1.6e-6 rad and the fixed heads sway by 1e-4 in, on quarter-power and cube-root clay.
        {"nine-pipes-moment-stiff-clay", 1, 84.85},
        {"nine-pipes-moment-soft-clay", 1, 84.85},
        // The same group under six moments from 1,000 to 12,000 kip-in.
        {"nine-pipes-six-moments", 6, 84.85},
        // Eleven pinned vertical piles in four plane rows under 1,650 lb: the sway has no cause.
        {"plane-rows-tiny-vertical-load", 1, 72.0},
        // A loose cap tolerance (1e-3) and head movements of a few 1e-6 in.
        {"two-battered-piles-tiny-lateral-loose-tolerance", 1, 113.84},
        {"eight-piles-tiny-vertical-loose-tolerance", 1, 152.74},
        // Four plane rows of battered pipes on cube-root clay, each under a small, a working and a
        // moment-led load. Under the working load of the fixed rows the cap cycled through seven
        // increments of 1e-7 to 5e-7 in, below what the piles close to at its movement of 6.3e-3 in, until
        // its step was cut; under the small load of the pinned rows the cap moves 4e-6 in and its
        // increments stayed at 1e-9 in, below the piles' closure of 1e-8 in.
        {"plane-battered-rows-working-load-cycle", 3, 144.0},
        {"plane-battered-rows-small-load-soft-clay", 3, 108.0},
        // Two rows of pinned vertical pipes on quarter-power stiff clay, three at Y = -3 ft and four at
        // 6 ft, under 700 lb, 5.5 lb sideways and 2,674 lb-in (a thousandth of the working load), a
        // working and a moment-led load. Under the tiny load the sway balances at some 7e-15 in, below
        // the smallest deflection of the p-y curves, where their line is far stiffer than a difference
        // over 1e-11 in finds; the head shears swung between +31 and -40 lb and the case completed 5 %
        // off its load, at either tolerance.
        {"plane-rows-tiny-load-stiff-clay", 3, 72.0, {{0.0, -3.0, 0.0, 3}, {0.0, 6.0, 0.0, 4}}},
        // Fixed pipes battered 5 to 13 degrees on quarter-power stiff clay, one at Y = -9 ft and four at 0
        // (and a pair at 0 and 6 ft), under a thousandth of the working load, a working and a moment-led
        // load. Under the tiny load the cap settles 3.5e-6 in and balances where one pile's head stands
        // sideways still, within 1e-8 in of the cusp of its curve; differences of the cap's stiffness
        // over a hundredth of the cap's own movement reached across it and the cap cycled through
        // residuals of a quarter of the load (no convergence on the cap; the pair stopped at 58.75 %).
        {"plane-fixed-battered-rows-tiny-load-stiff-clay", 3, 108.0, {{0.0, -9.0, 0.0, 1}, {0.0, 0.0, 0.0, 4}}},
        {"plane-fixed-battered-pair-tiny-load-stiff-clay", 3, 72.0, {{0.0, 0.0, 0.0, 1}, {0.0, 6.0, 0.0, 1}}},
        // Ten pinned vertical pipes in three plane rows on cube-root soft clay (SI) under 4.5 kN, 0.019 kN
        // sideways and 1.59 kN-m. The sway balances at some 1e-11 m, where the head forces change by the
        // whole lateral load over 1e-10 m: an increment of 5e-11 m (below the absolute floor of the
        // increments, 1e-10 m) was accepted from an iterate 0.86 % off and threw the sway past the balance;
        // the case completed 1.8 % off its load.
        {"plane-pinned-rows-tiny-load-soft-clay-si", 3, 4.02336,
         {{0.0, -4.02336, 0.0, 3}, {0.0, -0.36576, 0.0, 3}, {0.0, 3.29184, 0.0, 4}}, 1.0},
        // Four fixed pipes battered 13 degrees outwards in two plane rows 0.91 m apart on cube-root soft
        // clay (SI), under a thousandth of the working load. The heads move 1e-7 to 3e-7 m sideways and
        // the cap settles 8.5e-7 m; closed to a thousandth of TOLPIL (1e-8 m) the piles' forces were noise
        // against such movements, and the cap cycled to its iteration limit (it stopped at 38.75 %).
        {"plane-fixed-battered-rows-tiny-load-soft-clay-si", 3, 0.61, {{0.0, -0.4572, 0.0, 2}, {0.0, 0.4572, 0.0, 2}},
         1.0},
        // One fixed pipe battered -5 degrees at Y = -9 ft and four battered 11 degrees at 0 on quarter-power
        // stiff clay under 175 lb down and -284 lb-in. The cap settles along the batter of the row of four,
        // whose heads stand sideways still within 1e-13 in: their bending was closed against the heads'
        // settlement (1e-9 in), so their forces were noise, and an increment of 7e-13 in from an iterate
        // 0.07 % off carried their heads through the cusp of their forces; the case completed 7.55 % (then
        // 2.28 %) off its load.
        {"plane-fixed-battered-rows-small-load-cusp-stiff-clay", 3, 108.0, {{0.0, -9.0, 0.0, 1}, {0.0, 0.0, 0.0, 4}}},
        // Two such pipes at 0 and 6 ft under a hundredth of their working loads: the second case cycled with
        // increments of 3e-10 in over a movement of 1.2e-6 in and stopped at 12.5 %.
        {"plane-fixed-battered-pair-hundredth-load-stiff-clay", 3, 72.0, {{0.0, 0.0, 0.0, 1}, {0.0, 6.0, 0.0, 1}}},
        // Five plane rows of pinned pipes, four battered 10 to 15 degrees, on cube-root soft clay under a
        // moment of 564 lb-in alone (a hundred-thousandth of a working load): the cap moves 1.7e-8 in, and
        // an increment of 5e-12 in, below the absolute floor of the increments (1e-10 in) though 3e-4 of
        // the movement, from an iterate 0.01 % off its load reached a state 1.42 % off (no convergence on
        // the cap, with the switch on or off and the tolerance tight or loose).
        {"plane-pinned-battered-rows-tiny-moment", 1, 108.0,
         {{0.0, -6.0, 0.0, 4}, {0.0, -3.0, 0.0, 3}, {0.0, 3.0, 0.0, 3}, {0.0, 6.0, 0.0, 4}, {0.0, 9.0, 0.0, 1}}},
        // Six and nine fixed vertical pipes on cube-root soft clay (three dimensions) under a hundred-
        // thousandth of their working load. Their heads sway some 4e-9 in, below a thousandth of TOLPIL
        // (1e-9 in) that their bending was closed to: the six completed 2.97 % off their load after
        // cycling with a period of five iterations, the nine stopped at 48.44 %.
        {"six-fixed-piles-tiny-load-soft-clay", 1, 80.50,
         {{0.0, -6.0, -3.0, 1}, {0.0, 0.0, -3.0, 1}, {0.0, 6.0, -3.0, 1}, {0.0, -6.0, 3.0, 1}, {0.0, 0.0, 3.0, 1},
          {0.0, 6.0, 3.0, 1}}},
        {"nine-fixed-piles-tiny-moment-soft-clay", 1, 129.8,
         {{0.0, 3.0, 0.0, 1}, {0.0, 0.0, 3.0, 1}, {0.0, 9.0, 6.0, 1}, {0.0, -3.0, 0.0, 1}, {0.0, 6.0, 9.0, 1},
          {0.0, 3.0, -9.0, 1}, {0.0, 9.0, -3.0, 1}, {0.0, 3.0, 6.0, 1}, {0.0, 6.0, -6.0, 1}}},
        // Four pinned piles, three battered, on the axial t-z path (SI) pulled up by 7e-6 kN: completed
        // 7.03 % off its load.
        {"uplift-battered-tz-tiny-load-si", 1, 3.297,
         {{0.0, 2.7432, 1.8288, 1}, {0.0, 0.0, -1.8288, 1}, {0.0, 0.9144, 1.8288, 1}, {0.0, -2.7432, 0.0, 1}}, 1.0},
        // Under a hundred-thousandth of their working loads, with the axial force along the piles from the
        // t-z solution: fifteen fixed piles (ten battered) under -177 lb-in about X, and fourteen pinned
        // vertical piles under 21 lb down, on cube-root soft clay. The piles' lateral stiffness was the
        // difference of whole pile solutions over 1e-11 in about heads that stand sideways still, where
        // the soil curves have a vertical tangent: the fifteen cycled through their first quarter of the
        // load with increments as large as the movement (no convergence on the cap), the fourteen
        // stopped at half the load on a state 3.28 % out of balance.
        {"fifteen-fixed-piles-tiny-torsion-axial-along-piles", 1, 152.74,
         {{0.0, -9, -6, 1}, {0.0, -6, 0, 1}, {0.0, -9, 9, 1}, {0.0, 0, -3, 1}, {0.0, -9, 6, 1}, {0.0, 3, 6, 1},
          {0.0, 3, 9, 1}, {0.0, 9, -3, 1}, {0.0, 0, -6, 1}, {0.0, 0, 3, 1}, {0.0, 3, 3, 1}, {0.0, -6, 6, 1},
          {0.0, 9, -9, 1}, {0.0, 9, -6, 1}, {0.0, 0, 0, 1}}},
        {"fourteen-pinned-piles-tiny-vertical-axial-along-piles", 1, 152.74,
         {{0.0, 0, -3, 1}, {0.0, 0, 6, 1}, {0.0, -6, 3, 1}, {0.0, -3, -3, 1}, {0.0, 6, -9, 1}, {0.0, 9, 0, 1},
          {0.0, -6, 9, 1}, {0.0, -3, -6, 1}, {0.0, 6, 9, 1}, {0.0, 3, 3, 1}, {0.0, 3, -9, 1}, {0.0, 9, -9, 1},
          {0.0, -9, -9, 1}, {0.0, 9, 6, 1}}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.fixture);
        const std::string input = WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / (std::string(c.fixture) + ".inp"));
        const std::string tight = tighterCap(input);
        ASSERT_NE(tight, input);
        const HostRun own = runInput("own", input), tighter = runInput("tight", tight);
        EXPECT_EQ(own.exit, 0);
        EXPECT_EQ(own.codes, std::vector<int>(c.cases, 1));
        EXPECT_EQ(tighter.codes, std::vector<int>(c.cases, 1));
        ASSERT_EQ(own.results.size(), c.cases);
        ASSERT_EQ(tighter.results.size(), c.cases);
        EXPECT_LE(headForceGap(own, tighter, c.lever), AGREEMENT);
        if (c.heads.empty()) continue;
        for (const HostRun* run : {&own, &tighter})
            for (const CaseResults& r : run->results) {
                SCOPED_TRACE(r.heading);
                ASSERT_EQ(r.piles.size(), c.heads.size());
                EXPECT_LE(staticsGap(c.heads, c.toMomentLength, c.lever, r, r.capLoad), STATICS);
            }
    }
}

// Two rows of pinned pipes at nearly one place leave the cap a turn that only a vanishing lever arm
// resists: battered rows 2e-6 ft apart, whose axes meet just below the cap, completed with the cap
// turned by 141 rad, a rotation that only statics over that lever determines; vertical rows 0.02 ft
// apart, whose piles lose their axial stiffness under the full load, ended with a singular stiffness.
// Both end as a singular stiffness, without results of a cap thrown along its free turn.
TEST(CapConvergence, RowsAtNearlyOnePlaceAreASingularStiffness) {
    for (const char* fixture : {"plane-pinned-battered-rows-nearly-one-place", "plane-pinned-vertical-rows-nearly-one-place"}) {
        SCOPED_TRACE(fixture);
        const HostRun run =
            runInput("near", WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / (std::string(fixture) + ".inp")));
        EXPECT_EQ(run.exit, 5);
        EXPECT_EQ(run.codes, std::vector<int>{7});
    }
}

// ---- A seeded sweep of generated groups ----------------------------------------------------------

// The pile section, property set and soils of the generated inputs, in English and in SI units.
const char* const SECTION_EN =
    "PILE PROPERTIES\n1\n1 1\n60 60.0 1\n0.0 60.0 1\n"
    "CROSS SECTIONS\n1\n1 0 1 0\n'Steel pipe 24 x 0.5 in'\n24.0 23.0 0 0 0 0 0 0\n"
    "11.2e6 36.91 2549.0 2549.0 0.0 5.71e10 0.0 0.0 29.0e6 0.0 0\n0 0 0.0 0 0\nnone\n";
const char* const SECTION_SI =
    "PILE PROPERTIES\n1\n1 1\n20 15.0 1\n0.0 15.0 1\n"
    "CROSS SECTIONS\n1\n1 0 1 0\n'Steel pipe 610 x 12.7 mm'\n610.0 584.6 0 0 0 0 0 0\n"
    "7.93e7 23831.2 1.06326e9 1.06326e9 0.0 1.68632e5 1563.4 2466.5 2.0e8 0.0 0\n0 0 0.0 0 0\nnone\n";
// Soft clay (cube root) over sand; stiff clay without free water (quarter power) over API sand.
const char* const SOILS_EN[] = {
    "SOIL LAYERS\n2\n1 1\n0.0 15.0\n2 9\n110.0 500.0 0.0 0.0 0.0 0.02 0.5 500.0 0.0\n"
    "110.0 700.0 0.0 0.0 0.0 0.01 0.5 700.0 0.0\n2 4\n15.0 80.0\n2 9\n"
    "120.0 0.0 34.0 90.0 0.0 0.0 0.0 1500.0 100000.0\n120.0 0.0 36.0 125.0 0.0 0.0 0.0 2500.0 150000.0\n",
    "SOIL LAYERS\n2\n1 3\n0.0 20.0\n2 9\n120.0 2000.0 0.0 0.0 0.0 0.007 0.0 1200.0 0.0\n"
    "120.0 3000.0 0.0 0.0 0.0 0.005 0.0 1800.0 0.0\n2 8\n20.0 80.0\n2 9\n"
    "62.6 0.0 36.0 125.0 0.0 0.0 0.0 1500.0 120000.0\n62.6 0.0 36.0 125.0 0.0 0.0 0.0 2500.0 160000.0\n",
};
// Soft clay (cube root) over sand; sand alone.
const char* const SOILS_SI[] = {
    "SOIL LAYERS\n2\n1 1\n0.0 4.0\n2 9\n8.0 20.0 0.0 0.0 0.0 0.02 0.5 20.0 0.0\n"
    "8.0 30.0 0.0 0.0 0.0 0.01 0.5 30.0 0.0\n2 4\n4.0 20.0\n2 9\n"
    "10.0 0.0 34.0 24000.0 0.0 0.0 0.0 60.0 4000.0\n10.0 0.0 36.0 34000.0 0.0 0.0 0.0 90.0 6000.0\n",
    "SOIL LAYERS\n1\n1 4\n0.0 20.0\n2 3\n18.0 0.0 32.0\n19.0 0.0 34.0\n",
};

enum class Kind { Tiny, Working, MomentLed, TinyMoment };

// A load of a generated group: its kind and, for a tiny load (or a tiny moment alone, the share of the
// working load over the lever arm), its share of the working load; alongPile
// asks for the axial force along the piles by the t-z solution (item 7 of the case's fifth record).
struct Load {
    Kind kind;
    double share = 1e-3;
    bool alongPile = false;
};
// The loads of the ordinary sweep: a thousandth of the working load, the working load, a moment.
const std::vector<Load> ORDINARY_LOADS = {{Kind::Tiny, 1e-3}, {Kind::Working}, {Kind::MomentLed}};

struct Group {
    std::string input, label;
    bool plane = false;
    std::vector<Head> heads;
    double toMomentLength = 1.0;  // in per ft (English), m per m (SI)
    double lever = 0.0;           // in the moments' length
    std::vector<Kind> kinds;
    std::vector<Six> loads;       // at the origin: forces X, Y, Z, moments about X, Y, Z
};

// A group of fixed or pinned, vertical or battered piles in a plane or in three dimensions, English
// or SI, under its loads: a tiny load (a share of the working load, with a tenth of it sideways and as
// a moment), a working load with some lateral load and moment, a load led by a moment, and a tiny
// moment alone. planeBatteredRows: always plane rows of battered piles.
Group generate(std::mt19937& rng, const std::vector<Load>& loads = ORDINARY_LOADS, bool planeBatteredRows = false) {
    auto uniform = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Group g;
    const bool si = pick(0, 1) == 1, fixed = pick(0, 1) == 1, battered = planeBatteredRows || pick(0, 1) == 1;
    g.plane = planeBatteredRows || pick(0, 1) == 1;
    const int soil = pick(0, 1);
    const double unit = si ? 0.3048 : 1.0;       // a foot in the input's length
    const double working = si ? 450.0 : 1.0e5;   // kN or lb per pile
    g.toMomentLength = si ? 1.0 : 12.0;
    std::ostringstream piles;
    piles.precision(6);
    const int code = fixed ? 2 : 1;
    if (g.plane) {
        std::vector<int> ys{-4, -3, -2, -1, 0, 1, 2, 3, 4};
        std::shuffle(ys.begin(), ys.end(), rng);
        ys.resize(static_cast<size_t>(pick(2, 4)));
        std::sort(ys.begin(), ys.end());
        // The rows stand about the origin, where the load acts (their piles' centroid there): a vertical
        // load far off the centroid of two close rows pulls one row out of the ground, no working load.
        std::vector<int> counts;
        double centroid = 0.0;
        int total = 0;
        for (int y : ys) {
            counts.push_back(pick(1, 4));
            centroid += 3.0 * y * unit * counts.back();
            total += counts.back();
        }
        centroid /= total;
        for (size_t r = 0; r < ys.size(); ++r) {
            Head h;
            h.y = 3.0 * ys[r] * unit - centroid;
            h.n = counts[r];
            const double batter = battered ? (pick(0, 1) ? 1.0 : -1.0) * uniform(5.0, 15.0) : 0.0;
            piles << code << ' ' << h.n << " 1 0 0 0 1\n0.0 " << (si ? 1.0 : 3.0) << " 1.0 1.0 1.0\n0.0 " << h.y
                  << ' ' << batter << " 0.0\n";
            g.heads.push_back(h);
        }
    } else {
        int ny = pick(1, 3), nz = pick(1, 3);
        if (ny * nz == 1) ny = 2;
        const double s = uniform(3.0, 6.0) * unit;
        for (int i = 0; i < ny; ++i)
            for (int j = 0; j < nz; ++j) {
                Head h;
                h.y = (i - 0.5 * (ny - 1)) * s;
                h.z = (j - 0.5 * (nz - 1)) * s;
                // A battered pile leans outward from the centre; one at the centre stands vertical.
                const bool leans = battered && (h.y != 0.0 || h.z != 0.0);
                const double alpha = leans ? std::atan2(h.z, h.y) * 180.0 / M_PI : 0.0;
                const double beta = 90.0 - (leans ? uniform(5.0, 15.0) : 0.0);
                piles << code << ' ' << code << " 1 0 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " << h.y << ' '
                      << h.z << ' ' << alpha << ' ' << beta << " 0.0 0.0\n";
                g.heads.push_back(h);
            }
    }
    int npiles = 0;
    for (const Head& h : g.heads) {
        npiles += h.n;
        g.lever = std::max(g.lever, std::hypot(h.y, h.z) * g.toMomentLength);
    }
    g.lever = std::max(g.lever, si ? 0.61 : 24.0);
    const double full = working * npiles;
    std::ostringstream cases;
    cases.precision(6);
    cases << "LOAD CASES\n" << loads.size() << " 0 0 0 0\n";
    for (const Load& load : loads) {
        const Kind k = load.kind;
        g.kinds.push_back(k);
        double v = 0.0, h = 0.0, m = 0.0;
        if (k == Kind::Tiny) {
            v = load.share * full;
            h = uniform(-0.1, 0.1) * v;
            m = uniform(-0.1, 0.1) * v * g.lever;
        } else if (k == Kind::TinyMoment) {
            m = (pick(0, 1) ? 1.0 : -1.0) * uniform(0.2, 1.0) * load.share * full * g.lever;
        } else if (k == Kind::Working) {
            v = uniform(0.3, 0.8) * full;
            h = uniform(-0.08, 0.08) * v;
            m = uniform(-0.05, 0.05) * v * g.lever;
        } else {
            v = 0.5 * full;
            m = (pick(0, 1) ? 1.0 : -1.0) * uniform(0.05, 0.3) * v * g.lever;
        }
        // The load record: force X, force Y, moment about Z, force Z, moment about Y, moment about X.
        const bool alongZ = !g.plane && pick(0, 1) == 1;
        double record[6] = {v, alongZ ? 0.0 : h, alongZ ? 0.0 : m, alongZ ? h : 0.0, alongZ ? m : 0.0, 0.0};
        g.loads.push_back(Six{record[0], record[1], record[3], record[5], record[4], record[2]});
        cases << "0 0 1 1 0 100 100\n1.0E-5 1.0E-5 0.1 0.01\nGenerated load\n0 0 0 0 0 0 0 0\n"
              << "1 1 1.0 0 0.0 0.0 " << (load.alongPile ? 1 : 0)
              << " 0 0\n0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n";
        for (double r : record) cases << r << ' ';
        cases << "0 0 0\n0\n0\n";
    }
    std::ostringstream in;
    in << "Generated pile group\nsecond title line\nCONTROL RECORD\n" << (si ? 2 : 1) << ' ' << (g.plane ? 2 : 3)
       << " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nPILE CAP\n0.0 0.0 0.0 0.0 0.0 0\n"
       << cases.str() << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOADS\n0\nPILE GROUPS\n" << g.heads.size()
       << '\n' << piles.str() << (si ? SECTION_SI : SECTION_EN) << (si ? SOILS_SI : SOILS_EN)[soil]
       << "GENERATED AXIAL CURVES\n1\n1\n" << (g.plane ? "" : "GENERATED TORQUE CURVES\n1\n1\n")
       << "SECTION MOMENT CURVATURE\n1\n1 0\n1 0\n";
    g.input = in.str();
    g.label = std::string(si ? "SI " : "English ") + (g.plane ? "plane " : "3-D ") + (fixed ? "fixed " : "pinned ") +
              (battered ? "battered " : "vertical ") + (soil == 0 ? "soft clay" : si ? "sand" : "stiff clay") +
              ", " + std::to_string(npiles) + " piles";
    return g;
}

// The statics of a generated group under one of its loads.
double staticsGap(const Group& g, const CaseResults& r, const Six& load) {
    return staticsGap(g.heads, g.toMomentLength, g.lever, r, load);
}

// Every tiny and working load completes, or finds the cap's stiffness singular (a mechanism: pinned
// heads in one line); every completed case carries its load by statics within 1 %.
// KALDO_SWEEP_SEED and KALDO_SWEEP_GROUPS widen the sweep by hand (another seed, more groups).
unsigned sweepSetting(const char* name, unsigned fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : fallback;
}

void sweep(unsigned seed, int groups, const std::vector<Load>& loads, bool planeBatteredRows = false) {
    std::mt19937 rng(seed);
    for (int n = 0; n < groups; ++n) {
        const Group g = generate(rng, loads, planeBatteredRows);
        SCOPED_TRACE("group " + std::to_string(n) + ": " + g.label + "\n" + g.input);
        const HostRun run = runInput("generated", g.input);
        ASSERT_EQ(run.codes.size(), g.kinds.size());
        ASSERT_EQ(run.results.size(), g.kinds.size());
        for (size_t c = 0; c < g.kinds.size(); ++c) {
            SCOPED_TRACE("load case " + std::to_string(c + 1));
            if (g.kinds[c] != Kind::MomentLed) {
                EXPECT_TRUE(run.codes[c] == 1 || run.codes[c] == 7) << run.codes[c];
            }
            if (run.codes[c] != 1) continue;
            ASSERT_EQ(run.results[c].piles.size(), g.heads.size());
            EXPECT_LE(staticsGap(g, run.results[c], g.loads[c]), STATICS);
        }
    }
}

TEST(CapConvergence, GeneratedGroupsCompleteAndCarryTheirLoads) {
    sweep(sweepSetting("KALDO_SWEEP_SEED", 20261212), static_cast<int>(sweepSetting("KALDO_SWEEP_GROUPS", 64)),
          ORDINARY_LOADS);
}

// Loads of a hundred-thousandth, a ten-thousandth and a thousandth of the working load move the pile
// heads by 1e-9 to 1e-6 in, where a pile's bending was closed against its head's settlement and its
// forces were noise: plane rows of fixed battered pipes cycled to their iteration limit or completed
// several per cent off their load, and so did rigid caps of fixed vertical piles. Each completes, or
// finds its stiffness singular, and carries its load by statics within 1 %. KALDO_SMALL_SWEEP_SEED and
// KALDO_SMALL_SWEEP_GROUPS widen it by hand.
TEST(CapConvergence, GeneratedGroupsUnderSmallLoadsCompleteAndCarryTheirLoads) {
    sweep(sweepSetting("KALDO_SMALL_SWEEP_SEED", 20261213),
          static_cast<int>(sweepSetting("KALDO_SMALL_SWEEP_GROUPS", 24)),
          {{Kind::Tiny, 1e-5}, {Kind::Tiny, 1e-4}, {Kind::Tiny, 1e-3}});
}

// The same small loads with the axial force along the piles from the t-z solution: rigid caps stopped or
// failed where the same input with the switch off completed (five of 139 such cases at a hundred-
// thousandth of the working load), and a plane run of two rows of fixed battered pipes completed 2.91 %
// off its load. Each completes, or finds its stiffness singular, and carries its load by statics within
// 1 %. KALDO_AXIAL_SWEEP_SEED and KALDO_AXIAL_SWEEP_GROUPS widen it by hand.
TEST(CapConvergence, GeneratedGroupsUnderSmallLoadsWithTheAxialForceAlongThePiles) {
    sweep(sweepSetting("KALDO_AXIAL_SWEEP_SEED", 20261214),
          static_cast<int>(sweepSetting("KALDO_AXIAL_SWEEP_GROUPS", 16)),
          {{Kind::Tiny, 1e-5, true}, {Kind::Tiny, 1e-4, true}});
}

// Plane rows of battered piles under a moment alone of a hundred-thousandth and a ten-thousandth of the
// working load (over the lever arm), and under a hundred-thousandth of the working load: the cap moves
// some 1e-8 in, where the absolute floor of the increments (1e-10 in) is a per cent of its movement and
// an increment below it took a cap from an iterate 0.01 % off its load to a state 1.42 % off. Each
// completes, or finds its stiffness singular, and carries its load by statics within 1 %.
// KALDO_MOMENT_SWEEP_SEED and KALDO_MOMENT_SWEEP_GROUPS widen it by hand.
TEST(CapConvergence, GeneratedPlaneBatteredRowsUnderTinyMomentsCompleteAndCarryTheirLoads) {
    sweep(sweepSetting("KALDO_MOMENT_SWEEP_SEED", 20261215),
          static_cast<int>(sweepSetting("KALDO_MOMENT_SWEEP_GROUPS", 8)),
          {{Kind::TinyMoment, 1e-5}, {Kind::TinyMoment, 1e-4}, {Kind::Tiny, 1e-5}}, true);
}

}  // namespace
}  // namespace kaldo::test
