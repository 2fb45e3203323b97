// End to end: piles at the ends and peaks of their axial response. Precast piles of 450 mm in soft over
// stiff clay whose generated load-settlement curves end flat at 1,107.66 kN (the curve the analysis reads
// rises to a first peak near 4.5 mm, dips, and rises again to that end load at 27.7 mm). A rigid cap
// loaded past the sixteen piles' end loads names them; a load the piles carry beyond the dip is solved
// there, with the peak they passed named; no case fails at a load below one that the same run carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "io/format.h"
#include "support/results.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

// The end load of the generated curve (kN): the curve's flat end, as the echo lists it.
constexpr double END_LOAD = 1107.66;

// The lines of load case n in the case status file after its heading and its "ANALYSIS DUE TO TOTAL
// LOAD" line: the status line and the lines that follow it.
std::vector<std::string> caseLines(const std::string& cst, int n) {
    const std::string heading = "LOAD CASE :" + io::fmtI(6, n);
    std::vector<std::string> block;
    bool in = false;
    for (const std::string& line : lines(cst)) {
        if (line.rfind("LOAD C", 0) == 0) {
            in = line == heading;
            continue;
        }
        if (in && line.find("ANALYSIS DUE TO TOTAL LOAD") == std::string::npos) block.push_back(line);
    }
    return block;
}

// ---- Piles on the flat ends of their curves -------------------------------------------------------------
// tests/fixtures/mat-16-precast-piles-flat-curve-end.inp: a 6 x 6 m cap on 4 x 4 such piles under a
// column of 20,000 kN with 600 kN across (the column record of 10,000 kN and 300 kN, times 2). Sixteen end
// loads carry 16 x 1,107.66 = 17,722.6 kN: the load is beyond them, and every pile is pushed onto the flat
// end of its curve, where it resists no further settlement; the cap's stiffness turns singular. The case
// ended "7 SINGULAR STIFFNESS MATRIX" and named no pile.
TEST(AxialCurveEnds, ASingularCapOnPilesAtTheirCurvesEndsNamesThemAll) {
    const HostReports r = runReports("mat", fixtureText("mat-16-precast-piles-flat-curve-end.inp"));
    ASSERT_GT(20000.0, 16.0 * END_LOAD) << "the load is past the sixteen end loads";
    EXPECT_EQ(r.host.exit, 5) << r.host.out;
    const std::vector<std::string> block = caseLines(r.cst, 1);
    ASSERT_GE(block.size(), 3u) << r.cst;
    EXPECT_TRUE(block[0] == "    7 SINGULAR STIFFNESS MATRIX " || block[0] == "    6 NO CONVERGENCE ON PILES   ") << r.cst;
    // The last converged state is kept as the case's partial solution: its share of the load, below the
    // sixteen end loads, stands under the status line.
    double share = 0.0;
    ASSERT_EQ(std::sscanf(block[1].c_str(), "      SOLUTION AT %lf %% OF THE TOTAL LOAD", &share), 1) << r.cst;
    EXPECT_GT(share, 0.0);
    EXPECT_LT(share / 100.0 * 20000.0, 16.0 * END_LOAD) << r.cst;
    // All sixteen, by the one kind or the other (on the flat end, or past it), at the last load tried.
    EXPECT_TRUE(block[2] == "      FAILED PILES, ON THE FLAT END OF THE AXIAL CURVE IN BEARING : 1-16" ||
                block[2] == "      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-16")
        << r.cst;
    // The console lists the line after the status line, and the results file warns of it.
    EXPECT_NE(r.host.out.find(block[2].substr(6)), std::string::npos) << r.host.out;
    EXPECT_NE(r.out.find("PILES HAVE FAILED AT THE LAST LOAD TRIED"), std::string::npos);
}


