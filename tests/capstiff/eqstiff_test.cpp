// The pieces of the stiffness estimation below the driver: the condensation of a pile onto its head
// from its equivalent springs, the head connection, the target-deflection search and its test, and
// the equivalent stiffness scratch file written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "capstiff/capstiff.h"
#include "capstiff/eqstiff.h"
#include "io/units.h"
#include "group/group.h"
#include "model/blocks.h"
#include "pile/pilemodel.h"
#include "services/status.h"
#include "services/unitno.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

// A fresh search whose history holds the given (displacement, factor) pairs, oldest first.
void startSearch(const std::vector<std::pair<double, double>>& history) {
    EQSEST = EqsEst{};
    EQSEST.EQSNH = static_cast<int>(history.size());
    for (int k = 1; k <= EQSEST.EQSNH; ++k) {
        EQSEST.EQSHD(k) = history[static_cast<std::size_t>(k - 1)].first;
        EQSEST.EQSHF(k) = history[static_cast<std::size_t>(k - 1)].second;
    }
}

double k6(const Mat6& K, int i, int j) { return K[static_cast<std::size_t>((i - 1) + (j - 1) * 6)]; }
double k3(const Mat3& K, int i, int j) { return K[static_cast<std::size_t>((i - 1) + (j - 1) * 3)]; }

// The head stiffness of a pile condensed from its equivalent springs, held against the pile's own
// solution. The pile is the laterally loaded pile tests' long elastic pile: L = 640 in, b = 10 in,
// EIz = 1e10 lb in^2, on an elastic subgrade of k = 100 lb/in^3 (Es = k b = 1000 lb/in^2 at every node,
// the ground 1 in above the head), beta = (Es / 4 EI)^(1/4) = 0.012574 /in. Its secant moduli are Es
// whatever it deflects, so its springs are Es times the nodes' tributary lengths, and the head stiffness
// times a head movement must give back the head forces the pile solution finds for that movement.
constexpr double L = 640.0, B = 10.0, KSUB = 100.0, ES = KSUB * B, EI = 1e10;

class CondensedHead : public PileModel {
protected:
    // Pile 1 in n increments with EIy of the second plane and its head connections; its springs are
    // those of a secant modulus es along the whole pile, with the head axial force P.
    void build(int n, double EIy, int codeZ, int codeY, double sprZ, double sprY, double P, double es = ES) {
        propertySet(1, L, n, B);
        section(1, {.EIz = EI, .EIy = EIy});
        pile(1, 1, 0.0, -1.0);
        vertical(1);
        PILE.BATTER(1) = 0.0;
        PILE.PMULT(1) = PILE.AXFACT(1) = 1.0;
        head(1, codeZ, codeY, sprZ, sprY);
        soil({uniform(12, -1.0, 1000.0, {.gamma = 0.03, .k = KSUB})});
        const double h = L / n;
        for (int j = 1; j <= n + 1; ++j) EQSRD.EQSSPRING(j, 1) = es * (j == 1 || j == n + 1 ? 0.5 * h : h);
        EQSRD.EQSPHEAD(1) = P;
        EQSRD.EQSKAX(1) = 3.0e5;
        EQSRD.EQSKT(1) = 2.0e7;
    }
    static Mat6 headStiffness(int axial) {
        Mat6 K{};
        std::string trace;
        CondensNotes notes;
        int status = 0;
        PILEKCOND(1, axial, status, K, trace, notes);
        EXPECT_EQ(notes.emptyReleases, 0);
        return K;
    }
    static Mat3 planeHeadStiffness(int axial) {
        Mat3 K{};
        std::string trace;
        CondensNotes notes;
        int status = 0;
        PHSTF2D(1, axial, status, K, trace, notes);
        return K;
    }
};

// Row i of K times u.
double row6(const Mat6& K, int i, const Vec6& u) {
    double f = 0.0;
    for (int j = 1; j <= 6; ++j) f += k6(K, i, j) * u[static_cast<std::size_t>(j - 1)];
    return f;
}

