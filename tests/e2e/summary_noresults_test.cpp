// End to end: a load case whose solution ends without results says so in the summary report, under its
// heading and under its number in the summary for all cases, with its case status line, the lines naming
// its failed piles and the share of the load its last converged step reached. That share is read
// independently from the load steps of the runtime file: a step's number goes up only after a converged
// step, so the last converged level is the last level of the last step whose number was followed by the
// next one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// The load levels of the runtime file's step lines ("STEP n, TCUR t, DTCUR d") of the case-th solution,
// and from them the last converged level (0 when no step converged).
double lastConvergedLevel(const std::string& run, int solution) {
    int seen = 0;
    double converged = 0.0, level = 0.0;
    int step = 0;
    for (const std::string& line : lines(run)) {
        if (line.find("GLOBAL ITERATIONS") != std::string::npos && line.find("NUMBER") == std::string::npos) {
            if (++seen > solution) break;
            continue;
        }
        if (seen != solution) continue;
        int n = 0;
        double t = 0.0, d = 0.0;
        if (std::sscanf(line.c_str(), " STEP %d, TCUR %lf, DTCUR %lf", &n, &t, &d) == 3) {
            if (n == step + 1 && step > 0) converged = level;
            step = n;
            level = t;
        }
    }
    return converged;
}

std::string percent(double level) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8.2f", 100.0 * level);
    return buf;
}

TEST(SummaryWithoutResults, ACaseThatDidNotConvergeSaysHowFarItGot) {
    struct Case {
        const char* input;
        int failed;  // the case without results
        const char* status;
    };
    const Case cases[] = {
        {"lateral-overload-singular", 1, "7 SINGULAR STIFFNESS MATRIX"},
        {"axial-tz-giveup", 2, "6 NO CONVERGENCE ON PILES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        WorkDir dir;
        const std::string stem = c.input;
        fs::copy_file(fs::path(KALDO_CASES_DIR) / stem / (stem + ".inp"), dir / (stem + ".inp"));
        const HostOutcome r = runHostIn(dir, stem + ".inp");
        EXPECT_EQ(r.exit, 5) << r.out;
        const std::string sum = dir.read(stem + ".sum");
        const double level = lastConvergedLevel(dir.read(stem + ".run"), c.failed);
        EXPECT_GT(level, 0.0) << "some load steps converged before the case failed";
        EXPECT_LT(level, 1.0);
        // The lines that name the case's failed piles, as its case status file holds them after its line.
        std::string failedPiles;
        {
            const std::vector<std::string> cst = lines(dir.read(stem + ".cst"));
            char number[8];
            std::snprintf(number, sizeof number, "%5d", c.failed);
            bool in = false, after = false;
            for (const std::string& line : cst) {
                if (line.rfind("LOAD CASE : ", 0) == 0 || line.rfind("LOAD COMB", 0) == 0) {
                    in = line == "LOAD CASE : " + std::string(number);
                    after = false;
                } else if (in && line.find(c.status) != std::string::npos) {
                    after = true;
                } else if (after && line.rfind("      FAILED ", 0) == 0) {
                    failedPiles += "                       " + line.substr(6) + "\n";
                }
            }
        }
        const std::string note = "     ** NO RESULTS **  THE ANALYSIS DID NOT CONVERGE\n"
                                 "                       CASE STATUS : " +
                                 std::string(c.status) + "\n" + failedPiles +
                                 "                       LAST CONVERGED LOAD STEP AT " + percent(level) +
                                 "% OF THE TOTAL LOAD\n";
        // Under the case's heading: its load type line, an empty line, the note.
        char number[8];
        std::snprintf(number, sizeof number, "%5d", c.failed);
        const auto heading = sum.find("     LOAD CASE : " + std::string(number) + "\n");
        ASSERT_NE(heading, std::string::npos) << sum;
        const auto typeLine = sum.find("     LOAD TYPE : ", heading);
        ASSERT_NE(typeLine, std::string::npos);
        const auto afterType = sum.find('\n', typeLine) + 1;
        EXPECT_EQ(sum.substr(afterType, 1 + note.size()), "\n" + note) << sum.substr(heading, 600);
        // Under its number in the summary for all cases (whose lines end in a blank).
        const std::string all = sum.substr(sum.find("SUMMARY FOR LOAD CASES AND COMBINATIONS"));
        std::string noteAll;
        for (const std::string& line : lines(note)) noteAll += line + " \n";
        const auto entry = all.find("     LOAD CASE : " + std::string(number) + " \n");
        ASSERT_NE(entry, std::string::npos) << all;
        EXPECT_EQ(all.find(noteAll, entry), all.find('\n', all.find('\n', entry) + 1) + 1) << all.substr(entry, 400);
        // Only the case without results has the note.
        EXPECT_EQ(sum.find("NO RESULTS"), sum.rfind("NO RESULTS", sum.find("SUMMARY FOR LOAD CASES")));
    }
}

}  // namespace
}  // namespace kaldo::test
