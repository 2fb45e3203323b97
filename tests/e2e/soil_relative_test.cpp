// End to end: the soil resists a pile's movement relative to the moving soil, with its direction kept.
// One free-head 610 mm steel pipe, 18.288 m long in 100 increments, pinned to a cap that carries a
// horizontal load at the pile head, in soft clay (c = 35 kPa, effective unit weight 7 kN/m3, E50 0.01)
// or on an elastic subgrade; the soil moves 10 mm at the ground, less linearly to nothing at 3 m (or
// the same all along the pile). Three dimensions and the plane.
//
// The reference is an independent beam on the same soil springs (tests/support/beamsprings.h: Hermite
// beam elements, springs lumped at the nodes, Newton on the energy), each spring resisting the node's
// movement relative to the soil d = (y - ys, z - zs) with the soft clay curve read at |d|, against d.
// A pile pushed against the moving soil meets it at the sum of the two movements; a pile loaded across
// the movement is dragged along by the soil and bends across it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "e2e/soilmove.h"
#include "support/beamsprings.h"
#include "support/pilefile.h"

namespace kaldo::test {
namespace {

constexpr double MOVE = 0.01;                     // m at the ground
constexpr double MOVE_DEPTH = 3.0;                // m, where the movement ends
constexpr double KH = 32786.9;                    // kN/m3, the elastic subgrade: Es = k b

struct Problem {
    bool plane = false;
    bool elastic = false;  // elastic subgrade (otherwise soft clay)
    bool uniform = false;  // the movement the same all along the pile (otherwise down to 3 m)
    double my = 0.0, mz = 0.0;  // the movement at the ground along Y and Z, m
    double Hy = 0.0, Hz = 0.0;  // the load along Y and Z at the pile head, kN
};

std::string input(const Problem& pb) {
    MovingSoilInput in;
    in.title = "Free-head pipe in moving soil\nsoil moving at the ground, a load at the head\n";
    in.plane = pb.plane;
    in.loads = capLoads(pb.Hy, pb.Hz);
    in.layers = {pb.elastic ? elasticSubgradeLayer() : softClayLayer()};
    if (pb.uniform)
        in.movement = {{0.0, pb.my, pb.mz}, {40.0, pb.my, pb.mz}};
    else
        in.movement = {{0.0, pb.my, pb.mz}, {MOVE_DEPTH, 0.0, 0.0}, {40.0, 0.0, 0.0}};
    return movingSoilInput(in);
}

using Analysis = PileAnalysis;
Analysis analyse(const Problem& pb) { return analysePile(input(pb)); }

// The reference beam on the soft clay springs for the problem (the load and the movement along Y, Z).
SpringPileResult reference(const Problem& pb) {
    SpringPile pile;
    pile.length = PIPE_LENGTH;
    pile.EI = PIPE_EI;
    pile.elements = 200;
    softClaySprings(pile, SOFT_CLAY_C, SOFT_CLAY_GAMMA, SOFT_CLAY_E50, SOFT_CLAY_J, PIPE_DIAMETER);
    const double my = pb.my, mz = pb.mz;
    auto fall = [](double x) { return x < MOVE_DEPTH ? 1.0 - x / MOVE_DEPTH : 0.0; };
    pile.ys = [=](double x) { return my * fall(x); };
    pile.zs = [=](double x) { return mz * fall(x); };
    pile.Hy = pb.Hy;
    pile.Hz = pb.Hz;
    return solveSpringPile(pile);
}

std::string describe(const Problem& pb) {
    std::ostringstream s;
    s << (pb.plane ? "plane" : "3-D") << ", movement (" << pb.my << ", " << pb.mz << ") m, load (" << pb.Hy << ", "
      << pb.Hz << ") kN";
    return s.str();
}

// Pushed against the moving soil and pushed along with it, at two load levels: the plane and 3-D runs
// agree with each other and with the reference beam within 0.5 %, and the mirror image of the whole
// problem (movement and load negated) gives the mirror image of the answer.
TEST(SoilRelative, PushedPileMatchesTheBeamOnSpringsInThreeDimensionsAndThePlaneAndMirrors) {
    for (double H : {-200.0, -100.0, 100.0, 200.0}) {
        Problem pb;
        pb.my = MOVE;
        pb.Hy = H;
        const SpringPileResult ref = reference(pb);
        ASSERT_TRUE(ref.converged) << H;
        const double expected = ref.y[0];
        for (bool plane : {false, true}) {
            pb.plane = plane;
            SCOPED_TRACE(describe(pb));
            const Analysis r = analyse(pb);
            ASSERT_EQ(r.exit, 0) << r.runtime;
            ASSERT_EQ(r.rows.size(), 101u);
            EXPECT_NEAR(r.headY(), expected, 5e-3 * std::fabs(expected));
            // The deflected shape along the pile, against the reference at the same depths.
            for (const AlongPileRow& row : r.rows) {
                const std::size_t k = static_cast<std::size_t>(std::lround(row.x / (PIPE_LENGTH / 200.0)));
                ASSERT_LT(k, ref.y.size());
                EXPECT_NEAR(row.q[2], ref.y[k], 5e-3 * std::fabs(expected)) << "x = " << row.x;
            }
            Problem mirror = pb;
            mirror.my = -pb.my;
            mirror.Hy = -pb.Hy;
            const Analysis m = analyse(mirror);
            ASSERT_EQ(m.exit, 0) << m.runtime;
            ASSERT_EQ(m.rows.size(), r.rows.size());
            for (std::size_t k = 0; k < r.rows.size(); ++k) {
                EXPECT_NEAR(m.rows[k].q[2], -r.rows[k].q[2], 1e-6 * std::fabs(r.headY())) << "x = " << r.rows[k].x;
                EXPECT_NEAR(m.rows[k].q[9], -r.rows[k].q[9], 1e-6 * std::fabs(r.rows[k].q[9]) + 1e-4)
                    << "moment, x = " << r.rows[k].x;
            }
        }
    }
}

// Loaded across the movement (soil moving along Y, 150 kN along Z): the pile completes, dragged along Y
// by the soil and bent along Z by the load, as the reference beam is.
TEST(SoilRelative, PileLoadedAcrossTheMovementIsDraggedAlongAndBendsAcross) {
    Problem pb;
    pb.my = MOVE;
    pb.Hz = 150.0;
    const SpringPileResult ref = reference(pb);
    ASSERT_TRUE(ref.converged);
    SCOPED_TRACE(describe(pb));
    const Analysis r = analyse(pb);
    ASSERT_EQ(r.exit, 0) << r.runtime;
    ASSERT_EQ(r.rows.size(), 101u);
    EXPECT_GT(ref.y[0], 0.001) << "the soil drags the head along Y";
    EXPECT_NEAR(r.headY(), ref.y[0], 5e-3 * std::fabs(ref.y[0]));
    EXPECT_NEAR(r.headZ(), ref.z[0], 5e-3 * std::fabs(ref.z[0]));
}

// Turning the whole problem about the pile's axis turns the answer and changes nothing else: the
// resultants of deflection, moment, shear and soil reaction stay, to the printed digits.
TEST(SoilRelative, TurningMovementAndLoadAboutThePileAxisTurnsTheAnswer) {
    Problem pb;
    pb.my = MOVE;
    pb.Hz = 150.0;
    const Analysis a = analyse(pb);
    ASSERT_EQ(a.exit, 0) << a.runtime;
    const double t = 0.5235987755982988;  // 30 degrees
    const double c = std::cos(t), s = std::sin(t);
    Problem turned = pb;
    turned.my = c * pb.my - s * pb.mz;
    turned.mz = s * pb.my + c * pb.mz;
    turned.Hy = c * pb.Hy - s * pb.Hz;
    turned.Hz = s * pb.Hy + c * pb.Hz;
    const Analysis b = analyse(turned);
    ASSERT_EQ(b.exit, 0) << b.runtime;
    ASSERT_EQ(a.rows.size(), b.rows.size());
    const double size = std::hypot(a.headY(), a.headZ());
    for (std::size_t k = 0; k < a.rows.size(); ++k) {
        const AlongPileRow& ra = a.rows[k];
        const AlongPileRow& rb = b.rows[k];
        SCOPED_TRACE("x = " + std::to_string(ra.x));
        EXPECT_NEAR(rb.q[2], c * ra.q[2] - s * ra.q[3], 1e-6 * size);
        EXPECT_NEAR(rb.q[3], s * ra.q[2] + c * ra.q[3], 1e-6 * size);
        for (int q : {4, 11, 14, 17}) EXPECT_NEAR(rb.q[q], ra.q[q], 1e-6 * std::fabs(ra.q[q]) + 1e-6) << "quantity " << q;
    }
}

// On linear soil (an elastic subgrade, Es = k b) with the movement the same all along the pile, the
// pile is carried along with the soil and answers the load across it alone: y = ys at every node, z the
// deflection of the same pile loaded in still soil, to 1e-4; that deflection is the beam on springs Es.
TEST(SoilRelative, LinearSoilMovingUniformlyCarriesThePileAlongPlusItsResponseToTheLoad) {
    Problem pb;
    pb.elastic = true;
    pb.uniform = true;
    pb.my = MOVE;
    pb.Hz = 150.0;
    Problem still = pb;
    still.my = 0.0;
    const Analysis moving = analyse(pb), alone = analyse(still);
    ASSERT_EQ(moving.exit, 0) << moving.runtime;
    ASSERT_EQ(alone.exit, 0) << alone.runtime;
    ASSERT_EQ(moving.rows.size(), 101u);
    ASSERT_EQ(alone.rows.size(), 101u);

    SpringPile beam;
    beam.length = PIPE_LENGTH;
    beam.EI = PIPE_EI;
    beam.elements = 100;
    const double Es = KH * PIPE_DIAMETER;
    beam.p = [=](double, double r) { return Es * r; };
    beam.dp = [=](double, double) { return Es; };
    beam.energy = [=](double, double r) { return 0.5 * Es * r * r; };
    beam.Hz = 150.0;
    const SpringPileResult ref = solveSpringPile(beam);
    ASSERT_TRUE(ref.converged);

    const double zHead = alone.headZ();
    EXPECT_NEAR(zHead, ref.z[0], 2e-3 * std::fabs(ref.z[0])) << "the beam on springs Es = k b";
    for (std::size_t k = 0; k < moving.rows.size(); ++k) {
        const AlongPileRow& row = moving.rows[k];
        SCOPED_TRACE("x = " + std::to_string(row.x));
        EXPECT_NEAR(row.q[2], MOVE, 1e-4 * MOVE);
        EXPECT_NEAR(row.q[3], alone.rows[k].q[3], 1e-4 * std::fabs(zHead));
        // The soil reacts to the load alone: nothing along Y.
        EXPECT_NEAR(row.q[15], 0.0, 1e-4 * Es * MOVE);
    }
}

// A bridge abutment on two rows of H-piles, the front row battered, in soil moving half a foot toward
// the river while the earth pressure pushes the cap back: the three-dimensional model and the plane
// model of the same rows sway alike under every case, within 1 %.
TEST(SoilRelative, AbutmentInMovingSoilSwaysAlikeInThreeDimensionsAndThePlane) {
    double sway[2][3] = {};
    for (int plane = 0; plane < 2; ++plane) {
        const std::string name = plane ? "abutment-battered-rows-moving-soil-plane" : "abutment-battered-rows-moving-soil-3d";
        const HostReports r = runReports("abutment", fixtureText(name + ".inp"));
        ASSERT_EQ(r.host.exit, 0) << name << ": " << r.run;
        const auto cap = pileFileRowsAfter(r.pile, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
        ASSERT_GE(cap.size(), 3u) << name;
        for (int c = 0; c < 3; ++c) {
            ASSERT_GE(cap[c].size(), 2u);
            sway[plane][c] = cap[c][1];
        }
    }
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("case " + std::to_string(c + 1));
        EXPECT_GT(std::fabs(sway[0][c]), 0.01) << "in: the soil sways the cap";
        EXPECT_NEAR(sway[1][c], sway[0][c], 0.01 * std::fabs(sway[0][c]));
    }
}

}  // namespace
}  // namespace kaldo::test
