// The slab reader held to the same rules as the input reader: every count against the capacity its
// arrays are sized for, every node and element number against its table, a record given twice, the time
// record bounded so that the stepping ends, and every refusal naming the record, its line and the field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "flexcap/slabmesh.h"
#include "services/status.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

std::string joinLines(const std::vector<std::string>& l) {
    std::string t;
    for (const auto& x : l) t += x + "\n";
    return t;
}

// A 2 x 1 strip of 8-node elements, 4 x 2, on four pile points at its corners, loaded at its centre. Its
// text: line 1 the title, 2 the control record "13 2 1 8 2 0 0 0 0 0 1 0 0 0 4 1", 3 the time record,
// 4 and 5 the elements, 6 to 18 the nodes, 19 the material, 20 the load, 21 to 24 the pile points.
slab::Model strip() {
    slab::Model m = rectMesh(8, 2, 1, 4.0, 2.0, 1.0e6, 0.2, 0.3);
    m.c.KPILE = 1;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 2.0}, {4.0, 2.0}}) addPoint(m.piles, x, y);
    addPoint(m.clod, 2.0, 1.0, {0.0, 0.0, 100.0, 0.0, 0.0, 0.0});
    return m;
}

const char* const CONTROL = "13 2 1 8 2 0 0 0 0 0 1 0 0 0 4 1";

// The control record with field k (1-based) replaced.
std::string control(int k, const std::string& value) {
    std::vector<std::string> f;
    std::istringstream in(CONTROL);
    for (std::string w; in >> w;) f.push_back(w);
    f[static_cast<size_t>(k - 1)] = value;
    std::string s;
    for (const auto& w : f) s += (s.empty() ? "" : " ") + w;
    return s;
}

struct Spoiled {
    const char* name;
    std::function<void(std::vector<std::string>&)> spoil;
    int status;
    std::vector<std::string> says;  // pieces of the fault message, each found in it
};

// Springs in place of the piles; count() is the group's pile count.
struct CountedPiles : SpringPiles {
    int piles = 4;
    int count() const override { return piles; }
};

struct SlabRun {
    WorkDir dir;
    slab::Outcome out;
    void run(const std::string& text, slab::PileLink& piles) {
        slab::Files f;
        f.listing.open((dir / "s.lst").string(), io::Mode::Write);
        f.convergence.open((dir / "s.cnv").string(), io::Mode::Write);
        io::StringSource in(text);
        out = slab::runSlab(in, f, piles);
    }
};

void expectRefusals(const std::vector<Spoiled>& cases, int pileCount = 4) {
    for (const Spoiled& c : cases) {
        std::vector<std::string> l = textLines(slabText(strip()));
        c.spoil(l);
        CountedPiles piles;
        piles.piles = pileCount;
        piles.k = {1e5, 1e5, 1e5, 1e5, 1e5, 1e5};
        SlabRun r;
        r.run(joinLines(l), piles);
        EXPECT_EQ(r.out.status, c.status) << c.name << ": " << r.out.message;
        for (const std::string& piece : c.says)
            EXPECT_NE(r.out.message.find(piece), std::string::npos) << c.name << ": \"" << piece << "\" not in\n"
                                                                    << r.out.message;
        // Refused before any analysis.
        EXPECT_EQ(piles.calls, 0) << c.name;
        EXPECT_EQ(r.out.steps, 0) << c.name;
    }
}