// ---- Loads near a peak of the piles' axial response ------------------------------------------------------
// The input with the vertical loads of its load cases (the records "<load>.0 0.0 ... 0.0", in order)
// replaced by loads (kN).
std::string withLoads(std::string input, const std::vector<std::string>& from, const std::vector<double>& loads) {
    for (std::size_t k = 0; k < from.size() && k < loads.size(); ++k) {
        const std::string old = from[k] + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
        const size_t at = input.find(old);
        EXPECT_NE(at, std::string::npos) << old;
        if (at != std::string::npos) input.replace(at, from[k].size(), io::fmtF(9, 1, loads[k]).substr(1));
    }
    return input;
}

// The peak that the echo lists under the generated curve (the curve the analysis reads between its listed
// points): its displacement and load, and where the load comes back to it.
struct EchoPeak {
    double move = 0.0, load = 0.0, regain = 0.0;
};
EchoPeak echoedPeak(const std::string& echo) {
    EchoPeak peak;
    const std::vector<std::string> l = lines(echo);
    for (std::size_t k = 0; k + 2 < l.size(); ++k) {
        if (l[k].find("PEAK IN BEARING OF THE CURVE AS THE ANALYSIS READS IT") == std::string::npos) continue;
        const std::vector<double> v = lineNumbers(l[k + 1]);
        if (v.size() == 2) peak = {v[0], v[1], 0.0};
        const size_t at = l[k + 2].find("AT A DISPLACEMENT OF");
        if (at != std::string::npos) peak.regain = std::atof(l[k + 2].c_str() + at + 20);
        break;
    }
    return peak;
}

// What a case of a run ended with: its status code, and whether lines after it name pile failures or a
// peak of the piles' response.
struct Ending {
    int code = 0;
    bool namesFailures = false, namesPeak = false;
    std::vector<std::string> block;
};
Ending ending(const std::string& cst, int n) {
    Ending e;
    e.block = caseLines(cst, n);
    if (e.block.empty()) return e;
    e.code = std::atoi(e.block[0].c_str());
    for (std::size_t k = 1; k < e.block.size(); ++k) {
        e.namesFailures = e.namesFailures || e.block[k].rfind("      FAILED PILES, ", 0) == 0;
        e.namesPeak = e.namesPeak || e.block[k].rfind("      PILES PASSED A PEAK", 0) == 0 ||
                      e.block[k].rfind("      PILES AT A PEAK", 0) == 0;
    }
    return e;
}