// Fixed, pinned and spring-restrained heads, the two planes of different stiffness, and an axial force:
// K u against the head forces of the pile solved for u, in three dimensions (the local head forces
// (Hy, Hz, -Mz, My) in rows 2, 3, 5, 6) and in the plane ((V, M) in rows 2, 3). On 40 increments
// (beta h = 0.2) beams between the nodes on springs by tributary length differ from the pile's
// difference equations by per cent; the condensation on those equations differs by round-off. With the
// axial-load switch off the matrix is the pile's without its axial force.
TEST_F(CondensedHead, TheHeadStiffnessGivesBackThePileSolutionsHeadForces) {
    struct Case {
        const char* name;
        int codeZ, codeY;
        double sprZ, sprY, P;
        int axial;
    };
    const Case cases[] = {
        {"fixed", 2, 2, 0.0, 0.0, 0.0, 0},
        {"pinned", 1, 1, 0.0, 0.0, 0.0, 0},
        {"rotational springs", 3, 3, 1.0e8, 4.0e8, 0.0, 0},
        {"spring 0 and fixed", 3, 2, 0.0, 0.0, 0.0, 0},
        {"fixed under an axial force", 2, 2, 0.0, 0.0, 1.0e6, 1},
        {"springs under an axial force", 3, 1, 1.0e8, 0.0, 1.0e6, 1},
        {"axial force left out", 2, 2, 0.0, 0.0, 1.0e6, 0},
    };
    const Vec6 u{0.0, 0.4, -0.25, 0.0, 2.0e-3, -1.5e-3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetAllBlocks();
        PileModel::SetUp();
        build(40, 4.0 * EI, c.codeZ, c.codeY, c.sprZ, c.sprY, c.P);
        const Mat6 K = headStiffness(c.axial);
        // The solution the matrix stands for: the pile under the force it was formed with.
        const HeadForces f = solve(1, {.yt = u[1], .sy = -u[5], .zt = u[2], .sz = u[4], .P = c.axial == 1 ? c.P : 0.0});
        ASSERT_EQ(f.status, 0);
        const double scale = std::fabs(f.Hy) + std::fabs(f.Hz);
        EXPECT_NEAR(row6(K, 2, u), f.Hy, 1e-9 * scale);
        EXPECT_NEAR(row6(K, 3, u), f.Hz, 1e-9 * scale);
        EXPECT_NEAR(row6(K, 5, u), -f.Mz, 1e-9 * scale * L);
        EXPECT_NEAR(row6(K, 6, u), f.My, 1e-9 * scale * L);
        EXPECT_EQ(k6(K, 1, 1), 3.0e5);
        EXPECT_EQ(k6(K, 4, 4), 2.0e7);

        // The plane pile: the first plane alone, its rotation the head's.
        const double yt = u[1], theta = u[5];
        const Mat3 K2 = planeHeadStiffness(c.axial);
        prepareNodeTables();
        Vec3 ul{0.0, yt, theta};
        double V = 0.0, M = 0.0;
        int status = 0;
        NODE2D(1, status);
        SlotArray axd{}, axf{};
        LLPILE2D(1, yt, theta, c.axial == 1 ? c.P : 0.0, V, M, status, ul, planePileMatrix(1), axd, axf);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(k3(K2, 2, 2) * yt + k3(K2, 2, 3) * theta, V, 1e-9 * std::fabs(V));
        EXPECT_NEAR(k3(K2, 3, 2) * yt + k3(K2, 3, 3) * theta, M, 1e-9 * std::fabs(V) * L);
        EXPECT_EQ(k3(K2, 1, 1), 3.0e5);
    }
}

// The axial force softens the head by its P-delta share: the same pile under a compression of 1e6 lb
// (a sixth of the beam on an elastic foundation's buckling load 2 sqrt(Es EI)) is laterally softer with
// the axial-load switch on than off, by more than a per cent and less than a fifth.
TEST_F(CondensedHead, AnAxialForceSoftensTheHeadOnlyWithTheSwitchOn) {
    build(40, EI, 2, 2, 0.0, 0.0, 1.0e6);
    const double off = k6(headStiffness(0), 2, 2), on = k6(headStiffness(1), 2, 2);
    EXPECT_LT(on, 0.99 * off);
    EXPECT_GT(on, 0.8 * off);
}

