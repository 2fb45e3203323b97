// End to end: the verdict of a flexible cap's slab analysis. A plate past its piles' capacity reports the
// share of the load it carried, names the piles in failure and lets the run go on; a plate that carries
// its whole load writes its completion line; a settled state out of balance is no converged one; plates
// from very soft to near-rigid are solved, or refused for their stiffness ratio; a stop request of the
// host ends a long slab analysis.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/hostrun.h"
#include "e2e/slablisting.h"
#include "io/format.h"
#include "support/results.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// The sum of the pile reactions, component by component.
std::array<double, 6> total(const std::vector<SlabPile>& piles) {
    std::array<double, 6> s{};
    for (const SlabPile& p : piles)
        for (size_t k = 0; k < 6; ++k) s[k] += p.reaction[k];
    return s;
}

// The time of the last step the slab listing reports (its last converged step).
double lastStepTime(const std::string& listing) {
    const size_t at = listing.rfind("   STEP =");
    if (at == std::string::npos) return -1.0;
    return readNumber(listing.substr(listing.find("TIME =", at) + 6, 10));
}

// Exports the plate model of the input (switch 2) into the folder as STEM.slab, then writes the input
// with the switch at 1, ready to run.
void exportThenSet(WorkDir& dir, const std::string& stem, const std::string& input) {
    dir.write(stem + ".inp", withSwitch(input, 2));
    const HostOutcome r = runHostIn(dir, stem + ".inp");
    ASSERT_EQ(r.exit, 0) << r.out;
    ASSERT_TRUE(dir.exists(stem + ".slab"));
    dir.write(stem + ".inp", withSwitch(input, 1));
}

// The case status lines of a case status file, each heading followed by its lines.
std::string caseBlock(const std::string& cst, int n) {
    const std::string head = "LOAD CASE :" + io::fmtI(6, n) + "\n";
    const size_t at = cst.find(head);
    if (at == std::string::npos) return "";
    const size_t next = cst.find("\nLOAD ", at + head.size());
    return cst.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at);
}

// ---- A plate past its piles' capacity -----------------------------------------------------------------
// tests/fixtures/flexcap-16-piles-past-capacity.inp: a 12 ft plate of 3e5 psi, 2 ft thick, on 16 fixed
// 24 in pipes, loaded with 8,400 kips down, 560 kips along Y and 84,000 kip-in about Z and about Y (3.5
// times the working load), in two load cases of the same load. The steps converge to some 80 % of the
// load; beyond it the piles pass the bearing ends of their load-settlement curves, carry nothing and hold
// the plate no more: the tangent of that trial state has a zero pivot. The slab program stopped the whole
// run there (status 14, "NOT HELD AGAINST A RIGID-BODY MOVEMENT" though sixteen piles hold it, the
// converged steps unreported, the second case lost).
TEST(FlexibleCapVerdict, APlatePastItsPilesCapacityReportsItsShareNamesThePilesAndTheRunGoesOn) {
    WorkDir dir;
    const std::string input = WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "flexcap-16-piles-past-capacity.inp");
    exportThenSet(dir, "cap", input);
    const HostOutcome r = runHostIn(dir, "cap.inp");
    ASSERT_EQ(r.exit, 5) << r.out;
    const std::string runtime = dir.read("cap.run");
    EXPECT_EQ(runtime.find("NOT HELD AGAINST A RIGID-BODY MOVEMENT"), std::string::npos) << runtime;
    EXPECT_NE(runtime.find("THE PILES LOST THEIR HOLD ON THE SLAB"), std::string::npos) << runtime;

    // The share reported is the last converged step's time (the load grows from 0 to 1), below the full load.
    const std::string listing = dir.read("cap.slablst");
    const double t = lastStepTime(listing);
    ASSERT_GT(t, 0.5) << "the steps up to 75 % converge";
    ASSERT_LT(t, 1.0);
    const std::string share = "    2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * t) + " % OF THE TOTAL LOAD\n";
    // Both cases: the first one's failure does not end the run. Every pile stood past the bearing end of
    // its curve where the step beyond failed.
    std::string piles;
    for (int p = 1; p <= 16; ++p) piles += (p == 1 ? "" : p == 16 ? " AND " : ", ") + std::to_string(p);
    const std::string failed = "      PILES IN FAILURE: " + piles + " (BEARING)\n";
    const std::string cst = dir.read("cap.cst");
    // The reported state is judged by its piles, as a rigid cap's: a pile that stands past the end of its
    // curve there (carrying nothing along its axis: these piles are vertical) takes code 6 from the case
    // and is named; otherwise the case reports its share.
    const std::vector<SlabPile> reported = slabPiles(listing);
    std::string past;
    for (size_t k = 0; k < reported.size(); ++k)
        if (std::abs(reported[k].reaction[0]) <= 1e-6) past += (past.empty() ? "" : ", ") + std::to_string(k + 1);
    const std::string verdict =
        past.empty() ? share
                     : "    6 NO CONVERGENCE ON PILES   \n      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : " + past + "\n";
    for (int c : {1, 2}) {
        EXPECT_EQ(caseBlock(cst, c), "LOAD CASE :" + io::fmtI(6, c) + "\n      ANALYSIS DUE TO TOTAL LOAD\n" + verdict + failed)
            << cst;
        EXPECT_NE(r.out.find("LOAD CASE :" + io::fmtI(6, c) + (past.empty() ? "  2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * t)
                                                                          : "  6 NO CONVERGENCE ON PILES")),
                  std::string::npos)
            << r.out;
    }
    EXPECT_NE(dir.read("cap.sum").find("               PILES IN FAILURE: " + piles + " (BEARING)"), std::string::npos);

    // Statics at the reported state: the piles carry that share of the load (pounds), within the 1 % the
    // balance of a converged state allows.
    const std::vector<SlabPile> heads = slabPiles(listing);
    ASSERT_EQ(heads.size(), 16u);
    const std::array<double, 6> sum = total(heads);
    EXPECT_NEAR(sum[0], 8.4e6 * t, 0.01 * 8.4e6 * t);
    EXPECT_NEAR(sum[1], 5.6e5 * t, 0.01 * 8.4e6 * t);
    EXPECT_NEAR(sum[2], 0.0, 0.01 * 8.4e6 * t);
}

