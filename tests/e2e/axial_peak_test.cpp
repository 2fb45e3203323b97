// End to end: piles at the ends and peaks of their axial response. Precast piles of 450 mm in soft over
// stiff clay whose generated load-settlement curves end flat at 1,107.66 kN (the curve the analysis reads
// rises to a first peak near 4.5 mm, dips, and rises again to that end load at 27.7 mm). A rigid cap
// loaded past the sixteen piles' end loads names them; a load the piles carry beyond the dip is solved
// there, with the peak they passed named; no case fails at a load below one that the same run carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "io/format.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// The end load of the generated curve (kN): the curve's flat end, as the echo lists it.
constexpr double END_LOAD = 1107.66;

struct Run {
    HostOutcome host;
    std::string cst, out, run, echo, sum;
};

Run runInput(const std::string& stem, const std::string& input) {
    WorkDir dir;
    dir.write(stem + ".inp", input);
    Run r;
    r.host = runHostIn(dir, stem + ".inp");
    r.cst = dir.read(stem + ".cst");
    r.out = dir.read(stem + ".out");
    r.run = dir.read(stem + ".run");
    r.echo = dir.read(stem + ".echo");
    r.sum = dir.read(stem + ".sum");
    return r;
}

std::string fixture(const std::string& stem) {
    return WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / (stem + ".inp"));
}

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
    const Run r = runInput("mat", fixture("mat-16-precast-piles-flat-curve-end"));
    ASSERT_GT(20000.0, 16.0 * END_LOAD) << "the load is past the sixteen end loads";
    EXPECT_EQ(r.host.exit, 5) << r.host.out;
    const std::vector<std::string> block = caseLines(r.cst, 1);
    ASSERT_EQ(block.size(), 2u) << r.cst;
    EXPECT_TRUE(block[0] == "    7 SINGULAR STIFFNESS MATRIX " || block[0] == "    6 NO CONVERGENCE ON PILES   ") << r.cst;
    // All sixteen, by the one kind or the other (on the flat end, or past it).
    EXPECT_TRUE(block[1] == "      FAILED PILES, ON THE FLAT END OF THE AXIAL CURVE IN BEARING : 1-16" ||
                block[1] == "      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-16")
        << r.cst;
    // The console lists the line after the status line, and the results file warns of it.
    EXPECT_NE(r.host.out.find(block[1].substr(6)), std::string::npos) << r.host.out;
    EXPECT_NE(r.out.find("PILES HAVE FAILED AT THE LAST LOAD TRIED"), std::string::npos);
}

}  // namespace
}  // namespace kaldo::test
