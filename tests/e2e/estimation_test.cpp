// End to end: the equivalent stiffness of a pile group at the cap origin on linear inputs, held against
// statics of the rigid cap and the closed form of a long beam on an elastic foundation; a battered
// pile's transform by hand; a target-deflection case; the matrix of a point times its displacement
// against its load, on nonlinear soil too; thread requests 1 and 8; the inputs a target-deflection case
// refuses.
//
// The inputs of tests/e2e/linear/estimation-*.inp use the elastic pile and soil of the other linear
// inputs (group_linear_test.cpp): D = 500 mm, EI = 2.0E5 kN-m2 about both axes, 20 m in 100 increments,
// elastic subgrade Es = k b = 10000 kN/m2 along the whole pile (heads 0.5 m below the ground), straight
// axial curve 100000 kN/m and torque curve 10000 kN-m/rad. A linear pile's secant stiffnesses are its
// stiffnesses, so the matrix at the origin is exact statics but for the discretisation of the lateral
// springs: beta = (Es / 4 EI)^(1/4) = 0.334 /m and beta h = 0.067, whose square (0.45 %) bounds the
// difference from the continuous beam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "io/format.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

constexpr double AXIAL_K = 1.0e5;    // kN/m
constexpr double TORSION_K = 1.0e4;  // kN-m/rad
constexpr double EI = 2.0e5;         // kN-m2
constexpr double ES = 1.0e4;         // kN/m2
constexpr double STEP = 0.2;         // m
// The matrices are read from the stiffness estimation log, printed with 5 significant digits.
constexpr double PRINTED = 1e-5;

struct Head {
    double beta, lateral, coupling, rotation, tolerance;
};
Head beamOnFoundation() {
    const double b = std::pow(ES / (4 * EI), 0.25);
    return {b, 4 * EI * b * b * b, 2 * EI * b * b, 2 * EI * b, std::pow(b * STEP, 2)};
}

std::string linearInput(const std::string& stem) { return WorkDir::readPath(fs::path(KALDO_LINEAR_DIR) / (stem + ".inp")); }

// The run's matrices in the order of its points, from the stiffness estimation log.
std::vector<std::vector<std::vector<double>>> matrices(const std::string& log, int n) {
    std::vector<std::vector<std::vector<double>>> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("* EQV. STIFFNESS MATRIX AT ORIGIN *") == std::string::npos) continue;
        std::vector<std::vector<double>> m;
        for (int i = 0; i < n && std::getline(in, line); ++i) {
            std::istringstream row(line);
            std::vector<double> r;
            double v;
            while (row >> v) r.push_back(v);
            EXPECT_EQ(r.size(), static_cast<std::size_t>(n)) << line;
            m.push_back(r);
        }
        out.push_back(m);
    }
    return out;
}

struct HostJob {
    WorkDir dir;
    HostOutcome host;
    std::string read(const std::string& ext) const { return dir.read("job" + ext); }
};

void run(HostJob& r, const std::string& input) {
    r.dir.write("job.inp", input);
    r.host = runHostIn(r.dir, "job.inp");
}

// Runs the linear input and returns its one matrix (n x n).
std::vector<std::vector<double>> onlyMatrix(HostJob& r, const std::string& stem, int n) {
    run(r, linearInput(stem));
    EXPECT_EQ(r.host.exit, 0) << r.host.out << r.read(".run");
    const auto K = matrices(r.read(".sel"), n);
    EXPECT_EQ(K.size(), 1u);
    return K.empty() ? std::vector<std::vector<double>>(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n))) : K[0];
}

void near(double got, double want, double rel, const std::string& what) {
    EXPECT_NEAR(got, want, rel * std::fabs(want) + 1e-6) << what;
}

// Four identical vertical piles at (Y, Z) = (+-1.5, +-1.5) m: vertical n k, lateral n times the head of a
// beam on an elastic foundation with its coupling to the rotations, torsion n (kt + k_lat r^2) and the
// overturning stiffness k sum z^2 + n k_rot.
// The terms of the 2 x 2 group's cap stiffness that hand statics and the beam on an elastic foundation
// give: axial, lateral, lateral with rotation, twist and rocking.
template <class Matrix>
void fourPilesByStatics(const Matrix& k) {
    const Head h = beamOnFoundation();
    const double n = 4, r2 = 1.5 * 1.5;
    near(k[0][0], n * AXIAL_K, PRINTED, "vertical");
    near(k[1][1], n * h.lateral, h.tolerance, "lateral Y");
    near(k[2][2], n * h.lateral, h.tolerance, "lateral Z");
    near(k[1][5], n * h.coupling, h.tolerance, "Y with rotation Z");
    near(k[3][3], n * (TORSION_K + h.lateral * 2 * r2), h.tolerance, "rotation X");
    near(k[5][5], AXIAL_K * n * r2 + n * h.rotation, h.tolerance, "rotation Z");
}

