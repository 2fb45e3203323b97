// End to end: the flexible cap. The plate model of a case is exported, run as it is, and a very stiff
// plate on the linear 2 x 2 group of tests/e2e/linear gives the rigid-cap solution of the same model.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "e2e/slablisting.h"
#include "io/format.h"
#include "support/results.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// The 2 x 2 group of fixed-head piles at y, z = -1.5 or 1.5 m, with the control record's flexible-cap
// switch, the flexible-cap record after the cap record (mesh centre, divisions, modulus in kPa, Poisson's
// ratio) and the loads of its one load case (six loads at the origin).
std::string squareGroup(int flxcap, const std::string& plate, const std::string& loads) {
    std::string t = WorkDir::readPath(fs::path(KALDO_LINEAR_DIR) / "square-2x2.inp");
    const std::string control = "2 3 0 0 0 1 1";
    t.replace(t.find(control), control.size(), "2 3 0 " + std::to_string(flxcap) + " 0 1 1");
    const std::string cap = "4.0 4.0 1.0 0.0 0.0 0\n";
    if (flxcap > 0) t.replace(t.find(cap), cap.size(), cap + plate + "\n");
    const std::string load = "4000.0 0.0 0.0 0.0 0.0 0.0";
    t.replace(t.find(load), load.size(), loads);
    return t;
}

// A stiff plate (E = 2e12 kPa, 1 m thick, 4 x 4 elements over the 4 m x 4 m cap) on the four piles,
// under a vertical load, lateral loads and moments: the pile heads move and react as under the rigid
// cap. The plate bends by about 1e-6 of the pile movements, and the slab stops iterating once an
// increment is below 1e-4 of the step's movement: the linear piles close in the second iteration, so the
// two agree to the five digits the results report prints.
TEST(FlexibleCap, AStiffPlateOnLinearPilesGivesTheRigidCapSolution) {
    const std::string loads = "4000.0 150.0 -90.0 0.0 300.0 -200.0";
    const std::string plate = "0.0 0.0 4 4 2.0e12 0.2";

    WorkDir rigid;
    rigid.write("cap.inp", squareGroup(0, plate, loads));
    HostOutcome r0 = runHostIn(rigid, "cap.inp");
    ASSERT_EQ(r0.exit, 0) << r0.out << rigid.read("cap.run");
    const std::vector<CaseResults> rr = readResults(rigid.read("cap.out"));
    ASSERT_EQ(rr.size(), 1u);
    ASSERT_EQ(rr[0].piles.size(), 4u);

    WorkDir dir;
    const std::string exportInput = squareGroup(2, plate, loads);
    dir.write("cap.inp", exportInput);
    HostOutcome r1 = runHostIn(dir, "--keep-scratch cap.inp");
    ASSERT_EQ(r1.exit, 0) << r1.out << dir.read("cap.run");
    // The user's input is untouched; the model stands beside it, the file list in the run's working
    // folder (kept here), naming the slab files beside the input.
    EXPECT_EQ(dir.read("cap.inp"), exportInput);
    ASSERT_TRUE(dir.exists("cap.slab"));
    ASSERT_TRUE(dir.exists("cap.slabkw"));
    const std::vector<std::string> list = splitLines(dir.read(".kaldo-cap/gslab.dat"));
    ASSERT_EQ(list.size(), 5u);
    const char* ends[] = {"cap.slabkw", "cap.slab", "cap.slablst", "cap.slabres", "cap.slabcnv"};
    for (size_t k = 0; k < 5; ++k) {
        std::string path = list[k];
        while (!path.empty() && path.back() == ' ') path.pop_back();
        EXPECT_TRUE(path.size() >= std::string(ends[k]).size() &&
                    path.compare(path.size() - std::string(ends[k]).size(), std::string::npos, ends[k]) == 0)
            << list[k];
    }
    EXPECT_NE(dir.read("cap.run").find("FLEXIBLE CAP: PLATE MODEL WRITTEN TO"), std::string::npos);

    // The exported model runs as it is.
    const std::string runInput = squareGroup(1, plate, loads);
    dir.write("cap.inp", runInput);
    const std::string model = dir.read("cap.slab");
    HostOutcome r2 = runHostIn(dir, "cap.inp");
    ASSERT_EQ(r2.exit, 0) << r2.out << dir.read("cap.run") << dir.read("cap.slablst");
    EXPECT_EQ(dir.read("cap.inp"), runInput);
    EXPECT_EQ(dir.read("cap.slab"), model);
    EXPECT_NE(dir.read("cap.run").find("FLEXIBLE CAP: THE SLAB ANALYSIS REACHED ITS END TIME"), std::string::npos);
    const std::vector<SlabPile> sp = slabPiles(dir.read("cap.slablst"));
    ASSERT_EQ(sp.size(), 4u) << dir.read("cap.slablst");

    double fscale = 0.0, uscale = 0.0;
    for (const PileTop& p : rr[0].piles)
        for (int k = 0; k < 6; ++k) {
            fscale = std::max(fscale, std::abs(p.globalForce[static_cast<size_t>(k)]));
            uscale = std::max(uscale, std::abs(p.globalDisp[static_cast<size_t>(k)]));
        }
    for (size_t i = 0; i < 4; ++i)
        for (int k = 0; k < 6; ++k) {
            const double f = rr[0].piles[i].globalForce[static_cast<size_t>(k)];
            const double u = rr[0].piles[i].globalDisp[static_cast<size_t>(k)];
            EXPECT_NEAR(sp[i].reaction[k], f, 5e-4 * fscale) << "pile " << i + 1 << ", force component " << k + 1;
            EXPECT_NEAR(sp[i].disp[k], u, 5e-4 * uscale) << "pile " << i + 1 << ", displacement component " << k + 1;
        }
}

