// End to end: a foundation at and past its capacity gets a true verdict. Through the host: a rigid cap
// whose reported state stands on piles past the end of their axial curves, or that has run off, is never
// "1 ANALYSIS COMPLETED" with exit 0: the case ends with the piles' failure (code 6), the failed piles
// are named in the case status file and on the console, and the host exits with 5, whatever 5 % of the
// load or a hundred times tighter tolerance make of the path. An envelope that lacks a combination names
// it. (Each run takes a few seconds in the checked build.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

// Runs the fixture stem, with the edit applied to its text first (the whole input as one string).
template <typename Edit>
HostReports runFixture(const std::string& stem, Edit edit) {
    std::string input = fixtureText(stem + ".inp");
    edit(input);
    return runReports(stem, input);
}
HostReports runFixture(const std::string& stem) {
    return runFixture(stem, [](std::string&) {});
}

// Every tolerance record "1.0E-05 1.0E-05 ..." of the cases and combinations, both tolerances (cap and
// piles) a hundred times tighter.
void tighten(std::string& input, const std::string& record, const std::string& tighter) {
    for (size_t at = input.find(record); at != std::string::npos; at = input.find(record, at + tighter.size()))
        input.replace(at, record.size(), tighter);
}

// The status line of load case (or combination) n and the verdict lines after it, up to the next heading.
std::vector<std::string> caseBlock(const std::string& cst, const std::string& heading) {
    std::vector<std::string> block;
    bool in = false;
    for (const std::string& line : lines(cst)) {
        if (line.rfind("LOAD C", 0) == 0) in = line == heading;
        if (!in || line == heading || line.find("ANALYSIS DUE TO TOTAL LOAD") != std::string::npos) continue;
        block.push_back(line);
    }
    return block;
}

// The line of the block that begins with the text, or "".
std::string lineFrom(const std::vector<std::string>& block, const std::string& text) {
    for (const std::string& line : block)
        if (line.rfind(text, 0) == 0) return line;
    return {};
}

std::string joined(const std::vector<std::string>& block) {
    std::string text;
    for (const std::string& line : block) text += line + "\n";
    return text;
}

const std::string PILES_FAILED = "    6 NO CONVERGENCE ON PILES   ";
const std::string BEARING = "      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : ";
const std::string PULL_OUT = "      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN PULL OUT : ";
const std::string RUN_OFF = "      FAILED CAP, RUN OFF BEYOND ANY PILE CURVE";

// The case ends with the piles' failure, verdict lines that begin with the given texts after it (a text
// that ends in " : " names piles), and the host lists them all and exits with 5.
void expectFailedPiles(const HostReports& r, const std::string& heading, const std::vector<std::string>& verdict,
                       const std::string& what) {
    EXPECT_EQ(r.host.exit, 5) << what << "\n" << r.host.out;
    const std::vector<std::string> block = caseBlock(r.cst, heading);
    ASSERT_FALSE(block.empty()) << what << "\n" << r.cst;
    EXPECT_EQ(block.front(), PILES_FAILED) << what << "\n" << r.cst;
    for (const std::string& start : verdict) {
        const std::string line = lineFrom(block, start);
        EXPECT_FALSE(line.empty()) << what << ": no line \"" << start << "...\" in\n" << joined(block);
        if (line.empty()) continue;
        if (start.back() == ' ') {
            EXPECT_GT(line.size(), start.size()) << what << ": no pile named";
        }
        const std::string shown = line.substr(line.find_first_not_of(' '));
        EXPECT_NE(r.host.out.find(shown), std::string::npos) << what << ": not on the console\n" << r.host.out;
    }
}