// A long pile: the head of a beam on an elastic foundation, lateral 4 EI beta^3, coupling 2 EI beta^2
// (about z; opposite about y, whose rotation turns w the other way), rotation 2 EI beta, within the
// (beta h)^2 of the second-order differences (0.65 % on 100 increments). The plane head is the first
// plane's.
TEST_F(CondensedHead, LongPileGivesTheBeamOnElasticFoundationHead) {
    build(100, EI, 2, 2, 0.0, 0.0, 0.0);
    const Mat6 K = headStiffness(0);
    const double beta = std::pow(ES / (4 * EI), 0.25);
    const double tol = std::pow(beta * L / 100, 2);
    const double lateral = 4 * EI * std::pow(beta, 3), coupling = 2 * EI * beta * beta, rotation = 2 * EI * beta;
    EXPECT_NEAR(k6(K, 2, 2), lateral, tol * lateral);
    EXPECT_NEAR(k6(K, 3, 3), lateral, tol * lateral);
    EXPECT_NEAR(k6(K, 2, 6), coupling, tol * coupling);
    EXPECT_NEAR(k6(K, 6, 2), coupling, tol * coupling);
    EXPECT_NEAR(k6(K, 3, 5), -coupling, tol * coupling);
    EXPECT_NEAR(k6(K, 6, 6), rotation, tol * rotation);
    EXPECT_NEAR(k6(K, 5, 5), rotation, tol * rotation);
    const Mat3 K2 = planeHeadStiffness(0);
    EXPECT_NEAR(k3(K2, 2, 2), k6(K, 2, 2), 1e-12 * lateral);
    EXPECT_NEAR(k3(K2, 2, 3), k6(K, 2, 6), 1e-12 * coupling);
    EXPECT_NEAR(k3(K2, 3, 3), k6(K, 6, 6), 1e-12 * rotation);
}

// Without springs the pile floats: its head held, it turns and moves as a rigid bar and nothing resists.
// With a spring on the head node alone, the head takes exactly that spring and the pile turns freely
// below it.
TEST_F(CondensedHead, NoSpringsAndAHeadSpringOnly) {
    build(20, EI, 2, 2, 0.0, 0.0, 0.0, 0.0);
    const double scale = 12 * EI / std::pow(L / 20, 3);
    Mat6 K = headStiffness(0);
    for (int i : {2, 3, 5, 6})
        for (int j : {2, 3, 5, 6}) EXPECT_NEAR(k6(K, i, j), 0.0, 1e-8 * scale) << i << "," << j;
    EQSRD.EQSSPRING(1, 1) = 250.0;
    K = headStiffness(0);
    EXPECT_NEAR(k6(K, 2, 2), 250.0, 1e-8 * scale);
    EXPECT_NEAR(k6(K, 3, 3), 250.0, 1e-8 * scale);
    EXPECT_NEAR(k6(K, 6, 6), 0.0, 1e-8 * scale);
}

// The head connections: pinned releases the rotation, a spring of 0 is pinned, a spring puts the
// rotation in series, other codes leave the matrix. A rotation without stiffness released: its row and
// column become zero and the rest stays.
TEST(HeadConnection, PinnedSpringFixedAndARotationWithoutStiffness) {
    const Mat3 K0{300.0, 0.0, 0.0, 0.0, 40.0, 60.0, 0.0, 60.0, 200.0};
    struct Case {
        int code;
        double spring;
        double k22, k23, k33;
    };
    const Case cases[] = {
        {1, 0.0, 40.0 - 60.0 * 60.0 / 200.0, 0.0, 0.0},
        {3, 0.0, 40.0 - 60.0 * 60.0 / 200.0, 0.0, 0.0},
        {3, 100.0, 40.0 - 60.0 * 60.0 / 300.0, 60.0 - 60.0 * 200.0 / 300.0, 200.0 - 200.0 * 200.0 / 300.0},
        {2, 0.0, 40.0, 60.0, 200.0},
        {0, 0.0, 40.0, 60.0, 200.0},
    };
    for (const Case& c : cases) {
        Mat3 K = K0;
        CondensNotes notes;
        headConnection(K.data(), 3, 3, c.code, c.spring, 1000.0, notes);
        EXPECT_NEAR(k3(K, 2, 2), c.k22, 1e-12) << c.code << " " << c.spring;
        EXPECT_NEAR(k3(K, 2, 3), c.k23, 1e-12) << c.code << " " << c.spring;
        EXPECT_NEAR(k3(K, 3, 2), c.k23, 1e-12) << c.code << " " << c.spring;
        EXPECT_NEAR(k3(K, 3, 3), c.k33, 1e-12) << c.code << " " << c.spring;
        EXPECT_EQ(k3(K, 1, 1), 300.0);
        EXPECT_EQ(notes.emptyReleases, 0);
    }
    Mat3 K{300.0, 0.0, 0.0, 0.0, 40.0, 0.0, 0.0, 0.0, 0.0};
    CondensNotes notes;
    headConnection(K.data(), 3, 3, 1, 0.0, 1000.0, notes);
    EXPECT_EQ(notes.emptyReleases, 1);
    EXPECT_EQ(k3(K, 2, 2), 40.0);
    EXPECT_EQ(k3(K, 1, 1), 300.0);
    for (double v : K) EXPECT_TRUE(std::isfinite(v));
}