TEST(SlabRead, CountsAboveTheirCapacityAreRefusedBeforeAnythingIsSized) {
    expectRefusals({
        {"nodal loads 2147483647", [](auto& l) { l[1] = control(7, "2147483647"); }, ST_CAPACITY,
         {"COUNT 2147483647 OF NODAL LOADS (NNLOD) OUTSIDE 0 TO 10000",
          "(SLAB INPUT FILE, CONTROL RECORD, LINE 2, FIELD NNLOD)"}},
        {"concentrated loads 50,000,000", [](auto& l) { l[1] = control(11, "50000000"); }, ST_CAPACITY,
         {"COUNT 50000000 OF CONCENTRATED LOADS (NCLOD) OUTSIDE 0 TO 10000", "LINE 2, FIELD NCLOD)"}},
        {"elements 50,000,000", [](auto& l) { l[1] = control(2, "50000000"); }, ST_CAPACITY,
         {"COUNT 50000000 OF ELEMENTS (NELEM) OUTSIDE 0 TO 10000", "FIELD NELEM)"}},
        {"edge stiffnesses 2147483647", [](auto& l) { l[1] = control(14, "2147483647"); }, ST_CAPACITY,
         {"(NESTI) OUTSIDE 0 TO 10000", "FIELD NESTI)"}},
        {"a negative count", [](auto& l) { l[1] = control(9, "-1"); }, ST_CAPACITY,
         {"COUNT -1 OF DISTRIBUTED LOADS (NDLOD) OUTSIDE 0 TO 10000"}},
        // A count given on the second line of the control record is named at its own line.
        {"a count on a line of its own",
         [](auto& l) {
             l[1] = "13 2 1 8 2 0";
             l.insert(l.begin() + 2, "2147483647 0 0 0 1 0 0 0 4 1");
         },
         ST_CAPACITY, {"CONTROL RECORD, LINE 3, FIELD NNLOD)"}},
        {"more nodes than a slab holds",
         [](auto& l) {
             l[1] = "50001 9999 1 8 2 0 0 0 0 0 1 0 0 0 4 1";
         },
         ST_CAPACITY, {"COUNT 50001 OF NODES (NPOIN) OUTSIDE 0 TO 50000", "FIELD NPOIN)"}},
    });
    // Pile point k is pile k of the group: four points on a group of three piles.
    expectRefusals({{"more pile points than piles", [](auto&) {}, ST_CAPACITY,
                     {"COUNT 4 OF PILE POINTS (NCTSTI) ABOVE THE 3 PILES OF THE GROUP", "FIELD NCTSTI)"}}},
                   3);
}

TEST(SlabRead, ANodeCountOfElementsThatOverflowsIsADiagnosisNotAProduct) {
    // 6 x 2147483647 does not fit an integer: the element's freedoms are not formed from it, and the
    // control record's check names the field.
    std::vector<std::string> l = textLines(slabText(strip()));
    l[1] = control(4, "2147483647");
    SpringPiles piles;
    SlabRun r;
    r.run(joinLines(l), piles);
    EXPECT_EQ(r.out.status, ST_BADVALUE);
    EXPECT_NE(r.out.message.find("ERROR 6, NNODE = 2147483647 OUTSIDE 3 TO 9 (SLAB INPUT FILE, CONTROL RECORD, LINE 2, "
                                 "FIELD NNODE)"),
              std::string::npos)
        << r.out.message;
    const std::string listing = r.dir.read("s.lst");
    EXPECT_NE(listing.find(" NNODE =****"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" NEVAB =****"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" *** DIAGNOSIS BY CHECK1, ERROR  6"), std::string::npos);
}

TEST(SlabRead, NumbersOutsideTheirTablesAndRecordsGivenTwiceAreRefused) {
    expectRefusals({
        // Element 1 twice leaves element 2 without nodes: refused at the second record.
        {"an element record doubled", [](auto& l) { l[4] = l[3]; }, ST_BADVALUE,
         {"ELEMENT 1 GIVEN TWICE (FIRST AT LINE 4)", "(SLAB INPUT FILE, ELEMENT RECORD 2, LINE 5, FIELD ELEMENT NUMBER)"}},
        {"an element number 0", [](auto& l) { l[3].replace(0, 1, "0"); }, ST_INDEX,
         {"ELEMENT 0 OUTSIDE 1 TO 2", "ELEMENT RECORD 1, LINE 4, FIELD ELEMENT NUMBER)"}},
        {"the eighth node of an element", [](auto& l) { l[4] = "2 2 1 3 5 13 11 4 8 12 14"; }, ST_INDEX,
         {"NODE 14 OUTSIDE 1 TO 13", "ELEMENT RECORD 2, LINE 5, FIELD NODE 8)"}},
        {"a node record's number", [](auto& l) { l[10] = "-2147483648 5 1.0 1.0"; }, ST_INDEX,
         {"NODE -2147483648 OUTSIDE 1 TO 13", "NODE RECORD, LINE 11, FIELD NODE NUMBER)"}},
        {"a material number", [](auto& l) { l[18].replace(0, 1, "2"); }, ST_INDEX,
         {"MATERIAL 2 OUTSIDE 1 TO 1", "MATERIAL RECORD 1, LINE 19, FIELD MATERIAL NUMBER)"}},
        {"a restraint's node",
         [](auto& l) {
             l[1] = control(6, "1");
             l.insert(l.begin() + 18, "14 1 1 1 1 1 1 0 0 0 0 0 0");
         },
         ST_INDEX, {"RESTRAINED NODE 14 OUTSIDE 1 TO 13", "RESTRAINT RECORD 1, LINE 19, FIELD NODE NUMBER)"}},
        {"a distributed load's element",
         [](auto& l) {
             l[1] = control(9, "1");
             l.insert(l.begin() + 19, "3 0 0 1 0 0 0");
         },
         ST_INDEX, {"ELEMENT 3 OUTSIDE 1 TO 2", "DISTRIBUTED LOAD RECORD 1, LINE 20, FIELD ELEMENT NUMBER)"}},
        {"an edge load's freedom",
         [](auto& l) {
             l[1] = control(13, "1");
             l.insert(l.begin() + 20, "1 2 7 1 1 1");
         },
         ST_INDEX, {"FREEDOM 7 OUTSIDE 1 TO 6", "EDGE LOAD RECORD 1, LINE 21, FIELD FREEDOM)"}},
    });
}

