// The verdict on the final state of the rigid cap: the piles marked failed are named by kind, in runs of
// numbers, and a state whose cap has not moved out of the curves' reach and whose piles stand within
// their curves is no failure.
#include <gtest/gtest.h>

#include "group/group.h"
#include "model/blocks.h"
#include "model/piles.h"
#include "model/results.h"
#include "model/runblocks.h"
#include "model/sections.h"

namespace kaldo::test {
namespace {

TEST(PileVerdict, NamesTheMarkedPilesByKindInRuns) {
    resetAllBlocks();
    PILE.NPILES = 16;
    for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16}) markPileFailure(p, PILE_FAILED_BEARING);
    markPileFailure(9, PILE_FAILED_PULLOUT);
    markPileFailure(9, PILE_FAILED_NO_CLOSURE);
    markPileFailure(16, PILE_FAILED_NO_CLOSURE);
    const PileVerdict v = failedPiles();
    ASSERT_TRUE(v.failed());
    const std::vector<std::string> lines = v.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-8, 10, 12-16");
    EXPECT_EQ(lines[1], "FAILED PILES, PAST THE END OF THE AXIAL CURVE IN PULL OUT : 9");
    EXPECT_EQ(lines[2], "FAILED PILES, NO CLOSURE OF THE LATERAL ANALYSIS : 9, 16");
    // Cleared, nothing is failed any more.
    clearPileFailures();
    EXPECT_FALSE(failedPiles().failed());
}

// Two piles 50 ft (600 in) long: a cap turned 0.2 rad with heads moved 140 in (under a quarter of the
// length, 150 in) is within reach; the judgement writes nothing and fails nothing.
TEST(PileVerdict, AStateWithinTheCurvesReachIsNoFailure) {
    resetAllBlocks();
    PILE.NPILES = 2;
    for (int p : {1, 2}) PILE.PSETNO(p) = 1;
    PILESET.PLEN(1) = 600.0;
    RESCUR.RESCURTOP(1, 1) = 140.0;
    RESCUR.RESCURTOP(2, 2) = -100.0;
    RESCUR.RESCURTOP(2, 3) = 100.0;  // 141.4 in together
    const Vec6 u{1.0, 2.0, 3.0, 0.2, -0.2, 0.2};
    EXPECT_FALSE(judgeReportedState(u, 6).failed());
    const Vec3 plane{1.0, 2.0, -0.2};
    EXPECT_FALSE(judgeReportedState(plane, 3).failed());
}

}  // namespace
}  // namespace kaldo::test