// The interpolation of the next load factor from the history of (displacement, factor) pairs.
TEST(TargetFactor, InterpolatesExtrapolatesAndSortsInTheNewestPair) {
    struct Case {
        std::vector<std::pair<double, double>> history;  // (displacement, factor), oldest first
        double target, factor;
    };
    const Case cases[] = {
        {{}, 5.0, 0.0},
        {{{0.3, 0.7}}, 5.0, 1.0},
        {{{0.0, 0.0}, {2.0, 1.0}}, 1.0, 0.5},
        {{{0.0, 0.0}, {2.0, 1.0}}, 3.0, 1.5},
        {{{0.0, 0.0}, {2.0, 1.0}}, -1.0, -0.5},
        // The newest pair has the smallest factor: it moves to the front, and (1, 0.5), (2, 1) bracket 1.5.
        {{{1.0, 0.5}, {2.0, 1.0}, {0.0, 0.0}}, 1.5, 0.75},
    };
    for (const Case& c : cases) {
        startSearch(c.history);
        EQSEST.EQSDTGT = c.target;
        TGTFACT();
        EXPECT_DOUBLE_EQ(EQSEST.EQSFAC, c.factor) << c.target << " after " << c.history.size() << " pairs";
        EXPECT_EQ(EQSEST.EQSFLAT, 0);
    }
    EXPECT_DOUBLE_EQ(EQSEST.EQSHF(1), 0.0);
    EXPECT_DOUBLE_EQ(EQSEST.EQSHF(2), 0.5);
    EXPECT_DOUBLE_EQ(EQSEST.EQSHF(3), 1.0);
}

// Two bracketing pairs at one displacement: no slope, no division; the newest factor is kept and the
// driver is told to stop there.
TEST(TargetFactor, BracketingPairsAtOneDisplacementKeepTheNewestFactor) {
    EQSEST = EqsEst{};
    EQSEST.EQSNH = 2;
    EQSEST.EQSHD(1) = 0.0;
    EQSEST.EQSHF(1) = 0.0;
    EQSEST.EQSHD(2) = 0.0;
    EQSEST.EQSHF(2) = 1.0;
    EQSEST.EQSDTGT = 0.01;
    TGTFACT();
    EXPECT_EQ(EQSEST.EQSFLAT, 1);
    EXPECT_DOUBLE_EQ(EQSEST.EQSFAC, 1.0);
}