TEST(EquivalentStiffness, FourVerticalPilesMatchStatics) {
    HostJob r;
    const auto k = onlyMatrix(r, "estimation-2x2", 6);
    fourPilesByStatics(k);
    const Head h = beamOnFoundation();
    const double n = 4, r2 = 1.5 * 1.5;
    near(k[5][1], n * h.coupling, h.tolerance, "rotation Z with Y");
    near(k[2][4], -n * h.coupling, h.tolerance, "Z with rotation Y");
    near(k[4][4], AXIAL_K * n * r2 + n * h.rotation, h.tolerance, "rotation Y");
    // What symmetry makes zero.
    for (auto [i, j] : {std::pair{0, 1}, {0, 3}, {1, 2}, {1, 3}, {2, 5}, {3, 4}, {4, 5}})
        EXPECT_NEAR(k[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], 0.0, 1e-3) << i << "," << j;

    // The results, summary and pile results files show the same matrix; the pile results unconverted.
    EXPECT_NE(r.read(".out").find("* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), std::string::npos);
    EXPECT_NE(r.read(".sum").find("* EQV. STIFFNESS MATRIX AT ORIGIN *"), std::string::npos);
    EXPECT_NE(r.read(".pile").find("    1   N:    1  FACTOR :    1.0000"), std::string::npos);
    // The total load after the points is announced once on the runtime file.
    const std::string rt = r.read(".run");
    EXPECT_NE(rt.find("ANALYSIS DUE TO TOTAL LOAD"), std::string::npos);
    EXPECT_EQ(rt.find("ANALYSIS DUE TO TOTAL LOAD"), rt.rfind("ANALYSIS DUE TO TOTAL LOAD")) << rt;
    // The cap stiffness trace: the case, the point, the piles in order, each with its springs (the head
    // node's half increment: 10000 x 0.1).
    const std::string trace = r.read(".cpt");
    std::size_t at = 0;
    for (const char* piece : {"LOAD CASE=    1     NPOINTS=    1", "POINT=    1", "NPILES=    4", "PILE=    1     NNODES=  101",
                              " 1000.0\n", "PILE=    2", "PILE=    3", "PILE=    4"}) {
        at = trace.find(piece, at);
        ASSERT_NE(at, std::string::npos) << piece << "\n" << trace.substr(0, 400);
    }
}

// The same group with pinned heads: each head is the free head of the beam on an elastic foundation,
// 2 EI beta^3, with no coupling and no rotational stiffness of its own; a pinned head carries no
// torque either, so the group turns about X on the piles' lateral stiffness alone and about Y and Z on
// their axial stiffness alone.
TEST(EquivalentStiffness, PinnedHeadsReleaseTheirRotations) {
    std::string input = linearInput("estimation-2x2");
    const std::string fixed = "2 2 1 0 1 1 0 0 0 0";
    for (std::size_t at = input.find(fixed); at != std::string::npos; at = input.find(fixed, at))
        input.replace(at, 3, "1 1");
    HostJob r;
    run(r, input);
    ASSERT_EQ(r.host.exit, 0) << r.host.out << r.read(".run");
    const auto k = matrices(r.read(".sel"), 6).at(0);
    const Head h = beamOnFoundation();
    const double n = 4, r2 = 1.5 * 1.5, free = h.lateral / 2;
    near(k[0][0], n * AXIAL_K, PRINTED, "vertical");
    near(k[1][1], n * free, h.tolerance, "lateral Y");
    near(k[2][2], n * free, h.tolerance, "lateral Z");
    EXPECT_NEAR(k[1][5], 0.0, 1e-6 * n * h.coupling);
    EXPECT_NEAR(k[2][4], 0.0, 1e-6 * n * h.coupling);
    near(k[3][3], n * free * 2 * r2, h.tolerance, "rotation X");
    near(k[4][4], AXIAL_K * n * r2, h.tolerance, "rotation Y");
    near(k[5][5], AXIAL_K * n * r2, h.tolerance, "rotation Z");
}

// The plane twin: two rows of three piles at Y = +-1.5 m (a row's stiffness is three piles').
TEST(EquivalentStiffness, PlaneRowsMatchStatics) {
    HostJob r;
    const auto k = onlyMatrix(r, "estimation-plane-rows", 3);
    const Head h = beamOnFoundation();
    const double n = 6;
    near(k[0][0], n * AXIAL_K, PRINTED, "vertical");
    near(k[1][1], n * h.lateral, h.tolerance, "lateral");
    near(k[1][2], n * h.coupling, h.tolerance, "lateral with rotation");
    near(k[2][1], n * h.coupling, h.tolerance, "rotation with lateral");
    near(k[2][2], AXIAL_K * n * 1.5 * 1.5 + n * h.rotation, h.tolerance, "rotation");
    EXPECT_NEAR(k[0][1], 0.0, 1e-3);
    EXPECT_NEAR(k[0][2], 0.0, 1e-3);
}

// A group that does not move sideways keeps the lateral stiffness of its soil: under a purely vertical
// load no node deflects, and each takes the modulus the pile's iteration used (the elastic subgrade's
// Es), so the lateral and rocking terms are those of the laterally loaded group.
TEST(EquivalentStiffness, AGroupWithoutLateralLoadKeepsItsLateralStiffness) {
    std::string input = linearInput("estimation-2x2");
    const std::string load = "4000.0 100.0 50.0 80.0 60.0 40.0";
    ASSERT_NE(input.find(load), std::string::npos);
    input.replace(input.find(load), load.size(), "4000.0 0.0 0.0 0.0 0.0 0.0");
    HostJob r;
    run(r, input);
    ASSERT_EQ(r.host.exit, 0) << r.host.out << r.read(".run");
    const auto k = matrices(r.read(".sel"), 6).at(0);
    fourPilesByStatics(k);
    const Head h = beamOnFoundation();
    const double r2 = 1.5 * 1.5;

    // The plane rows under a vertical load alone, and under a lateral load alone on pinned heads (the
    // heads' axial stiffness is then the curve's slope where a pile has not settled).
    std::string plane = linearInput("estimation-plane-rows");
    const std::string planeLoad = "6000.0 150.0 90.0";
    ASSERT_NE(plane.find(planeLoad), std::string::npos);
    std::string vertical = plane;
    vertical.replace(vertical.find(planeLoad), planeLoad.size(), "6000.0 0.0 0.0");
    HostJob rv;
    run(rv, vertical);
    ASSERT_EQ(rv.host.exit, 0) << rv.host.out << rv.read(".run");
    const auto kv = matrices(rv.read(".sel"), 3).at(0);
    near(kv[1][1], 6 * h.lateral, h.tolerance, "plane lateral");
    near(kv[2][2], AXIAL_K * 6 * r2 + 6 * h.rotation, h.tolerance, "plane rotation");
    std::string lateral = plane;
    lateral.replace(lateral.find(planeLoad), planeLoad.size(), "0.0 150.0 0.0");
    HostJob rl;
    run(rl, lateral);
    ASSERT_EQ(rl.host.exit, 0) << rl.host.out << rl.read(".run");
    const auto kl = matrices(rl.read(".sel"), 3).at(0);
    near(kl[0][0], 6 * AXIAL_K, PRINTED, "plane vertical");
}

// One pile at the origin, vertical and then battered 10 degrees towards +Y (BETA 80): the battered
// pile's matrix is the vertical one turned by hand, K_b = T K_v T' with T turning the pile's axis
// (sin 80, cos 80, 0) and its first cross axis (-cos 80, sin 80, 0) into place, on both the forces and
// the moments. The soil is the same along both (uniform, the depths not adjusted for the batter), so the
// pile's own stiffness is the same.
TEST(EquivalentStiffness, BatteredPileIsTheVerticalOneTurned) {
    const std::string vertical = linearInput("estimation-single");
    std::string battered = vertical;
    const std::string from = "0.0 0.0 0.0 0.0 90.0 0.0 -0.5";
    ASSERT_NE(battered.find(from), std::string::npos);
    battered.replace(battered.find(from), from.size(), "0.0 0.0 0.0 0.0 80.0 0.0 -0.5");
    HostJob v, b;
    run(v, vertical);
    run(b, battered);
    ASSERT_EQ(v.host.exit, 0) << v.host.out;
    ASSERT_EQ(b.host.exit, 0) << b.host.out;
    const auto Kv = matrices(v.read(".sel"), 6).at(0);
    const auto Kb = matrices(b.read(".sel"), 6).at(0);
    const double pi = std::acos(-1.0), s = std::sin(80 * pi / 180), c = std::cos(80 * pi / 180);
    const double R[3][3] = {{s, -c, 0}, {c, s, 0}, {0, 0, 1}};
    double T[6][6] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) T[i][j] = T[i + 3][j + 3] = R[i][j];
    double scale = 0.0;
    for (const auto& row : Kv)
        for (double x : row) scale = std::max(scale, std::fabs(x));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            double want = 0.0;
            for (int p = 0; p < 6; ++p)
                for (int q = 0; q < 6; ++q) want += T[i][p] * Kv[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)] * T[j][q];
            EXPECT_NEAR(Kb[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], want, 2 * PRINTED * scale) << i << "," << j;
        }
    // By hand: the vertical stiffness of the battered pile mixes its axial and lateral stiffnesses.
    near(Kb[0][0], s * s * Kv[0][0] + c * c * Kv[1][1], 2 * PRINTED, "battered vertical");
}

