// The slab program from its input text: reading and refusals, the checks, the stepping with its cuts,
// and slabs on pile springs against statics and beam theory.
#include <gtest/gtest.h>

#include <cmath>

#include "flexcap/slabmesh.h"
#include "group/balance.h"
#include "services/status.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

// The slab program run on a text, its files in a scratch folder.
struct SlabRun {
    WorkDir dir;
    slab::Outcome out;

    // longest bounds the text's lines as the slab input file's are bounded (0: no bound); balanced is the
    // rule of balance of the settled states (none: they stand as they are).
    slab::Outcome run(const std::string& text, slab::PileLink& piles, std::size_t longest = 0,
                      const slab::BalanceRule& balanced = {}) {
        slab::Files f;
        f.listing.open((dir / "s.lst").string(), io::Mode::Write);
        f.results.open((dir / "s.res").string(), io::Mode::Write);
        f.convergence.open((dir / "s.cnv").string(), io::Mode::Write);
        f.trace.open((dir / "s.trc").string(), io::Mode::Write);
        io::StringSource in(text, longest);
        out = slab::runSlab(in, f, piles, balanced);
        return out;
    }
    std::string listing() const { return dir.read("s.lst"); }
    std::string results() const { return dir.read("s.res"); }
    std::string convergence() const { return dir.read("s.cnv"); }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos) e = text.size();
        out.push_back(text.substr(p, e - p));
        p = e + 1;
    }
    return out;
}

// A 2 x 1 strip of 8-node elements, 4 x 2, on four pile points at its corners, loaded at its centre.
slab::Model strip() {
    slab::Model m = rectMesh(8, 2, 1, 4.0, 2.0, 1.0e6, 0.2, 0.3);
    m.c.KPILE = 1;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 2.0}, {4.0, 2.0}}) addPoint(m.piles, x, y);
    addPoint(m.clod, 2.0, 1.0, {0.0, 0.0, 100.0, 0.0, 0.0, 0.0});
    return m;
}

TEST(SlabInput, ASmallModelIsReadEchoedAndItsFrontCounted) {
    slab::Model m = rectMesh(8, 1, 1, 2.0, 2.0, 3.0e4, 0.2, 0.5);
    m.c.KPILE = 1;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.0, 2.0}}) addPoint(m.piles, x, y);
    addPoint(m.clod, 1.0, 1.0, {0.0, 0.0, 8.0, 0.0, 0.0, 0.0});
    SpringPiles piles;
    piles.k = {1e5, 1e5, 1e5, 1e5, 1e5, 1e5};
    SlabRun r;
    r.run(slabText(m, "ONE ELEMENT"), piles);
    ASSERT_EQ(r.out.status, 0) << r.out.message;
    const std::vector<std::string> l = lines(r.listing());
    ASSERT_GT(l.size(), 30u);
    EXPECT_EQ(l[0], "ONE ELEMENT" + std::string(61, ' '));
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3], " NPOIN =   8     NELEM =   1     NVFIX =   0     NCASE =   1     NTYPE =   0     NNODE =   8     "
                    "NDOFN =   6");
    EXPECT_EQ(l[5], " NMATS =   1     NPROP =   3     NGAUS =   2     NDIME =   2     NSTRE =   8     NEVAB =  48");
    EXPECT_EQ(l[7], " NNLOD =   0     NNSTI =   0     NDLOD =   0     NDSTI =   0     NCLOD =   1     NCSTI =   0 NCTSTI =   4");
    EXPECT_EQ(l[9], "    DT =    1.0000      TINI =    0.0000     TEND  =    1.0000     DTMIN =    0.1000     MAXITER =   10");
    EXPECT_EQ(l[12], " ELEMENT   PROPERTY      NODE NUMBERS");
    EXPECT_EQ(l[13], "       1       1       1       2       3       4       5       6       7       8");
    const std::string text = r.listing();
    EXPECT_NE(text.find("\n MAXIMUM FRONTWIDTH ENCOUNTERED =   48\n"), std::string::npos);
    EXPECT_NE(text.find("\n CONCENTRATED LOADS\n     X        Y            VALUES\n     1.0000    1.0000    0.00000E+00"),
              std::string::npos);
    // Four equal piles under a central load share it equally.
    EXPECT_TRUE(r.out.reachedEnd);
    EXPECT_EQ(r.out.steps, 1);
}