// The search for the factor of a target, by hand: a falling response bracketed by a negative target
// (false position in logarithms, not the same factor again), a bracket end kept twice (Illinois: its
// miss counts half), an extrapolation, failed factors that cut the next one back from the closest solution (half-way,
// or to the geometric mean from far out), inside a bracket too, and a first solution that failed,
// after which nothing is left to scale.
TEST(TargetFactor, SearchBracketsAndCutsBackFromFailures) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> history;  // (displacement, factor), oldest first
        std::vector<double> failed;
        double target;
        int seen, side;  // pairs when the factor was last chosen, and the side of the last that joined
        double factor;
        int flat;
    };
    const Case cases[] = {
        // Bracketed by 1.0 and 1.8, both ends and the target negative: in logarithms the misses are
        // ln(1.4 / 2.5) = -0.579818 at ln 1 = 0 and ln(9.4 / 2.5) = 1.324419 at ln 1.8 = 0.587787, so
        // ln f = 0.587787 x 0.579818 / 1.904237 = 0.178975 and f = 1.195990.
        {"falling response", {{0.0, 0.0}, {-1.4e-5, 1.0}, {-9.4e-5, 1.8}}, {}, -2.5e-5, 0, 0, 1.1959900159057062, 0},
        // Log misses ln(1.5 / 2) = -0.287682 at ln 0.625 = -0.470004 and ln(4 / 2) = 0.693147 at 0, the
        // second halved (kept again): ln f = -0.470004 x 0.346574 / 0.634256 = -0.256824, f = 0.773506.
        {"Illinois", {{0.0, 0.0}, {1.0, 0.5}, {4.0, 1.0}, {1.5, 0.625}}, {}, 2.0, 3, -1, 0.7735058399265758, 0},
        // The secant through (0, 0) and (0.004, 1) asks 62.5 for 0.25; a failure at 3 before it is cut
        // back half-way from 1, one at 50 (more than four times 1) to the geometric mean.
        {"extrapolation", {{0.0, 0.0}, {0.004, 1.0}}, {}, 0.25, 0, 0, 62.5, 0},
        // Short of -4 at factors 1 and 2 (-1 and -1.5): the secant in logarithms is the power law
        // d = -f^p, p = ln 1.5 / ln 2, through both, which reaches -4 at f = 4^(1/p) = 10.6962.
        {"extrapolation in logarithms, negative", {{0.0, 0.0}, {-1.0, 1.0}, {-1.5, 2.0}}, {}, -4.0, 0, 0,
         10.696171390565247, 0},
        {"failure past the solutions", {{0.0, 0.0}, {0.004, 1.0}}, {3.0}, 0.25, 0, 0, 2.0, 0},
        {"failure far past the solutions", {{0.0, 0.0}, {0.004, 1.0}}, {50.0}, 0.25, 0, 0, std::sqrt(50.0), 0},
        {"one pair, 1.0 failed", {{0.0, 0.0}}, {1.0}, 0.25, 0, 0, 0.5, 0},
        {"one pair, 1.0 and 0.5 failed", {{0.0, 0.0}}, {1.0, 0.5}, 0.25, 0, 0, 0.25, 0},
        // False position gives 0.5, which failed: half-way from the closest solution (1.0, of the tie).
        {"failure inside the bracket", {{0.0, 0.0}, {2.0, 1.0}}, {0.5}, 1.0, 0, 0, 0.75, 0},
        {"the first solution failed", {}, {0.0}, 0.25, 0, 0, 0.0, 1},
    };
    for (const Case& c : cases) {
        startSearch(c.history);
        EQSEST.EQSNX = static_cast<int>(c.failed.size());
        for (int k = 1; k <= EQSEST.EQSNX; ++k) EQSEST.EQSXF(k) = c.failed[static_cast<std::size_t>(k - 1)];
        EQSEST.EQSDTGT = c.target;
        EQSEST.EQSSEEN = c.seen;
        EQSEST.EQSSIDE = c.side;
        TGTFACT();
        EXPECT_NEAR(EQSEST.EQSFAC, c.factor, 1e-12) << c.what;
        EXPECT_EQ(EQSEST.EQSFLAT, c.flat) << c.what;
    }
}