// The foundation stiffness values of a long-form case with one level: basis, controlled degree of
// freedom, the six targets, tolerance, iteration count, axial switch, single-component switch.
std::string estimationValues(double level, int basis, int dof, double target, int targetSlot, double tol, int n,
                             int axial = 0) {
    std::ostringstream f;
    f << "13\n" << level << "\n" << basis << "\n" << dof << "\n";
    for (int k = 1; k <= 6; ++k) f << (k == targetSlot ? target : 0.0) << "\n";
    f << tol << "\n" << n << "\n" << axial << "\n0\n";
    return f.str();
}

std::string withValues(std::string input, const std::string& values) {
    const std::string from = "13\n1.0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";
    const std::size_t at = input.find(from);
    EXPECT_NE(at, std::string::npos);
    input.replace(at, from.size(), values);
    return input;
}

// A target deflection of 2 mm along Y: the first solution records the origin, the second runs at the
// full load, the third interpolates; on a linear group the third meets the target.
TEST(EquivalentStiffness, TargetDeflectionIsReachedWithinTheTolerance) {
    HostJob r;
    run(r, withValues(linearInput("estimation-2x2"), estimationValues(1.0, 1, 2, 0.002, 2, 1.0, 6)));
    ASSERT_EQ(r.host.exit, 0) << r.host.out << r.read(".run");
    const std::string rt = r.read(".run");
    // Three solutions, the last within 1 %.
    int iterations = 0;
    for (std::size_t at = rt.find("STIFFNESS ESTIMATION, ITER :"); at != std::string::npos;
         at = rt.find("STIFFNESS ESTIMATION, ITER :", at + 1))
        ++iterations;
    EXPECT_EQ(iterations, 3) << rt;
    const std::string out = r.read(".out");
    const std::size_t line = out.find("  DISPLACEMENT Y,  TARGET =");
    ASSERT_NE(line, std::string::npos) << out;
    std::istringstream in(out.substr(line));
    std::string word;
    double target = 0.0, computed = 0.0;
    while (in >> word && word != "=") {
    }
    in >> target;
    while (in >> word && word != "=") {
    }
    in >> computed;
    EXPECT_DOUBLE_EQ(target, 0.002);
    EXPECT_NEAR(computed, target, 0.01 * target);
    EXPECT_EQ(matrices(r.read(".sel"), 6).size(), 1u);
    // The case status file: a missed test, then the accepted solution.
    const std::string cst = r.read(".cst");
    EXPECT_NE(cst.find("    10 ANALYSIS COMPLETED"), std::string::npos) << cst;
}

// The plane rotation's target comes from the sixth target, the one the input echo shows for it.
TEST(EquivalentStiffness, PlaneRotationTargetIsTheOneTheEchoShows) {
    HostJob r;
    run(r, withValues(linearInput("estimation-plane-rows"), estimationValues(1.0, 1, 3, -1.0e-4, 6, 1.0, 6)));
    ASSERT_EQ(r.host.exit, 0) << r.host.out << r.read(".run");
    EXPECT_NE(r.read(".echo").find("ROTATION Z     =  -1.00000E-04"), std::string::npos) << r.read(".echo");
    EXPECT_NE(r.read(".out").find("      ROTATION Z,  TARGET = -1.00000E-04"), std::string::npos) << r.read(".out");
}

// The matrices, the trace and every report are the same with one thread and with eight, in three
// dimensions and in the plane.
TEST(EquivalentStiffness, OneAndEightThreadsGiveTheSameReports) {
    for (const char* stem : {"estimation-2x2", "estimation-plane-rows"}) {
        std::string input = linearInput(stem);
        const std::string from = "0 0 1 1 1 100 100";
        ASSERT_NE(input.find(from), std::string::npos);
        std::string eight = input;
        eight.replace(eight.find(from), from.size(), "0 0 8 1 1 100 100");
        HostJob one, many;
        run(one, input);
        run(many, eight);
        ASSERT_EQ(one.host.exit, 0) << stem;
        ASSERT_EQ(many.host.exit, 0) << stem;
        for (const char* ext : {".sel", ".cpt", ".out", ".sum", ".pile", ".cst"})
            EXPECT_TRUE(maskVolatile(one.read(ext)) == maskVolatile(many.read(ext))) << stem << ext << " differs";
    }
}