// A plate as flexible as a thin slab on the same piles under the central load: the piles share the
// load equally (statics of the symmetric case), and the plate sags between them: its centre, where the
// load stands, goes down further than the pile heads.
TEST(FlexibleCap, AFlexiblePlateSagsBetweenThePiles) {
    const std::string loads = "4000.0 0.0 0.0 0.0 0.0 0.0";
    const std::string plate = "0.0 0.0 8 8 2.0e6 0.2";
    WorkDir dir;
    dir.write("cap.inp", squareGroup(2, plate, loads));
    ASSERT_EQ(runHostIn(dir, "cap.inp").exit, 0) << dir.read("cap.run");
    dir.write("cap.inp", squareGroup(1, plate, loads));
    HostOutcome r = runHostIn(dir, "cap.inp");
    ASSERT_EQ(r.exit, 0) << r.out << dir.read("cap.run");
    const std::vector<SlabPile> sp = slabPiles(dir.read("cap.slablst"));
    ASSERT_EQ(sp.size(), 4u);
    for (const SlabPile& p : sp) {
        EXPECT_NEAR(p.reaction[0], 1000.0, 0.5) << "each pile takes a quarter";
        EXPECT_NEAR(p.disp[0], 1000.0 / 1.0e5, 1e-5) << "the axial spring of 1e5 kN/m";
    }
    // The centre node of the 8 x 8 mesh is node (2 * 8 + 1) * 4 + (8 + 1) * 4 + 9 = 113 (the middle of the
    // fifth corner row); its vertical displacement (slab z, upward) is the third value of its result line.
    const std::vector<std::string> res = splitLines(dir.read("cap.slabres"));
    double wc = 0.0;
    for (const std::string& l : res) {
        std::istringstream f(l);
        int n = 0;
        double ux, uy, uz;
        if ((f >> n >> ux >> uy >> uz) && n == 113 && l.size() > 100) wc = uz;
    }
    EXPECT_LT(wc, -1.2 * sp[0].disp[0]) << "the centre sags below the pile heads";
}

// Replaces the first occurrence of a text (which must be there).
std::string replaced(std::string t, const std::string& what, const std::string& with) {
    const size_t at = t.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) t.replace(at, what.size(), with);
    return t;
}