struct Refusal {
    const char* name;
    std::function<void(slab::Model&)> spoil;
    std::function<void(std::string&)> spoilText;
    int status;
    const char* message;
};

TEST(SlabInput, RecordsOutsideTheModelAreRefusedWithTheirStatusAndMessage) {
    auto replaceLine = [](std::string& t, int line, const std::string& with) {
        std::vector<std::string> l = lines(t);
        l[static_cast<size_t>(line - 1)] = with;
        t.clear();
        for (const auto& x : l) t += x + "\n";
    };
    const Refusal cases[] = {
        {"element index", {}, [&](std::string& t) { replaceLine(t, 4, "3 1 1 1 3 13 11 2 8 12 7"); }, ST_INDEX, "ELEMENT 3 OUTSIDE 1 TO 2"},
        {"node of an element", {}, [&](std::string& t) { replaceLine(t, 4, "1 1 1 1 3 13 11 2 8 12 99"); }, ST_INDEX, "NODE 99 OUTSIDE 1 TO 13"},
        {"material of an element", {}, [&](std::string& t) { replaceLine(t, 4, "1 1 2 1 3 13 11 2 8 12 7"); }, ST_INDEX, "MATERIAL 2 OUTSIDE 1 TO 1"},
        {"nodal load", [](slab::Model& m) {
             m.nlod.number = {14};
             m.nlod.value = {{}};
         }, {}, ST_INDEX, "NODE 14 OUTSIDE 1 TO 13"},
        {"edge side", [](slab::Model& m) {
             m.elod.element = {1};
             m.elod.side = {5};
             m.elod.dof = {3};
             m.elod.value = {{1, 1, 1}};
         }, {}, ST_INDEX, "SIDE 5 OUTSIDE 1 TO 4"},
        {"element of 7 nodes", {}, [&](std::string& t) { replaceLine(t, 2, "13 2 1 7 2 0 0 0 0 0 1 0 0 0 4 1"); }, ST_BADVALUE, "ELEMENTS OF 7 NODES"},
        {"zero time increment", [](slab::Model& m) { m.c.DT = 0.0; }, {}, ST_BADVALUE, "DT AND DTMIN ABOVE 0"},
        {"negative minimum increment", [](slab::Model& m) { m.c.DTMIN = -0.1; }, {}, ST_BADVALUE, "DT AND DTMIN ABOVE 0"},
        {"zero thickness", [](slab::Model& m) { m.mprop[0][2] = 0.0; }, {}, ST_BADVALUE, "0.00000E+00: IT MUST BE ABOVE 0"},
        {"load off the slab", [](slab::Model& m) { m.clod.point[0] = {5.0, 1.0}; }, {}, ST_BADVALUE, "CONCENTRATED LOAD 1 AT X =      5.0000"},
        {"pile off the slab", [](slab::Model& m) { m.piles.point[3] = {4.0, 2.5}; }, {}, ST_BADVALUE, "PILE POINT 4 AT X ="},
        {"text for a number", {}, [&](std::string& t) { replaceLine(t, 3, "1.0 0.0 1.0 x 10 0"); }, ST_MALFORMED, "SLAB INPUT FILE"},
        {"file ends early", {}, [&](std::string& t) { t = t.substr(0, t.find("\n1 1 0 0") + 1); }, ST_EARLYEND, "SLAB INPUT FILE"},
    };
    for (const Refusal& c : cases) {
        slab::Model m = strip();
        if (c.spoil) c.spoil(m);
        std::string text = slabText(m);
        if (c.spoilText) c.spoilText(text);
        SpringPiles piles;
        piles.k = {1e5, 1e5, 1e5, 1e5, 1e5, 1e5};
        SlabRun r;
        r.run(text, piles);
        EXPECT_EQ(r.out.status, c.status) << c.name << ": " << r.out.message;
        EXPECT_NE(r.out.message.find(c.message), std::string::npos) << c.name << ": " << r.out.message;
        EXPECT_NE(r.listing().find(" *** THE SLAB ANALYSIS STOPPED: " + r.out.message), std::string::npos) << c.name;
        EXPECT_EQ(piles.calls, 0) << c.name;
    }
}