// Each point's load, cap displacement and matrix from the pile results file (all of 8 or 9 digits):
// the matrix times the displacement against the load, component by component. A component without
// load is held against the terms of its row, which must cancel.
struct PointCheck {
    int point;
    std::vector<double> load, disp;
    std::vector<std::vector<double>> K;
};
std::vector<PointCheck> pointsOf(const std::string& pile, int n) {
    const std::vector<std::string> text = lines(pile);
    std::vector<PointCheck> out;
    for (std::size_t i = 0; i + 5 + static_cast<std::size_t>(n) < text.size(); ++i) {
        if (text[i].find("   N:") == std::string::npos ||
            text[i + 1].find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") == std::string::npos)
            continue;
        PointCheck c{static_cast<int>(out.size()) + 1, lineNumbers(text[i + 2]), lineNumbers(text[i + 4]), {}};
        for (int r = 0; r < n; ++r) {
            std::vector<double> row = lineNumbers(text[i + 6 + static_cast<std::size_t>(r)]);
            if (!row.empty()) row.erase(row.begin());  // the row number
            c.K.push_back(row);
        }
        out.push_back(c);
    }
    return out;
}

// The matrix of a point gives back the load the point was solved for. Each pile is condensed on the
// difference equations of its own solution with its secant moduli, so the only differences left are the
// group's tolerances and, with the axial-load switch off, the softening of the piles' axial forces that
// the solution carries and the matrix leaves out. The pipe group: 3 x 3 steel pipes, 50 ft in 50
// increments in clay over sand, fixed heads, two points on the way to 0.02 in along Y under 900 kips
// (100 kips a pile); rebuilt on beam elements between the nodes, its matrix gave back 3.2 % too much
// along Y at the first point. The linear rows of the plane (elastic piles on an elastic subgrade, 1000 kN a
// pile) and the 2 x 2 group give back their loads to the printed digits with the switch on.
TEST(EquivalentStiffness, TheMatrixGivesBackTheLoadOfItsPoint) {
    std::string pipes = WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "pipe-group-sway-target.inp");
    const std::string switchOff = "1.0\n10\n0\n1\n";
    ASSERT_NE(pipes.find(switchOff), std::string::npos);
    std::string pipesOn = pipes;
    pipesOn.replace(pipesOn.find(switchOff), switchOff.size(), "1.0\n10\n1\n1\n");
    struct Case {
        const char* name;
        std::string input;
        int n;
        std::size_t points;
        double tol;
    };
    const Case cases[] = {
        {"pipe group, axial switch off", pipes, 6, 2, 5e-3},
        {"pipe group, axial switch on", pipesOn, 6, 2, 5e-4},
        {"plane rows, axial switch on",
         withValues(linearInput("estimation-plane-rows"), estimationValues(1.0, 0, 0, 0.0, 0, 1.0, 2, 1)), 3, 1, 1e-5},
        {"2 x 2 group, axial switch on",
         withValues(linearInput("estimation-2x2"), estimationValues(1.0, 0, 0, 0.0, 0, 1.0, 2, 1)), 6, 1, 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostJob r;
        run(r, c.input);
        ASSERT_EQ(r.host.exit, 0) << r.host.out << r.read(".run");
        const std::vector<PointCheck> points = pointsOf(r.read(".pile"), c.n);
        ASSERT_EQ(points.size(), c.points) << r.read(".pile");
        for (const PointCheck& p : points) {
            ASSERT_EQ(p.load.size(), static_cast<std::size_t>(c.n));
            ASSERT_EQ(p.disp.size(), static_cast<std::size_t>(c.n));
            for (int i = 0; i < c.n; ++i) {
                const std::vector<double>& row = p.K[static_cast<std::size_t>(i)];
                ASSERT_EQ(row.size(), static_cast<std::size_t>(c.n));
                double Ku = 0.0, terms = 0.0;
                for (int j = 0; j < c.n; ++j) {
                    const double t = row[static_cast<std::size_t>(j)] * p.disp[static_cast<std::size_t>(j)];
                    Ku += t;
                    terms += std::fabs(t);
                }
                const double F = p.load[static_cast<std::size_t>(i)];
                const double ref = F != 0.0 ? std::fabs(F) : terms;
                EXPECT_NEAR(Ku, F, c.tol * ref + 1e-9) << "point " << p.point << ", component " << i + 1;
            }
        }
    }
}

// A target-deflection case needs two solutions at least, and the basis is 0 or 1.
TEST(EquivalentStiffness, InputRefusesTargetCasesItCannotRun) {
    struct Case {
        std::string values, says;
    };
    const Case cases[] = {
        {estimationValues(1.0, 1, 2, 0.002, 2, 1.0, 1), "must be at least 2 on the target-deflection basis"},
        {estimationValues(1.0, 2, 2, 0.002, 2, 1.0, 5), "must be 0 (total load) or 1 (target deflection)"},
    };
    for (const Case& c : cases) {
        HostJob r;
        run(r, withValues(linearInput("estimation-2x2"), c.values));
        EXPECT_EQ(r.host.exit, 115) << r.host.out;
        EXPECT_NE(r.read(".run").find(c.says), std::string::npos) << r.read(".run");
    }
}


// ---- The search for a target on nonlinear groups -------------------------------------------------

std::string fixtureInput(const std::string& name) { return WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / name); }

// One solution of a target-deflection point on the case status file: its factor and the status line
// the solution wrote.
struct Solution {
    double factor;
    std::string status;
};
// One point on the case status file: its solutions in order and the flag line (code 8) when it has one.
struct PointRecord {
    std::vector<Solution> solutions;
    std::string flag;
};

std::string trimmedLine(const std::string& l) {
    const auto a = l.find_first_not_of(' ');
    return a == std::string::npos ? "" : l.substr(a, l.find_last_not_of(' ') - a + 1);
}