// The search run as the driver runs it, on responses known in closed form: the first solution at factor
// 0, the second at 1, then the factors TGTFACT gives, each solution joining the history (or, where the
// response fails, the failed factors). Each target lies within reach, at the factor f* of its closed
// form; every search reaches it within 1 % in at most 10 solutions. False position in the values, with
// the Illinois rule that halves a kept end's miss only once, crept from the near side on the responses
// that grow faster than the load (f^4 to 16 from the bracket [1, 16]: 15 solutions; e^(3f) - 1 and
// f^6 after a near-flat start: not within 30).
TEST(TargetFactor, ReachableTargetsAreReachedFromBothSidesWithinTenSolutions) {
    struct Case {
        const char* what;
        double (*d)(double);  // the displacement at a factor; NaN where the solution fails
        double target, fstar;
    };
    const Case cases[] = {
        {"stiffening f^4", [](double f) { return f * f * f * f; }, 16.0, 2.0},
        {"stiffening e^(3f) - 1", [](double f) { return std::exp(3.0 * f) - 1.0; }, std::exp(6.0) - 1.0, 2.0},
        {"softening to failure at 6", [](double f) { return f < 6.0 ? f / (1.0 - f / 6.0) : NAN; }, 6.0, 3.0},
        // 10 = f / (1 - f / 3) at f = 30 / 13; the first extrapolation, to 6.67, fails.
        {"softening to failure at 3, far target", [](double f) { return f < 3.0 ? f / (1.0 - f / 3.0) : NAN; },
         10.0, 30.0 / 13.0},
        {"falling, with an offset at factor 0", [](double f) { return -0.2 - std::pow(f, 3.0); }, -27.2, 3.0},
        {"nearly flat start then stiffening", [](double f) { return 1e-3 * f + std::pow(f, 6.0); }, 64.002, 2.0},
    };
    for (const Case& c : cases) {
        EQSEST = EqsEst{};
        EQSEST.EQSDTGT = c.target;
        int solutions = 0;
        bool reached = false;
        double last = 0.0;
        while (solutions < 10 && !reached) {
            if (EQSEST.EQSNH == 1 && EQSEST.EQSNX == 0) {
                EQSEST.EQSFAC = 1.0;
            } else {
                TGTFACT();
                ASSERT_EQ(EQSEST.EQSFLAT, 0) << c.what << " after " << solutions;
            }
            ++solutions;
            last = EQSEST.EQSFAC;
            const double d = c.d(last);
            if (std::isnan(d)) {
                EQSEST.EQSXF(++EQSEST.EQSNX) = last;
                continue;
            }
            reached = std::fabs(d - c.target) <= 0.01 * std::fabs(c.target);
            ++EQSEST.EQSNH;
            EQSEST.EQSHD(EQSEST.EQSNH) = d;
            EQSEST.EQSHF(EQSEST.EQSNH) = last;
        }
        EXPECT_TRUE(reached) << c.what << ": factor " << last << " after " << solutions;
        EXPECT_NEAR(last, c.fstar, 0.01 * c.fstar) << c.what;
    }
}

// Which solution came closest, and whether the target lies past all that carried their load.
TEST(TargetFactor, ClosestSolutionAndATargetBeyondReach) {
    struct Case {
        std::vector<std::pair<double, double>> history;
        int failures;
        double target;
        int closest;
        bool beyond;
    };
    const Case cases[] = {
        {{{0.0, 0.0}, {0.004, 1.0}, {0.1, 11.0}}, 1, 0.25, 3, true},
        {{{0.0, 0.0}, {0.004, 1.0}, {0.1, 11.0}}, 0, 0.25, 3, false},  // not reached, but nothing failed
        {{{0.0, 0.0}, {0.1, 1.0}, {0.3, 2.0}}, 1, 0.25, 3, false},     // bracketed: within reach
        {{{0.0, 0.0}, {-0.1, 1.0}}, 2, -0.25, 2, true},                 // the same in the negative sense
        {{}, 1, 0.25, 0, false},
    };
    for (const Case& c : cases) {
        startSearch(c.history);
        EQSEST.EQSNX = c.failures;
        EQSEST.EQSDTGT = c.target;
        EXPECT_EQ(closestPair(), c.closest) << c.target << " " << c.failures;
        EXPECT_EQ(targetBeyondReach(), c.beyond) << c.target << " " << c.failures;
    }
}