TEST(SlabInput, TheChecksDiagnoseTheModelAndListTheRemainingRecords) {
    // The control record: 10 nodes per element and no Gauss points.
    {
        slab::Model m = strip();
        std::string text = slabText(m);
        text.replace(text.find("13 2 1 8 2"), 10, "13 2 1 10 0");
        SpringPiles piles;
        SlabRun r;
        r.run(text, piles);
        EXPECT_EQ(r.out.status, ST_BADVALUE);
        const std::string l = r.listing();
        EXPECT_NE(l.find("\n\n *** DIAGNOSIS BY CHECK1, ERROR  6\n\n\n *** DIAGNOSIS BY CHECK1, ERROR 10\n"), std::string::npos) << l;
        // Reading stopped after the time record: the element records follow.
        EXPECT_NE(l.find("\n\n NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS\n\n     " + lines(text)[3] + "\n"),
                  std::string::npos)
            << l;
        EXPECT_NE(r.convergence().find(" *** DIAGNOSIS BY CHECK1, ERROR  6"), std::string::npos);
    }
    // The same, with a line over the bound of the file's lines among the remaining records: the listing
    // stops there and says so; the checks' diagnosis stands.
    {
        slab::Model m = strip();
        std::string text = slabText(m);
        text.replace(text.find("13 2 1 8 2"), 10, "13 2 1 10 0");
        std::vector<std::string> l = lines(text);
        l[4] += std::string(65537 - l[4].size(), ' ');
        text.clear();
        for (const std::string& x : l) text += x + "\n";
        SpringPiles piles;
        SlabRun r;
        r.run(text, piles, 65536);
        EXPECT_EQ(r.out.status, ST_BADVALUE) << r.out.message;
        EXPECT_NE(r.listing().find("\n     " + l[3] + "\n     (LINE 5 IS LONGER THAN 65536 CHARACTERS: THE LISTING STOPS "
                                   "HERE)\n"),
                  std::string::npos)
            << r.listing().substr(0, 4000);
    }
    // The whole model: two nodes at one place and a node no element uses.
    {
        slab::Model m = strip();
        // A 14th node that no element uses, at the place of node 1.
        m.coord.push_back({0.0, 0.0});
        m.nlabel.push_back(14);
        m.c.NPOIN = 14;
        const std::string text = slabText(m);
        SpringPiles piles;
        SlabRun r;
        r.run(text, piles);
        EXPECT_EQ(r.out.status, ST_BADVALUE) << r.out.message;
        const std::string l = r.listing();
        EXPECT_NE(l.find("\n CHECK WHY NODE  14 NEVER APPEARS\n"), std::string::npos) << l;
        EXPECT_NE(l.find("\n *** DIAGNOSIS BY CHECK2, ERROR 13       ASSOCIATED NUMBER    1\n"), std::string::npos) << l;
        EXPECT_NE(l.find("\n *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1\n"), std::string::npos) << l;
        EXPECT_EQ(l.find("ERROR 19"), std::string::npos);
    }
}