// One precast pile (tests/fixtures/precast-pile-near-axial-peak.inp) under vertical loads around its
// curve's first peak, with load steps of a tenth and a fiftieth. The echo shows the peak that the
// curve's nine listed points hide (1,013.92 kN is the highest listed before 14.9 mm). A load within the end
// load has a state: the cap settles where the curve carries it, and a load above the peak settles beyond
// the dip, where the load has come back; the case completes, and says the pile passed the peak. A load
// past the end load ends without completing, naming the pile. 1,035 kN stopped at 97.5 % (1,009 kN) at
// every step, and 1,150 kN at 87.5 %, while 1,100 kN completed.
TEST(AxialPeaks, APileIsSolvedBeyondTheDipAndNoCaseFailsBelowALoadItCarries) {
    const std::string input = fixtureText("precast-pile-near-axial-peak.inp");
    const std::vector<std::string> from{"1100.0", "1150.0", "1300.0", "2000.0"};
    const std::vector<std::vector<double>> sets{{1000.0, 1035.0, 1060.0, 1100.0}, {1107.0, 1120.0, 1150.0, 1300.0}};
    std::map<double, Ending> verdicts;
    for (const char* step : {"0.1 0.01", "0.02 0.01"}) {
        for (const std::vector<double>& loads : sets) {
            std::string text = withLoads(input, from, loads);
            for (size_t at = text.find("1.0E-05 1.0E-05 0.1 0.01"); at != std::string::npos;
                 at = text.find("1.0E-05 1.0E-05 0.1 0.01", at + 1))
                text.replace(at + 16, 8, step);
            const HostReports r = runReports("pile", text);
            const EchoPeak peak = echoedPeak(r.echo);
            ASSERT_GT(peak.load, 1013.92) << "the echo shows the peak above the listed points\n" << r.echo;
            ASSERT_LT(peak.load, END_LOAD);
            ASSERT_GT(peak.regain, peak.move);
            const std::vector<CaseResults> results = readResults(r.out);
            for (std::size_t c = 0; c < loads.size(); ++c) {
                const double load = loads[c];
                const std::string what = std::to_string(load) + " kN at steps " + step;
                const Ending e = ending(r.cst, static_cast<int>(c) + 1);
                verdicts[load] = e;
                if (load <= END_LOAD) {
                    ASSERT_EQ(e.code, 1) << what << "\n" << r.cst;
                    // Statics: the pile carries the load at the cap.
                    const CaseResults* cr = nullptr;
                    for (const CaseResults& x : results)
                        if (x.heading == "LOAD CASE :" + io::fmtI(6, static_cast<int>(c) + 1)) cr = &x;
                    ASSERT_NE(cr, nullptr) << what;
                    ASSERT_EQ(cr->piles.size(), 1u) << what;
                    EXPECT_NEAR(cr->piles[0].globalForce[0], load, 0.01 * load) << what;
                    // Above the peak the head stands beyond the dip, where the curve has come back to it.
                    if (load > peak.load) {
                        EXPECT_GT(cr->capDisp[0], peak.regain) << what;
                        EXPECT_TRUE(e.namesPeak) << what << "\n" << r.cst;
                    }
                } else {
                    EXPECT_NE(e.code, 1) << what << "\n" << r.cst;
                    EXPECT_TRUE(e.namesFailures || e.namesPeak) << what << "\n" << r.cst;
                    EXPECT_EQ(r.host.exit, 5) << what;
                }
            }
        }
    }
    // No case fails at a load below one that a case carries, unless it names the failed pile or the peak.
    double carried = 0.0;
    for (const auto& [load, e] : verdicts)
        if (e.code == 1) carried = std::max(carried, load);
    for (const auto& [load, e] : verdicts)
        if (e.code != 1 && load < carried) {
            EXPECT_TRUE(e.namesFailures || e.namesPeak) << load;
        }
}

// Sixteen such piles under a rigid cap (tests/fixtures/mat-16-precast-piles-near-axial-peak.inp), a column
// load of 16,000 to 17,600 kN (within 16 x 1,107.66 = 17,722.6 kN) and 20,000 kN past it. 16,500 kN
// stopped at 97.5 % while 17,000 and 17,600 kN completed. Each load within the end loads completes with
// the piles carrying it, sixteen equal shares; 20,000 kN names all sixteen.
TEST(AxialPeaks, SixteenPilesUnderARigidCapCarryEveryLoadWithinTheirEndLoads) {
    const HostReports r = runReports("mat", fixtureText("mat-16-precast-piles-near-axial-peak.inp"));
    EXPECT_EQ(r.host.exit, 5) << r.host.out;
    const double loads[] = {16000.0, 16500.0, 17000.0, 17600.0};
    const std::vector<CaseResults> results = readResults(r.out);
    for (int c = 1; c <= 4; ++c) {
        const double load = loads[c - 1];
        const Ending e = ending(r.cst, c);
        ASSERT_EQ(e.code, 1) << load << "\n" << r.cst;
        const CaseResults* cr = nullptr;
        for (const CaseResults& x : results)
            if (x.heading == "LOAD CASE :" + io::fmtI(6, c)) cr = &x;
        ASSERT_NE(cr, nullptr);
        ASSERT_EQ(cr->piles.size(), 16u);
        for (const PileTop& p : cr->piles) EXPECT_NEAR(p.globalForce[0], load / 16.0, 0.01 * load / 16.0) << load;
    }
    const Ending past = ending(r.cst, 5);
    EXPECT_NE(past.code, 1) << r.cst;
    ASSERT_GE(past.block.size(), 2u) << r.cst;
    // Under a partial state's share, when the last converged state is kept, the piles are named.
    bool named = false;
    for (std::size_t k = 1; k < past.block.size(); ++k)
        named = named || past.block[k].find("AXIAL CURVE IN BEARING : 1-16") != std::string::npos;
    EXPECT_TRUE(named) << r.cst;
}

