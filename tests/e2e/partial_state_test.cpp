// End to end: a load case whose last load tried fails (its piles, or a singular stiffness) after converged
// steps keeps the last converged state as its partial solution. The case status keeps the failure's code
// and says the state's share of the load under it, then names the piles that failed beyond it; the
// reports hold that state's tables; the envelopes leave it out as a partial load. The share is read
// independently from the load steps of the runtime file (a step's number goes up only after a converged
// step), and the kept state is held against statics: the pile-head forces and moments on the cap balance
// the share of the load, in three dimensions and in the plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "e2e/loadsteps.h"
#include "support/pilefile.h"
#include "support/results.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// The lines of one analysis of a report, from its heading ("LOAD CASE :     2") to the next heading.
std::string analysisOf(const std::string& report, const std::string& heading) {
    const auto at = report.find(heading + "\n");
    if (at == std::string::npos) return "";
    const auto next = report.find("\nLOAD C", at + heading.size());
    return report.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// A pile head (or a plane row of identical piles) at X, Y, Z (internal units) and its pile count.
struct Head {
    double x, y, z;
    int piles;
};

struct Case {
    const char* name;
    std::string input;
    int number;           // the load case that keeps its state
    const char* status;   // its status line
    Six load;             // its whole load at the origin, internal units
    std::vector<Head> heads;
    bool plane;
    std::vector<std::string> failed;  // the lines naming the piles that failed beyond the state
    int sameLoadCase;                 // a case of the run under the kept share of the load, 0 when none
    bool envelopes;                   // the run writes envelopes of its two cases
};

std::string caseInput(const std::string& name) {
    return WorkDir::readPath(fs::path(KALDO_CASES_DIR) / name / (name + ".inp"));
}

// The four piles pushed 3000 kips sideways, as two plane rows of two piles 6 ft apart; pileIterations
// limits the pile iteration of case 1.
std::string planeOverload(int pileIterations) {
    std::string s = caseInput("lateral-overload-singular");
    auto replace = [&s](const std::string& from, const std::string& to) {
        const auto at = s.find(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
    };
    replace("1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0");
    replace("0 0 1 1 1 8 100\n1.0E-5 1.0E-5 0.25 0.05\nLateral",
            "0 0 1 1 1 8 " + std::to_string(pileIterations) + "\n1.0E-5 1.0E-5 0.25 0.05\nLateral");
    const auto groups = s.find("PILE GROUPS"), props = s.find("PILE PROPERTIES");
    s.replace(groups, props - groups,
              "PILE GROUPS\n2\n2 2 1 0 0 0 1\n0.0 6.0 1.0 1.0 1.0\n0.0 -3.0 0.0 0.0\n"
              "2 2 1 0 0 0 1\n0.0 6.0 1.0 1.0 1.0\n0.0 3.0 0.0 0.0\n");
    const auto torque = s.find("GENERATED TORQUE CURVES"), sections = s.find("SECTION MOMENT CURVATURE");
    s.erase(torque, sections - torque);
    return s;
}

TEST(PartialState, AFailureAtTheLastLoadTriedKeepsTheLastConvergedState) {
    const std::vector<Head> square = {{0, -36, -36, 1}, {0, 36, -36, 1}, {0, -36, 36, 1}, {0, 36, 36, 1}};
    const std::vector<Head> rows = {{0, -36, 0, 2}, {0, 36, 0, 2}};
    const Case cases[] = {
        {"ten piles under uplift (SI)",
         fixtureText("uplift-ten-battered-piles-partial.inp"),
         2,
         "    6 NO CONVERGENCE ON PILES   ",
         {-17614.9578, 0, 0, 0, 0, 0},
         {{0, 0.9144, -1.8288, 1},
          {0, 0.9144, 0.9144, 1},
          {0, 2.7432, 0.9144, 1},
          {0, 0, 0.9144, 1},
          {0, -1.8288, 0, 1},
          {0, -2.7432, 1.8288, 1},
          {0, 1.8288, 2.7432, 1},
          {0, 1.8288, 1.8288, 1},
          {0, -0.9144, 0.9144, 1},
          {0, -1.8288, 1.8288, 1}},
         false,
         {"      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-2, 4-6, 9-10",
          "      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN PULL OUT : 3, 7-8",
          "      FAILED PILES, NO CLOSURE OF THE LATERAL ANALYSIS : 1"},
         0,
         true},
        {"four piles pushed sideways, singular",
         caseInput("lateral-overload-singular"),
         1,
         "    7 SINGULAR STIFFNESS MATRIX ",
         {400000.0, 3000000.0, 0, 0, 0, 0},
         square,
         false,
         {"      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-4"},
         2,
         false},
        {"stepped cap, axial solve of two piles gives up",
         caseInput("axial-tz-giveup"),
         2,
         "    6 NO CONVERGENCE ON PILES   ",
         {200000.0, 0, 0, 0, 0, 0},
         {{0, -36, -36, 1}, {0, 36, -36, 1}, {360, -36, 36, 1}, {360, 36, 36, 1}},
         false,
         {},
         0,
         true},
        {"two plane rows pushed sideways, singular",
         planeOverload(100),
         1,
         "    7 SINGULAR STIFFNESS MATRIX ",
         {400000.0, 3000000.0, 0, 0, 0, 0},
         rows,
         true,
         {"      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-2"},
         2,
         false},
        // The plane piles close by Newton in a few passes: a limit of six leaves them without closure
        // at the step after 25 %, before their axial curves end.
        {"two plane rows pushed sideways, piles without closure",
         planeOverload(6),
         1,
         "    6 NO CONVERGENCE ON PILES   ",
         {400000.0, 3000000.0, 0, 0, 0, 0},
         rows,
         true,
         {"      FAILED PILES, NO CLOSURE OF THE LATERAL ANALYSIS : 1-2"},
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostReports r = runReports("kept", c.input);
        EXPECT_EQ(r.host.exit, 5) << r.host.out;
        char number[16];
        std::snprintf(number, sizeof number, "%5d", c.number);
        const std::string heading = "LOAD CASE : " + std::string(number);

        // The state's load at the origin (below): the share of the whole load the last converged step
        // reached, as the runtime file prints it (four decimals).
        const std::string pile = analysisOf(r.pile, heading);
        const std::vector<std::vector<double>> load = pileFileRowsAfter(pile, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
        ASSERT_EQ(load.size(), 1u) << pile.substr(0, 2000);
        // (The file's nine digits, to eight decimals: a share such as 65.625 % is not moved off its tie.)
        const double level = std::round(load[0][0] / c.load[0] * 1e8) / 1e8;
        EXPECT_GT(level, 0.0);
        EXPECT_LT(level, 1.0);
        EXPECT_NEAR(level, lastConvergedLevel(r.run, c.number), 0.5e-4 + 1e-8);

        // The case status: the failure's code, the share of the state, the piles failed beyond it.
        char share[64];
        std::snprintf(share, sizeof share, "      SOLUTION AT %8.2f %% OF THE TOTAL LOAD", 100.0 * level);
        std::vector<std::string> expected = {heading, "      ANALYSIS DUE TO TOTAL LOAD", c.status, share};
        for (const std::string& l : c.failed) expected.push_back(l);
        EXPECT_EQ(lines(analysisOf(r.cst, heading)), expected) << r.cst;
        // The console lists the case with its share.
        EXPECT_NE(r.host.out.find(std::string(share).substr(6)), std::string::npos) << r.host.out;

        // The state's tables: its load is the share of the whole load, and the pile heads balance it.
        const std::vector<std::vector<double>> disp = pileFileRowsAfter(pile, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
        const std::vector<std::vector<double>> tops = pileFileRowsAfter(pile, "* PILE TOP DISP. AND REACT. GLOBAL");
        ASSERT_EQ(tops.size(), c.heads.size());
        const std::size_t dofs = c.plane ? 3 : 6;
        ASSERT_EQ(load[0].size(), dofs);
        // Components of the plane's three at their places among six.
        auto place = [&c](std::size_t k) { return c.plane && k == 2 ? std::size_t{5} : k; };
        Six sum{}, applied{};
        for (std::size_t k = 0; k < dofs; ++k) applied[place(k)] = load[0][k];
        for (std::size_t p = 0; p < tops.size(); ++p) {
            ASSERT_EQ(tops[p].size(), 2 * dofs + 1);
            Six f{};
            for (std::size_t k = 0; k < dofs; ++k) f[place(k)] = c.heads[p].piles * tops[p][dofs + k];
            const Head& h = c.heads[p];
            sum[0] += f[0];
            sum[1] += f[1];
            sum[2] += f[2];
            sum[3] += f[3] + h.y * f[2] - h.z * f[1];
            sum[4] += f[4] + h.z * f[0] - h.x * f[2];
            sum[5] += f[5] + h.x * f[1] - h.y * f[0];
        }
        double size = 0.0;
        for (double v : c.load) size = std::max(size, std::fabs(v));
        double lever = 0.0;
        for (const Head& h : c.heads) lever = std::max({lever, std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)});
        for (std::size_t k = 0; k < 6; ++k) {
            const double scale = k < 3 ? size : size * lever;
            EXPECT_NEAR(applied[k], level * c.load[k], 1e-7 * scale) << "load " << k;
            EXPECT_NEAR(sum[k], applied[k], 1e-5 * scale) << "balance " << k;
        }
        // A case of the same run under the kept share of the load completes at the kept state.
        if (c.sameLoadCase > 0) {
            std::snprintf(number, sizeof number, "%5d", c.sameLoadCase);
            const std::vector<std::vector<double>> again =
                pileFileRowsAfter(analysisOf(r.pile, "LOAD CASE : " + std::string(number)), "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
            ASSERT_EQ(again.size(), 1u);
            ASSERT_EQ(again[0].size(), disp[0].size());
            for (std::size_t k = 0; k < dofs; ++k) EXPECT_NEAR(again[0][k], disp[0][k], 1e-4 * std::fabs(disp[0][k]) + 1e-9) << k;
        }
        // The results and summary reports say whose load the tables are of.
        char results[64];
        std::snprintf(results, sizeof results, "RESULTS ARE FOR %8.2f%% OF THE TOTAL LOAD", 100.0 * level);
        EXPECT_NE(r.out.find(results), std::string::npos);
        EXPECT_NE(r.sum.find(results), std::string::npos);
        EXPECT_EQ(r.sum.find("NO RESULTS"), std::string::npos);
        if (!c.envelopes) continue;
        // The envelopes leave the state out as a partial load: they hold the other case alone, and their
        // cap values are its own.
        for (const char* env : {"LOAD CASE ENV : 1", "LOAD CASE ENV : 2"}) {
            const std::string block = analysisOf(r.cst, env);
            EXPECT_NE(block.find("      WITHOUT LOAD CASE : " + std::to_string(c.number) +
                                 " (PARTIAL LOAD: THE SOLUTION STOPPED SHORT OF THE TOTAL LOAD)"),
                      std::string::npos)
                << block;
        }
        const std::string ofCases = r.pile.substr(0, r.pile.find("LOAD COMBINATIONS RESULTS"));
        const std::vector<std::vector<double>> loads = pileFileRowsAfter(ofCases, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
        const std::vector<std::vector<double>> disps = pileFileRowsAfter(ofCases, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
        // The two cases, then the minimum and the maximum envelope.
        ASSERT_EQ(loads.size(), 4u);
        ASSERT_EQ(disps.size(), 4u);
        const std::size_t other = c.number == 1 ? 1 : 0;
        for (std::size_t e : {2u, 3u}) {
            EXPECT_EQ(loads[e], loads[other]) << e;
            EXPECT_EQ(disps[e], disps[other]) << e;
        }
    }
}

}  // namespace
}  // namespace kaldo::test