// Sixteen HP12x53 under an abutment, at 1.9, 2 and 2.1 times the service load. The generated axial
// curves of the 55 ft piles end at 183.9 kips (the eight vertical piles) and 178.4 kips along the axis
// of the eight piles battered 1:3, 169.2 kips of it vertical (3 / sqrt 10): the group carries at most
// 8 x 183.9 + 8 x 169.2 = 2,825 kips down within its curves. The vertical loads are 2,888, 3,040 and
// 3,192 kips: past what the piles' axial forces can carry (their shears, across the piles, add a few per
// cent at most), so some piles stand past the bearing end of their curves, whether the
// load steps give up (1.9 and 2.1) or a state with the cap thrown 4,919 in down balances the load (2.0;
// without the verdict it completed with exit 0), and at a tolerance a hundred times tighter alike.
struct AbutmentRun {
    const char* stem;
    bool tighter;
};

class AbutmentPastCapacity : public ::testing::TestWithParam<AbutmentRun> {};

TEST_P(AbutmentPastCapacity, EndsWithPilesFailedInBearingNamed) {
    const AbutmentRun run = GetParam();
    const HostReports r = runFixture(run.stem, [&](std::string& input) {
        if (run.tighter) tighten(input, "1.0E-05 1.0E-05", "1.0E-07 1.0E-07");
    });
    const std::string what = std::string(run.stem) + (run.tighter ? " at the tighter tolerance" : "");
    expectFailedPiles(r, "LOAD CASE :     1", {BEARING}, what);
    EXPECT_NE(r.run.find("PILES HAVE FAILED"), std::string::npos) << what;
}

INSTANTIATE_TEST_SUITE_P(Loads, AbutmentPastCapacity,
                         ::testing::Values(AbutmentRun{"abutment-hpiles-service-x1.9", false},
                                           AbutmentRun{"abutment-hpiles-service-x2", false},
                                           AbutmentRun{"abutment-hpiles-service-x2.1", false},
                                           AbutmentRun{"abutment-hpiles-service-x1.9", true},
                                           AbutmentRun{"abutment-hpiles-service-x2", true},
                                           AbutmentRun{"abutment-hpiles-service-x2.1", true}),
                         [](const ::testing::TestParamInfo<AbutmentRun>& info) {
                             std::string name = info.param.stem;
                             name = name.substr(name.rfind('x') + 1);
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return "Times" + name + (info.param.tighter ? "Tighter" : "");
                         });