// Stiff piles under a slab much stiffer than they are: the slab moves as a rigid body and each pile
// takes the share of the load that statics gives it.
TEST(SlabRun, AStiffSlabOnPileSpringsSharesTheLoadByStatics) {
    slab::Model m = strip();
    m.mprop[0][0] = 1.0e12;
    // An eccentric load: 100 down (the slab's -z) at (3, 1.5) and reactions by the lever rule in both
    // directions.
    m.clod.point[0] = {3.0, 1.5};
    m.clod.value[0] = {0.0, 0.0, -100.0, 0.0, 0.0, 0.0};
    // Translation springs only: the piles carry the load by their axial forces alone.
    SpringPiles piles;
    piles.k = {1e3, 1e3, 1e3, 0.0, 0.0, 0.0};
    SlabRun r;
    r.run(slabText(m), piles);
    ASSERT_EQ(r.out.status, 0) << r.out.message;
    // Pile reactions in the group's axes, from the listing of the final evaluation: the vertical (X,
    // downward) component on the second line of each pile.
    const std::string l = r.listing();
    const size_t at = l.find("PILE HEAD DISPLACEMENTS AND REACTIONS");
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> rows = lines(l.substr(at));
    // A rigid slab on equal springs tilts in a plane, so the pile reactions are those of a rigid cap:
    // R = P (1/4 + e_x x / sum x^2 + e_y y / sum y^2).
    const double ex = 1.0, ey = 0.5;
    const double px[4] = {-2, 2, -2, 2}, py[4] = {-1, -1, 1, 1};
    for (int p = 0; p < 4; ++p) {
        std::istringstream f(rows[static_cast<size_t>(4 + 2 * p)]);
        double F1 = 0.0;
        f >> F1;
        const double share = 100.0 * (0.25 + ex * px[p] / 16.0 + ey * py[p] / 4.0);
        EXPECT_NEAR(F1, share, 1e-4 * 100.0) << "pile " << p + 1;
    }
}

// A slender strip on two stiff piles at its ends, loaded at mid-span: it bends as a simply supported
// beam, so its centre sags below the piles by P L^3 / 48 EI plus the shear term P L / 4 kGA.
TEST(SlabRun, AFlexibleStripSagsBetweenItsPilesAsABeam) {
    const double L = 10.0, b = 1.0, h = 0.5, E = 1.0e6, P = 50.0;
    slab::Model m = rectMesh(8, 10, 1, L, b, E, 0.0, h);
    m.c.KPILE = 1;
    addPoint(m.piles, 0.0, b / 2);
    addPoint(m.piles, L, b / 2);
    addPoint(m.clod, L / 2, b / 2, {0.0, 0.0, P, 0.0, 0.0, 0.0});
    // Rigid against every movement but the turn about the strip's width (a pinned support): the slab's
    // slope along x is the turn about the group's Y, the pile head's fifth freedom.
    SpringPiles piles;
    piles.k = {1e9, 1e9, 1e9, 1e9, 0.0, 1e9};
    SlabRun r;
    r.run(slabText(m), piles);
    ASSERT_EQ(r.out.status, 0) << r.out.message;
    // The centre's z displacement from the result file (node line of the node at (5, 0.5)).
    const int centre = nodeNear(m, L / 2, b / 2);
    const std::vector<std::string> res = lines(r.results());
    double w = 0.0;
    for (const auto& line : res) {
        std::istringstream f(line);
        int n = 0;
        double ux, uy, uz;
        if ((f >> n >> ux >> uy >> uz) && n == centre && line.size() > 100) w = uz;
    }
    const double I = b * h * h * h / 12.0;
    const double kGA = E * h * b / 2.4000000953674316;
    const double expected = P * L * L * L / (48.0 * E * I) + P * L / (4.0 * kGA);
    EXPECT_NEAR(w, expected, 0.02 * expected) << "sag of the strip";
}

// Piles that soften: a step that needs more iterations than allowed is cut, and a cut below the minimum
// increment ends the analysis short of its end time, which the outcome and the files say.
struct SofteningPiles : slab::PileLink {
    double k = 1e4, d0 = 1e-3;
    void stiffness(int, const Vec6& d, Mat6& K, int&) override {
        K.fill(0.0);
        for (int i = 0; i < 6; ++i) {
            const double x = std::abs(d[static_cast<size_t>(i)]) / d0;
            K[static_cast<size_t>(i + 6 * i)] = -k / ((1 + x) * (1 + x));
        }
    }
    void forces(int, const Vec6& d, Vec6& F, int&) override {
        for (int i = 0; i < 6; ++i) {
            const double v = d[static_cast<size_t>(i)];
            F[static_cast<size_t>(i)] = -k * v / (1 + std::abs(v) / d0);
        }
    }
};