// ---- Groups whose piles stand on different curves --------------------------------------------------------
// The input with its load cases replaced by one centric downward load case per load (kN), with load steps
// of `steps` ("0.1 0.01": the first step and the smallest).
std::string withCases(const std::string& input, const std::vector<double>& loads, const std::string& steps) {
    const size_t from = input.find("LOAD CASES\n"), to = input.find("LOAD COMBINATIONS\n");
    std::string cases = "LOAD CASES\n" + std::to_string(loads.size()) + " 0 1 2 0\n";
    for (double load : loads) {
        const std::string value = io::fmtF(12, 3, load).substr(1);
        cases += "0 0 2 1 1 100 100\n1.0E-05 1.0E-05 " + steps + "\nvertical\n0 0 0 0 0 0 0 0\n" +
                 "1 2 1.0 0 0.0 0.0 0 0 0\n0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n" + value +
                 " 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n";
    }
    return input.substr(0, from) + cases + input.substr(to);
}

// A load-settlement curve as points (settlement in m, load in kN), read between them.
using Curve = std::vector<std::pair<double, double>>;
double loadOn(const Curve& c, double w) {
    for (std::size_t k = 1; k < c.size(); ++k)
        if (w <= c[k].first)
            return c[k - 1].second + (c[k].second - c[k - 1].second) * (w - c[k - 1].first) / (c[k].first - c[k - 1].first);
    return c.back().second;
}

// The input with its two user axial curves replaced.
std::string withCurves(const std::string& input, const Curve& a, const Curve& b) {
    const size_t from = input.find("USER AXIAL CURVES\n"), to = input.find("SECTION MOMENT CURVATURE\n");
    std::string curves = "USER AXIAL CURVES\n2\n";
    int n = 0;
    for (const Curve* c : {&a, &b}) {
        curves += std::to_string(++n) + " " + std::to_string(c->size()) + "\n";
        for (const auto& [w, f] : *c) curves += io::fmtF(14, 6, f).substr(1) + " " + io::fmtE(16, 8, w).substr(1) + "\n";
    }
    return input.substr(0, from) + curves + input.substr(to);
}