std::vector<PointRecord> pointsOf(const std::string& cst) {
    std::vector<PointRecord> out;
    std::istringstream in(cst);
    std::string line;
    bool inPoint = false;
    while (std::getline(in, line)) {
        const std::string t = trimmedLine(line);
        if (t.rfind("STIFFNESS ESTIMATION, POINT :", 0) == 0) {
            out.emplace_back();
            inPoint = true;
        } else if (t == "ANALYSIS DUE TO TOTAL LOAD") {
            inPoint = false;
        } else if (inPoint && t.rfind("STIFFNESS ESTIMATION, ITER :", 0) == 0) {
            const std::string f = t.substr(t.find("FACTOR :") + 8);
            EXPECT_EQ(f.find('*'), std::string::npos) << t;
            out.back().solutions.push_back({std::stod(f), ""});
        } else if (inPoint && t.rfind("8 ", 0) == 0) {
            out.back().flag = t;
        } else if (inPoint && !t.empty() && !out.back().solutions.empty()) {
            out.back().solutions.back().status = t;
        }
    }
    return out;
}

// The target and computed displacement of each point with a matrix, from the results file, with the
// vertical load of its solution (the first value of the LOAD line below).
struct Reached {
    double target, computed, vertical;
};
std::vector<Reached> reachedOf(const std::string& out) {
    std::vector<Reached> r;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find("TARGET =");
        if (at == std::string::npos) continue;
        Reached x{};
        x.target = std::stod(line.substr(at + 8));
        x.computed = std::stod(line.substr(line.find("COMPUTED =") + 10));
        std::string load;
        std::getline(in, load);
        std::istringstream words(load);
        std::string label;
        words >> label >> x.vertical;
        EXPECT_EQ(label, "LOAD") << load;
        r.push_back(x);
    }
    return r;
}

bool completed(const Solution& s) { return s.status == "10 ANALYSIS COMPLETED" || s.status == "1 ANALYSIS COMPLETED"; }

// A 3 x 3 group of pipes under 900 kips and a moment about Z, only the moment scaled, asked for
// rotations of -2.5e-5 and -5e-5 rad within 1 %. The cap iteration carries every trial load in whole
// (the rotations are a few 1e-5 rad, the piles' sway 1e-4 in), so the search brackets each target and
// reaches it: each point's matrix comes from a solution that carried the whole 900 kips, its rotation
// lies within 1 % of the target, no factor is solved twice, and a rotation prints with its digits.
TEST(TargetSearch, RotationPointsAreReached) {
    HostJob r;
    run(r, fixtureInput("estimation-rotation-target.inp"));
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    const std::vector<PointRecord> points = pointsOf(r.read(".cst"));
    ASSERT_EQ(points.size(), 2u) << r.read(".cst");
    const std::vector<Reached> reached = reachedOf(r.read(".out"));
    ASSERT_EQ(reached.size(), 2u) << r.read(".out");
    const double targets[] = {-2.5e-5, -5.0e-5};
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_DOUBLE_EQ(reached[p].target, targets[p]);
        EXPECT_NEAR(reached[p].vertical, 900.0, 1e-3) << "point " << p + 1 << " carried its whole load";
        EXPECT_TRUE(points[p].flag.empty()) << points[p].flag;
        EXPECT_NEAR(reached[p].computed, targets[p], 0.01 * std::fabs(targets[p])) << "point " << p + 1;
        const std::vector<Solution>& s = points[p].solutions;
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_TRUE(completed(s[i])) << "point " << p + 1 << " factor " << s[i].factor << ": " << s[i].status;
            for (std::size_t j = i + 1; j < s.size(); ++j) EXPECT_NE(s[i].factor, s[j].factor) << "solved again";
        }
    }
    EXPECT_NE(r.read(".run").find("TARGET DEF.:  -2.50000E-05"), std::string::npos);
}

std::string swayTarget(const std::string& inches) {
    std::string input = fixtureInput("estimation-sway-target.inp");
    const std::string from = "\n2\n0\n0.25\n";
    EXPECT_NE(input.find(from), std::string::npos);
    input.replace(input.find(from), from.size(), "\n2\n0\n" + inches + "\n");
    return input;
}

// Sway of 500 and 1,000 in asked of a 3 x 3 group that moves 0.004 in under its 60 kips: the first
// extrapolation asks hundreds of thousands of times the load, which the piles fail under, the factor is
// cut back from the failure, and both points are reached within their 1 %.
TEST(TargetSearch, AFailedSolutionIsCutBackAndTheSwayIsReached) {
    HostJob r;
    run(r, swayTarget("1000"));
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    const std::vector<PointRecord> points = pointsOf(r.read(".cst"));
    ASSERT_EQ(points.size(), 2u);
    for (const PointRecord& p : points) {
        EXPECT_TRUE(p.flag.empty()) << p.flag;
        // The solution after a failed one lies between the closest good factor and the failed one.
        for (std::size_t i = 1; i + 1 < p.solutions.size(); ++i) {
            if (completed(p.solutions[i])) continue;
            double below = 0.0;
            for (std::size_t j = 0; j < i; ++j)
                if (completed(p.solutions[j]) && p.solutions[j].factor < p.solutions[i].factor)
                    below = std::max(below, p.solutions[j].factor);
            EXPECT_GT(p.solutions[i + 1].factor, below);
            EXPECT_LT(p.solutions[i + 1].factor, p.solutions[i].factor);
        }
    }
    bool failed = false;
    for (const Solution& s : points[0].solutions) failed = failed || !completed(s);
    EXPECT_TRUE(failed) << "the first extrapolation fails\n" << r.read(".cst");
    const std::vector<Reached> reached = reachedOf(r.read(".out"));
    ASSERT_EQ(reached.size(), 2u);
    for (const Reached& x : reached) EXPECT_NEAR(x.computed, x.target, 0.01 * x.target);
    EXPECT_EQ(matrices(r.read(".sel"), 6).size(), 2u);
}

