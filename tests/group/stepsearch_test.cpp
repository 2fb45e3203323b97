// The shortening of the cap's Newton step: which points are evaluated, where the search ends, and that a
// point it comes back to gets back what its own evaluation left instead of a second evaluation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "group/stepsearch.h"

namespace kaldo::group {
namespace {

using V = std::array<double, 1>;

// One search on a single unknown: the last iterate stood at u = 0 with the imbalance last, the Newton
// increment is step, and imbalanceAt gives the imbalance of the forces at a displacement. The "forces"
// are the imbalance of the point they were evaluated at; keep() and restore() set them aside and back.
struct Search {
    std::function<double(double)> imbalanceAt;
    double last;
    double step;
    int failAt = 0;  // the evaluation (1, 2, ...) that reports a failed pile; 0 none

    V u{}, du{}, dU{};
    double size = 0.0;
    double forces = 0.0, keptForces = 0.0;
    int evaluations = 0, restores = 0;

    Evaluation run() {
        u = {step};
        du = {step};
        dU = {step};
        forces = imbalanceAt(u[0]);
        size = forces;
        auto imbalance = [&] { return forces; };
        auto evaluate = [&] {
            ++evaluations;
            if (evaluations == failAt) return Evaluation::Failed;
            forces = imbalanceAt(u[0]);
            return Evaluation::Done;
        };
        auto keep = [&] { keptForces = forces; };
        auto restore = [&] {
            ++restores;
            forces = keptForces;
            return Evaluation::Done;
        };
        return shortenStep(u, du, dU, size, last, imbalance, evaluate, keep, restore);
    }
};

TEST(StepSearch, EndsOnTheBestHalvingWithoutEvaluatingAPointTwice) {
    struct Case {
        const char* what;
        double target;  // the imbalance is |u - target|
        double last, step;
        double u;  // where the search ends
        int evaluations, restores;
    };
    const Case cases[] = {
        // A better full step stands: nothing is evaluated.
        {"full step better", 3.0, 2.5, 4.0, 4.0, 0, 0},
        // 4 -> 2 does as well as the last iterate (1), 2 -> 1 better (0), 1 -> 0.5 worse (0.5): back to 1.
        {"halved twice, the third taken back", 1.0, 1.0, 4.0, 1.0, 3, 1},
        // Each of the four second-phase halvings does better: it ends on the last, 16 -> 0.5 via 8, then 4,
        // 2, 1, 0.5, nothing taken back.
        {"every halving better", 0.0, 8.0, 16.0, 0.5, 5, 0},
    };
    for (const Case& c : cases) {
        Search s{[&c](double x) { return std::fabs(x - c.target); }, c.last, c.step};
        EXPECT_EQ(s.run(), Evaluation::Done) << c.what;
        EXPECT_EQ(s.u[0], c.u) << c.what;
        // The increment is the last move made, and the step's total follows the displacement.
        EXPECT_EQ(s.dU[0], s.u[0]) << c.what;
        EXPECT_EQ(s.evaluations, c.evaluations) << c.what;
        EXPECT_EQ(s.restores, c.restores) << c.what;
        // The forces in hand are those of the point the search ended on, and size is their imbalance.
        EXPECT_EQ(s.forces, std::fabs(c.u - c.target)) << c.what;
        EXPECT_EQ(s.size, s.forces) << c.what;
    }
}

TEST(StepSearch, NoShorterStepBetterComesBackToTheFullStepAsItWas) {
    // Every point is worse than the last iterate (0.5): four halvings, then the full step exactly, its
    // own evaluation's forces put back rather than a fifth evaluation.
    Search s{[](double x) { return 1.0 + x * x; }, 0.5, 0.3};
    EXPECT_EQ(s.run(), Evaluation::Done);
    EXPECT_EQ(s.u[0], 0.3);
    EXPECT_EQ(s.du[0], 0.3);
    EXPECT_EQ(s.dU[0], 0.3);
    EXPECT_EQ(s.evaluations, 4);
    EXPECT_EQ(s.restores, 1);
    EXPECT_EQ(s.forces, 1.0 + 0.3 * 0.3);
    EXPECT_EQ(s.size, s.forces);
}

TEST(StepSearch, APileFailureEndsTheSearch) {
    Search s{[](double x) { return std::fabs(x - 1.0); }, 1.0, 4.0, 2};
    EXPECT_EQ(s.run(), Evaluation::Failed);
    EXPECT_EQ(s.evaluations, 2);
    EXPECT_EQ(s.restores, 0);
}

}  // namespace
}  // namespace kaldo::group