// The state kept with failed piles keeps its tables, under the warning, and says it on the summary.
TEST(PastCapacity, AReportedStateWithFailedPilesKeepsItsTablesUnderTheWarning) {
    const HostReports r = runFixture("abutment-hpiles-service-x2");
    EXPECT_NE(r.out.find("* TABLE L *"), std::string::npos);
    const size_t warning = r.out.find("PILES HAVE FAILED IN THE REPORTED STATE: THE CASE IS NOT COMPLETED");
    ASSERT_NE(warning, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : ", warning), std::string::npos);
    EXPECT_NE(r.sum.find("PILES HAVE FAILED IN THE REPORTED STATE"), std::string::npos);
}

// A plane wall footing on three rows of pipes: its dead load alone completes as before; with the earth
// pressure at three times the working load the footing settles 745 in, rows past the bearing end of
// their curves, at either tolerance; a settlement of 745 in is more than a quarter of the 60 ft (720 in)
// piles: the cap has run off as well.
TEST(PastCapacity, APlaneWallFootingPastItsCapacityFailsAtBothTolerances) {
    for (bool tighter : {false, true}) {
        const HostReports r = runFixture("wall-footing-plane-x3", [&](std::string& input) {
            if (tighter) tighten(input, "1.0E-05 1.0E-05", "1.0E-07 1.0E-07");
        });
        const std::string what = tighter ? "tighter tolerance" : "input tolerance";
        const std::vector<std::string> first = caseBlock(r.cst, "LOAD CASE :     1");
        ASSERT_FALSE(first.empty()) << r.cst;
        EXPECT_EQ(first.front(), "    1 ANALYSIS COMPLETED") << what << "\n" << r.cst;
        EXPECT_EQ(first.size(), 1u) << what << "\n" << r.cst;
        expectFailedPiles(r, "LOAD CASE :     2", {BEARING, RUN_OFF}, what);
    }
}

// Two plane rows pulled up by 1,584 kips: the cap balances the load turned 37.9 rad and 4,089 in up,
// the second row past the pull-out end of its curve. A turn of the cap beyond a quarter of a radian is a
// cap that has run off.
TEST(PastCapacity, APlaneCapPulledOutPastItsRowsHasRunOff) {
    const HostReports r = runFixture("plane-two-rows-pulled-out");
    expectFailedPiles(r, "LOAD CASE :     1", {PULL_OUT, RUN_OFF}, "plane rows pulled out");
}

// Three fixed piles pulled up by 5,284 kN: the cap balances the load 125 m up, turned 3.6 rad, every pile
// past the pull-out end of its curve.
TEST(PastCapacity, ThreeFixedPilesPulledOutPastTheirCurvesHaveRunOff) {
    const HostReports r = runFixture("three-fixed-piles-pulled-out-si");
    expectFailedPiles(r, "LOAD CASE :     1", {PULL_OUT, RUN_OFF}, "three piles pulled out");
}

// The abutment at 1.5 times its loads: Strength I (combination 2, the governing one) fails on its piles,
// Service I and the third combination complete. Both envelopes of the combinations leave combination 2
// out, whether it ends without results or reports its run-off state on failed piles: they say so in the
// case status file, under their headings in the results and summary reports, and the host lists them and
// exits with 5.
TEST(PastCapacity, AnEnvelopeThatLacksAFailedCombinationNamesIt) {
    const HostReports r = runFixture("abutment-hpiles-x1.5-combinations");
    EXPECT_EQ(r.host.exit, 5) << r.host.out;
    EXPECT_EQ(caseBlock(r.cst, "LOAD COMB. :     2").front(), PILES_FAILED) << r.cst;
    for (const char* env : {"LOAD COMB. ENV : 1", "LOAD COMB. ENV : 2"}) {
        const std::vector<std::string> block = caseBlock(r.cst, env);
        ASSERT_EQ(block.size(), 3u) << env << "\n" << r.cst;
        EXPECT_EQ(block[1], "    11 CALCULATED AND PRINTED, INCOMPLETE") << env;
        // Combination 2 ends without results, or with its run-off state reported on failed piles: either way
        // the envelope names it, with why.
        EXPECT_TRUE(block[2] == "      WITHOUT LOAD COMB. : 2 (NOT CONVERGED: SEE ITS CASE STATUS)" ||
                    block[2] == "      WITHOUT LOAD COMB. : 2 (FAILED PILES IN THE REPORTED STATE)")
            << env << ": " << block[2];
        EXPECT_NE(r.host.out.find(std::string(env) + "  " + block[0].substr(6) + "  11 CALCULATED AND PRINTED, INCOMPLETE"),
                  std::string::npos)
            << r.host.out;
    }
    EXPECT_TRUE(r.host.out.find("WITHOUT LOAD COMB. : 2 (NOT CONVERGED") != std::string::npos ||
                r.host.out.find("WITHOUT LOAD COMB. : 2 (FAILED PILES") != std::string::npos)
        << r.host.out;
    // The case envelopes lack nothing: every case completed.
    for (const char* env : {"LOAD CASE ENV : 1", "LOAD CASE ENV : 2"}) {
        const std::vector<std::string> block = caseBlock(r.cst, env);
        if (block.empty()) continue;
        EXPECT_EQ(block.back(), "    1 CALCULATED AND PRINTED") << env;
    }
    for (const std::string* report : {&r.out, &r.sum}) {
        size_t count = 0;
        for (const std::string warning : {"** WARNING **  THIS ENVELOPE IS WITHOUT LOAD COMB. : 2"})
            for (size_t at = report->find(warning); at != std::string::npos; at = report->find(warning, at + 1)) ++count;
        EXPECT_EQ(count, 2u) << "one under each envelope's heading";
    }
}

}  // namespace
}  // namespace kaldo::test