// Four vertical piles under a rigid cap (tests/fixtures/four-piles-two-user-axial-curves.inp): piles 1-2
// on a curve that rises to a peak, dips and rises higher, piles 3-4 on one that peaks and softens (and
// may rise again). Under a centric load the cap settles where the summed curves, 2 (a + b), first reach
// the load: loads below the summed curves' largest load, also just below and above each lower peak of the
// sum, swept at load steps of a tenth and a fiftieth, each complete within 0.5 % of that settlement, with
// the piles carrying the load. A state on the fall of the sum past its peak (where it carries the load
// too, at a larger settlement) is no answer. A load above the largest does not complete and says why;
// where the sum falls past its largest load, that the steps stopped at the group's peak, and where.
TEST(AxialPeaks, GroupsOnTwoCurvesSettleWhereTheSummedCurvesFirstReachTheLoad) {
    const std::string input = fixtureText("four-piles-two-user-axial-curves.inp");
    std::mt19937 random(72);
    auto between = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    // Two groups drawn by hand: the fixture's, whose sum rises to 6,035.3 kN at 37.25 mm and falls, and
    // one whose sum peaks at 3,950 kN at 10.6 mm, dips, and comes back further on; then one at random.
    std::vector<std::pair<Curve, Curve>> groups{
        {{{0.0, 0.0}, {0.00124325, 776.227959}, {0.0024865, 1199.625027}, {0.00414416, 1411.323562},
          {0.00990923, 1143.853964}, {0.03725309, 1756.191837}, {0.06826483, 1756.191837}},
         {{0.0, 0.0}, {0.01022426, 1456.221744}, {0.02390657, 1276.100862}, {0.07048833, 1225.00985}}},
        {{{0.0, 0.0}, {0.00319338, 364.145385}, {0.00638677, 562.77014}, {0.01064462, 662.082518},
          {0.0142297, 577.451013}, {0.0555954, 797.956926}, {0.09050455, 797.956926}},
         {{0.0, 0.0}, {0.00727183, 1377.346909}, {0.01423763, 1244.278289}, {0.02662175, 1766.365774},
          {0.05384709, 1766.365774}}}};
    {
        const double xp = between(3e-3, 5e-3), peak = between(600.0, 1500.0);
        const double xd = xp * between(2.0, 3.5), xr = xd * between(2.5, 5.0), rise = peak * between(1.1, 1.3);
        const Curve a{{0.0, 0.0}, {xp / 3.0, 0.55 * peak}, {2.0 * xp / 3.0, 0.85 * peak}, {xp, peak},
                      {xd, peak * between(0.75, 0.9)}, {xr, rise}, {xr * between(1.5, 2.0), rise}};
        const double xb = between(5e-3, 11e-3), pb = peak * between(1.0, 2.2);
        const Curve b{{0.0, 0.0}, {xb, pb}, {xb * between(2.0, 2.5), pb * between(0.85, 0.92)},
                      {std::max(xb * between(5.0, 7.0), a.back().first * 1.05), pb * between(0.8, 0.84)}};
        groups.push_back({a, b});
    }
    for (std::size_t group = 0; group < groups.size(); ++group) {
        const Curve& a = groups[group].first;
        const Curve& b = groups[group].second;
        // The summed curves at every point of either curve: linear between them, within both curves.
        std::vector<double> at;
        for (const Curve* c : {&a, &b})
            for (const auto& p : *c) at.push_back(p.first);
        std::sort(at.begin(), at.end());
        const double within = std::min(a.back().first, b.back().first);
        at.erase(std::remove_if(at.begin(), at.end(), [within](double w) { return w > within; }), at.end());
        auto sum = [&](double w) { return 2.0 * (loadOn(a, w) + loadOn(b, w)); };
        double largest = 0.0;
        std::vector<double> loads;
        for (std::size_t k = 1; k < at.size(); ++k) {
            largest = std::max(largest, sum(at[k]));
            // A lower peak of the sum: loads just below and above it.
            if (k + 1 < at.size() && sum(at[k]) > sum(at[k - 1]) && sum(at[k]) > sum(at[k + 1]))
                for (double f : {0.995, 1.005}) loads.push_back(f * sum(at[k]));
        }
        std::erase_if(loads, [&](double l) { return l >= 0.995 * largest; });
        for (double f : {0.5, 0.85, 0.97, 0.995}) loads.push_back(f * largest);
        std::sort(loads.begin(), loads.end());
        loads.push_back(1.03 * largest);
        // The settlement where the sum first reaches a load.
        auto settlement = [&](double load) {
            for (std::size_t k = 1; k < at.size(); ++k)
                if (sum(at[k]) >= load)
                    return at[k - 1] + (load - sum(at[k - 1])) / (sum(at[k]) - sum(at[k - 1])) * (at[k] - at[k - 1]);
            return -1.0;
        };
        for (const char* steps : {"0.1 0.01", "0.02 0.001"}) {
            const HostReports r = runReports("two", withCases(withCurves(input, a, b), loads, steps));
            const std::vector<CaseResults> results = readResults(r.out);
            for (std::size_t c = 0; c < loads.size(); ++c) {
                const std::string what = "group " + std::to_string(group) + ", " + std::to_string(loads[c]) +
                                         " kN of " + std::to_string(largest) + " at steps " + steps;
                const Ending e = ending(r.cst, static_cast<int>(c) + 1);
                if (loads[c] > largest) {
                    EXPECT_NE(e.code, 1) << what << "\n" << r.cst;
                    EXPECT_GE(e.block.size(), 2u) << what << "\n" << r.cst;
                    // Where the sum falls past its largest load, the steps stopped at the group's peak:
                    // a line names the piles and the share of the load at that peak, the summed curves'
                    // largest load (to the two decimals of the share).
                    std::string groupLine;
                    for (const std::string& l : e.block)
                        if (l.find("SUMMED AXIAL RESPONSE") != std::string::npos) groupLine = l;
                    if (!(sum(at.back()) < 0.999 * largest)) {
                        EXPECT_EQ(groupLine, "") << what;
                        continue;
                    }
                    double share = 0.0;
                    ASSERT_EQ(std::sscanf(groupLine.c_str(),
                                          "      PILES AT A PEAK OF THEIR SUMMED AXIAL RESPONSE IN BEARING : 1-4 "
                                          "(THE GROUP'S PEAK, AT %lf %% OF THE TOTAL LOAD)",
                                          &share),
                              1)
                        << what << "\n" << r.cst;
                    EXPECT_NEAR(share / 100.0 * loads[c], largest, 0.00005 * loads[c] + 1e-6 * largest) << what;
                    continue;
                }
                ASSERT_EQ(e.code, 1) << what << "\n" << r.cst;
                const CaseResults* cr = nullptr;
                for (const CaseResults& x : results)
                    if (x.heading == "LOAD CASE :" + io::fmtI(6, static_cast<int>(c) + 1)) cr = &x;
                ASSERT_NE(cr, nullptr) << what;
                ASSERT_EQ(cr->piles.size(), 4u) << what;
                const double w = settlement(loads[c]);
                EXPECT_NEAR(cr->capDisp[0], w, 0.005 * w) << what;
                double carried = 0.0;
                for (const PileTop& p : cr->piles) carried += p.globalForce[0];
                EXPECT_NEAR(carried, loads[c], 0.005 * loads[c]) << what;
            }
        }
    }
}

