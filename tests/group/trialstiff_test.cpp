// The symmetric stiffness of a load step's first trial: pairs that couple both ways, or little, take
// their mean; a pair that couples one way only, by more than half the stiffness it couples, none.
#include <gtest/gtest.h>

#include <array>

#include "group/group.h"

namespace kaldo {
namespace {

// A 3 x 3 stiffness by columns with diagonal 4, 9, 1 (the root of the product of the first two is 6).
struct Pair {
    const char* what;
    double k12, k21;  // K(1, 2) and K(2, 1)
    double trial;     // both after the trial's symmetry
};

TEST(TrialStiffness, OneWayCouplingIsLeftOutAndEveryOtherPairTakesItsMean) {
    const Pair pairs[] = {
        {"both ways, unequal", 2.0, 5.0, 3.5},
        {"opposite signs", -2.0, 5.0, 1.5},
        {"one way, below half the coupled stiffness", 0.0, 2.9, 1.45},
        {"one way, above half of it", 0.0, 3.1, 0.0},
        {"one way up to round-off", 1e-12, -40.0, 0.0},
        {"a millionth and a bit of the other", 4.1e-5, 40.0, 20.0000205},
    };
    for (const Pair& p : pairs) {
        std::array<double, 9> K{4.0, p.k21, 0.5, p.k12, 9.0, 0.0, 0.5, 0.0, 1.0};
        symmetricTrialStiffness(K, 3);
        EXPECT_DOUBLE_EQ(K[3], p.trial) << p.what;
        EXPECT_DOUBLE_EQ(K[1], p.trial) << p.what;
        EXPECT_DOUBLE_EQ(K[2], 0.5) << p.what;
        EXPECT_DOUBLE_EQ(K[6], 0.5) << p.what;
        EXPECT_DOUBLE_EQ(K[4], 9.0) << p.what;
    }
}

}  // namespace
}  // namespace kaldo