TEST(SlabRun, StepsAreCutAndAStepBelowTheMinimumEndsTheAnalysisShort) {
    slab::Model m = strip();
    m.c.DT = 0.5;
    m.c.DTMIN = 0.01;
    m.c.MAXITER = 2;
    SofteningPiles piles;
    // The piles can carry at most k d0 = 10 each: 100 on four piles exceeds what they hold.
    SlabRun r;
    r.run(slabText(m), piles);
    ASSERT_EQ(r.out.status, 0) << r.out.message;
    EXPECT_FALSE(r.out.reachedEnd);
    EXPECT_LT(r.out.lastTime, 0.4);
    // The share of the load reached is the last converged time's (TINI 0, TEND 1).
    EXPECT_EQ(r.out.level, r.out.lastTime);
    const std::string c = r.convergence();
    EXPECT_NE(c.find("\nerror, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED\n"), std::string::npos);
    EXPECT_NE(c.find("THE SLAB ANALYSIS STOPPED SHORT"), std::string::npos);
    EXPECT_NE(r.listing().find("THE SLAB ANALYSIS STOPPED SHORT"), std::string::npos);
    // The result file holds the converged steps, numbered without gaps, and ends with its end line.
    const std::vector<std::string> res = lines(r.results());
    int steps = 0;
    for (const auto& l : res)
        if (l.rfind("STEP    ", 0) == 0) {
            EXPECT_EQ(l, "STEP" + io::fmtI(8, ++steps));
        }
    EXPECT_EQ(steps, r.out.steps);
    EXPECT_EQ(res.back(), "END_STEP_DATA");
}

// Piles whose head forces are resolved only to a step q of the head movement, as piles that close their
// deflections to a tolerance: the translations meet the force k q round(d / q), a staircase whose
// treads rise by k q, with the tangent k of its mean slope; the turns are linear.
struct StaircasePiles : slab::PileLink {
    double k = 1e4, q = 1e-5;
    Resolution declared{};
    void stiffness(int, const Vec6&, Mat6& K, int&) override {
        K.fill(0.0);
        for (int i = 0; i < 6; ++i) K[static_cast<size_t>(i + 6 * i)] = -k;
    }
    void forces(int, const Vec6& d, Vec6& F, int&) override {
        for (int i = 0; i < 6; ++i) {
            const double v = d[static_cast<size_t>(i)];
            F[static_cast<size_t>(i)] = i < 3 ? -k * q * std::round(v / q) : -k * v;
        }
    }
    Resolution resolution(int) const override { return declared; }
};