// 5,000 in of sway is past what the group carries (its piles fail some way past a thousand inches: a
// group whose piles lean that far keeps carrying sideways load on the flat ends of their p-y curves until
// they fail axially): every solution of a larger factor than the one that moved the group furthest failed
// or stopped short. The point says so with its target, the largest
// displacement reached and its factor, on the case status file, the runtime file and the console; it
// keeps the matrix of that solution, and kaldo exits 5.
TEST(TargetSearch, ATargetBeyondReachIsFlaggedWithTheLargestDisplacement) {
    HostJob r;
    run(r, swayTarget("5000"));
    EXPECT_EQ(r.host.exit, 5) << r.host.out;
    const std::vector<PointRecord> points = pointsOf(r.read(".cst"));
    ASSERT_EQ(points.size(), 2u);
    const PointRecord& p = points[1];
    const std::string head = "8 TARGET   5.0000E+03 IN BEYOND REACH, LARGEST DISPLACEMENT ";
    ASSERT_EQ(p.flag.rfind(head, 0), 0u) << p.flag;
    std::istringstream words(p.flag.substr(head.size()));
    double largest = 0.0, factor = 0.0;
    std::string unit, at, factorWord;
    words >> largest >> unit >> at >> factorWord >> factor;
    EXPECT_EQ(unit + at + factorWord, "INATFACTOR") << p.flag;
    EXPECT_GT(largest, 0.0);
    EXPECT_LT(largest, 5000.0);
    for (const Solution& s : p.solutions) {
        if (s.factor > factor * (1 + 1e-5)) {
            EXPECT_FALSE(completed(s)) << s.factor << " " << s.status;
        }
    }
    EXPECT_NE(r.host.out.find(p.flag), std::string::npos) << r.host.out;
    EXPECT_NE(r.read(".run").find("LIES BEYOND WHAT THE FOUNDATION CARRIED"), std::string::npos);
    // The matrix of the closest solution, whose displacement the results show beside the target.
    EXPECT_EQ(matrices(r.read(".sel"), 6).size(), 2u);
    const std::vector<Reached> reached = reachedOf(r.read(".out"));
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_NEAR(reached[1].computed, largest, 1e-4 * largest);
}

// A factor of millions reads back: the plane target case with its loads times 1e-7 needs 1e7 times the
// factor on a linear group. On a linear group the secant through the origin is exact, so the factor
// is the target over the displacement under the case's own load (the second solution).
TEST(TargetSearch, AFactorOfMillionsReadsBack) {
    const fs::path plane = fs::path(KALDO_CASES_DIR) / "stiffness-estimation-plane";
    std::string input = WorkDir::readPath(plane / "stiffness-estimation-plane.inp");
    const std::string load = "6000.0 150.0 90.0 0.0";
    ASSERT_NE(input.find(load), std::string::npos);
    input.replace(input.find(load), load.size(), "6.0E-4 1.5E-5 9.0E-6 0.0");
    HostJob r;
    run(r, input);
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    for (const char* ext : {".cst", ".run", ".itl"}) EXPECT_EQ(r.read(ext).find("****"), std::string::npos) << ext;
    const std::vector<PointRecord> points = pointsOf(r.read(".cst"));
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(points[0].solutions.size(), 3u) << r.read(".cst");
    const std::string rt = r.read(".run");
    std::size_t at = rt.find("COMPUTED DEF.:");
    at = rt.find("COMPUTED DEF.:", at + 1);
    ASSERT_NE(at, std::string::npos) << rt;
    const double underLoad = std::stod(rt.substr(at + 14));
    EXPECT_GT(points[0].solutions[2].factor, 1.0e6);
    EXPECT_NEAR(points[0].solutions[2].factor, 5.0e-4 / underLoad, 1e-4 * points[0].solutions[2].factor);
    const std::string itl = r.read(".itl");
    EXPECT_NE(itl.find(io::fmtE(12, 4, points[0].solutions[2].factor, 1)), std::string::npos) << itl;
}

// The 3 x 3 pipe group of the sway fixture asked for the given sway (in) at level 1 in place of its 0.02.
std::string pipeGroupSway(const std::string& inches) {
    std::string input = fixtureInput("pipe-group-sway-target.inp");
    const std::string at = "\n0.02\n";
    EXPECT_NE(input.find(at), std::string::npos);
    if (input.find(at) != std::string::npos) input.replace(input.find(at), at.size(), "\n" + inches + "\n");
    return input;
}

// Targets within reach that the false position in the values crept towards from one side, the far end
// of the bracket never moving: a vertical settlement of 0.2947 in of four piles (steps of 0.00038 from
// factor 1.00019, 78.6 % off after 12 solutions), a plane rotation of -6.038e-4 rad (bracketed by
// factors 1.0 and 5.70, 1.61 % off after 12) and the sway of the 3 x 3 pipe group asked for 5e-6 and
// 1e-5 in (19 % off after 19). Each point is reached within its 1 % in at most 10 solutions, the
// first point's solution at factor 0 included, its matrix from a solution within the tolerance.
TEST(TargetSearch, ReachableTargetsAreReachedWithinTenSolutions) {
    const std::string sway = pipeGroupSway("1.0E-5");
    struct Case {
        const char* what;
        std::string input;
        std::vector<double> targets;
    };
    const Case cases[] = {
        {"vertical", fixtureInput("estimation-vertical-far-bracket.inp"), {0.294717135}},
        {"plane rotation", fixtureInput("estimation-plane-rotation-far-bracket.inp"), {-0.000603798588}},
        {"sway", sway, {0.5e-5, 1.0e-5}},
    };
    for (const Case& c : cases) {
        HostJob r;
        run(r, c.input);
        EXPECT_EQ(r.host.exit, 0) << c.what << "\n" << r.host.out;
        const std::vector<PointRecord> points = pointsOf(r.read(".cst"));
        const std::vector<Reached> reached = reachedOf(r.read(".out"));
        ASSERT_EQ(points.size(), c.targets.size()) << c.what;
        ASSERT_EQ(reached.size(), c.targets.size()) << c.what;
        for (std::size_t p = 0; p < c.targets.size(); ++p) {
            const double t = c.targets[p];
            EXPECT_TRUE(points[p].flag.empty()) << c.what << ": " << points[p].flag;
            EXPECT_LE(points[p].solutions.size(), 10u) << c.what << " point " << p + 1 << "\n" << r.read(".cst");
            EXPECT_NEAR(reached[p].target, t, 1e-5 * std::fabs(t)) << c.what;
            EXPECT_NEAR(reached[p].computed, t, 0.01 * std::fabs(t)) << c.what << " point " << p + 1;
        }
    }
}