// Four precast piles of two lengths (tests/fixtures/four-piles-two-lengths-generated-axial-curves.inp:
// 13.68 and 21.55 m in soft over stiff clay, generated curves that peak, dip and rise at different
// settlements). Loads up to 4,582 kN down at load steps of a tenth and a fiftieth: every one completes,
// its piles carrying it, the cap settling the same at either step (within 0.5 %) and further under a
// larger load; no line names pull-out.
TEST(AxialPeaks, PilesOfTwoLengthsSettleAlikeAtEveryStepAndFurtherUnderMore) {
    const std::string input = fixtureText("four-piles-two-lengths-generated-axial-curves.inp");
    const std::vector<double> loads{2000.0, 3500.0, 4100.0, 4300.0, 4481.82, 4582.16};
    std::map<std::string, std::vector<double>> settled;
    for (const char* steps : {"0.1 0.01", "0.02 0.001"}) {
        const HostReports r = runReports("lengths", withCases(input, loads, steps));
        EXPECT_EQ(r.cst.find("PULL OUT"), std::string::npos) << steps << "\n" << r.cst;
        const std::vector<CaseResults> results = readResults(r.out);
        ASSERT_EQ(results.size(), loads.size()) << steps << "\n" << r.cst;
        for (std::size_t c = 0; c < loads.size(); ++c) {
            const std::string what = std::to_string(loads[c]) + " kN at steps " + steps;
            EXPECT_EQ(ending(r.cst, static_cast<int>(c) + 1).code, 1) << what << "\n" << r.cst;
            double carried = 0.0;
            for (const PileTop& p : results[c].piles) carried += p.globalForce[0];
            EXPECT_NEAR(carried, loads[c], 0.005 * loads[c]) << what;
            settled[steps].push_back(results[c].capDisp[0]);
            if (c > 0) EXPECT_GT(results[c].capDisp[0], results[c - 1].capDisp[0]) << what;
        }
    }
    for (std::size_t c = 0; c < loads.size(); ++c)
        EXPECT_NEAR(settled["0.1 0.01"][c], settled["0.02 0.001"][c], 0.005 * settled["0.02 0.001"][c]) << loads[c];
}

