// End to end: group reduction factors in moving soil mirror and turn with the problem. Fixed-head 610 mm
// steel pipes three diameters apart (1.8288 m) in soft clay (c = 35 kPa, effective unit weight 7 kN/m3,
// E50 0.01) that moves 30 mm at the ground, less linearly to nothing at 4 m; no load on the cap, so
// only the soil's movement can tell which piles lead and which trail. Three dimensions: a 2 x 2 square;
// the plane: two rows in line with the movement.
//
// Mirroring the whole problem (Y to -Y: soil, piles and given movement) must mirror the answer, and
// turning it a right angle about X (Y to Z, Z to -Y) must turn it, for every option of item 8: the head
// forces within 1e-4 of the largest and the head moments likewise.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/soilmove.h"
#include "support/pilefile.h"

namespace kaldo::test {
namespace {

constexpr double HALF = 0.9144;  // m, half the spacing
constexpr double MOVE = 0.03;    // m at the ground

// A problem in the plan of the piles: where the piles stand (Y, Z), the soil's movement at the ground and
// the given movement of options 3 and 4 (along Y, Z).
struct Plan {
    std::vector<std::array<double, 2>> piles;
    std::array<double, 2> soil;
    std::array<double, 2> given;
};

// Y to -Y.
Plan mirrored(const Plan& p) {
    Plan m = p;
    for (auto& q : m.piles) q[0] = -q[0];
    m.soil[0] = -p.soil[0];
    m.given[0] = -p.given[0];
    return m;
}

// A right angle about X: (Y, Z) to (-Z, Y).
std::array<double, 2> turn(const std::array<double, 2>& v) { return {0.0 - v[1], v[0]}; }
Plan turned(const Plan& p) {
    Plan t = p;
    for (auto& q : t.piles) q = turn(q);
    t.soil = turn(p.soil);
    t.given = turn(p.given);
    return t;
}

std::string input(const Plan& p, int option, bool plane) {
    MovingSoilInput in;
    in.title = "Fixed-head pipes three diameters apart in moving soft clay\nno load: the soil's movement alone\n";
    in.plane = plane;
    in.groupFactors = option;
    in.factorMovement = p.given;
    in.caseName = "Soil movement only";
    in.piles.clear();
    for (const auto& q : p.piles) in.piles.push_back({q[0], q[1]});
    in.increments = 25;
    in.movement = {{0.0, p.soil[0], p.soil[1]}, {4.0, 0.0, 0.0}, {40.0, 0.0, 0.0}};
    return movingSoilInput(in);
}

// The head reactions in global axes of every pile, in pile order: forces X, Y, Z and moments about X, Y,
// Z in three dimensions; axial force, shear and moment in the plane.
std::vector<std::vector<double>> headReactions(const Plan& p, int option, bool plane) {
    const PileAnalysis a = analysePile(input(p, option, plane), "group");
    EXPECT_EQ(a.exit, 0) << a.runtime;
    const auto rows = pileFileRowsAfter(a.pile, "* PILE TOP DISP. AND REACT. GLOBAL");
    EXPECT_EQ(rows.size(), p.piles.size());
    const std::size_t dofs = plane ? 3 : 6;
    std::vector<std::vector<double>> r;
    for (const auto& row : rows) {
        EXPECT_GE(row.size(), 2 * dofs);
        if (row.size() < 2 * dofs) return {};
        r.emplace_back(row.begin() + static_cast<std::ptrdiff_t>(dofs), row.begin() + static_cast<std::ptrdiff_t>(2 * dofs));
    }
    return r;
}

std::size_t pileAt(const Plan& p, const std::array<double, 2>& at) {
    for (std::size_t k = 0; k < p.piles.size(); ++k)
        if (std::fabs(p.piles[k][0] - at[0]) < 1e-9 && std::fabs(p.piles[k][1] - at[1]) < 1e-9) return k;
    ADD_FAILURE() << "no pile at " << at[0] << ", " << at[1];
    return 0;
}

double largest(const std::vector<std::vector<double>>& r, std::size_t from, std::size_t to) {
    double m = 0.0;
    for (const auto& row : r)
        for (std::size_t i = from; i < to && i < row.size(); ++i) m = std::max(m, std::fabs(row[i]));
    return m;
}

// The image of a pile's reactions: for the mirror Y to -Y the force along Y and the moments about X and
// Z change sign; for the turn (Y, Z) to (-Z, Y) the force and the moment along Y become those along Z,
// those along Z become minus those along Y.
std::vector<double> image(const std::vector<double>& f, bool mirror, bool plane) {
    if (plane) return {f[0], -f[1], -f[2]};
    if (mirror) return {f[0], -f[1], f[2], -f[3], f[4], -f[5]};
    return {f[0], -f[2], f[1], f[3], -f[5], f[4]};
}

void expectImage(const Plan& a, const std::vector<std::vector<double>>& ra, const Plan& b,
                 const std::vector<std::vector<double>>& rb, bool mirror, bool plane) {
    ASSERT_EQ(ra.size(), a.piles.size());
    ASSERT_EQ(rb.size(), b.piles.size());
    const std::size_t dofs = plane ? 3 : 6;
    const std::size_t forces = plane ? 2 : 3;
    const double F = largest(ra, 0, forces), M = largest(ra, forces, dofs);
    ASSERT_GT(F, 1.0) << "the moving soil loads the piles";
    for (std::size_t k = 0; k < a.piles.size(); ++k) {
        const std::array<double, 2> to = mirror ? std::array<double, 2>{-a.piles[k][0], a.piles[k][1]} : turn(a.piles[k]);
        const std::vector<double> expected = image(ra[k], mirror, plane);
        const std::vector<double>& got = rb[pileAt(b, to)];
        for (std::size_t i = 0; i < dofs; ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-4 * (i < forces ? F : M)) << "pile " << k + 1 << ", reaction " << i + 1;
    }
}

const Plan SQUARE{{{-HALF, -HALF}, {HALF, -HALF}, {-HALF, HALF}, {HALF, HALF}}, {MOVE, 0.0}, {-1.0, 0.0}};
const Plan ROWS{{{-HALF, 0.0}, {HALF, 0.0}}, {MOVE, 0.0}, {-1.0, 0.0}};

// The square in three dimensions, mirrored and turned, for every option.
TEST(SoilMovementFactors, MirroredAndTurnedSquaresInMovingSoilGiveTheMirroredAndTurnedAnswer) {
    for (int option = 1; option <= 4; ++option) {
        SCOPED_TRACE("item 8 = " + std::to_string(option));
        const auto r = headReactions(SQUARE, option, false);
        const Plan m = mirrored(SQUARE), t = turned(SQUARE);
        const auto rm = headReactions(m, option, false);
        const auto rt = headReactions(t, option, false);
        {
            SCOPED_TRACE("mirrored");
            expectImage(SQUARE, r, m, rm, true, false);
        }
        {
            SCOPED_TRACE("turned");
            expectImage(SQUARE, r, t, rt, false, false);
        }
    }
}

// The plane's two rows in line with the movement, mirrored, for every option.
TEST(SoilMovementFactors, MirroredPlaneRowsInMovingSoilGiveTheMirroredAnswer) {
    for (int option = 1; option <= 4; ++option) {
        SCOPED_TRACE("item 8 = " + std::to_string(option));
        const Plan m = mirrored(ROWS);
        const auto r = headReactions(ROWS, option, true);
        const auto rm = headReactions(m, option, true);
        expectImage(ROWS, r, m, rm, true, true);
    }
}

}  // namespace
}  // namespace kaldo::test