// A test line whose error is past what F11.4 holds, and a level past F10.4, print in exponent form in
// the same columns. The sway fixture asked for 1e-9 in moves 0.004 in or so at factor 1: an error of
// some 4e7 %, which the line gives back as |computed - target| / target. A level of 1e5 on the linear
// 2 x 2 group under its loads times 1e-5 is the level-1 case: the same load and the same matrix, the
// level reading 1.000E+05 above the matrix in the results, summary and pile results files.
TEST(TargetSearch, ErrorAndLevelPrintWhateverTheirSize) {
    {
        HostJob r;
        run(r, pipeGroupSway("1.0E-9"));
        const std::string rt = r.read(".run");
        std::istringstream in(rt);
        std::string line;
        int lines = 0;
        double largest = 0.0;
        while (std::getline(in, line)) {
            const auto e = line.find("ERROR(%):");
            if (e == std::string::npos) continue;
            ++lines;
            EXPECT_EQ(line.find('*'), std::string::npos) << line;
            const double computed = std::stod(line.substr(line.find("COMPUTED DEF.:") + 14));
            const double target = std::stod(line.substr(line.find("TARGET DEF.:") + 12));
            const double error = std::stod(line.substr(e + 9));
            // The displacements print with 6 significant digits, the error with 5 or 4 decimals.
            EXPECT_NEAR(error, 100.0 * std::fabs((computed - target) / target),
                        1e-4 * error + 1e-3 * std::fabs(computed / target) + 1e-4)
                << line;
            largest = std::max(largest, error);
        }
        EXPECT_GT(lines, 1) << rt;
        EXPECT_GT(largest, 1.0e6) << "an error past what F11.4 holds\n" << rt;
    }
    std::string input = linearInput("estimation-2x2");
    const std::string load = "4000.0 100.0 50.0 80.0 60.0 40.0", level = "\n13\n1.0\n";
    ASSERT_NE(input.find(load), std::string::npos);
    ASSERT_NE(input.find(level), std::string::npos);
    HostJob one;
    run(one, input);
    input.replace(input.find(load), load.size(), "0.04 0.001 0.0005 0.0008 0.0006 0.0004");
    input.replace(input.find(level), level.size(), "\n13\n1.0E5\n");
    HostJob big;
    run(big, input);
    EXPECT_EQ(big.host.exit, 0) << big.host.out;
    for (const char* ext : {".out", ".sum", ".pile"}) {
        EXPECT_NE(big.read(ext).find("N:    1  FACTOR : 1.000E+05"), std::string::npos) << ext;
        EXPECT_EQ(big.read(ext).find("FACTOR :*"), std::string::npos) << ext;
    }
    const auto K1 = matrices(one.read(".sel"), 6), K2 = matrices(big.read(".sel"), 6);
    ASSERT_EQ(K1.size(), 1u);
    ASSERT_EQ(K2.size(), 1u);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_NEAR(K2[0][i][j], K1[0][i][j], PRINTED * std::fabs(K1[0][i][j]) + 1e-6) << i << " " << j;
}

// The warnings of a trial of the search that the point does not keep are not the point's: at each of
// the two points a trial at a factor past what the four piles carry fails (a singular cap stiffness,
// every pile past its axial curve), and the point's block in the results file, from its heading to its
// matrix, holds none of its warnings, while the kept solution settles within 1 % of the target. The
// runtime file keeps them, marked as the trial's; the console relays none of them and counts them in
// one line.
TEST(TargetSearch, WarningsOfATrialNotKeptStayOutOfThePointsResults) {
    HostJob r;
    run(r, fixtureInput("estimation-target-failed-trial.inp"));
    EXPECT_EQ(r.host.exit, 0) << r.host.out;
    const std::vector<PointRecord> points = pointsOf(r.read(".cst"));
    ASSERT_EQ(points.size(), 2u);
    for (const PointRecord& p : points) {
        bool failed = false;
        for (const Solution& s : p.solutions) failed = failed || !completed(s);
        EXPECT_TRUE(failed) << "a trial of each point fails\n" << r.read(".cst");
    }
    // Each point's block: from its heading to its matrix.
    const std::string out = r.read(".out");
    std::size_t from = 0;
    for (const char* heading : {"N:    1  FACTOR :", "N:    2  FACTOR :"}) {
        from = out.find(heading, from);
        const std::size_t to = out.find("* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *", from);
        ASSERT_NE(from, std::string::npos) << heading;
        ASSERT_NE(to, std::string::npos) << heading;
        const std::string block = out.substr(from, to - from);
        for (const char* w : {"WARNING", "DETERMINANT", "APPARENT FAILURE"})
            EXPECT_EQ(block.find(w), std::string::npos) << w << "\n" << block;
        from = to;
    }
    const std::vector<Reached> reached = reachedOf(out);
    ASSERT_EQ(reached.size(), 2u);
    for (const Reached& x : reached) EXPECT_NEAR(x.computed, x.target, 0.01 * std::fabs(x.target));
    const std::string rt = r.read(".run");
    EXPECT_NE(rt.find("** WARNING OF A TRIAL OF THE TARGET SEARCH **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"),
              std::string::npos) << rt;
    for (const char* w : {"DETERMINANT", "APPARENT FAILURE"}) EXPECT_EQ(r.host.out.find(w), std::string::npos) << r.host.out;
    EXPECT_NE(r.host.out.find("met by trials of the target search that were not kept"), std::string::npos) << r.host.out;
}

// ---- Points of the series of load levels -----------------------------------------------------

std::string withLevel(std::string input, const std::string& from, const std::string& level) {
    const std::string at = "\n2\n0.5\n" + from + "\n";
    EXPECT_NE(input.find(at), std::string::npos);
    input.replace(input.find(at), at.size(), "\n2\n0.5\n" + level + "\n");
    return input;
}