// A central load that puts each of the four piles half-way up a tread (25.05 = 250.5 k q) has no exact
// balance: the iteration steps back and forth across the tread's edge by half a tread, and a cut step
// meets another edge. Piles that say how finely they resolve their forces end the iteration there, and
// the analysis reaches its end with the piles carrying the load to within a tread each; piles that claim
// exact forces leave it stopped short at the minimum increment.
TEST(SlabRun, IterationsEndWhereThePilesStopResolvingTheirForces) {
    struct Case {
        const char* name;
        slab::PileLink::Resolution resolution;
        bool reachesEnd;
    };
    const Case cases[] = {
        {"resolved to a tread", {1e-5, 1e-5}, true},
        {"claimed exact", {0.0, 0.0}, false},
        {"resolved ten times finer than a tread", {1e-6, 1e-6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slab::Model m = strip();
        m.mprop[0][0] = 1.0e12;
        m.clod.value[0] = {0.0, 0.0, 100.2, 0.0, 0.0, 0.0};
        StaircasePiles piles;
        piles.declared = c.resolution;
        SlabRun r;
        r.run(slabText(m), piles);
        ASSERT_EQ(r.out.status, 0) << r.out.message;
        EXPECT_EQ(r.out.reachedEnd, c.reachesEnd) << r.convergence();
        if (!c.reachesEnd) {
            EXPECT_LT(r.out.level, 1.0);
            continue;
        }
        EXPECT_EQ(r.out.level, 1.0);
        EXPECT_NE(r.convergence().find("THE PILE HEADS MOVED LESS THAN THE PILES RESOLVE: CONVERGED"), std::string::npos);
        // The vertical reactions (the group's X) from the final evaluation: the load, to a tread k q of
        // each pile.
        const std::string l = r.listing();
        const std::vector<std::string> rows = lines(l.substr(l.find("PILE HEAD DISPLACEMENTS AND REACTIONS")));
        double sum = 0.0;
        for (int p = 0; p < 4; ++p) {
            std::istringstream f(rows[static_cast<size_t>(4 + 2 * p)]);
            double F1 = 0.0;
            f >> F1;
            sum += F1;
        }
        EXPECT_NEAR(sum, -100.2, 4 * piles.k * piles.q);
    }
}

TEST(SlabRun, TheLastStepEndsExactlyAtTheEndTime) {
    slab::Model m = strip();
    m.c.DT = 0.3;
    SpringPiles piles;
    piles.k = {1e5, 1e5, 1e5, 1e5, 1e5, 1e5};
    SlabRun r;
    r.run(slabText(m), piles);
    ASSERT_EQ(r.out.status, 0) << r.out.message;
    EXPECT_TRUE(r.out.reachedEnd);
    EXPECT_EQ(r.out.steps, 4);
    EXPECT_EQ(r.out.lastTime, 1.0);
    const std::string l = r.listing();
    EXPECT_NE(l.find("   STEP =    4   TIME =    1.0000\n"), std::string::npos);
    // Linear piles: every step converges in its second iteration.
    EXPECT_EQ(r.out.iterations, 8);
}

TEST(SlabRun, AFirstIncrementBeyondTheEndTimeRunsNoStep) {
    slab::Model m = strip();
    m.c.DT = 1.5;
    SpringPiles piles;
    SlabRun r;
    r.run(slabText(m), piles);
    ASSERT_EQ(r.out.status, 0) << r.out.message;
    EXPECT_EQ(r.out.steps, 0);
    EXPECT_EQ(r.results(), "END_STEP_DATA\n");
    EXPECT_EQ(piles.calls, 0);
}

}  // namespace
}  // namespace kaldo::test