// The test of a solution against its target: within the tolerance the point is accepted, outside it
// goes on, the closing solution is kept whatever its error, a target of zero is kept with a warning,
// and a tested or closing solution that stopped short of its load is set aside as failed; a level point
// that stopped short goes on to its pass, whose completion line gives the share of its load reached.
TEST(TargetTest, ToleranceLastSolutionAZeroTargetAndAShortSolution) {
    WorkDir dir;
    ASSERT_TRUE(io::unit(RUNTIME_UNIT).open((dir / "rt.txt").string(), io::Mode::Write));
    struct Case {
        int state;
        double target, computed, reached;
        bool missed;
        int after;
        const char* status;
        const char* completion;  // the completion line of a solution that goes on to its pass
    };
    const Case cases[] = {
        {EST_TEST, 0.010, 0.01005, 1.0, false, EST_ACCEPTED, "", "    1 ANALYSIS COMPLETED"},  // 0.5 % within 1 %
        {EST_TEST, 0.010, 0.0102, 1.0, true, EST_TEST, "    10 ANALYSIS COMPLETED", ""},  // 2 % outside
        {EST_LAST, 0.010, 0.0102, 1.0, false, EST_LAST, "", "    1 ANALYSIS COMPLETED"},
        {EST_LEVEL, 0.0, 0.0102, 1.0, false, EST_ACCEPTED, "", "    1 ANALYSIS COMPLETED"},
        {EST_TEST, 0.0, 0.0003, 1.0, false, EST_ACCEPTED, "", "    1 ANALYSIS COMPLETED"},
        {EST_LAST, 0.0, 0.0003, 1.0, false, EST_LAST, "", "    1 ANALYSIS COMPLETED"},
        // Within the tolerance, but at 68.75 % of its load: not the factor's displacement.
        {EST_TEST, 0.010, 0.01005, 0.6875, true, EST_FAILED, "    10 SOLUTION AT    68.75 % OF ITS LOAD, NOT USED", ""},
        {EST_LAST, 0.010, 0.0102, 0.5, true, EST_FAILED, "    10 SOLUTION AT    50.00 % OF ITS LOAD, NOT USED", ""},
        {EST_LEVEL, 0.0, 0.0102, 0.5, false, EST_ACCEPTED, "", "    2 SOLUTION AT    50.00 % OF ITS LOAD"},
    };
    for (const Case& c : cases) {
        EQSEST = EqsEst{};
        EQSEST.EQSSTATE = c.state;
        EQSEST.EQSDTGT = c.target;
        EQSEST.EQSTOL = 1.0;
        std::string status;
        EXPECT_EQ(targetMissed(c.computed, c.reached, status), c.missed) << c.state << " " << c.target;
        EXPECT_EQ(EQSEST.EQSSTATE, c.after) << c.state << " " << c.target;
        EXPECT_EQ(status, c.status) << c.state << " " << c.target << " " << c.reached;
        EXPECT_DOUBLE_EQ(EQSEST.EQSDCMP, c.computed);
        if (!c.missed) {
            EXPECT_EQ(estimationCompletedLine(), c.completion) << c.state << " " << c.reached;
        }
    }
    io::unit(RUNTIME_UNIT).close();
    const std::string rt = dir.read("rt.txt");
    EXPECT_NE(rt.find("ERROR(%):      2.0000"), std::string::npos) << rt;
    EXPECT_NE(rt.find(" CLOSEST SOLUTION, "), std::string::npos) << rt;
    // A displacement prints with its significant digits, however small.
    EXPECT_NE(rt.find("COMPUTED DEF.:   1.02000E-02 TARGET DEF.:   1.00000E-02"), std::string::npos) << rt;
    EXPECT_NE(rt.find("SOLUTION STOPPED AT    68.75 % OF ITS LOAD: NOT USED"), std::string::npos) << rt;
    EXPECT_NE(rt.find("TARGET DEFLECTION IS ZERO, ITS ERROR CANNOT BE MEASURED: THE SOLUTION IS KEPT"),
              std::string::npos)
        << rt;
    EXPECT_EQ(rt.find("NaN"), std::string::npos) << rt;
    EXPECT_EQ(rt.find("Inf"), std::string::npos) << rt;
}

// A failed solution of the target search says with code 10 that the search goes on from it; a level
// point keeps the line of its failure.
TEST(TargetTest, FailedSearchSolutionTakesCode10) {
    EXPECT_EQ(estimationFailureLine("    7 SINGULAR STIFFNESS MATRIX ", EST_TEST), "    10 SINGULAR STIFFNESS MATRIX ");
    EXPECT_EQ(estimationFailureLine("    6 NO CONVERGENCE ON PILES   ", EST_LAST), "    10 NO CONVERGENCE ON PILES   ");
    EXPECT_EQ(estimationFailureLine("    3 NO CONVERGENCE ON PILE CAP", EST_LEVEL), "    3 NO CONVERGENCE ON PILE CAP");
}

