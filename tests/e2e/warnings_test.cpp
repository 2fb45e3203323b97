// End to end: the warnings of the states a run throws away. A load step that fails is retried from the
// last converged level with half the increment; what it met is not the result's. Through the host, on a
// bridge abutment of 16 HP12x53 whose six cases all complete: the warnings of retried steps stay out of
// the results file and off the console's list, and the runtime file keeps each of them, marked as such,
// after the step it belongs to.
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

TEST(RetriedSteps, TheirWarningsAreSetAsideOnTheRuntimeFile) {
    WorkDir dir;
    const std::string stem = "abutment-steps-cut-and-retried";
    fs::copy_file(fs::path(KALDO_FIXTURES_DIR) / (stem + ".inp"), dir / (stem + ".inp"));
    const HostOutcome host = runHostIn(dir, stem + ".inp");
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

    // Each set-aside warning stands after a step that is retried: the step line before it and the next
    // step line after it carry the same number (a retry keeps its step's number).
    std::vector<std::string> lines;
    std::istringstream in(run);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int marked = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("** WARNING OF A LOAD STEP CUT AND RETRIED **") == std::string::npos) continue;
        ++marked;
        EXPECT_NE(lines[i].find("NO CLOSURE OF A LLP AFTER"), std::string::npos) << lines[i];
        int before = -1, after = -1;
        for (std::size_t k = i; k-- > 0 && before < 0;) before = stepOf(lines[k]);
        for (std::size_t k = i + 1; k < lines.size() && after < 0; ++k) after = stepOf(lines[k]);
        EXPECT_GT(before, 0) << "line " << i + 1;
        EXPECT_EQ(after, before) << "line " << i + 1;
    }
    EXPECT_GT(marked, 0) << run;
    EXPECT_EQ(run.find("** WARNING **  NO CLOSURE"), std::string::npos);
    EXPECT_NE(host.out.find("Not of any result: " + std::to_string(marked) +
                            " warnings met by load steps that were cut and retried"),
              std::string::npos)
        << host.out;
}

}  // namespace
}  // namespace kaldo::test