// Levels 0.5 and L of a vertical load on piles whose axial curve is linear to its peak and drops past
// it: the four piles of 100 kip/in to 100 kips each under 300 kips, and the six plane piles of 100000
// kN/m to 10000 kN each under 6000 kN. The load steps of a quarter of the point's load, halved down to
// 0.05 of it with two cap iterations a step, stop at the largest load of that grid below the peak:
// 3-D at level 2 (600 kips) 10/16 of it, 375 kips, settling 375/400 in; plane at level 14 (84000 kN)
// 11/16, 57750 kN, settling 57750/600000 m; the vertical stiffness there is the curves' slope, 4 x 100
// kip/in and 6 x 100000 kN/m. That point keeps the matrix of the load reached, says so and is flagged;
// at level 30 (3-D) and 200 (plane) not even a sixteenth of the load lies below the peak, the solution
// fails and the point has no matrix. Level 1.25 (375 kips) and 8 (48000 kN) lie below the peak: nothing
// is flagged and the run exits 0. The first point and the total load complete in every run.
TEST(LevelPoints, APointThatStopsShortOfItsLevelIsFlagged) {
    struct Case {
        const char* name;
        const char* fixture;
        const char* level;  // the second level, in place of the fixture's
        int n;
        double reached;  // share of the level's load that the steps reach; 0 when the solution fails
        double load, disp, vertical;  // at the load reached: internal units of the pile results file
        const char* solutionLine;
    };
    const Case cases[] = {
        {"3-D, stopped short", "estimation-levels-past-axial-peak.inp", "2.0", 6, 0.625, 375000.0, 0.9375, 400000.0,
         "2 SOLUTION AT    62.50 % OF ITS LOAD"},
        {"plane, stopped short", "estimation-plane-levels-past-axial-peak.inp", "14.0", 3, 0.6875, 57750.0, 0.09625,
         600000.0, "2 SOLUTION AT    68.75 % OF ITS LOAD"},
        {"3-D, failed", "estimation-levels-past-axial-peak.inp", "30.0", 6, 0.0, 0, 0, 0,
         "3 NO CONVERGENCE ON PILE CAP"},
        {"plane, failed", "estimation-plane-levels-past-axial-peak.inp", "200.0", 3, 0.0, 0, 0, 0,
         "3 NO CONVERGENCE ON PILE CAP"},
        {"3-D, reached", "estimation-levels-past-axial-peak.inp", "1.25", 6, 1.0, 375000.0, 0.9375, 400000.0,
         "1 ANALYSIS COMPLETED"},
        {"plane, reached", "estimation-plane-levels-past-axial-peak.inp", "8.0", 3, 1.0, 48000.0, 0.08, 600000.0,
         "1 ANALYSIS COMPLETED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fixture = fixtureInput(c.fixture);
        const std::string from = std::string(c.fixture).find("plane") != std::string::npos ? "14.0" : "2.0";
        HostJob r;
        run(r, withLevel(fixture, from, c.level));
        const bool flagged = c.reached < 1.0;
        EXPECT_EQ(r.host.exit, flagged ? 5 : 0) << r.host.out;
        const std::string cst = r.read(".cst");
        const std::vector<PointRecord> points = pointsOf(cst);
        ASSERT_EQ(points.size(), 2u) << cst;
        ASSERT_EQ(points[0].solutions.size(), 1u) << cst;
        EXPECT_EQ(points[0].solutions[0].status, "1 ANALYSIS COMPLETED");
        EXPECT_TRUE(points[0].flag.empty()) << points[0].flag;
        ASSERT_EQ(points[1].solutions.size(), 1u) << cst;
        EXPECT_EQ(points[1].solutions[0].status, c.solutionLine) << cst;
        // The case's last line is that of the total load, which completes.
        EXPECT_EQ(trimmedLine(lines(cst).back()), "1 ANALYSIS COMPLETED") << cst;

        const std::string level = io::fmtF(12, 5, std::stod(c.level));
        std::string flag;
        if (c.reached == 0.0) {
            flag = "8 LEVEL " + level + " NOT REACHED, THE SOLUTION FAILED, NO STIFFNESS MATRIX";
        } else if (flagged) {
            flag = "8 LEVEL " + level + " NOT REACHED, SOLUTION AT" + io::fmtF(8, 2, 100.0 * c.reached) +
                   " % OF ITS LOAD (FACTOR" + io::fmtF(12, 5, std::stod(c.level) * c.reached) +
                   "), MATRIX OF THAT LOAD";
        }
        EXPECT_EQ(points[1].flag, flag) << cst;
        const std::string out = r.read(".out");
        const std::string warning = "STIFFNESS ESTIMATION, POINT    2: THE LEVEL " + level + " IS NOT REACHED:";
        if (flagged) {
            // The console lists the solution's line and the flag, for one case.
            EXPECT_NE(r.host.out.find(flag), std::string::npos) << r.host.out;
            EXPECT_NE(r.host.out.find(c.solutionLine), std::string::npos) << r.host.out;
            EXPECT_NE(r.host.out.find("but 1 load case or combination did not converge fully"), std::string::npos)
                << r.host.out;
            EXPECT_NE(out.find(warning), std::string::npos) << out;
            EXPECT_NE(out.find(c.reached > 0.0 ? "THE STIFFNESS MATRIX BELOW IS THAT OF THE LOAD REACHED, NOT OF THE LEVEL"
                                               : "THE POINT HAS NO STIFFNESS MATRIX"),
                      std::string::npos)
                << out;
        } else {
            EXPECT_EQ(out.find("IS NOT REACHED"), std::string::npos) << out;
        }

        // A failed point has no matrix; any other has the matrix of the load its steps reached.
        const std::vector<PointCheck> matrices = pointsOf(r.read(".pile"), c.n);
        ASSERT_EQ(matrices.size(), c.reached > 0.0 ? 2u : 1u) << r.read(".pile");
        if (c.reached == 0.0) {
            EXPECT_NE(r.read(".pile").find("   -1   N:    2  FACTOR :"), std::string::npos);
            continue;
        }
        const PointCheck& p = matrices[1];
        EXPECT_NEAR(p.load[0], c.load, 1e-6 * c.load);
        EXPECT_NEAR(p.disp[0], c.disp, 1e-6 * c.disp);
        EXPECT_NEAR(p.K[0][0], c.vertical, 1e-6 * c.vertical);
    }
}

}  // namespace
}  // namespace kaldo::test