// Faults of the slab model, of its solution and of the export end the run with their status and their
// message on the runtime file (and on the slab listing for the slab's own), in the engine's process: a
// later run in the same process carries on and completes.
TEST(FlexibleCap, SlabFaultsEndTheRunCleanlyAndLaterRunsCarryOn) {
    const std::string loads = "4000.0 150.0 -90.0 0.0 300.0 0.0";
    const std::string plate = "0.0 0.0 2 2 3.0e7 0.2";
    WorkDir dir;
    dir.writeNames("case");
    dir.write("case.inp", squareGroup(2, plate, loads));
    ASSERT_EQ(dir.run(), 0) << dir.read("case.run");
    const std::string model = dir.read("case.slab");
    // Element 1 as the export writes it: its corners anticlockwise, then the midsides.
    const std::string element1 = "       1       1       1       1       3      11       9";

    struct Case {
        const char* name;
        int flxcap;
        std::string plate;
        std::string model;  // empty: no slab input file
        int status;
        const char* says;
        bool listing;  // the slab listing carries the message
    };
    const Case cases[] = {
        {"no slab input file", 1, plate, "", 103, "THE SLAB INPUT FILE case.slab IS MISSING", false},
        {"piles not coupled", 1, plate,
         replaced(model, "       0       0       0       4       1\n", "       0       0       0       4       0\n"), 14,
         "ZERO PIVOT", true},
        {"clockwise element", 1, plate,
         replaced(model, element1, "       1       1       1       1       9      11       3"), 115,
         "ZERO OR NEGATIVE AREA", true},
        {"ten Gauss points", 1, plate, replaced(model, "       1       8       2", "       1       8      10"), 115,
         "FAILED ITS CHECKS", true},
        {"pile off the slab", 1, plate, replaced(model, " -0.15000E+01 -0.15000E+01\n", " -0.25000E+01 -0.15000E+01\n"),
         115, "PILE POINT 1 AT X =     -2.5000", true},
        {"export without divisions", 2, "0.0 0.0 0 2 3.0e7 0.2", model, 115, "at least one division", false},
        {"export beyond capacity", 2, "0.0 0.0 200 200 3.0e7 0.2", model, 113, "exceeds the capacity", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("case.inp", squareGroup(c.flxcap, c.plate, loads));
        fs::remove(dir / "case.slab");
        fs::remove(dir / "case.slablst");
        if (!c.model.empty()) dir.write("case.slab", c.model);
        EXPECT_EQ(dir.run(), c.status);
        const std::string runtime = dir.read("case.run");
        EXPECT_NE(runtime.find(c.says), std::string::npos) << runtime;
        if (c.listing) {
            EXPECT_NE(dir.read("case.slablst").find(c.says), std::string::npos) << dir.read("case.slablst");
        }
    }
    dir.write("case.inp", squareGroup(1, plate, loads));
    dir.write("case.slab", model);
    EXPECT_EQ(dir.run(), 0) << dir.read("case.run");
}

// The export writes a value below 1e-99 with a three-digit exponent in place of its letter (E13.5 of
// 1e-120 is 0.10000-119): the model reads back and runs. A load of 1e-120 kN and a Poisson's ratio of
// 1e-120 differ from zero by nothing the results print, so the slab results are those of the model
// with exact zeros, digit for digit.
TEST(FlexibleCap, AnExportedValueBelow1eMinus99ReadsBackAndRuns) {
    auto exportAndRun = [](const std::string& nu, const std::string& fy, std::string& model, std::string& results) {
        const std::string plate = "0.0 0.0 2 2 3.0e7 " + nu;
        const std::string loads = "4000.0 " + fy + " 0.0 0.0 0.0 0.0";
        WorkDir dir;
        dir.write("cap.inp", squareGroup(2, plate, loads));
        ASSERT_EQ(runHostIn(dir, "cap.inp").exit, 0) << dir.read("cap.run");
        model = dir.read("cap.slab");
        dir.write("cap.inp", squareGroup(1, plate, loads));
        const HostOutcome r = runHostIn(dir, "cap.inp");
        ASSERT_EQ(r.exit, 0) << r.out << dir.read("cap.run");
        results = dir.read("cap.slabres");
    };
    std::string tinyModel, tinyResults, zeroModel, zeroResults;
    exportAndRun("1.0e-120", "1.0e-120", tinyModel, tinyResults);
    exportAndRun("0.0", "0.0", zeroModel, zeroResults);
    // The material record, and the load record with the lateral load (whatever units the export takes).
    EXPECT_NE(tinyModel.find("  0.30000E+08  0.10000-119  0.10000E+01"), std::string::npos) << tinyModel;
    int tiny = 0;
    for (size_t at = tinyModel.find("0.10000-1"); at != std::string::npos; at = tinyModel.find("0.10000-1", at + 1)) ++tiny;
    EXPECT_EQ(tiny, 2) << tinyModel;
    ASSERT_FALSE(zeroResults.empty());
    EXPECT_EQ(tinyResults, zeroResults);
}

// ---- Nine steel pipes on a thick plate ----------------------------------------------------------------
// tests/fixtures/flexcap-3x3-pipe-group.inp: nine 16 in pipes, 50 ft long at 5 ft spacing, in clay over
// sand, under a 14 ft square cap 4 ft thick (a plate of 8 x 8 elements, modulus 3.6e8 psi), loaded with
// 900 kips down, 60 kips along Y and -12000 kip-in about Z. The piles are nonlinear: their lateral
// solutions close to TOLPIL = 1e-5 in, their axial forces follow generated load-settlement curves.

// The input with the control record's flexible-cap switch; the rigid cap (0) has no flexible-cap record.
std::string pipeGroup(int flxcap) {
    std::string t = WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "flexcap-3x3-pipe-group.inp");
    t = replaced(t, "\n1 3 0 1 0 0", "\n1 3 0 " + std::to_string(flxcap) + " 0 0");
    if (flxcap == 0) t = replaced(t, "0.0 0.0 8 8 3.6e8 0.2\n", "");
    return t;
}