TEST(SlabRead, RealsThatAreNotNumbersOfTheModelAreRefused) {
    expectRefusals({
        {"a node at x = 1e31", [](auto& l) { l[6] = "2 2 1e31 0"; }, ST_BADVALUE,
         {"X = 1E+31 IS NOT A NUMBER OF MAGNITUDE AT MOST 1E+30", "NODE RECORD, LINE 7, FIELD X)"}},
        {"a modulus of 1e31", [](auto& l) { l[18] = "1 1e31 0.2 0.3"; }, ST_BADVALUE,
         {"YOUNG'S MODULUS = 1E+31", "MATERIAL RECORD 1, LINE 19, FIELD YOUNG'S MODULUS)"}},
        {"a load of 1e300", [](auto& l) { l[19] = "2 1 0 0 1e300 0 0 0"; }, ST_BADVALUE,
         {"CONCENTRATED LOAD RECORD 1, LINE 20, FIELD VALUE 3)"}},
        {"a pile point off the slab", [](auto& l) { l[23] = "4 2.5"; }, ST_BADVALUE,
         {"PILE POINT 4 AT X =", "LIES IN NO ELEMENT OF THE SLAB", "PILE POINT RECORD 4, LINE 24, FIELD X)"}},
    });
}

// The time record: DT, TINI, TEND, DTMIN, MAXITER and a real not used; the strip runs from 0 to 1.
TEST(SlabRead, ATimeRecordWhoseSteppingWouldNotEndIsRefused) {
    expectRefusals({
        {"DT of 1e-308", [](auto& l) { l[2] = "1e-308 0 1 1e-308 10 0"; }, ST_BADVALUE,
         {"DT = 1E-308 TAKES MORE THAN 10000 STEPS FROM TINI TO TEND", "(SLAB INPUT FILE, TIME RECORD, LINE 3, FIELD DT)"}},
        {"DT one step short of the bound", [](auto& l) { l[2] = "0.99e-4 0 1 0.5e-4 10 0"; }, ST_BADVALUE,
         {"DT = 9.9E-05 TAKES MORE THAN 10000 STEPS FROM TINI TO TEND; ALLOWED: (TEND - TINI) / 10000 = 0.0001 OR MORE", "FIELD DT)"}},
        {"DTMIN of 1e-308", [](auto& l) { l[2] = "0.5 0 1 1e-308 10 0"; }, ST_BADVALUE,
         {"DTMIN = 1E-308 LETS THE STEP CUTS RUN MORE THAN 100000 STEPS; ALLOWED: (TEND - TINI) / 100000 = 1E-05 OR MORE", "TIME RECORD, LINE 3, FIELD DTMIN)"}},
        {"DT of 0", [](auto& l) { l[2] = "0 0 1 0.1 10 0"; }, ST_BADVALUE, {"DT AND DTMIN ABOVE 0", "FIELD DT)"}},
        {"DTMIN below 0", [](auto& l) { l[2] = "0.5 0 1 -0.1 10 0"; }, ST_BADVALUE, {"FIELD DTMIN)"}},
        {"DT of 1e31", [](auto& l) { l[2] = "1e31 0 1 0.1 10 0"; }, ST_BADVALUE,
         {"DT = 1E+31 IS NOT A TIME OF MAGNITUDE AT MOST 1E+30", "FIELD DT)"}},
        {"TEND of 1e308", [](auto& l) { l[2] = "0.5 0 1e308 0.1 10 0"; }, ST_BADVALUE, {"FIELD TEND)"}},
        // 1e15 + 1 is a double, but a step of 0.001 added to 1e15 is lost (its spacing there is 0.125):
        // the time would never move.
        {"an increment lost against the time", [](auto& l) { l[2] = "0.001 1e15 1000000000000001 0.0001 10 0"; },
         ST_BADVALUE, {"AN INCREMENT OF 0.0001 IS LOST AGAINST TIMES OF 1E+15; ALLOWED: ABOVE 1E+06", "FIELD DTMIN)"}},
        {"MAXITER above 10000", [](auto& l) { l[2] = "0.5 0 1 0.1 10001 0"; }, ST_BADVALUE,
         {"MAXITER = 10001 OUTSIDE 0 TO 10000", "FIELD MAXITER)"}},
    });
}

