// End to end: the warnings of the states a run throws away. A load step that fails is retried from the
// last converged level with half the increment; what it met is not the result's. Through the host, on a
// bridge abutment of 16 HP12x53 whose six cases all complete (each pile held to 12 iterations of the
// secant pile iteration, so that the first steps' piles do not close and those steps are retried; Newton
// closes these piles in moving soil within that limit): the warnings of retried steps stay out of
// the results file and off the console's list, and the runtime file keeps each of them, marked as such,
// after the step it belongs to. The plane solution the same, where the last step's warning is the
// verdict's.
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

// The step number of a runtime line "     STEP    n, TCUR ...", or -1.
int stepOf(const std::string& line) {
    const auto at = line.find("STEP ");
    if (at != 5 || line.find(", TCUR") == std::string::npos) return -1;
    return std::stoi(line.substr(at + 5));
}

// The warnings the runtime file sets aside as a retried step's, each checked to stand after a step that
// is retried: the step line before it and the next step line after it carry the same number (a retry
// keeps its step's number). Each warning line holds the given text or names the cap's free motion.
int retriedStepWarnings(const std::string& run, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(run);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int marked = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("** WARNING OF A LOAD STEP CUT AND RETRIED **") == std::string::npos) continue;
        ++marked;
        EXPECT_TRUE(lines[i].find(text) != std::string::npos ||
                    lines[i].find("the pile cap has no stiffness against") != std::string::npos)
            << lines[i];
        int before = -1, after = -1;
        for (std::size_t k = i; k-- > 0 && before < 0;) before = stepOf(lines[k]);
        for (std::size_t k = i + 1; k < lines.size() && after < 0; ++k) after = stepOf(lines[k]);
        EXPECT_GT(before, 0) << "line " << i + 1;
        EXPECT_EQ(after, before) << "line " << i + 1;
    }
    return marked;
}

TEST(RetriedSteps, TheirWarningsAreSetAsideOnTheRuntimeFile) {
    WorkDir dir;
    const std::string stem = "abutment-steps-cut-and-retried";
    fs::copy_file(fs::path(KALDO_FIXTURES_DIR) / (stem + ".inp"), dir / (stem + ".inp"));
    const HostOutcome host = runHostIn(dir, stem + ".inp", "KALDO_PILE_NEWTON=0");
    EXPECT_EQ(host.exit, 0) << host.out;
    const std::string cst = dir.read(stem + ".cst"), out = dir.read(stem + ".out"), run = dir.read(stem + ".run");

    // Every case completed.
    std::istringstream codes(cst);
    int completed = 0;
    for (std::string line; std::getline(codes, line);) {
        if (line.find("ANALYSIS COMPLETED") != std::string::npos) {
            EXPECT_EQ(line, "    1 ANALYSIS COMPLETED");
            ++completed;
        }
    }
    EXPECT_EQ(completed, 6) << cst;

    // No warning of a pile that did not close reaches the results or the console's list.
    EXPECT_EQ(out.find("NO CLOSURE"), std::string::npos);
    EXPECT_EQ(host.out.find("NO CLOSURE"), std::string::npos) << host.out;

    const int marked = retriedStepWarnings(run, "NO CLOSURE OF A LLP AFTER");
    EXPECT_GT(marked, 0) << run;
    EXPECT_EQ(run.find("** WARNING **  NO CLOSURE"), std::string::npos);
    EXPECT_NE(host.out.find("Not of any result: " + std::to_string(marked) +
                            " warnings met by load steps that were cut and retried"),
              std::string::npos)
        << host.out;
}

// The plane cap on a row of pinned piles is free to turn: every step fails on a singular stiffness and
// is retried until the smallest step gives up (code 7). The warning of that last step explains the
// verdict and stays in the results file, once, and on the console with the free motion it names; the
// steps retried before it are set aside on the runtime file.
TEST(RetriedSteps, ThePlaneSolutionKeepsOnlyTheWarningOfItsVerdict) {
    WorkDir dir;
    const std::string stem = "plane-pinned-row-free-turn";
    fs::copy_file(fs::path(KALDO_FIXTURES_DIR) / (stem + ".inp"), dir / (stem + ".inp"));
    const HostOutcome host = runHostIn(dir, stem + ".inp");
    EXPECT_EQ(host.exit, 5) << host.out;
    const std::string cst = dir.read(stem + ".cst"), out = dir.read(stem + ".out"), run = dir.read(stem + ".run");
    EXPECT_NE(cst.find("    7 SINGULAR STIFFNESS MATRIX"), std::string::npos) << cst;
    const std::string singular = "** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO";
    const std::size_t first = out.find(singular);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(singular, first + 1), std::string::npos) << "only the last step's\n" << out;
    EXPECT_GT(retriedStepWarnings(run, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 0) << run;
    EXPECT_NE(host.out.find(singular), std::string::npos) << host.out;
    EXPECT_NE(host.out.find("the pile cap has no stiffness against"), std::string::npos) << host.out;
    EXPECT_NE(host.out.find("met by load steps that were cut and retried"), std::string::npos) << host.out;
}

}  // namespace
}  // namespace kaldo::test