// tests/fixtures/mat-25-piles-past-capacity.inp with its plate model .slab: a 20 m mat, 1.2 m thick, on 25
// precast piles of 450 mm, under nine column loads of 2.2 times their service value (4 x 6,600, 4 x
// 9,900 and 13,200 kN: 79,200 kN, symmetric about the centre; its load case has no load at the cap, so
// the model's column loads are the whole load). The same: a share of the load and the piles named, where
// the slab program stopped the run at 90 % with status 14.
TEST(FlexibleCapVerdict, AMatPastItsPilesCapacityReportsItsShare) {
    WorkDir dir;
    for (const char* ext : {".inp", ".slab"})
        fs::copy_file(fs::path(KALDO_FIXTURES_DIR) / (std::string("mat-25-piles-past-capacity") + ext),
                      dir / (std::string("mat") + ext));
    const HostOutcome r = runHostIn(dir, "mat.inp");
    ASSERT_EQ(r.exit, 5) << r.out;
    const std::string listing = dir.read("mat.slablst");
    const double t = lastStepTime(listing);
    ASSERT_GT(t, 0.5);
    ASSERT_LT(t, 1.0);
    const std::string cst = dir.read("mat.cst");
    EXPECT_NE(caseBlock(cst, 1).find("    2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * t) + " % OF THE TOTAL LOAD\n"
                                     "      PILES IN FAILURE: "),
              std::string::npos)
        << cst;
    const std::vector<SlabPile> heads = slabPiles(listing);
    ASSERT_EQ(heads.size(), 25u);
    const std::array<double, 6> sum = total(heads);
    EXPECT_NEAR(sum[0], 79200.0 * t, 0.01 * 79200.0 * t) << "the piles carry the share of the column loads";
    EXPECT_NEAR(sum[1], 0.0, 0.01 * 79200.0 * t);
    EXPECT_NEAR(sum[2], 0.0, 0.01 * 79200.0 * t);
}

// A plate whose every step converges completes as a rigid cap does: its case status line is "1 ANALYSIS
// COMPLETED" (a flexible cap wrote no line at all), and the host exits with 0.
TEST(FlexibleCapVerdict, APlateThatCarriesItsWholeLoadWritesItsCompletionLine) {
    WorkDir dir;
    for (const char* f : {"flexible-cap.inp", "flexible-cap.slab"}) fs::copy_file(fs::path(KALDO_EXAMPLES_DIR) / f, dir / f);
    const HostOutcome r = runHostIn(dir, "flexible-cap.inp");
    ASSERT_EQ(r.exit, 0) << r.out;
    EXPECT_EQ(caseBlock(dir.read("flexible-cap.cst"), 1),
              "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n")
        << dir.read("flexible-cap.cst");
}

