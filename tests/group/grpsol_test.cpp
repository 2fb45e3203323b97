// The three-dimensional group solution on four identical vertical piles at the corners of a 60 in
// square, on the elastic subgrade with straight or kinked load-settlement curves: cap displacements
// against hand sums of the head stiffnesses, load steps and their halving, partial results, the
// judgement of pile failures and the stop request.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "group/groupmodel.h"
#include "model/blocks.h"
#include "report/report.h"
#include "services/ucv.h"
#include "services/unitlbl.h"

namespace kaldo::test {
namespace {

class GroupSolution : public GroupModel {
protected:
    void SetUp() override {
        GroupModel::SetUp();
        for (int unit : {14, 18, 19, 23, 26, 30}) open(unit, "u" + std::to_string(unit));
        FILENAMES.RECORD(REC_AXWARN) = (dir / "r.axw").string();
        FILENAMES.RECORD(REC_PROGRESS) = (dir / "r.prog").string();
        FILENAMES.RECORD(REC_STOP) = (dir / "r.stop").string();
        FILENAMES.RECORD(REC_PILESCR) = (dir / "r.scr").string();
        CTLPAR.TOLCAP = 1e-6;
        CTLPAR.FINC = 1.0;
        CTLPAR.FINCMIN = 0.01;
        CTLPAR.MAXITG = 20;
        CTLPAR.KPRINT = 0;
        RUNPOINT.CURCASE = 1;
        LCDEF.NLC = 1;
        RUNPOINT.NPOINT = RUNPOINT.IPOINT = RUNPOINT.ILOOP = 1;
        ENVCTL.ENVSERIES = 1;
        elasticGround(100);
        axialCurve(50.0, 50.0);
        torsionCurve(4000.0, 4000.0);
        // Pinned heads: no head moments, so the lateral stiffness of a pile is Es / (2 beta).
        groupPile(1, 1, 0.0, 30.0, 30.0, 1);
        groupPile(2, 1, 0.0, -30.0, 30.0, 1);
        groupPile(3, 1, 0.0, 30.0, -30.0, 1);
        groupPile(4, 1, 0.0, -30.0, -30.0, 1);
        PILE.NPILES = 4;
        prepareNodeTables();
    }

    // Runs the solution for the load P.
    void solve(std::array<double, 6>& P) {
        status = 0;
        std::array<double, 6> PSP{}, USP{}, RSP{};
        std::array<int, 6> KDOF{};
        int work = 0;
        GRPSOL(0, work, status, POUT, UOUT, P, PSP, USP, RSP, KDOF);
        EXPECT_EQ(RUNSTATE.RUNPASS, 0);
    }
    // The cap displacement as Table L reports it on the pile results file (unreformatted values).
    std::array<double, 6> reportedDisplacement() {
        const std::string t = text(14);
        const auto at = t.find("* DISPLACEMENT OF PILE CAP AT ORIGIN *");
        EXPECT_NE(at, std::string::npos);
        std::istringstream in(t.substr(at + 39));
        std::array<double, 6> u{};
        for (double& v : u) in >> v;
        return u;
    }
    // Runs the solution of a load case with values given at a point.
    void solveAtPoint(std::array<double, 6>& P, std::array<double, 6> PSP, std::array<double, 6>& USP,
                      std::array<double, 6> RSP, std::array<int, 6> KDOF) {
        LCSD.SDFLAG(1) = 1;
        status = 0;
        int work = 0;
        GRPSOL(0, work, status, POUT, UOUT, P, PSP, USP, RSP, KDOF);
        EXPECT_EQ(RUNSTATE.RUNPASS, 0);
    }
    // The cap load at the origin as Table L reports it on the pile results file.
    std::array<double, 6> reportedLoad() {
        const std::string t = text(14);
        const auto at = t.find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
        EXPECT_NE(at, std::string::npos);
        std::istringstream in(t.substr(at + 43));
        std::array<double, 6> P{};
        for (double& v : P) in >> v;
        return P;
    }
    int count(int unit, const std::string& what) {
        const std::string t = text(unit);
        int n = 0;
        for (auto p = t.find(what); p != std::string::npos; p = t.find(what, p + 1)) ++n;
        return n;
    }