TEST(SlabRead, TheBoundsThemselvesAreAccepted) {
    // 10,000 steps of DT and 100,000 of DTMIN from TINI to TEND, MAXITER 10,000, a pile point on every
    // pile: read without a fault (the stepping is not run here).
    std::vector<std::string> l = textLines(slabText(strip()));
    l[2] = "1e-4 0 1 1e-5 10000 0";
    slab::Model m;
    slab::Files f;
    io::StringSource in(joinLines(l));
    EXPECT_NO_THROW(slab::readSlab(in, m, f, 4));
    EXPECT_EQ(m.c.NCTSTI, 4);
    EXPECT_EQ(m.c.MAXITER, 10000);
}

// A strip of 600 four-node elements in a row, numbered odd ones first: every node stays in the front
// until its even neighbour comes, so after the 300 odd elements the front holds the nodes of columns 1
// to 599 (column 0 has left with element 1): 2 x 599 nodes, 7188 freedoms, more than the frontal solver
// holds. The same strip numbered along its length has a front of 4 nodes.
TEST(SlabRead, AFrontWiderThanTheSolverHoldsIsADiagnosis) {
    slab::Model m = rectMesh(4, 600, 1, 600.0, 1.0, 1.0e6, 0.2, 0.3);
    {
        slab::Model along = m;
        std::vector<std::pair<int, int>> found;
        EXPECT_EQ(slab::CHECK2(along, nullptr, &found), 0);
    }
    std::vector<int> nodes, mats, labels;
    for (int pass = 0; pass < 2; ++pass)
        for (int e = 1 + pass; e <= 600; e += 2) {
            for (int I = 1; I <= 4; ++I) nodes.push_back(m.node(I, e));
            mats.push_back(1);
            labels.push_back(e);
        }
    m.elnod = nodes;
    m.elmat = mats;
    m.elabel = labels;
    std::vector<std::pair<int, int>> found;
    WorkDir dir;
    io::Unit listing(6);
    listing.open((dir / "l.lst").string(), io::Mode::Write);
    EXPECT_EQ(slab::CHECK2(m, &listing, &found), 1);
    listing.close();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, 21);
    EXPECT_EQ(found[0].second, 6 * 2 * 599);
    const std::string l = dir.read("l.lst");
    EXPECT_NE(l.find(" MAXIMUM FRONTWIDTH ENCOUNTERED = 7188"), std::string::npos) << l;
    EXPECT_NE(l.find(" *** DIAGNOSIS BY CHECK2, ERROR 21       ASSOCIATED NUMBER 7188"), std::string::npos) << l;
}

// The largest plate the export writes, 100 x 100 elements of 8 nodes numbered row by row, fits every
// capacity: 30,401 nodes and a front of one row of the mesh, 6 (3 x 100 + 2) = 1812 freedoms at most.
TEST(SlabRead, TheLargestExportedPlateFitsTheCapacities) {
    slab::Model m = rectMesh(8, 100, 100, 30.0, 30.0, 3.6e6, 0.2, 1.0);
    EXPECT_EQ(m.c.NPOIN, 30401);
    EXPECT_LE(m.c.NPOIN, slab::MAXSLABNODE);
    EXPECT_LE(m.c.NELEM, slab::MAXSLABELEM);
    std::vector<std::pair<int, int>> found;
    EXPECT_EQ(slab::CHECK2(m, nullptr, &found), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_LE(m.c.FRCAP - 1, 1812);
}

}  // namespace
}  // namespace kaldo::test