// The plate model that the export writes for the group (its cap record's plate: 3.6e8 psi).
std::string pipeGroupModel(WorkDir& dir) {
    dir.write("cap.inp", pipeGroup(2));
    const HostOutcome r = runHostIn(dir, "cap.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    return dir.read("cap.slab");
}

// The model with the plate's Young's modulus E (psi) in its material record.
std::string withModulus(const std::string& model, double E) {
    return replaced(model, "       1  0.36000E+09  0.20000E+00", "       1" + io::fmtE(13, 5, E) + "  0.20000E+00");
}

// The model with the iteration limit of a step in its time record.
std::string withIterationLimit(const std::string& model, int limit) {
    return replaced(model, "  0.10000E-01       100  ", "  0.10000E-01" + io::fmtI(10, limit) + "  ");
}

// A plate stiffer than the piles by far carries the piles as the rigid cap does. The slab's equilibrium
// iterations stop where the nonlinear piles stop resolving their forces: the piles close their lateral
// deflections to 1e-5 in, so their head forces step by a few pounds between head positions 1e-6 in
// apart, and an iteration that once went back and forth between two such positions until every step was
// cut below the minimum (at 3.6e8 and 3.6e9 psi) now converges. The plate's own bending spreads the
// pile forces by an amount inversely proportional to its modulus: about 0.3 % of a pile's axial force at
// 3.6e8 psi, ten times less at 3.6e9.
TEST(FlexibleCap, AStiffPlateOnNonlinearPilesCarriesThemAsTheRigidCap) {
    WorkDir rigid;
    rigid.write("cap.inp", pipeGroup(0));
    const HostOutcome r0 = runHostIn(rigid, "cap.inp");
    ASSERT_EQ(r0.exit, 0) << r0.out;
    const std::vector<CaseResults> rr = readResults(rigid.read("cap.out"));
    ASSERT_EQ(rr.size(), 1u);
    ASSERT_EQ(rr[0].piles.size(), 9u);

    WorkDir dir;
    const std::string model = pipeGroupModel(dir);
    struct Plate {
        double E;         // psi
        double axial;     // largest difference of a pile's axial force from the rigid cap's, relative
    };
    const Plate plates[] = {{3.6e8, 5e-3}, {3.6e9, 5e-4}};
    double spread[2] = {0.0, 0.0};
    for (size_t k = 0; k < 2; ++k) {
        const Plate& plate = plates[k];
        SCOPED_TRACE("E = " + std::to_string(plate.E));
        dir.write("cap.inp", pipeGroup(1));
        dir.write("cap.slab", withModulus(model, plate.E));
        const HostOutcome r = runHostIn(dir, "cap.inp");
        ASSERT_EQ(r.exit, 0) << r.out << dir.read("cap.slabcnv");
        EXPECT_NE(dir.read("cap.run").find("THE SLAB ANALYSIS REACHED ITS END TIME"), std::string::npos);
        EXPECT_EQ(dir.read("cap.cst").find("SOLUTION AT"), std::string::npos) << dir.read("cap.cst");
        const std::vector<SlabPile> sp = slabPiles(dir.read("cap.slablst"));
        ASSERT_EQ(sp.size(), 9u);
        // Statics: the pile heads carry the load (pounds). Each pile resolves its forces to about its
        // stiffness times its closure, 2e6 lb/in x 1e-5 in = 20 lb.
        double fx = 0.0, fy = 0.0, fz = 0.0;
        for (const SlabPile& p : sp) {
            fx += p.reaction[0];
            fy += p.reaction[1];
            fz += p.reaction[2];
        }
        EXPECT_NEAR(fx, 900000.0, 50.0);
        EXPECT_NEAR(fy, 60000.0, 50.0);
        EXPECT_NEAR(fz, 0.0, 50.0);
        for (size_t i = 0; i < 9; ++i) {
            const double f = 1000.0 * rr[0].piles[i].globalForce[0];  // kips to pounds
            const double d = std::abs(sp[i].reaction[0] - f) / f;
            spread[k] = std::max(spread[k], d);
            EXPECT_LT(d, plate.axial) << "pile " << i + 1 << ": " << sp[i].reaction[0] << " lb against " << f;
        }
    }
    // Ten times the modulus, a tenth of the plate's bending (at least a fifth, for the piles' own
    // resolution).
    EXPECT_LT(spread[1], spread[0] / 5.0);
}

// A slab analysis that stops short of its end time is a case that did not converge fully: the case
// status file holds the rigid cap's line for it (the share of the load of the last converged step, or
// no convergence when none converged), the summary says so under the case's heading, and the host exits
// with 5 and lists the case. Each step of the nonlinear piles needs more than two iterations: with a
// limit of 1 no step converges. On a plate of concrete (3.6e6 psi) under four times the vertical load
// (3,600 kips on nine piles) the first steps converge and the piles pass the bearing ends of their curves
// further on. (A limit of 3 on that plate under its own load used to let the first steps converge, at
// states whose pile forces missed the load by a quarter of it: settled states stand now only where they
// balance the load.)
TEST(FlexibleCap, ASlabAnalysisThatStopsShortIsACaseThatDidNotConverge) {
    WorkDir dir;
    const std::string model = pipeGroupModel(dir);
    struct Case {
        int limit;
        double E;  // psi
        bool anyStep;
        const char* down;  // the vertical load of the case (lb, downward)
    };
    for (const Case c : {Case{1, 3.6e8, false, "900000.0"}, Case{100, 3.6e6, true, "3600000.0"}}) {
        SCOPED_TRACE("iteration limit " + std::to_string(c.limit));
        // The case's load at the cap takes the place of the model's: the vertical load is the case's.
        dir.write("cap.inp", replaced(pipeGroup(1), "\n900000.0 60000.0", std::string("\n") + c.down + " 60000.0"));
        dir.write("cap.slab", withModulus(withIterationLimit(model, c.limit), c.E));
        const HostOutcome r = runHostIn(dir, "cap.inp");
        EXPECT_EQ(r.exit, 5) << r.out;
        // The share of the load is the last converged step's time (the load grows from TINI = 0 to
        // TEND = 1), as the slab listing reports that step.
        const std::string listing = dir.read("cap.slablst");
        const size_t at = listing.rfind("   STEP =");
        std::string line;
        if (c.anyStep) {
            ASSERT_NE(at, std::string::npos) << listing.substr(0, 2000);
            const double t = readNumber(listing.substr(listing.find("TIME =", at) + 6, 10));
            EXPECT_GT(t, 0.0);
            EXPECT_LT(t, 1.0);
            line = "    2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * t) + " % OF THE TOTAL LOAD";
        } else {
            EXPECT_EQ(at, std::string::npos);
            line = "    3 NO CONVERGENCE ON PILE CAP";
        }
        EXPECT_NE(dir.read("cap.cst").find("LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n" + line + "\n"),
                  std::string::npos)
            << dir.read("cap.cst");
        const std::string status = line.substr(line.find_first_not_of(' '));
        EXPECT_NE(r.out.find("did not converge fully (cap.cst):\n  LOAD CASE :     1  " + status + "\n"), std::string::npos)
            << r.out;
        const std::string note = "     ** WARNING **  THE SLAB ANALYSIS OF THE FLEXIBLE CAP STOPPED SHORT OF ITS END TIME\n"
                                 "                    CASE STATUS : " + status + "\n";
        const std::string summary = dir.read("cap.sum");
        const size_t first = summary.find(note);
        EXPECT_NE(first, std::string::npos) << summary;
        EXPECT_NE(summary.find("THE SLAB LISTING cap.slablst", first), std::string::npos) << summary;
        EXPECT_NE(dir.read("cap.run").find("THE SLAB ANALYSIS STOPPED SHORT OF ITS END TIME"), std::string::npos);
    }
}

// A plate far too soft for its load (a modulus of 3600 psi, as if typed in ksi) lets the centre pile
// settle past the end of its load-settlement curve, where it carries nothing: the slab analysis warns of
// it as the rigid cap does, naming the pile, once (the iterations on the way are no state of the cap).
// A failed pile in the reported state ends the case on its piles, naming it, as at a rigid cap (the
// case completed with exit 0).
TEST(FlexibleCap, APilePastTheEndOfItsCurveIsWarnedOfOnce) {
    WorkDir dir;
    const std::string model = pipeGroupModel(dir);
    dir.write("cap.inp", pipeGroup(1));
    dir.write("cap.slab", withModulus(model, 3600.0));
    const HostOutcome r = runHostIn(dir, "cap.inp");
    ASSERT_EQ(r.exit, 5) << r.out;
    EXPECT_NE(dir.read("cap.cst").find("    6 NO CONVERGENCE ON PILES   \n"
                                       "      FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : 5\n"),
              std::string::npos)
        << dir.read("cap.cst");
    const std::vector<SlabPile> sp = slabPiles(dir.read("cap.slablst"));
    ASSERT_EQ(sp.size(), 9u);
    const std::string runtime = dir.read("cap.run");
    const std::string head = "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP";
    int warned = 0;
    for (size_t at = runtime.find(head); at != std::string::npos; at = runtime.find(head, at + 1)) {
        ++warned;
        const std::vector<std::string> l = splitLines(runtime.substr(at, 400));
        ASSERT_GE(l.size(), 2u);
        const int pile = std::stoi(l[0].substr(head.size()));
        ASSERT_TRUE(pile >= 1 && pile <= 9);
        // The warning's movement and force are those of the pile's final state in the slab listing.
        const SlabPile& p = sp[static_cast<size_t>(pile - 1)];
        std::istringstream v(l[1].substr(l[1].find("AX. DISP.=") + 10));
        double move = 0.0, end = 0.0;
        std::string gt;
        v >> move >> gt >> end;
        EXPECT_NEAR(move, p.disp[0], 1e-3 * std::abs(p.disp[0])) << "pile " << pile;
        EXPECT_GT(move, end);
        EXPECT_NEAR(p.reaction[0], 0.0, 1e-6) << "pile " << pile << " carries nothing beyond its curve";
    }
    EXPECT_EQ(warned, 1) << runtime;
    EXPECT_NE(runtime.find(head + "    5\n"), std::string::npos) << "the centre pile";
    EXPECT_NE(runtime.find("     ** WARNING **  SOME PILES MAY FAIL IN BEARING!"), std::string::npos);
    EXPECT_NE(dir.read("cap.out").find(head + "    5\n"), std::string::npos);
    // The other piles carry the load.
    double fx = 0.0;
    for (const SlabPile& p : sp) fx += p.reaction[0];
    EXPECT_NEAR(fx, 900000.0, 50.0);
}

// The flexible-cap example runs to its end; its piles carry the dead load and the wind.
TEST(FlexibleCap, ExampleRunsToItsEnd) {
    WorkDir dir;
    for (const char* f : {"flexible-cap.inp", "flexible-cap.slab"}) fs::copy_file(fs::path(KALDO_EXAMPLES_DIR) / f, dir / f);
    HostOutcome r = runHostIn(dir, "flexible-cap.inp");
    ASSERT_EQ(r.exit, 0) << r.out << dir.read("flexible-cap.run");
    EXPECT_NE(dir.read("flexible-cap.run").find("THE SLAB ANALYSIS REACHED ITS END TIME"), std::string::npos);
    const std::vector<SlabPile> sp = slabPiles(dir.read("flexible-cap.slablst"));
    ASSERT_EQ(sp.size(), 4u);
    double fx = 0.0, fy = 0.0;
    for (const SlabPile& p : sp) {
        fx += p.reaction[0];
        fy += p.reaction[1];
    }
    // 400 kips down and 40 kips along Y, in pounds; the slab stops iterating at a relative increment of
    // 1e-4.
    EXPECT_NEAR(fx, 400000.0, 40.0);
    EXPECT_NEAR(fy, 40000.0, 4.0);
}

}  // namespace
}  // namespace kaldo::test