    int status = 0;
    std::array<double, 6> POUT{}, UOUT{};
};

TEST_F(GroupSolution, LinearGroupUnderVerticalAndLateralLoadMatchesHandStiffness) {
    // Vertical: four axial slopes of 50 lb/in. Lateral along Y: four pinned heads of Es / (2 beta); the
    // symmetric group neither tilts nor twists. Straight springs: one step, converged at iteration 2.
    const double b = pileBeta(), kl = PES / (2.0 * b), tol = std::pow(b * PL / 100, 2);
    struct Case {
        std::array<double, 6> P;
        int dof;
        double expect;
    };
    const Case cases[] = {{{400.0, 0, 0, 0, 0, 0}, 1, 400.0 / 200.0},
                          {{0, 2000.0, 0, 0, 0, 0}, 2, 2000.0 / (4.0 * kl)},
                          {{0, 0, -1500.0, 0, 0, 0}, 3, -1500.0 / (4.0 * kl)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dof);
        SetUp();
        std::array<double, 6> P = c.P;
        solve(P);
        EXPECT_EQ(status, 0);
        const std::array<double, 6> u = reportedDisplacement();
        EXPECT_TRUE(near(u[static_cast<std::size_t>(c.dof - 1)], c.expect, c.dof == 1 ? 1e-6 : tol));
        for (int i = 1; i <= 6; ++i) {
            if (i == c.dof) continue;
            EXPECT_NEAR(u[static_cast<std::size_t>(i - 1)], 0.0, 1e-9 * std::fabs(c.expect)) << i;
        }
        EXPECT_EQ(P, c.P) << "the full load is the reported load";
        EXPECT_EQ(count(10, "STEP "), 1);
        EXPECT_EQ(count(10, "NUMBER OF GLOBAL ITERATIONS =    2"), 1);
        EXPECT_EQ(text(19), "    1 ANALYSIS COMPLETED\n");
        for (int unit : {10, 16}) EXPECT_EQ(count(unit, "DO NOT BALANCE"), 0) << "in equilibrium: " << unit;
        TearDown();
    }
}

TEST_F(GroupSolution, FailedStepsHalveTheIncrementDownToTheMinimum) {
    // With no iteration allowed beyond the first, which is never accepted, every step fails: 0.1 is
    // retried at 0.05, 0.025 and 0.0125; 0.00625 is below the minimum and no step converged.
    CTLPAR.FINC = 0.1;
    CTLPAR.FINCMIN = 0.01;
    CTLPAR.MAXITG = 0;
    std::array<double, 6> P{400.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(status, 0);
    const std::string run = text(10);
    for (const char* step : {"STEP     1, TCUR     0.1000, DTCUR     0.1000", "STEP     1, TCUR     0.0500, DTCUR     0.0500",
                             "STEP     1, TCUR     0.0250, DTCUR     0.0250", "STEP     1, TCUR     0.0125, DTCUR     0.0125"})
        EXPECT_NE(run.find(step), std::string::npos) << step;
    EXPECT_EQ(count(10, "STEP "), 4);
    EXPECT_EQ(count(16, "** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,    0  ITERATIONS"), 1);
    EXPECT_EQ(text(19), "    3 NO CONVERGENCE ON PILE CAP\n");
    EXPECT_EQ(text(14), "") << "no results for a case without a converged step";
}

// Softening piles: each takes 50 lb/in up to 1 in, then 5 lb/in (the point just below 0 keeps the
// stiffness at rest exact, as in the straight curve).
void softeningPiles() {
    TZCRV.TZNPT(1) = 5;
    const double w[] = {-2.0, -1e-6, 0.0, 1.0, 40.0}, F[] = {-100.0, -5e-5, 0.0, 50.0, 245.0};
    for (int k = 1; k <= 5; ++k) {
        TZCRV.TZW(1, k) = w[k - 1];
        TZCRV.TZF(1, k) = F[k - 1];
    }
}

TEST_F(GroupSolution, SofteningPilesGiveAPartialResultAtTheLastConvergedLevel) {
    // Each pile takes 50 lb/in up to 1 in, then 5 lb/in: the group 200 lb/in, then 20. Total load 300,
    // steps of 0.5, one iteration past the first allowed. 0.5 (150 lb, 0.75 in) converges on the steep
    // branch; 1.0 and 0.75 cross the kink and fail; 0.625 (187.5 lb, 0.9375 in) converges; 0.75 fails
    // again, and the halved 0.0625 is below the minimum of 0.1.
    softeningPiles();
    // Started from rest within a step, the difference steps of the head stiffness are tiny, and away from
    // w = 0 the stiffness carries a relative rounding of some 1e-5: a looser tolerance accepts it.
    CTLPAR.TOLCAP = 1e-4;
    CTLPAR.FINC = 0.5;
    CTLPAR.FINCMIN = 0.1;
    CTLPAR.MAXITG = 1;
    std::array<double, 6> P{300.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(near(reportedDisplacement()[0], 187.5 / 200.0, 1e-6));
    EXPECT_TRUE(near(P[0], 187.5, 1e-14)) << "the reported load";
    EXPECT_EQ(text(19), "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD\n");
    for (int unit : {16, 18}) {
        EXPECT_EQ(count(unit, "  KALDO COULD NOT GET SOLUTION FOR 100% OF THE LOAD"), 1);
        EXPECT_EQ(count(unit, "  RESULTS ARE FOR    62.50% OF THE TOTAL LOAD"), 1);
    }
    EXPECT_EQ(count(10, "PILE CAP DISPL DOES NOT CONVERGE AFTER,    1  ITERATIONS"), 1);
    const std::string run = text(10);
    for (const char* step : {"STEP     1, TCUR     0.5000", "STEP     2, TCUR     1.0000", "STEP     2, TCUR     0.7500",
                             "STEP     2, TCUR     0.6250", "STEP     3, TCUR     0.7500"})
        EXPECT_NE(run.find(step), std::string::npos) << step;
    EXPECT_EQ(count(10, "STEP "), 5);
}

TEST_F(GroupSolution, AFailedStepCutBackToTheFullLoadIsRetriedHalfWayFromTheLastLevel) {
    // The softening piles of the partial-result test (50 lb/in to 1 in, then 5 lb/in each: the group
    // 200 lb/in up to 200 lb) under 210 lb in steps of 0.3. 0.3, 0.6 and 0.9 (189 lb, 0.945 in) stay on
    // the steep branch; the next level, 1.2, is cut back to 1.0, which crosses the kink and fails (the
    // first iteration reaches 1.05 in, the second adds 0.45 in to it). The retry lies half-way between
    // 0.9 and 1.0, at 0.95 with the step 0.05 (199.5 lb, 0.9975 in, converged); 1.0 fails again, and
    // the halved 0.025 is below the minimum of 0.04: the result is the one at 95 %.
    softeningPiles();
    CTLPAR.TOLCAP = 1e-4;
    CTLPAR.FINC = 0.3;
    CTLPAR.FINCMIN = 0.04;
    CTLPAR.MAXITG = 1;
    std::array<double, 6> P{210.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(status, 0);
    const std::string run = text(10);
    const char* steps[] = {"STEP     1, TCUR     0.3000, DTCUR     0.3000", "STEP     2, TCUR     0.6000, DTCUR     0.3000",
                           "STEP     3, TCUR     0.9000, DTCUR     0.3000", "STEP     4, TCUR     1.0000, DTCUR     0.3000",
                           "STEP     4, TCUR     0.9500, DTCUR     0.0500", "STEP     5, TCUR     1.0000, DTCUR     0.0500"};
    std::size_t at = 0;
    for (const char* step : steps) {
        at = run.find(step, at);
        EXPECT_NE(at, std::string::npos) << "in order: " << step;
        if (at == std::string::npos) break;
    }
    EXPECT_EQ(count(10, "STEP "), 6);
    EXPECT_TRUE(near(reportedDisplacement()[0], 199.5 / 200.0, 1e-6));
    EXPECT_TRUE(near(P[0], 199.5, 1e-12)) << "the reported load";
    EXPECT_EQ(text(19), "    2 SOLUTION AT    95.00 % OF THE TOTAL LOAD\n");
}

TEST_F(GroupSolution, AStateAcceptedOutOfEquilibriumIsReportedWithItsUnbalance) {
    // Each pile: 50 lb/in up to 1 in (50 lb), 5 lb/in up to 3 in (60 lb), then 45 lb/in. Under 300 lb
    // in one step, iteration 1 (200 lb/in at rest) moves the cap 1.5 in; there the piles carry
    // 4 x 52.5 = 210 lb and stiffen by 4 x 5 = 20 lb/in, so iteration 2 adds 90 / 20 = 4.5 in. Its
    // change is 4.5 / 6 = 0.75 of the step's movement, which the loose tolerance of 0.8 accepts. At
    // 6 in the piles push back 4 x (60 + 3 x 45) = 780 lb: the load plus the pile forces on the cap is
    // 300 - 780 = -480 lb, 160 % of the load; the symmetric group takes no moment. The iterate that was
    // accepted (1.5 in) missed the load by 90 lb, 30 %, so the step converged; but a reported state
    // more than a tenth out of balance is no solution, and the case is not completed: its tables stand
    // under the warning, its status says the cap did not converge. The tangent by differences carries a relative rounding of
    // some 1e-5 (as in the partial-result test), which moves the 6 in by about 2.4e-4 in and the
    // unbalance by 4 x 45 lb/in times that, about 0.04 lb.
    TZCRV.TZNPT(1) = 6;
    const double w[] = {-2.0, -1e-6, 0.0, 1.0, 3.0, 43.0}, F[] = {-100.0, -5e-5, 0.0, 50.0, 60.0, 1860.0};
    for (int k = 1; k <= 6; ++k) {
        TZCRV.TZW(1, k) = w[k - 1];
        TZCRV.TZF(1, k) = F[k - 1];
    }
    CTLPAR.TOLCAP = 0.8;
    std::array<double, 6> P{300.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count(10, "NUMBER OF GLOBAL ITERATIONS =    2"), 1);
    EXPECT_TRUE(near(reportedDisplacement()[0], 6.0, 1e-4));
    EXPECT_EQ(text(19), "    3 NO CONVERGENCE ON PILE CAP\n");
    for (int unit : {10, 16}) {
        SCOPED_TRACE(unit);
        const std::string t = text(unit);
        EXPECT_EQ(count(unit, "     ** WARNING **  THE PILE FORCES DO NOT BALANCE THE LOAD ON THE CAP\n"), 1);
        const auto share = t.find("                    THE UNBALANCE IS ");
        ASSERT_NE(share, std::string::npos);
        EXPECT_EQ(t.substr(share + 37 + 8, 15), " % OF THE LOAD\n");
        EXPECT_NEAR(std::stod(t.substr(share + 37, 8)), 160.0, 0.05);
        // The unbalanced forces and moments (X, Y, Z) after their labels.
        for (const auto& [label, expect] :
             {std::pair{"UNBALANCED FORCES  X, Y, Z, ", std::array<double, 3>{-480.0, 0.0, 0.0}},
              std::pair{"UNBALANCED MOMENTS X, Y, Z, ", std::array<double, 3>{0.0, 0.0, 0.0}}}) {
            const auto at = t.find(label);
            ASSERT_NE(at, std::string::npos) << label;
            const std::string line = t.substr(at, t.find('\n', at) - at);
            std::istringstream in(line.substr(line.size() - 39));
            for (double e : expect) {
                double v = 1e30;
                in >> v;
                EXPECT_NEAR(v, e, 0.1) << line;
            }
        }
    }
}

TEST_F(GroupSolution, WarningsAreCopiedButLeaveAFailedCaseFailed) {
    // 1000 lb on four piles whose curves end at 4 in and 200 lb each: at 1.0 the first iteration moves
    // the cap 5 in, beyond every curve, where the piles carry nothing and the vertical stiffness
    // vanishes: the steps at 1.0 end on a singular stiffness, with every pile off its curve (one warning
    // record each) in the last force evaluation. 0.5 converges; then 0.25 is below the minimum.
    CTLPAR.FINCMIN = 0.3;
    std::array<double, 6> P{1000.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(status, 0);
    // The failure keeps its code; the state at 0.5 is kept under it, and every pile off the bearing end
    // of its curve at the last load tried is named after that.
    EXPECT_EQ(text(19), "    7 SINGULAR STIFFNESS MATRIX \n      SOLUTION AT    50.00 % OF THE TOTAL LOAD\n"
                        "      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-4\n")
        << "the warnings do not make it a result";
    // The first step at 1.0 is retried (0.5 converges): its singular stiffness is set aside on the
    // runtime file; the last one, which gives up, is the case's.
    EXPECT_EQ(count(16, "** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 1);
    EXPECT_EQ(count(10, "** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 1);
    EXPECT_EQ(count(10, "** WARNING OF A LOAD STEP CUT AND RETRIED **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 1);
    EXPECT_EQ(count(16, "** WARNING **  SOME PILES MAY FAIL IN "), 1);
    EXPECT_EQ(count(16, "DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE"), 1);
    EXPECT_EQ(count(10, "** WARNING **  SOME PILES MAY FAIL IN "), 1);
    // Three lines per warning record of the last force evaluation, copied to both files.
    for (int unit : {10, 16}) EXPECT_EQ(count(unit, "APPARENT FAILURE IN "), 4) << unit;
    // The results are those of the state at 0.5: 500 lb on four piles of 50 lb/in, 125 lb each at 2.5 in.
    EXPECT_TRUE(near(reportedLoad()[0], 500.0, 1e-12));
    EXPECT_TRUE(near(reportedDisplacement()[0], 2.5, 1e-6));
    EXPECT_EQ(count(14, "* PILE TOP DISP. AND REACT. GLOBAL"), 4);
}

TEST_F(GroupSolution, PileFailuresFailTheStepAndNameTheirCause) {
    // An axial solution that gave up fails the step like a lateral pile that did not close; warnings
    // to copy and a singular stiffness are not pile failures of the step.
    struct Case {
        int state;
        bool fails;
        std::string text;
    };
    CTLPAR.MAXITG = 12;
    const Case cases[] = {{0, false, "PILE CAP DISPL DOES NOT CONVERGE AFTER,   12  ITERATIONS"},
                          {1, true, "NO CLOSURE ON LATERAL PILE ANALYSIS    "},
                          {2, false, ""},
                          {3, false, "PILE CAP DISPL DOES NOT CONVERGE AFTER,   12  ITERATIONS"},
                          {4, true, "CONVERGENCE ERROR, WHILE COMPUTING AXIAL FORCES ALONG PILE"},
                          {5, true, "P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)"}};
    for (const Case& c : cases) {
        EXPECT_EQ(grpsolStepFails(c.state), c.fails) << c.state;
        EXPECT_EQ(grpsolGiveUpText(c.state), c.text) << c.state;
    }
}

TEST_F(GroupSolution, APileFailingOnlyInTheFinalPassFailsTheCaseAndShowsNoEarlierValues) {
    // Two fixed-head piles 60 in apart under 300 lb at the middle: pile 1 softens past 1 in (50 lb/in,
    // then 5), pile 2 stays at 50 lb/in. Iteration 1 settles the cap 3 in without a tilt (the curves
    // agree at rest), so the piles are not bent and close; iteration 2 adds the tilt of the unequal
    // forces and is accepted (its rotation change is the whole rotation, within the loose tolerance of
    // 1.5). Only the final pass bends the piles, and with two solutions allowed and 1e-6 in asked of
    // them they cannot close there (the first solution starts from the modulus k x depth, the second
    // from Es = k b).
    PILE.NPILES = 2;
    groupPile(1, 1, 0.0, 30.0, 0.0, 2);
    groupPile(2, 1, 0.0, -30.0, 0.0, 2);
    PILE.LSCRV(2) = 2;
    softeningPiles();
    TZCRV.TZNPT(2) = 4;
    const double w2[] = {-2.0, -1e-6, 0.0, 40.0}, F2[] = {-100.0, -5e-5, 0.0, 2000.0};
    for (int k = 1; k <= 4; ++k) {
        TZCRV.TZW(2, k) = w2[k - 1];
        TZCRV.TZF(2, k) = F2[k - 1];
    }
    CTLPAR.TOLCAP = 1.5;
    CTLPAR.MAXITP = 2;
    CTLPAR.TOLPIL = 1e-6;
    // What an earlier case left in the current results.
    for (int p = 1; p <= 2; ++p) {
        for (int r = 1; r <= NTOPROW; ++r) RESCUR.RESCURTOP(p, r) = 123.0;
        for (int q = 1; q <= NLLPQTY; ++q)
            for (int slot = 4; slot <= 104; ++slot) RESCUR.RESCURLLP(p, slot, q) = 123.0;
    }
    std::array<double, 6> P{300.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count(10, "STEP "), 1);
    EXPECT_EQ(count(10, "NUMBER OF GLOBAL ITERATIONS =    2"), 1) << "accepted at iteration 2";
    EXPECT_EQ(text(19), "    6 NO CONVERGENCE ON PILES   \n      FAILED PILES, NO CLOSURE OF THE LATERAL ANALYSIS : 1-2\n");
    for (int unit : {10, 16}) {
        EXPECT_EQ(count(unit, "NO CLOSURE OF A LLP AFTER"), 2) << "one record per pile, final pass only";
        EXPECT_EQ(count(unit, "\n\n\n     ** WARNING **  NO CLOSURE ON LATERAL PILE ANALYSIS    \n"
                              "                    IN THE FINAL RESULTS PASS: THE PILE RESULTS ARE INCOMPLETE\n\n"),
                  1)
            << unit;
    }
    for (int p = 1; p <= 2; ++p) {
        for (int r = 1; r <= NTOPROW; ++r) EXPECT_EQ(RESCUR.RESCURTOP(p, r), 0.0) << p << " row " << r;
        for (int q = 1; q <= NLLPQTY; ++q) EXPECT_EQ(RESCUR.RESCURLLP(p, 4, q), 0.0) << p << " quantity " << q;
    }
}

// ---- Values given at a point ------------------------------------------------------------------
// The group stiffness of the four pinned piles at the origin (heads at X = 0): vertical 4 x 50 = 200
// lb/in; tilts about Y and Z by the axial springs at 30 in, 4 x 50 x 30^2 = 180000 lb-in/rad each; no
// coupling between components.

TEST_F(GroupSolution, AGivenSettlementAtTheOriginIsMetAndTakesTheLoadOfTheStiffness) {
    // 0.5 in given downward at the origin, nothing else loaded: the cap settles exactly that much without
    // tilt or sway, and the load that holds it there is 200 lb/in x 0.5 in = 100 lb. A point at the
    // origin has no point tables.
    std::array<double, 6> P{}, USP{0.5, 0, 0, 0, 0, 0};
    solveAtPoint(P, {}, USP, {}, {0, 1, 1, 1, 1, 1});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text(19), "    1 ANALYSIS COMPLETED\n");
    const std::array<double, 6> u = reportedDisplacement(), load = reportedLoad();
    EXPECT_NEAR(u[0], 0.5, 1e-12);
    EXPECT_NEAR(load[0], 100.0, 1e-9);
    EXPECT_NEAR(P[0], 100.0, 1e-9) << "the reported load";
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_NEAR(u[i], 0.0, 1e-12) << i;
        EXPECT_NEAR(load[i], 0.0, 1e-6) << i;
    }
    EXPECT_EQ(USP[0], 0.5) << "the given displacement of the full load";
    EXPECT_EQ(count(10, "NUMBER OF GLOBAL ITERATIONS =    2"), 1);
    for (int unit : {16, 18}) EXPECT_EQ(count(unit, "POINT OF DEFINITION"), 0) << unit;
    // The iteration log holds the bordered rows and the twelve unknowns of both iterations.
    EXPECT_EQ(count(26, "\nSE 12"), 2);
    EXPECT_EQ(count(26, "\nDUV  "), 2);
    EXPECT_EQ(count(26, "\nDV   "), 0);
}

TEST_F(GroupSolution, AGivenRotationAtAPointMovesThePointAsTheRigidCap) {
    // At the point (10, 30, 20) in below and beside the origin: 100 lb downward given, the rotation about
    // Z given as 0.001 rad, the other loads 0. At the origin the point load is 100 lb with the moments
    // z F = 2000 lb-in about Y and -y F = -3000 lb-in about Z; the given rotation replaces the latter by
    // what holds it. So the cap settles 100 / 200 = 0.5 in, tilts 2000 / 180000 rad about Y and turns
    // 0.001 rad about Z, which takes 180000 x 0.001 = 180 lb-in at the origin, 180 + 30 x 100 = 3180
    // lb-in at the point. The point moves as the rigid cap: X u1 + z u5 - y u6, Y x u6, Z -x u5.
    UNITLBL(1, 0);
    const double x = 10.0, y = 30.0, z = 20.0, u5 = 2000.0 / 180000.0, u6 = 0.001;
    std::array<double, 6> P{100.0, 0, 0, 0, z * 100.0, -y * 100.0}, USP{0, 0, 0, 0, 0, u6};
    solveAtPoint(P, {100.0, 0, 0, 0, 0, 0}, USP, {x, y, z, 0, 0, 0}, {1, 1, 1, 1, 1, 0});
    EXPECT_EQ(status, 0);
    const std::array<double, 6> u = reportedDisplacement(), load = reportedLoad();
    const std::array<double, 6> expectU{0.5, 0, 0, 0, u5, u6}, expectP{100.0, 0, 0, 0, 2000.0, 180.0};
    // The loads come from the force copy of the last solve, taken at the displacement of the first
    // iteration, whose stiffness by differences carries a relative rounding of about 1e-8.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(u[i], expectU[i], 1e-10) << i;
        EXPECT_NEAR(load[i], expectP[i], 1e-6 * 2000.0) << i;
    }
    // The point tables of the results file, printed to five digits.
    const std::vector<double> at = rowsAfter(text(16), "* POINT OF DEFINITION DISPLACEMENT/LOADS *", 3);
    const std::vector<double> loads = rowsAfter(text(16), "* CONCENTRATED LOAD AT SPECIFIED POINT *", 6);
    const std::vector<double> moved = rowsAfter(text(16), "FOUNDATION AT SPECIFIED POINT *", 6);
    const std::vector<double> expectAt{UCVD12(x), UCVD12(y), UCVD12(z)};
    const std::vector<double> expectLoads{100.0, 0, 0, 0, 0, 3180.0};
    const std::vector<double> expectMoved{0.5 + z * u5 - y * u6, x * u6, -x * u5, 0, u5, u6};
    ASSERT_EQ(at.size(), 3u);
    ASSERT_EQ(loads.size(), 6u);
    ASSERT_EQ(moved.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expectAt[i], 5e-6 * expectAt[i]) << i;
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(loads[i], expectLoads[i], 5e-5 * 3180.0) << i;
        EXPECT_NEAR(moved[i], expectMoved[i], 5e-5 * std::fabs(expectMoved[i]) + 1e-15) << i;
    }
    // The given rotation is marked in the displacement table, the five given loads in the load table;
    // the summary file has the same tables without markers, before its own Table L heading.
    const std::string out = text(16), sum = text(18);
    for (const char* line : {"\n           VERT. LOAD, LBS*   HOR. LOAD Y, LBS*  HOR. LOAD Z, LBS*\n",
                             "\n          MOMENT X ,LBS-IN*   MOMENT Y,LBS-IN*   MOMENT Z,LBS-IN \n",
                             "\n            VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN \n",
                             "\n          ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD*\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    for (const char* line : {"\n           VERT. LOAD, LBS    HOR. LOAD Y, LBS   HOR. LOAD Z, LBS\n",
                             "\n          MOMENT X ,LBS-IN    MOMENT Y,LBS-IN    MOMENT Z,LBS-IN\n",
                             "\n            VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN\n",
                             "\n          ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD\n"})
        EXPECT_NE(sum.find(line), std::string::npos) << line << "\n" << sum;
    EXPECT_LT(out.find("* TABLE L *"), out.find("* POINT OF DEFINITION"));
    EXPECT_LT(out.find("FOUNDATION AT SPECIFIED POINT *"), out.find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"));
    EXPECT_LT(sum.find("FOUNDATION AT SPECIFIED POINT *"), sum.find("* TABLE L *"));
}

TEST_F(GroupSolution, LoadsGivenAtAPointSolveAsTheSameLoadAtTheOrigin) {
    // Every component given as a load at (10, 30, 20): the reactions are decoupled and come out 0, and
    // the cap moves as under the same load moved to the origin without a point.
    const double x = 10.0, y = 30.0, z = 20.0;
    const std::array<double, 6> PSP{40.0, 300.0, -200.0, 1000.0, -500.0, 250.0};
    const std::array<double, 6> origin{PSP[0], PSP[1], PSP[2], PSP[3] + y * PSP[2] - z * PSP[1],
                                       PSP[4] + z * PSP[0] - x * PSP[2], PSP[5] + x * PSP[1] - y * PSP[0]};
    std::array<double, 6> P = origin;
    solve(P);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(text(19), "    1 ANALYSIS COMPLETED\n") << text(10);
    const std::array<double, 6> plain = reportedDisplacement();
    TearDown();
    SetUp();
    P = origin;
    std::array<double, 6> USP{};
    solveAtPoint(P, PSP, USP, {x, y, z, 0, 0, 0}, {1, 1, 1, 1, 1, 1});
    ASSERT_EQ(status, 0);
    const std::array<double, 6> bordered = reportedDisplacement(), load = reportedLoad();
    // The load at the origin is what the piles carried at the start of the last iteration, one Newton
    // step short of the converged displacement: it meets the load to the accuracy of that step (the
    // twist, held by the lateral springs alone, is the least exact at some 4e-6).
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(bordered[i], plain[i], 1e-12 * std::fabs(plain[i]) + 1e-18) << i;
        EXPECT_NEAR(load[i], origin[i], 1e-5 * 11000.0) << i;
    }
    // The reactions (unknowns 7 to 12) of the last iteration are 0 in the log.
    const std::string log = text(26);
    const auto last = log.rfind("\nDUV  ");
    ASSERT_NE(last, std::string::npos);
    const std::string line = log.substr(last + 6, 12 * 13);
    for (std::size_t k = 6; k < 12; ++k) EXPECT_EQ(line.substr(13 * k, 13), "  0.00000E+00") << line;
    const std::vector<double> loads = rowsAfter(text(16), "* CONCENTRATED LOAD AT SPECIFIED POINT *", 6);
    ASSERT_EQ(loads.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(loads[i], PSP[i], 1e-9) << i;
}

TEST_F(GroupSolution, APartialResultAtAPointReportsTheLoadsOfTheLastConvergedLevel) {
    // The softening piles of the partial-result test under 300 lb given at a point at the origin, every
    // component a load: 0.625 of the load (187.5 lb, 0.9375 in) is the last converged level, and the
    // failed attempts at 0.75 after it went past the kink. The load reported is that of the level
    // reported, not what the piles carried in the failed attempt.
    softeningPiles();
    CTLPAR.TOLCAP = 1e-4;
    CTLPAR.FINC = 0.5;
    CTLPAR.FINCMIN = 0.1;
    CTLPAR.MAXITG = 1;
    std::array<double, 6> P{300.0, 0, 0, 0, 0, 0}, USP{};
    solveAtPoint(P, {300.0, 0, 0, 0, 0, 0}, USP, {}, {1, 1, 1, 1, 1, 1});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text(19), "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD\n");
    EXPECT_TRUE(near(reportedDisplacement()[0], 187.5 / 200.0, 1e-6));
    EXPECT_NEAR(reportedLoad()[0], 187.5, 1e-3);
    EXPECT_NEAR(P[0], 187.5, 1e-3) << "the reported load";
}

TEST_F(GroupSolution, StopRequestEndsTheCaseWithStatusFourAndNoCodeLine) {
    std::ofstream(dir / "r.stop") << "1\n";
    std::array<double, 6> P{400.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(text(19), "");
    EXPECT_EQ(text(16), "");
}

}  // namespace
}  // namespace kaldo::test

// ---- The summary of a case without results ----------------------------------------------------------
// A solution that ends without results says so on the summary report and the summary collection file,
// with its case status line and the level its last converged step reached; one that keeps its last
// converged state after a failure beyond it reports that state.

namespace kaldo::test {
namespace {

// The note of a case without results: its status line, the lines naming its failed piles (as the case
// status file holds them), the load its last converged step reached.
std::string noResultsNote(const std::string& status, const std::string& percent,
                          const std::vector<std::string>& failedPiles = {}) {
    std::string note = "     ** NO RESULTS **  THE ANALYSIS DID NOT CONVERGE\n"
                       "                       CASE STATUS : " +
                       status + "\n";
    for (const std::string& line : failedPiles) note += "                       " + line + "\n";
    return note + "                       LAST CONVERGED LOAD STEP AT " + percent + "% OF THE TOTAL LOAD\n";
}

TEST_F(GroupSolution, ACaseWithoutAConvergedStepSaysSoInTheSummary) {
    // No iteration beyond the first: no step converges, the load reached is none.
    CTLPAR.MAXITG = 0;
    std::array<double, 6> P{400.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(text(19), "    3 NO CONVERGENCE ON PILE CAP\n");
    for (int unit : {18, 30})
        EXPECT_EQ(text(unit), "\n" + noResultsNote("3 NO CONVERGENCE ON PILE CAP", "    0.00")) << unit;
}

TEST_F(GroupSolution, ACaseThatFailsAfterAConvergedLevelGivesThatLevel) {
    // The setting of WarningsAreCopiedButLeaveAFailedCaseFailed: 1.0 fails on a singular stiffness, 0.5
    // converges, the retry of 1.0 fails again and the next step, 0.25, is below the minimum of 0.3.
    CTLPAR.FINCMIN = 0.3;
    std::array<double, 6> P{1000.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(text(19), "    7 SINGULAR STIFFNESS MATRIX \n      SOLUTION AT    50.00 % OF THE TOTAL LOAD\n"
                        "      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-4\n");
    // The summary has that level's results, not a note of none; the summary for all cases says they are
    // of the load reached, under the case status and its lines.
    EXPECT_EQ(text(18).find("NO RESULTS"), std::string::npos);
    EXPECT_EQ(count(18, "  RESULTS ARE FOR    50.00% OF THE TOTAL LOAD"), 1);
    EXPECT_NE(text(30).find("     ** NOT COMPLETED **  THE LOAD STEPS STOPPED SHORT OF THE TOTAL LOAD: THE RESULTS ARE OF "
                            "THE LOAD REACHED\n"
                            "                          CASE STATUS : 7 SINGULAR STIFFNESS MATRIX\n"
                            "                          SOLUTION AT    50.00 % OF THE TOTAL LOAD\n"
                            "                          FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 1-4\n"),
              std::string::npos)
        << text(30);
}

TEST_F(GroupSolution, AFailedStiffnessEstimationPointLeavesTheSummaryToItsCase) {
    // A level point of a stiffness estimation that fails is followed by its case's other points and its
    // analysis under the total load: the summary has nothing to say for it.
    CTLPAR.MAXITG = 0;
    EQSEST.EQSACT = 1;
    std::array<double, 6> P{400.0, 0, 0, 0, 0, 0};
    solve(P);
    EQSEST.EQSACT = 0;
    EXPECT_EQ(text(19), "    3 NO CONVERGENCE ON PILE CAP\n");
    for (int unit : {18, 30}) EXPECT_EQ(text(unit), "") << unit;
}

TEST_F(GroupSolution, ACompletedCaseHasNoNoteOfFailure) {
    std::array<double, 6> P{400.0, 0, 0, 0, 0, 0};
    solve(P);
    EXPECT_EQ(text(19), "    1 ANALYSIS COMPLETED\n");
    for (int unit : {18, 30}) EXPECT_EQ(text(unit).find("NO RESULTS"), std::string::npos) << unit;
}

}  // namespace
}  // namespace kaldo::test