// The scratch file as the group solution writes it, read back: the head values, and each node's
// lateral secant stiffness times its tributary length (half an increment at the head and the tip); in
// three dimensions the stiffer of the two planes.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        resetAllBlocks();
        PILE.NPILES = 2;
        PILE.PSETNO(1) = 1;
        PILE.PSETNO(2) = 2;
        PILESET.NINC(1) = 3;
        PILESET.NINC(2) = 1;
        for (int p = 1; p <= 2; ++p) {
            const int n = PILESET.NINC(p);
            const double h = 2.5 * p;
            EQSSOL(1, p) = 100.0 * p;
            EQSSOL(2, p) = 1.0e5 * p;
            EQSSOL(3, p) = plane() ? h : 3.0e3 * p;
            EQSSOL(4, p) = h;
            for (int s = 4; s <= n + 4; ++s) {
                EQSSOL(4 + s, p) = (s - 4) * h;
                EQSSOL(111 + s, p) = 10.0 * s + p;
                EQSSOL(218 + s, p) = s == 5 ? 1.0e3 : 1.0;
            }
        }
    }
    virtual bool plane() const { return false; }
    void write() {
        io::Unit& u = io::unit(EQSTIFF_UNIT);
        ASSERT_TRUE(u.open((dir / "eqs.txt").string(), io::Mode::Write));
        u.line() << "LOAD CASE : " << io::I(5, 1);
        u.line() << "     * EQV. STIFFNESS MATRIX AT ORIGIN *";
        for (int i = 0; i < (plane() ? 3 : 6); ++i) u.line() << "     1.0 2.0 3.0";
        if (plane())
            EQSTF2D();
        else
            EQSTIFWR();
        u.close();
        ASSERT_TRUE(u.open((dir / "eqs.txt").string(), io::Mode::Read));
    }
    WorkDir dir;
};

TEST_F(Scratch, ThreeDimensionalTablesReadBack) {
    CTLIN.ANTYPE = 3;
    write();
    EQSTIFRD();
    EXPECT_FALSE(io::unit(EQSTIFF_UNIT).isOpen());
    EXPECT_DOUBLE_EQ(EQSRD.EQSPHEAD(2), 200.0);
    EXPECT_DOUBLE_EQ(EQSRD.EQSKAX(2), 2.0e5);
    EXPECT_DOUBLE_EQ(EQSRD.EQSKT(1), 3.0e3);
    // Pile 1: h = 2.5, nodes at slots 4..7; node slot 5 is stiffer in z.
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(1, 1), 41.0 * 1.25);
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(2, 1), 1.0e3 * 2.5);
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(3, 1), 61.0 * 2.5);
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(4, 1), 71.0 * 1.25);
    // Pile 2: one increment of 5.0, two nodes of half an increment each.
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(1, 2), 42.0 * 2.5);
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(2, 2), 1.0e3 * 2.5);
    double values[4] = {};
    PNODVAL(1, values);
    EXPECT_DOUBLE_EQ(values[3], 71.0 * 1.25);
}

class PlaneScratch : public Scratch {
    bool plane() const override { return true; }
};

TEST_F(PlaneScratch, PlaneTablesReadBack) {
    CTLIN.ANTYPE = 2;
    write();
    EQSTIFRD();
    EXPECT_DOUBLE_EQ(EQSRD.EQSKAX(1), 1.0e5);
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(2, 1), 51.0 * 2.5);  // the y value: the plane has no other
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(2, 2), 52.0 * 2.5);
}

// A stiffness of 1e100 or more is printed with its three-digit exponent in place of the letter
// (1.00000000+120) and reads back as written: 1e120 over a full increment of 2.5.
TEST_F(Scratch, AValueWithAThreeDigitExponentReadsBack) {
    CTLIN.ANTYPE = 3;
    EQSSOL(111 + 6, 1) = 1.0e120;
    write();
    EXPECT_NE(dir.read("eqs.txt").find("1.00000000+120"), std::string::npos) << dir.read("eqs.txt");
    EQSTIFRD();
    EXPECT_DOUBLE_EQ(EQSRD.EQSSPRING(3, 1), 1.0e120 * 2.5);
}

// A scratch file that does not hold what was written ends the run with its own status.
TEST_F(Scratch, AShortOrDamagedFileEndsTheRun) {
    CTLIN.ANTYPE = 3;
    write();
    io::unit(EQSTIFF_UNIT).close();
    std::string text = dir.read("eqs.txt");
    for (const std::string& damaged : {text.substr(0, text.size() / 2), text.substr(0, text.rfind("*")) + "* x\n 1.0 abc 2.0\n"}) {
        dir.write("eqs.txt", damaged);
        ASSERT_TRUE(io::unit(EQSTIFF_UNIT).open((dir / "eqs.txt").string(), io::Mode::Read));
        try {
            EQSTIFRD();
            ADD_FAILURE() << "read past what was written";
        } catch (const FileFault& f) {
            EXPECT_EQ(f.code(), ST_SCRATCHREAD);
            EXPECT_NE(std::string(f.what()).find("equivalent stiffness scratch file"), std::string::npos);
        }
        io::unit(EQSTIFF_UNIT).close();
    }
}

}  // namespace
}  // namespace kaldo::test
