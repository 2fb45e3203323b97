// The flat ends and the peaks of a head curve, on small curves whose answers follow by hand: a curve
// that rises to 12 at 2, falls to 11 at 3, comes back to 12 between 3 and 4 (at 3 + 1/1.5) and ends flat
// at 13 from 5 on, and its mirror image on the pull-out side.
#include <gtest/gtest.h>

#include <vector>

#include "pile/pile.h"

namespace kaldo::test {
namespace {

struct Curve {
    std::vector<double> x, f;
    HeadCurve head() const {
        HeadCurve c;
        c.n = static_cast<int>(x.size());
        c.x = x.data();
        c.f = f.data();
        return c;
    }
};

// Both sides: the pull-out side mirrored through the origin.
Curve twoSided() {
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6}, f{0, 10, 12, 11, 12.5, 13, 13};
    Curve c;
    for (int k = static_cast<int>(x.size()) - 1; k >= 1; --k) {
        c.x.push_back(-x[static_cast<std::size_t>(k)]);
        c.f.push_back(-f[static_cast<std::size_t>(k)]);
    }
    c.x.insert(c.x.end(), x.begin(), x.end());
    c.f.insert(c.f.end(), f.begin(), f.end());
    return c;
}

TEST(HeadCurveShape, FlatEndsAreWhereTheLoadHoldsTheEndLoad) {
    const Curve c = twoSided();
    struct Case {
        double v;
        int side;
    };
    for (const Case k : {Case{6.0, 1}, Case{5.0, 1}, Case{5.5, 1}, Case{4.9, 0}, Case{0.0, 0}, Case{-5.0, -1},
                         Case{-6.0, -1}, Case{-4.9, 0}, Case{6.1, 0}, Case{-6.1, 0}})
        EXPECT_EQ(headCurveFlatEnd(c.head(), k.v), k.side) << k.v;
}

TEST(HeadCurveShape, APeakAheadAndWhereItsLoadComesBack) {
    const Curve c = twoSided();
    for (const int side : {1, -1}) {
        const AxialPeak p = headCurvePeakAhead(c.head(), side * 1.5, side);
        ASSERT_TRUE(p.found) << side;
        EXPECT_DOUBLE_EQ(p.move, side * 2.0);
        EXPECT_DOUBLE_EQ(p.force, side * 12.0);
        EXPECT_DOUBLE_EQ(p.forceHere, side * 11.0);
        ASSERT_TRUE(p.regained);
        EXPECT_NEAR(p.regain, side * (3.0 + 1.0 / 1.5), 1e-12);
        // On the fall past the peak there is none ahead; beyond the dip the load rises to the flat end.
        EXPECT_FALSE(headCurvePeakAhead(c.head(), side * 2.5, side).found) << side;
        EXPECT_FALSE(headCurvePeakAhead(c.head(), side * 4.0, side).found) << side;
    }
    // A fall that never comes back: the peak is the curve's capacity.
    const Curve drop{{0, 1, 2, 3}, {0, 10, 12, 9}};
    const AxialPeak p = headCurvePeakAhead(drop.head(), 0.5, 1);
    ASSERT_TRUE(p.found);
    EXPECT_DOUBLE_EQ(p.force, 12.0);
    EXPECT_FALSE(p.regained);
}

}  // namespace
}  // namespace kaldo::test
