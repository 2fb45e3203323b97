// End to end: a case is reported as completed only when its reported state balances its load. Through
// the host: a cap whose iteration ran off, and a plane cap free to turn about its row of pinned piles, end
// with a case status other than completion, kaldo's exit status 5 and the reason on the runtime file; a
// loose cap tolerance that leaves a few per cent out of balance still completes, under its warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

struct Reports {
    HostOutcome host;
    std::string cst, run, out;
};

Reports runFixture(const std::string& stem) {
    WorkDir dir;
    fs::copy_file(fs::path(KALDO_FIXTURES_DIR) / (stem + ".inp"), dir / (stem + ".inp"));
    Reports r;
    r.host = runHostIn(dir, stem + ".inp");
    r.cst = dir.read(stem + ".cst");
    r.run = dir.read(stem + ".run");
    r.out = dir.read(stem + ".out");
    return r;
}

// The case status line of the single load case (the line after "ANALYSIS DUE TO TOTAL LOAD").
std::string caseLine(const std::string& cst) {
    std::istringstream in(cst);
    bool next = false;
    for (std::string line; std::getline(in, line);) {
        if (next) return line;
        next = line.find("ANALYSIS DUE TO TOTAL LOAD") != std::string::npos;
    }
    return {};
}

// The shares of the load that the unbalance warnings of a report give, in per cent.
std::vector<double> unbalances(const std::string& report) {
    std::vector<double> shares;
    const std::string head = "THE UNBALANCE IS ";
    for (size_t at = report.find(head); at != std::string::npos; at = report.find(head, at + 1)) {
        const size_t end = report.find('\n', at);
        const std::string line = report.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find("% OF THE LOAD") == std::string::npos) continue;
        shares.push_back(std::stod(line.substr(head.size())));
    }
    return shares;
}

// A plane row of pinned piles in one line leaves the cap free to turn about the row, the vertical movement
// going with the turn: the stiffness is singular whatever its determinant, and the runtime file says which
// motion is free and why.
TEST(Verdict, APlaneCapFreeToTurnAboutItsRowIsASingularStiffness) {
    for (const char* stem : {"plane-pinned-row-free-turn", "plane-pinned-battered-row-moment"}) {
        const Reports r = runFixture(stem);
        EXPECT_EQ(r.host.exit, 5) << stem << "\n" << r.host.out;
        EXPECT_EQ(caseLine(r.cst), "    7 SINGULAR STIFFNESS MATRIX ") << stem << "\n" << r.cst;
        EXPECT_NE(r.run.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos) << stem;
        EXPECT_NE(r.run.find("no stiffness against movement along X (vertical) together with rotation about Z"),
                  std::string::npos)
            << stem << "\n" << r.run;
        // No results of a cap thrown along its free motion.
        EXPECT_EQ(r.out.find("* TABLE L *"), std::string::npos) << stem;
    }
}

// Four pinned piles, three battered, pulled up by 7,046 kN on the t-z path: the iteration at the full load
// runs off, the cap thrown some 1e5 m. No such state is accepted; the case ends without the completion
// line, and whatever state it reports balances its load.
void expectNotCompleted(const std::string& stem) {
    const Reports r = runFixture(stem);
    EXPECT_EQ(r.host.exit, 5) << stem << "\n" << r.host.out;
    const std::string line = caseLine(r.cst);
    ASSERT_FALSE(line.empty()) << stem << "\n" << r.cst;
    EXPECT_EQ(line.find("1 ANALYSIS COMPLETED"), std::string::npos) << stem << "\n" << r.cst;
    const size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    EXPECT_NE(r.host.out.find(line.substr(first, last + 1 - first)), std::string::npos) << r.host.out;
    for (double share : unbalances(r.run)) EXPECT_LE(share, 10.0) << stem;
}

TEST(Verdict, ACapThatRanOffIsNotCompletedSI) { expectNotCompleted("uplift-battered-tz-runaway-si"); }
TEST(Verdict, ACapThatRanOffIsNotCompletedEnglish) { expectNotCompleted("uplift-battered-tz-runaway-en"); }

// A cap tolerance of 1e-3 on a small lateral load: the case completes, and its state balances the load
// within the one per cent beyond which the engine warns (the bound of an unfinished analysis, a tenth, is
// far from it).
TEST(Verdict, ALooseToleranceStillCompletesInBalance) {
    const Reports r = runFixture("two-battered-piles-loose-tolerance");
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    EXPECT_EQ(caseLine(r.cst), "    1 ANALYSIS COMPLETED") << r.cst;
    EXPECT_TRUE(unbalances(r.run).empty()) << r.run;
}

}  // namespace
}  // namespace kaldo::test