namespace kaldo::test {
namespace {

// The group solution's rule of balance, as the engine hands it to the slab analysis.
const slab::BalanceRule GROUP_RULE = [](double imbalance, double load, double tolerance) {
    return group::balancedIterate(imbalance, load, tolerance);
};

// The staircase piles of a coarse tread (k q = 10 a pile) under a central load of 105 on a stiff strip:
// the four piles move alike and carry 40 n together (80 or 120 about the load), never within 1 % of it.
// The iterations settle where the heads move less than a tread; without a rule of balance that state
// stands, with the group's rule it is no converged state: the step goes on, is cut, and the analysis
// stops short of its end.
TEST(SlabRun, ASettledStateOutOfBalanceDoesNotStand) {
    for (const bool judged : {false, true}) {
        SCOPED_TRACE(judged ? "with the rule of balance" : "without a rule");
        slab::Model m = strip();
        m.mprop[0][0] = 1.0e12;
        m.clod.value[0] = {0.0, 0.0, 105.0, 0.0, 0.0, 0.0};
        StaircasePiles piles;
        piles.q = 1e-3;
        piles.declared = {1e-3, 1e-3};
        SlabRun r;
        const slab::Outcome out = r.run(slabText(m), piles, 0, judged ? GROUP_RULE : slab::BalanceRule{});
        ASSERT_EQ(out.status, 0) << out.message;
        EXPECT_EQ(out.reachedEnd, !judged) << r.convergence();
        if (judged) {
            EXPECT_LT(out.level, 1.0);
            // 80 or 120 against 105: a miss of at least 15 in 105.
            EXPECT_GE(out.missedShare, 15.0 / 105.0 - 1e-9);
            EXPECT_NE(r.convergence().find("THE PILE FORCES MISS THE LOAD BY"), std::string::npos);
        }
    }
}

// The fine staircase (k q = 0.1 a pile) under 100.2: the settled state misses by at most four treads,
// 0.4 % of the load, within the rule: the analysis reaches its end as without a rule.
TEST(SlabRun, ASettledStateWithinThePilesResolutionStands) {
    slab::Model m = strip();
    m.mprop[0][0] = 1.0e12;
    m.clod.value[0] = {0.0, 0.0, 100.2, 0.0, 0.0, 0.0};
    StaircasePiles piles;
    piles.declared = {1e-5, 1e-5};
    SlabRun r;
    const slab::Outcome out = r.run(slabText(m), piles, 0, GROUP_RULE);
    ASSERT_EQ(out.status, 0) << out.message;
    EXPECT_TRUE(out.reachedEnd);
    EXPECT_EQ(out.level, 1.0);
}

// Piles that carry k d up to a settlement d0 and nothing beyond it (past the bearing end of their
// curves), laterally and in their turns linear springs.
struct CappedPiles : slab::PileLink {
    double k = 1e3, d0 = 0.02;
    bool past(const Vec6& d) const { return std::abs(d[0]) > d0; }
    void stiffness(int, const Vec6& d, Mat6& K, int&) override {
        K.fill(0.0);
        for (int i = 0; i < 6; ++i) K[static_cast<size_t>(i + 6 * i)] = -k;
        if (past(d)) K[0] = 0.0;
    }
    void forces(int, const Vec6& d, Vec6& F, int&) override {
        for (int i = 0; i < 6; ++i) F[static_cast<size_t>(i)] = -k * d[static_cast<size_t>(i)];
        if (past(d)) F[0] = 0.0;
    }
    const char* pastItsCurves(int, const Vec6& d) override { return past(d) ? "BEARING" : nullptr; }
};

// The strip carrying 100 down at its centre on four such piles of capacity k d0 = 20 each (80 together;
// by symmetry each pile carries a quarter of the load). Steps of 0.5: the step to 0.5 converges (12.5 a pile); the full load does not: its first increment settles
// the piles by 0.025, past their ends, where they hold the strip no more and the tangent has a zero pivot.
// That fails the attempt (it ended the analysis with status 14): the step is cut to 0.75 (18.75 a pile,
// converged), the full load fails again, 0.875 (21.9 a pile) fails, and the next cut, 0.0625, is below
// the minimum of 0.1. The analysis stops short at 0.75 with the four piles past their bearing ends.
TEST(SlabRun, PilesThatLoseTheirHoldFailTheStepNotTheAnalysis) {
    slab::Model m = strip();
    m.c.DT = 0.5;
    m.c.DTMIN = 0.1;
    m.clod.value[0] = {0.0, 0.0, -100.0, 0.0, 0.0, 0.0};
    CappedPiles piles;
    SlabRun r;
    r.run(slabText(m), piles);
    ASSERT_EQ(r.out.status, 0) << r.out.message;
    EXPECT_FALSE(r.out.reachedEnd);
    EXPECT_EQ(r.out.steps, 2) << r.convergence();
    EXPECT_DOUBLE_EQ(r.out.level, 0.75);
    EXPECT_TRUE(r.out.lostHold);
    ASSERT_EQ(r.out.failedPiles.size(), 4u);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(r.out.failedPiles[static_cast<size_t>(p)].pile, p + 1);
        EXPECT_EQ(r.out.failedPiles[static_cast<size_t>(p)].end, "BEARING");
    }
    EXPECT_NE(r.convergence().find("ZERO PIVOT"), std::string::npos);
    // The zero pivots of the trial states are no refusal of the model.
    EXPECT_EQ(r.listing().find("NEGATIVE OR ZERO PIVOT ENCOUNTERED"), std::string::npos);
}

// Piles whose lateral forces and moments follow their axial settlement, as a pile's do through the axial
// force it takes on at a swayed and turned head, while their axial force follows nothing but the
// settlement: linear, with a head stiffness that is not symmetric (the column of the settlement carries
// skew terms of c, in kN/m and kN m/m, beside the pile's own 1e5 axial and 3e4 lateral stiffness).
struct SkewPiles : slab::PileLink {
    double c = 0.0;
    Mat6 K() const {
        Mat6 k{};
        const double diag[6] = {1e5, 3e4, 3e4, 1e4, 1.3e5, 1.3e5};
        for (int i = 0; i < 6; ++i) k[static_cast<size_t>(i + 6 * i)] = -diag[i];
        k[1] = c;
        k[2] = -c;
        k[4] = 3.0 * c;
        k[5] = -3.0 * c;
        return k;
    }
    void stiffness(int, const Vec6&, Mat6& k, int&) override { k = K(); }
    void forces(int, const Vec6& d, Vec6& F, int&) override {
        const Mat6 k = K();
        F.fill(0.0);
        for (size_t i = 0; i < 6; ++i)
            for (size_t j = 0; j < 6; ++j) F[i] += k[i + 6 * j] * d[j];
    }
};

// A soft 4 m square plate (E = 1,000 kPa, 1 m thick: 2 x 2 elements of 8 nodes) on four such piles
// 0.5 m in from its corners, under 4,000 kN down and 150 kN along y at its centre. The problem is
// linear, so one state balances the load; the symmetric frontal solver read the upper triangle of the
// element matrices, which took the piles' stiffness between an earlier node and a later one but its
// transpose between the later and the earlier, and the iterations of the soft plate ran away from that
// state. Statics: the pile reactions carry the load, its moments about the centre included.
TEST(SlabRun, ASoftPlateOnPilesWithASkewHeadStiffnessReachesItsBalance) {
    for (const double c : {0.0, 400.0, 1200.0}) {
        SCOPED_TRACE("skew terms " + std::to_string(c));
        slab::Model m = rectMesh(8, 2, 2, 4.0, 4.0, 1000.0, 0.2, 1.0);
        m.c.KPILE = 1;
        m.c.DT = 0.5;
        m.c.DTMIN = 0.01;
        const double at[4][2] = {{0.5, 0.5}, {3.5, 0.5}, {0.5, 3.5}, {3.5, 3.5}};
        for (const auto& p : at) addPoint(m.piles, p[0], p[1]);
        addPoint(m.clod, 2.0, 2.0, {0.0, 150.0, -4000.0, 0.0, 0.0, 0.0});
        SkewPiles piles;
        piles.c = c;
        SlabRun r;
        const slab::Outcome out = r.run(slabText(m), piles, 0, GROUP_RULE);
        ASSERT_EQ(out.status, 0) << out.message;
        EXPECT_TRUE(out.reachedEnd) << r.convergence();
        // The reactions in the group's axes (X down along the plate's -z, Y along y, Z along x).
        const std::string l = r.listing();
        const size_t pos = l.find("PILE HEAD DISPLACEMENTS AND REACTIONS");
        ASSERT_NE(pos, std::string::npos);
        const std::vector<std::string> rows = lines(l.substr(pos));
        double F[3] = {0, 0, 0}, M[3] = {0, 0, 0};
        for (int p = 0; p < 4; ++p) {
            std::istringstream f(rows[static_cast<size_t>(4 + 2 * p)]);
            double v[6];
            for (double& x : v) f >> x;
            // The head in the group's axes about the plate's centre: Y = y - 2, Z = x - 2.
            const double Y = at[p][1] - 2.0, Z = at[p][0] - 2.0;
            for (int k = 0; k < 3; ++k) F[k] += v[k];
            M[0] += v[3] + Y * v[2] - Z * v[1];
            M[1] += v[4] + Z * v[0];
            M[2] += v[5] - Y * v[0];
        }
        EXPECT_NEAR(F[0], 4000.0, 0.01 * 4000.0);
        EXPECT_NEAR(F[1], 150.0, 0.01 * 4000.0);
        EXPECT_NEAR(F[2], 0.0, 0.01 * 4000.0);
        for (double v : M) EXPECT_NEAR(v, 0.0, 0.01 * 4000.0 * 2.0);
    }
}

}  // namespace
}  // namespace kaldo::test