// tests/fixtures/flexcap-6-piles-tiny-load.inp: a plate of 3.6e9 psi, 8 ft thick, on six fixed 24 in
// pipes under 1e-5 of a working load (9 lb down, 0.6 lb along Y, -144 lb-in about Z, -108 lb-in about Y).
// The pile heads resolve their forces to some pounds (their lateral closure of 1e-5 in times their
// stiffness), and the iterations settled where the heads moved less than that: the case completed with
// the heads carrying 0.364 of the 0.6 lb along Y. A settled state now stands only where its pile forces
// balance the load to 1 %; elsewhere the step goes on iterating and is cut, and the case says it did not
// converge fully. Whatever share it reports, the piles carry that share of the load.
TEST(FlexibleCapVerdict, ASettledPlateOutOfBalanceIsNoConvergedOne) {
    WorkDir dir;
    const std::string input = WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "flexcap-6-piles-tiny-load.inp");
    exportThenSet(dir, "tiny", input);
    // Twenty iterations a step (the export writes the case's 100) keep the failed attempts short.
    std::string model = dir.read("tiny.slab");
    const size_t at = model.find("       100  ");
    ASSERT_NE(at, std::string::npos) << model.substr(0, 400);
    model.replace(at, 10, "        20");
    dir.write("tiny.slab", model);
    const HostOutcome r = runHostIn(dir, "tiny.inp");
    const std::string cst = dir.read("tiny.cst");
    const std::string listing = dir.read("tiny.slablst");
    const double t = lastStepTime(listing);
    ASSERT_GT(t, 0.0) << listing.substr(0, 2000);
    if (r.exit == 0) {
        EXPECT_NE(caseBlock(cst, 1).find("    1 ANALYSIS COMPLETED"), std::string::npos) << cst;
        EXPECT_EQ(t, 1.0);
    } else {
        EXPECT_EQ(r.exit, 5) << r.out;
        EXPECT_NE(caseBlock(cst, 1).find("    2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * t) + " % OF THE TOTAL LOAD"),
                  std::string::npos)
            << cst;
        EXPECT_NE(dir.read("tiny.slabcnv").find("THE PILE FORCES MISS THE LOAD BY"), std::string::npos);
    }
    // The balance of the reported state, by the measure of the rule: forces and moments (over the plate's
    // lever arm, its corner at 7.5 ft x sqrt(2) = 127.3 in) together, within 1 % of the load's size.
    const std::vector<SlabPile> heads = slabPiles(listing);
    ASSERT_EQ(heads.size(), 6u);
    const std::array<double, 6> sum = total(heads);
    const double lever = 90.0 * std::sqrt(2.0);
    const double load = t * std::sqrt(9.0 * 9.0 + 0.6 * 0.6 + (144.0 * 144.0 + 108.0 * 108.0) / (lever * lever));
    const double fx = sum[0] - 9.0 * t, fy = sum[1] - 0.6 * t, fz = sum[2];
    EXPECT_LE(std::sqrt(fx * fx + fy * fy + fz * fz), 0.01 * load)
        << "pile forces " << sum[0] << ", " << sum[1] << ", " << sum[2] << " lb at " << t << " of the load";
}