// An abutment group under 6,000 kN down and 60,000 kN-m about Z
// (tests/fixtures/abutment-row-pulled-past-axial-peak.inp): the +Y row (piles 5-8) is pulled past the
// pull-out peak of its generated curve (3,023.16 kN at 12.72 mm, the echo says, and the load does not come
// back to it), while the other piles carry the rest. The case completes, and the row is named as standing
// past the peak, softening, not as having gone on beyond a dip that its curve does not have.
TEST(AxialPeaks, ARowPulledPastAPeakOfACurveThatDoesNotComeBackIsNamedSoftening) {
    const HostReports r = runReports("row", fixtureText("abutment-row-pulled-past-axial-peak.inp"));
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    ASSERT_NE(r.echo.find("THE LOAD DIPS BEYOND IT AND DOES NOT COME BACK TO IT"), std::string::npos) << r.echo;
    const Ending e = ending(r.cst, 1);
    ASSERT_EQ(e.code, 1) << r.cst;
    ASSERT_EQ(e.block.size(), 2u) << r.cst;
    EXPECT_EQ(e.block[1], "      PILES PAST A PEAK OF THEIR AXIAL CURVE, SOFTENING, IN PULL OUT : 5-8 (PEAK 3023.16 KN)");
    const std::vector<CaseResults> results = readResults(r.out);
    ASSERT_EQ(results.size(), 1u);
    for (const PileTop& p : results[0].piles) {
        if (p.pile < 5 || p.pile > 8) continue;
        // Pulled beyond the peak's movement, carrying less than the peak.
        EXPECT_LT(p.localDisp[0], -0.0127204) << p.pile;
        EXPECT_LT(std::abs(p.localForce[0]), 3023.16) << p.pile;
    }
}

// The plane solution passes the peak as the three-dimensional one does
// (tests/fixtures/plane-precast-pile-near-axial-peak.inp: the pile alone in a plane model, 1,000, 1,035,
// 1,060 and 1,100 kN down, load steps of a tenth). Every load is carried, and above the peak the head
// stands beyond the dip.
TEST(AxialPeaks, ThePlaneSolutionPassesThePeakToo) {
    const HostReports r = runReports("plane", fixtureText("plane-precast-pile-near-axial-peak.inp"));
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    const EchoPeak peak = echoedPeak(r.echo);
    ASSERT_GT(peak.regain, peak.move) << r.echo;
    const double loads[] = {1000.0, 1035.0, 1060.0, 1100.0};
    const std::vector<CaseResults> results = readResults(r.out);
    ASSERT_EQ(results.size(), 4u);
    for (int c = 1; c <= 4; ++c) {
        const Ending e = ending(r.cst, c);
        EXPECT_EQ(e.code, 1) << loads[c - 1] << "\n" << r.cst;
        EXPECT_NEAR(results[static_cast<std::size_t>(c - 1)].capLoad[0], loads[c - 1], 1e-6 * loads[c - 1]);
        if (loads[c - 1] > peak.load) {
            EXPECT_GT(results[static_cast<std::size_t>(c - 1)].capDisp[0], peak.regain) << loads[c - 1];
            EXPECT_TRUE(e.namesPeak) << loads[c - 1] << "\n" << r.cst;
        }
    }
}
}  // namespace
}  // namespace kaldo::test
