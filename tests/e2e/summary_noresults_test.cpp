// End to end: a load case whose last load tried fails after converged steps keeps the last of them as its
// partial state: its case status line, that state's share of the load under it and the lines naming the
// piles that failed beyond it, on the case status file and in the summary for all cases, with that state's
// results; a case none of whose steps converged ends without results and says so. The share is read
// independently from the load steps of the runtime file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "e2e/loadsteps.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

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
        // The case keeps its last converged state: its status line (the code hosts read) with that
        // state's share under it, then the lines naming the piles that failed at the last load tried.
        char number[8];
        std::snprintf(number, sizeof number, "%5d", c.failed);
        std::vector<std::string> block;
        {
            bool in = false;
            for (const std::string& line : lines(dir.read(stem + ".cst"))) {
                if (line.rfind("LOAD CASE : ", 0) == 0 || line.rfind("LOAD COMB", 0) == 0)
                    in = line == "LOAD CASE : " + std::string(number);
                else if (in && line != "      ANALYSIS DUE TO TOTAL LOAD")
                    block.push_back(line);
            }
        }
        ASSERT_GE(block.size(), 2u) << dir.read(stem + ".cst");
        EXPECT_NE(block[0].find(c.status), std::string::npos) << block[0];
        EXPECT_EQ(block[1], "      SOLUTION AT " + percent(level) + " % OF THE TOTAL LOAD");
        // The reports give that state's results, with the share they are for.
        const std::string share = "RESULTS ARE FOR " + percent(level) + "% OF THE TOTAL LOAD";
        EXPECT_NE(sum.find(share), std::string::npos) << sum;
        EXPECT_NE(dir.read(stem + ".out").find(share), std::string::npos);
        // The summary for all cases notes it as a partial state, with the lines of its case status.
        const std::string all = sum.substr(sum.find("SUMMARY FOR LOAD CASES AND COMBINATIONS"));
        const auto entry = all.find("     LOAD CASE : " + std::string(number) + " \n");
        ASSERT_NE(entry, std::string::npos) << all;
        std::string note = "     ** NOT COMPLETED **  THE LOAD STEPS STOPPED SHORT OF THE TOTAL LOAD: THE RESULTS ARE OF "
                           "THE LOAD REACHED \n                          CASE STATUS : " +
                           std::string(c.status) + " \n";
        for (std::size_t k = 1; k < block.size(); ++k)
            if (block[k].rfind("      SOLUTION AT", 0) == 0 || block[k].rfind("      FAILED ", 0) == 0)
                note += "                          " + block[k].substr(6) + " \n";
        EXPECT_NE(all.find(note, entry), std::string::npos) << all.substr(entry, 800);
        // No case of the run ends without results.
        EXPECT_EQ(sum.find("NO RESULTS"), std::string::npos);
    }
}

// A case none of whose load steps converged has no state to keep: the summary says so under its heading,
// with its case status line, the lines naming its failed piles and no load reached, and under its
// number in the summary for all cases.
TEST(SummaryWithoutResults, ACaseWithoutAConvergedStepHasNoResults) {
    WorkDir dir;
    const std::string stem = "full3d";
    const int failed = 2;
    const std::string status = "7 SINGULAR STIFFNESS MATRIX";
    fs::copy_file(fs::path(KALDO_CASES_DIR) / stem / (stem + ".inp"), dir / (stem + ".inp"));
    runHostIn(dir, stem + ".inp");
    const std::string sum = dir.read(stem + ".sum");
    EXPECT_EQ(lastConvergedLevel(dir.read(stem + ".run"), failed), 0.0);
    char number[8];
    std::snprintf(number, sizeof number, "%5d", failed);
    // The lines that name the case's failed piles, as its case status file holds them after its line.
    std::string failedPiles;
    {
        bool in = false, after = false;
        for (const std::string& line : lines(dir.read(stem + ".cst"))) {
            if (line.rfind("LOAD CASE : ", 0) == 0 || line.rfind("LOAD COMB", 0) == 0) {
                in = line == "LOAD CASE : " + std::string(number);
                after = false;
            } else if (in && line.find(status) != std::string::npos) {
                after = true;
            } else if (after && line.rfind("      FAILED ", 0) == 0) {
                failedPiles += "                       " + line.substr(6) + "\n";
            }
        }
    }
    EXPECT_FALSE(failedPiles.empty());
    const std::string note = "     ** NO RESULTS **  THE ANALYSIS DID NOT CONVERGE\n"
                             "                       CASE STATUS : " +
                             status + "\n" + failedPiles + "                       LAST CONVERGED LOAD STEP AT " +
                             percent(0.0) + "% OF THE TOTAL LOAD\n";
    // Under the case's heading: its load type line, an empty line, the note.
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
    EXPECT_EQ(sum.find("** NO RESULTS **"), sum.rfind("** NO RESULTS **", sum.find("SUMMARY FOR LOAD CASES")));
}

}  // namespace
}  // namespace kaldo::test