// The results of the rigid cap of a flexible-cap input: the input with the flexible-cap switch at 0 and
// without its flexible-cap record (the line record), run through the host (empty when it fails).
std::vector<CaseResults> rigidCap(const std::string& input, const std::string& record) {
    std::string t = withSwitch(input, 0);
    const size_t at = t.find(record);
    EXPECT_NE(at, std::string::npos) << record;
    if (at == std::string::npos) return {};
    t.erase(at, record.size());
    WorkDir rigid;
    rigid.write("cap.inp", t);
    const HostOutcome r = runHostIn(rigid, "cap.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    if (r.exit != 0) return {};
    return readResults(rigid.read("cap.out"));
}

// ---- Plates from very soft to near-rigid ---------------------------------------------------------------
// The flexible-cap example (four 24 in pipes at 6 ft spacing under a 10 ft square plate, 3 ft thick,
// with 400 kips down and 40 kips along Y) with the plate's modulus set alike in the input and in its
// model. The rigid cap of the same input gives each pile's forces; the plate's pile
// forces come to them as the plate stiffens. A plate of 1e15 psi (a near-rigid plate made so on purpose)
// stopped at a zero pivot "NOT HELD AGAINST A RIGID-BODY MOVEMENT": its piles' support is some 1e-12 of
// its own stiffness, below the pivot test's share of 1e-11, though four piles hold it. A plate of 1e17
// psi leaves the piles' support in round-off, and the refusal names the stiffness ratio.
std::string examplePlate(double E) {
    std::string t = WorkDir::readPath(fs::path(KALDO_EXAMPLES_DIR) / "flexible-cap.inp");
    const std::string rec = "0.0 0.0 10 10 3.6e6 0.2";
    const size_t at = t.find(rec);
    EXPECT_NE(at, std::string::npos);
    std::ostringstream e;
    e << E;
    t.replace(at, rec.size(), "0.0 0.0 10 10 " + e.str() + " 0.2");
    return t;
}

std::string exampleModel(double E) {
    std::string m = WorkDir::readPath(fs::path(KALDO_EXAMPLES_DIR) / "flexible-cap.slab");
    const std::string rec = "       1  0.36000E+07  0.20000E+00";
    const size_t at = m.find(rec);
    EXPECT_NE(at, std::string::npos);
    m.replace(at, rec.size(), "       1" + io::fmtE(13, 5, E) + "  0.20000E+00");
    return m;
}

TEST(FlexibleCapVerdict, PlatesComeToTheRigidCapAsTheyStiffenOrAreRefusedForTheirRatio) {
    const std::vector<CaseResults> rr = rigidCap(examplePlate(3.6e6), "0.0 0.0 10 10 3.6e+06 0.2\n");
    ASSERT_EQ(rr.size(), 1u);
    ASSERT_EQ(rr[0].piles.size(), 4u);

    // The largest difference of a pile's axial force, lateral force along Y and moment about Z from the
    // rigid cap's, relative to the largest of that component over the piles.
    auto difference = [&](const std::vector<SlabPile>& heads) {
        double worst = 0.0;
        for (size_t k : {0u, 1u, 5u}) {
            double scale = 0.0;
            for (const PileTop& p : rr[0].piles) scale = std::max(scale, std::abs(1000.0 * p.globalForce[k]));
            for (size_t i = 0; i < 4; ++i)
                worst = std::max(worst, std::abs(heads[i].reaction[k] - 1000.0 * rr[0].piles[i].globalForce[k]) / scale);
        }
        return worst;
    };
    struct Plate {
        double E;       // psi
        double within;  // of the rigid cap's pile forces
    };
    double last = 1.0;
    for (const Plate& p : {Plate{3.6e6, 0.5}, Plate{1.0e9, 0.05}, Plate{1.0e12, 1e-3}, Plate{1.0e15, 5e-3}}) {
        SCOPED_TRACE("E = " + std::to_string(p.E) + " psi");
        WorkDir dir;
        dir.write("plate.inp", examplePlate(p.E));
        dir.write("plate.slab", exampleModel(p.E));
        const HostOutcome r = runHostIn(dir, "plate.inp");
        ASSERT_EQ(r.exit, 0) << r.out << dir.read("plate.run");
        EXPECT_NE(caseBlock(dir.read("plate.cst"), 1).find("    1 ANALYSIS COMPLETED"), std::string::npos);
        const std::vector<SlabPile> heads = slabPiles(dir.read("plate.slablst"));
        ASSERT_EQ(heads.size(), 4u);
        const double d = difference(heads);
        EXPECT_LT(d, p.within);
        if (p.E <= 1.0e12) {
            EXPECT_LT(d, last) << "a stiffer plate is nearer the rigid cap";
            last = d;
        }
    }
    // A plate of 1e17 psi: its supports are lost in round-off, and the refusal says so with the ratio.
    WorkDir dir;
    dir.write("plate.inp", examplePlate(1.0e17));
    dir.write("plate.slab", exampleModel(1.0e17));
    const HostOutcome r = runHostIn(dir, "plate.inp");
    EXPECT_EQ(r.exit, 14) << r.out;
    const std::string runtime = dir.read("plate.run");
    EXPECT_NE(runtime.find("TIMES STIFFER THAN THEY ARE, A RATIO 64-BIT ARITHMETIC DOES NOT RESOLVE"), std::string::npos)
        << runtime;
    EXPECT_EQ(runtime.find("NOT HELD AGAINST A RIGID-BODY MOVEMENT"), std::string::npos);
}

// tests/cases/flexcap-run (a 4 m plate on four piles whose curves are linear to 0.1 m and 10,000 kN, in
// linear soil) with the plate's modulus E (kPa) and thickness h (m) set alike in the input and in its
// model.
struct RunPlate {
    std::string input, model;
};
RunPlate runCasePlate(const std::string& E, const std::string& h) {
    RunPlate p;
    p.input = WorkDir::readPath(fs::path(KALDO_CASES_DIR) / "flexcap-run" / "flexcap-run.inp");
    p.input.replace(p.input.find("4.0 4.0 1.0 0.0 0.0 0"), 21, "4.0 4.0 " + h + " 0.0 0.0 0");
    p.input.replace(p.input.find("0.0 0.0 2 2 3.0e7 0.2"), 21, "0.0 0.0 2 2 " + E + " 0.2");
    p.model = WorkDir::readPath(fs::path(KALDO_CASES_DIR) / "flexcap-run" / "flexcap-run.slab");
    const std::string rec = "       1  0.30000E+08  0.20000E+00  0.10000E+01";
    p.model.replace(p.model.find(rec), rec.size(),
                    "       1" + io::fmtE(13, 5, std::stod(E)) + "  0.20000E+00" + io::fmtE(13, 5, std::stod(h)));
    return p;
}

// The case's plate with a soft or a thin plate: E = 1,000 kPa at 1 m, 3e7 or 1e8 kPa at 0.01 m, whose
// bending stiffness is some 1e-7 of the thick concrete plate's; under the central 4,000 kN it sags by
// metres between the piles. The piles and the soil are linear, so one state balances the load. The
// first step converged in two iterations; the second, from a displaced state, ran away until the pile
// heads were thrown past the ends of their curves, and the case ended "2 SOLUTION AT 50.00 %". The
// cause: the head stiffness of a pile under axial force is not symmetric at a displaced head, and the
// symmetric frontal solver read the plate's element matrices by their upper triangle, a tangent of no
// state at all. The plate now takes the head stiffness's symmetric part. Each plate carries its whole
// load, and statics holds: the four pile reactions balance the load of the case, 4,000 kN down (X),
// 150 and 40 kN along Y and Z, -200, 300 and -90 kN m about X, Y and Z, with the heads at Y, Z = +-1.5 m.
// As the 1 m plate stiffens from concrete (3e7 kPa, whose pile moments differ from the rigid cap's by
// some 40 %), its pile forces come to the rigid cap's.
TEST(FlexibleCapVerdict, SoftAndThinPlatesCarryTheirWholeLoadAndStiffPlatesComeToTheRigidCap) {
    const std::vector<CaseResults> rr = rigidCap(runCasePlate("3.0e7", "1.0").input, "0.0 0.0 2 2 3.0e7 0.2\n");
    ASSERT_EQ(rr.size(), 1u);
    ASSERT_EQ(rr[0].piles.size(), 4u);
    // The largest difference of a pile's force or moment from the rigid cap's, relative to the largest
    // component of that kind (forces, moments) over the piles.
    auto difference = [&](const std::vector<SlabPile>& heads) {
        double scale[2] = {0.0, 0.0}, worst = 0.0;
        for (const PileTop& p : rr[0].piles)
            for (size_t k = 0; k < 6; ++k) scale[k / 3] = std::max(scale[k / 3], std::abs(p.globalForce[k]));
        for (size_t i = 0; i < 4; ++i)
            for (size_t k = 0; k < 6; ++k)
                worst = std::max(worst, std::abs(heads[i].reaction[k] - rr[0].piles[i].globalForce[k]) / scale[k / 3]);
        return worst;
    };

    struct Plate {
        const char* E;
        const char* h;
        double within;  // of the rigid cap's pile forces (0: not compared)
    };
    const double Y[4] = {-1.5, 1.5, -1.5, 1.5}, Z[4] = {-1.5, -1.5, 1.5, 1.5};
    const double load[6] = {4000.0, 150.0, 40.0, -200.0, 300.0, -90.0};
    double last = 50.0;
    for (const Plate& p : {Plate{"1000", "1.0", 0.0}, Plate{"3.0e7", "0.01", 0.0}, Plate{"1.0e8", "0.01", 0.0},
                           Plate{"3.0e7", "1.0", 1.0}, Plate{"3.0e9", "1.0", 1e-2}, Plate{"3.0e11", "1.0", 1e-4}}) {
        SCOPED_TRACE(std::string("E = ") + p.E + " kPa, h = " + p.h + " m");
        WorkDir dir;
        const RunPlate plate = runCasePlate(p.E, p.h);
        dir.write("plate.inp", plate.input);
        dir.write("plate.slab", plate.model);
        const HostOutcome r = runHostIn(dir, "plate.inp");
        EXPECT_EQ(r.exit, 0) << r.out << dir.read("plate.slabcnv");
        EXPECT_NE(caseBlock(dir.read("plate.cst"), 1).find("    1 ANALYSIS COMPLETED"), std::string::npos);
        const std::string listing = dir.read("plate.slablst");
        EXPECT_NE(listing.find("THE SLAB ANALYSIS REACHED ITS END TIME     1.0000"), std::string::npos);
        EXPECT_DOUBLE_EQ(lastStepTime(listing), 1.0);
        const std::vector<SlabPile> heads = slabPiles(listing);
        ASSERT_EQ(heads.size(), 4u);
        // Statics about the cap's origin: the moment of a head force (FX, FY, FZ) at (0, Y, Z) is
        // (Y FZ - Z FY, Z FX, -Y FX).
        double sum[6] = {0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < 4; ++i) {
            const double* f = heads[i].reaction;
            for (size_t k = 0; k < 6; ++k) sum[k] += f[k];
            sum[3] += Y[i] * f[2] - Z[i] * f[1];
            sum[4] += Z[i] * f[0];
            sum[5] -= Y[i] * f[0];
        }
        // The balance rule of the group: forces and moments over the lever arm (2 m) within a per cent
        // of the load.
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(sum[k], load[k], 0.01 * load[0]) << "force " << k;
        for (size_t k = 3; k < 6; ++k) EXPECT_NEAR(sum[k], load[k], 0.01 * load[0] * 2.0) << "moment " << k - 3;
        if (p.within > 0.0) {
            const double d = difference(heads);
            EXPECT_LT(d, p.within) << "difference " << d;
            // The plate's own bending spreads the pile forces by an amount inversely proportional to its
            // modulus: a plate a hundred times stiffer is some hundred times nearer the rigid cap.
            EXPECT_LT(d, last / 50.0) << "a stiffer plate is nearer the rigid cap";
            last = d;
        }
    }
}

// ---- A stop request inside the slab analysis ------------------------------------------------------------
// The flexible-cap example with its plate model's time increment made 1e-4 (10,000 steps, the user's to
// choose) writes its slab listing for minutes; SIGTERM (a job scheduler ending the job) went unheeded in
// the slab's stepping. The stepping now looks at the stop request at every iteration, as the group
// iteration does: the run ends with status 4, its stop lines, and the working folder removed. The run is
// given a limit on the size of its files (200 MB), so that a run the signal does not stop ends on its own.
TEST(FlexibleCapVerdict, ATermSignalStopsALongSlabAnalysis) {
    WorkDir dir;
    fs::copy_file(fs::path(KALDO_EXAMPLES_DIR) / "flexible-cap.inp", dir / "flexible-cap.inp");
    std::string m = WorkDir::readPath(fs::path(KALDO_EXAMPLES_DIR) / "flexible-cap.slab");
    const std::string time = "  0.25000E+00  0.00000E+00  0.10000E+01";
    ASSERT_NE(m.find(time), std::string::npos);
    m.replace(m.find(time), time.size(), "  0.10000E-03  0.00000E+00  0.10000E+01");
    dir.write("flexible-cap.slab", m);
    BackgroundHost host(dir, {"flexible-cap.inp"}, Launch{.fileSizeLimit = 200u << 20});
    ASSERT_TRUE(host.started());
    // The slab's steps have begun once its listing has been written out past the model's echo.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    bool stepping = false;
    while (!stepping && host.running() && std::chrono::steady_clock::now() < limit) {
        std::error_code ec;
        stepping = fs::file_size(dir / "flexible-cap.slablst", ec) > 200000 && !ec;
        if (!stepping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(stepping) << host.output();
    host.send(SIGTERM);
    const int exit = host.wait(std::chrono::seconds(300));
    ASSERT_EQ(exit, 4) << host.output() << dir.read("flexible-cap.run");
    EXPECT_NE(host.output().find("Analysis stopped on request (status 4)."), std::string::npos) << host.output();
    EXPECT_NE(dir.read("flexible-cap.run").find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
    const std::string listing = dir.read("flexible-cap.slablst");
    EXPECT_NE(listing.find(" *** THE SLAB ANALYSIS STOPPED: THE HOST ASKED TO STOP AT STEP"), std::string::npos);
    EXPECT_EQ(listing.find("   STEP =10000"), std::string::npos) << "the stepping ran to its end";
    for (const char* report : {"flexible-cap.run", "flexible-cap.cst"})
        EXPECT_EQ(dir.read(report).find("COMPLETED"), std::string::npos) << report;
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".kaldo-flexible-cap"))) << "the working folder was left";
}

// ---- The reported state of the plate judged by its piles ------------------------------------------------
// tests/fixtures/flexcap-pile-past-short-axial-curve.inp with its plate model: four elastic piles of 500 mm
// at the corners of a 3 m square under a 4 m plate, 4,000 kN down (with small shears and moments). Piles
// 1 to 3 stand on an axial curve of 1e5 kN/m; pile 4 on a user curve that ends at 100 kN and 0.5 mm. The
// other three carry the load by statics and settle some 13 mm, so pile 4's head stands far past the end of
// its curve and carries nothing: a failed pile. The slab analysis reached its end and the case said "1
// ANALYSIS COMPLETED" with exit 0, where a rigid cap on the same piles ends with code 6 naming pile 4.
TEST(FlexibleCapVerdict, APlateWhosePileStandsPastItsCurveEndsNamingThatPile) {
    WorkDir dir;
    for (const char* ext : {".inp", ".slab"})
        fs::copy_file(fs::path(KALDO_FIXTURES_DIR) / (std::string("flexcap-pile-past-short-axial-curve") + ext),
                      dir / (std::string("plate") + ext));
    const HostOutcome r = runHostIn(dir, "plate.inp");
    EXPECT_EQ(r.exit, 5) << r.out;
    const std::string failed = "FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 4";
    EXPECT_EQ(caseBlock(dir.read("plate.cst"), 1), "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n"
                                                   "    6 NO CONVERGENCE ON PILES   \n      " + failed + "\n")
        << dir.read("plate.cst");
    EXPECT_NE(r.out.find("LOAD CASE :     1  6 NO CONVERGENCE ON PILES"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(failed), std::string::npos) << r.out;
    EXPECT_NE(dir.read("plate.sum").find("PILES HAVE FAILED IN THE REPORTED STATE"), std::string::npos);

    // Statics of the reported state: the piles carry the 4,000 kN, pile 4 none of it, and its head has
    // settled past the 0.5 mm where its curve ends.
    const std::vector<SlabPile> heads = slabPiles(dir.read("plate.slablst"));
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_NEAR(total(heads)[0], 4000.0, 0.01 * 4000.0);
    EXPECT_NEAR(heads[3].reaction[0], 0.0, 1e-6);
    EXPECT_GT(heads[3].disp[0], 0.0005);

    // The rigid cap on the same piles gives the same verdict.
    std::string rigid = withSwitch(WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "flexcap-pile-past-short-axial-curve.inp"), 0);
    const std::string record = "0.0 0.0 2 2 3.0e7 0.2\n";
    ASSERT_NE(rigid.find(record), std::string::npos);
    rigid.erase(rigid.find(record), record.size());
    WorkDir cap;
    cap.write("cap.inp", rigid);
    const HostOutcome rc = runHostIn(cap, "cap.inp");
    EXPECT_EQ(rc.exit, 5) << rc.out;
    EXPECT_NE(caseBlock(cap.read("cap.cst"), 1).find("    6 NO CONVERGENCE ON PILES   \n      " + failed + "\n"),
              std::string::npos)
        << cap.read("cap.cst");
}

// tests/fixtures/flexcap-stiff-plate-pinned-piles.inp: a plate of 3.6e9 psi (2.48e10 kPa), 8 ft thick, on
// eight pinned pipes, at 3.5 times a working load (18,683 kN down, 1,246 kN along Y, moments of -5,694
// kN-m about Z and -9,491 kN-m about Y; the load record lists X, Y, moment Z, Z, moment Y, moment X), and
// the same at 5 times. Past the piles' capacity a trial state leaves the pinned
// piles' axial forces too little stiffness to hold the plate's turns, and the frontal solver meets a zero
// pivot: the run ended with status 14 and no case status line, blaming the plate's modulus, which the
// first iteration at rest had passed. A state past capacity is now a failed attempt, as at a rigid cap:
// the case stops at the share of its last converged step and the run goes on (exit 5); the piles carry
// that share of the load.
TEST(FlexibleCapVerdict, AStiffPlateOnPinnedPilesPastTheirCapacityStopsShortInsteadOfFaulting) {
    const std::string input = WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "flexcap-stiff-plate-pinned-piles.inp");
    const std::string loads = "18682.531 1245.50207 -5694.43546 0 -9490.72577 0";
    ASSERT_NE(input.find(loads), std::string::npos);
    for (const double factor : {1.0, 5.0 / 3.5}) {
        WorkDir dir;
        std::string text = input;
        const double load[6] = {18682.531 * factor, 1245.50207 * factor, -5694.43546 * factor, 0.0, -9490.72577 * factor, 0.0};
        std::string record;
        for (double v : load) record += (record.empty() ? "" : " ") + io::fmtSignificant(v, 12, true);
        text.replace(text.find(loads), loads.size(), record);
        exportThenSet(dir, "stiff", text);
        const HostOutcome r = runHostIn(dir, "stiff.inp");
        const std::string what = "at " + std::to_string(3.5 * factor) + " times the working load";
        ASSERT_EQ(r.exit, 5) << what << "\n" << r.out;
        const std::string listing = dir.read("stiff.slablst");
        const double t = lastStepTime(listing);
        ASSERT_GT(t, 0.0) << what;
        ASSERT_LT(t, 1.0) << what;
        const std::string block = caseBlock(dir.read("stiff.cst"), 1);
        EXPECT_NE(block.find("    2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * t) + " % OF THE TOTAL LOAD\n"), std::string::npos)
            << what << "\n" << block;
        EXPECT_EQ(dir.read("stiff.run").find("LOWER THE PLATE'S MODULUS"), std::string::npos) << what;
        const std::vector<SlabPile> heads = slabPiles(listing);
        ASSERT_EQ(heads.size(), 8u) << what;
        const std::array<double, 6> sum = total(heads);
        EXPECT_NEAR(sum[0], load[0] * t, 0.01 * load[0] * t) << what;
        EXPECT_NEAR(sum[1], load[1] * t, 0.01 * load[0] * t) << what;
        EXPECT_NEAR(sum[2], load[3] * t, 0.01 * load[0] * t) << what;
    }
}


// ---- A plate on piles in moving soil -------------------------------------------------------------------
// tests/fixtures/flexcap-moving-clay.inp: two 900 mm piles 2.4 m apart under a 4 m square plate 1.5 m
// thick, stiff clay over soft clay over sand, the upper 7 m sliding 60 mm along Y, no load. The soil
// carries the heads some 40 mm: each head stands near where it rides with the soil, where its forces
// rise like a root of its movement relative to the soil. Newton's increments of the plate swung the heads
// across that state and back (0.107 and 0.007 by turns, with period two) and the slab stopped short at
// 0.0125 of the movement with no step converged, while the rigid cap on the same piles completed. The
// plate now completes; with no load its piles balance among themselves, and a plate this stiff carries
// its heads as the rigid cap does.
TEST(FlexibleCapVerdict, APlateOnPilesInMovingClayCompletesAsItsRigidTwinDoes) {
    const std::string input = WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "flexcap-moving-clay.inp");
    const std::vector<CaseResults> rr = rigidCap(input, "0.0 0.0 4 4 3.0e7 0.2\n");
    ASSERT_EQ(rr.size(), 1u);
    ASSERT_EQ(rr[0].piles.size(), 2u);

    WorkDir dir;
    exportThenSet(dir, "plate", input);
    const HostOutcome r = runHostIn(dir, "plate.inp");
    ASSERT_EQ(r.exit, 0) << r.out << dir.read("plate.run");
    EXPECT_NE(caseBlock(dir.read("plate.cst"), 1).find("    1 ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_NE(dir.read("plate.slablst").find("THE SLAB ANALYSIS REACHED ITS END TIME"), std::string::npos);
    const std::vector<SlabPile> heads = slabPiles(dir.read("plate.slablst"));
    ASSERT_EQ(heads.size(), 2u);

    // Statics of an unloaded plate: the pile forces sum to nothing, and so do their moments about the
    // plan origin (the piles stand at Y = -1.2 and 1.2 m; an axial force X at Y turns about Z by -Y X),
    // within 1 % of the largest force and moment a pile carries.
    const double Y[2] = {-1.2, 1.2};
    const std::array<double, 6> sum = total(heads);
    double force = 0.0, moment = 0.0;
    for (const SlabPile& h : heads) {
        force = std::max({force, std::abs(h.reaction[0]), std::abs(h.reaction[1])});
        moment = std::max(moment, std::abs(h.reaction[5]));
    }
    ASSERT_GT(force, 0.0);
    EXPECT_LE(std::abs(sum[0]), 0.01 * force);
    EXPECT_LE(std::abs(sum[1]), 0.01 * force);
    EXPECT_LE(std::abs(sum[2]), 0.01 * force);
    double aboutZ = sum[5];
    for (size_t i = 0; i < 2; ++i) aboutZ -= Y[i] * heads[i].reaction[0];
    EXPECT_LE(std::abs(aboutZ), 0.01 * moment);

    // The rigid twin: each head's sideways movement within 3 % of the rigid cap's, and its axial force,
    // lateral force and moment about Z within 3 % of the largest of that component; the plate bends a
    // little under the heads' moments, which the rigid cap does not.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("pile " + std::to_string(i + 1));
        const PileTop& c = rr[0].piles[i];
        EXPECT_NEAR(heads[i].disp[1], c.globalDisp[1], 0.03 * std::abs(c.globalDisp[1]));
        for (size_t k : {0u, 1u, 5u}) {
            double scale = 0.0;
            for (const PileTop& p : rr[0].piles) scale = std::max(scale, std::abs(p.globalForce[k]));
            EXPECT_NEAR(heads[i].reaction[k], c.globalForce[k], 0.03 * scale) << "component " << k + 1;
        }
    }
}

}  // namespace
}  // namespace kaldo::test
