// End to end: the plate model of a flexible cap as a user edits it. An export never writes over an edited
// model without keeping it and saying so; the slab reader holds the model's records against the run (the
// counts against the records given, each pile point at its pile's head, the material as the input's
// flexible-cap record is held); a model whose loads push against the case's load is warned of.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "e2e/slablisting.h"
#include "io/units.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

const fs::path CASES = KALDO_CASES_DIR;

std::string caseFile(const std::string& kase, const std::string& ext) {
    return WorkDir::readPath(CASES / kase / (kase + ext));
}

// The 2 x 2 group of tests/cases/flexcap-export (fixed heads at y, z = +-1.5 m under a 4 m cap 1 m
// thick) writing its plate model: one load case, 4000 kN down at the origin.
std::string exportInput() { return caseFile("flexcap-export", ".inp"); }

// The same group with a second load case, 2000 kN down: the model after the run is that of case 2.
std::string exportTwoCases() {
    std::string t = exportInput();
    const std::string first = "0 0 1 1 1 100 100\n";
    const size_t from = t.find(first), to = t.find("LOAD COMBINATIONS");
    std::string second = t.substr(from, to - from);
    second = replaced(second, "4000.0 150.0", "2000.0 150.0");
    second = replaced(second, "Central vertical load", "Half the vertical load");
    t.insert(to, second);
    return replaced(t, "LOAD CASES\n1 0 1 1 0", "LOAD CASES\n2 0 1 1 0");
}

// The export keeps a model that the user edited beside the new one, under a name of its own, and warns
// naming both files, on the console and in the runtime file; a second edit is kept under the next name,
// the first copy untouched. A model that is the export's own (unedited, or the same input's export of
// a later case) is written over without a copy or a word.
TEST(PlateModelFiles, TheExportKeepsAnEditedModelAndSaysWhere) {
    WorkDir dir;
    dir.write("case.inp", exportInput());
    ASSERT_EQ(runHostIn(dir, "case.inp").exit, 0);
    const std::string exported = dir.read("case.slab");
    ASSERT_EQ(exported, WorkDir::readPath(CASES / "flexcap-export/expected/flexcap-export.slab"));
    const std::string model = (dir / "case.slab").string();

    // The user doubles the vertical load (value 3 of the load record, the slab's z up).
    const std::string edited = replaced(exported, " -0.40000E+04", " -0.80000E+04");
    dir.write("case.slab", edited);
    HostOutcome r = runHostIn(dir, "case.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_EQ(dir.read("case.slab"), exported);
    ASSERT_TRUE(dir.exists("case.slab.earlier"));
    EXPECT_EQ(dir.read("case.slab.earlier"), edited);
    for (const std::string& told : {"THE EXPORT FOUND A PLATE MODEL OTHER THAN ITS OWN AT " + model,
                                    "THE EARLIER MODEL IS KEPT AS " + model + ".earlier AND " + model}) {
        EXPECT_TRUE(holds(r.out, told)) << r.out;
        EXPECT_TRUE(holds(dir.read("case.run"), told)) << dir.read("case.run");
    }

    // A second edit goes to the next free name.
    const std::string again = replaced(exported, " -0.40000E+04", " -0.60000E+04");
    dir.write("case.slab", again);
    r = runHostIn(dir, "case.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_EQ(dir.read("case.slab.earlier"), edited);
    EXPECT_EQ(dir.read("case.slab.earlier2"), again);
    EXPECT_TRUE(holds(r.out, "KEPT AS " + model + ".earlier2")) << r.out;

    // The export's own model: nothing kept, nothing said.
    r = runHostIn(dir, "case.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_FALSE(dir.exists("case.slab.earlier3"));
    EXPECT_FALSE(holds(dir.read("case.run"), "OTHER THAN ITS OWN")) << dir.read("case.run");

    // Two cases: the first export of a run writes case 1's model over case 2's of the run before, which
    // the run's second export writes again word for word: no copy stays, nothing is said.
    WorkDir two;
    two.write("case.inp", exportTwoCases());
    ASSERT_EQ(runHostIn(two, "case.inp").exit, 0);
    const std::string secondCase = two.read("case.slab");
    EXPECT_TRUE(holds(secondCase, " -0.20000E+04")) << secondCase;
    r = runHostIn(two, "case.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_EQ(two.read("case.slab"), secondCase);
    EXPECT_FALSE(two.exists("case.slab.earlier"));
    EXPECT_FALSE(holds(two.read("case.run"), "OTHER THAN ITS OWN")) << two.read("case.run");
}

// A plate model reached through a symbolic link is neither read nor written through it: the export
// stops with 104 naming the link, and the file the link leads to stays as it was.
TEST(PlateModelFiles, TheExportWritesNoModelThroughALink) {
    WorkDir dir;
    dir.write("case.inp", exportInput());
    dir.write("elsewhere.slab", "a model of the user's\n");
    fs::create_symlink("elsewhere.slab", dir / "case.slab");
    const HostOutcome r = runHostIn(dir, "case.inp");
    EXPECT_EQ(r.exit, 104) << r.out;
    EXPECT_TRUE(holds(r.out, "case.slab\" is a symbolic link")) << r.out;
    EXPECT_EQ(dir.read("elsewhere.slab"), "a model of the user's\n");
    EXPECT_FALSE(dir.exists("case.slab.earlier"));
}

// An export that cannot write one of its two files stops the run (104) before it empties either: a
// folder or a FIFO where the keyword model file goes, or a plate model the run may not write. The edited
// model stays byte for byte, no copy of it is left beside it, and nothing tells of an exported model or
// of a kept one.
TEST(PlateModelFiles, AnExportThatCannotWriteLeavesTheEditedModelAsItWas) {
    struct Blocker {
        const char* what;
        std::function<bool(const WorkDir&)> make;  // false: the blocker does not block here
    };
    const Blocker blockers[] = {
        {"a folder at the keyword model file",
         [](const WorkDir& d) { return fs::remove(d / "case.slabkw") && fs::create_directory(d / "case.slabkw"); }},
        {"a FIFO at the keyword model file",
         [](const WorkDir& d) { return fs::remove(d / "case.slabkw") && ::mkfifo((d / "case.slabkw").c_str(), 0600) == 0; }},
        {"a read-only plate model",
         [](const WorkDir& d) {
             fs::permissions(d / "case.slab", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             // A user who may write any file (root) is not held by the mode.
             return ::access((d / "case.slab").c_str(), W_OK) != 0;
         }},
    };
    for (const Blocker& b : blockers) {
        WorkDir dir;
        dir.write("case.inp", exportInput());
        ASSERT_EQ(runHostIn(dir, "case.inp").exit, 0);
        const std::string edited = replaced(dir.read("case.slab"), " -0.40000E+04", " -0.80000E+04");
        dir.write("case.slab", edited);
        if (!b.make(dir)) continue;
        const HostOutcome r = runHostIn(dir, "case.inp");
        EXPECT_EQ(r.exit, 104) << b.what << "\n" << r.out;
        EXPECT_EQ(dir.read("case.slab"), edited) << b.what;
        EXPECT_FALSE(dir.exists("case.slab.earlier")) << b.what;
        const std::string rt = dir.read("case.run");
        for (const char* untrue : {"HOLDS THE EXPORTED ONE", "KEPT AS", "PLATE MODEL WRITTEN TO"}) {
            EXPECT_FALSE(holds(r.out, untrue)) << b.what << "\n" << r.out;
            EXPECT_FALSE(holds(rt, untrue)) << b.what << "\n" << rt;
        }
    }
}

// A disk that fills up while the export writes the plate model over an edited one: the run ends with
// 105, the edited model is put back byte for byte, and its copy goes with nothing said of it.
TEST(PlateModelFiles, AnExportCutShortPutsTheEditedModelBack) {
    WorkDir dir;
    dir.write("case.inp", exportInput());
    dir.writeNames();
    ASSERT_EQ(dir.run(), 0);
    const std::string edited = replaced(dir.read("case.slab"), " -0.40000E+04", " -0.80000E+04");
    for (long long room : {0LL, 100LL}) {
        dir.write("case.slab", edited);
        int status;
        {
            io::injectWriteFailure("case.slab", room);
            status = dir.run();
            io::injectWriteFailure("", 0);
        }
        EXPECT_EQ(status, 105) << room;
        EXPECT_EQ(dir.read("case.slab"), edited) << room;
        EXPECT_FALSE(dir.exists("case.slab.earlier")) << room;
        const std::string rt = dir.read("case.run");
        EXPECT_FALSE(holds(rt, "KEPT AS")) << rt;
        EXPECT_TRUE(holds(rt, "case.slab\" cannot be written")) << rt;
    }
}

// The slab reader holds the plate model's records against the run: each refusal names the record, its
// line and its field, with status 115. The model is tests/cases/flexcap-run's: 21 nodes, 4 elements,
// its material on line 29, nine loads (lines 30 to 38), pile points 1 to 4 on lines 39 to 42 at the
// heads (Z, Y) = (-1.5, -1.5), (-1.5, 1.5), (1.5, -1.5), (1.5, 1.5) m.
TEST(PlateModelFiles, TheModelsRecordsAreHeldAgainstTheRun) {
    const std::string model = caseFile("flexcap-run", ".slab");
    const std::string material = "       1  0.30000E+08  0.20000E+00  0.10000E+01";
    struct Case {
        const char* name;
        std::string model;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        // Pile 2 moved 0.5 m along the slab's x (the group's Z): still on the plate, off its pile.
        {"a pile point off its pile", replaced(model, " -0.15000E+01  0.15000E+01\n", " -0.10000E+01  0.15000E+01\n"),
         {"PILE POINT 2 AT X =     -1.0000, Y =      1.5000 IS NOT AT THE HEAD OF PILE 2 (X =     -1.5000, Y =      "
          "1.5000)",
          "(SLAB INPUT FILE, PILE POINT RECORD 2, LINE 40, FIELD X)"}},
        // Piles 1 and 2 exchanged: point 1 stands at pile 2's head, 3 m off along y.
        {"two pile points exchanged",
         replaced(model, " -0.15000E+01 -0.15000E+01\n -0.15000E+01  0.15000E+01\n",
                  " -0.15000E+01  0.15000E+01\n -0.15000E+01 -0.15000E+01\n"),
         {"PILE POINT 1 AT X =     -1.5000, Y =      1.5000 IS NOT AT THE HEAD OF PILE 1",
          "PILE POINT RECORD 1, LINE 39, FIELD Y"}},
        // The last pile point and its count dropped: pile 4 would carry nothing.
        {"a pile without its point",
         replaced(replaced(model, "       0       0       0       4       1\n", "       0       0       0       3       1\n"),
                  "  0.15000E+01  0.15000E+01\n", ""),
         {"COUNT 3 OF PILE POINTS (NCTSTI) BELOW THE 4 PILES OF THE GROUP",
          "(SLAB INPUT FILE, CONTROL RECORD, LINE 2, FIELD NCTSTI)"}},
        // The count of loads one short: the ninth load is read as pile point 1 and pile 4's point is
        // left after the last record.
        {"the count of loads one short",
         replaced(model, "       0       9       0       0       0       4", "       0       8       0       0       0       4"),
         {"THE SLAB INPUT FILE GOES ON AFTER ITS LAST RECORD: LINE 42 HOLDS \"0.15000E+01  0.15000E+01\"",
          "A COUNT OF THE CONTROL RECORD IS SHORT OF ITS RECORDS (SLAB INPUT FILE, CONTROL RECORD, LINE 2"}},
        {"Poisson's ratio 0.5", replaced(model, material, "       1  0.30000E+08  0.50000E+00  0.10000E+01"),
         {"MATERIAL 1 OF THE SLAB HAS A POISSON'S RATIO OF 0.5; ALLOWED: ABOVE -1 AND BELOW 0.5",
          "(SLAB INPUT FILE, MATERIAL RECORD 1, LINE 29, FIELD POISSON'S RATIO)"}},
        {"Poisson's ratio -1", replaced(model, material, "       1  0.30000E+08 -0.10000E+01  0.10000E+01"),
         {"POISSON'S RATIO OF -1;", "MATERIAL RECORD 1, LINE 29, FIELD POISSON'S RATIO"}},
        {"no modulus", replaced(model, material, "       1  0.00000E+00  0.20000E+00  0.10000E+01"),
         {"MATERIAL 1 OF THE SLAB HAS A YOUNG'S MODULUS OF 0: IT MUST BE ABOVE 0",
          "MATERIAL RECORD 1, LINE 29, FIELD YOUNG'S MODULUS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        dir.write("case.inp", caseFile("flexcap-run", ".inp"));
        dir.write("case.slab", c.model);
        const HostOutcome r = runHostIn(dir, "case.inp");
        EXPECT_EQ(r.exit, 115) << r.out;
        for (const std::string& s : c.says) {
            EXPECT_TRUE(holds(r.out, s)) << "no [" << s << "] on the console\n" << r.out;
            EXPECT_TRUE(holds(dir.read("case.run"), s)) << "no [" << s << "] in\n" << dir.read("case.run");
        }
    }

    // Within what five digits of a coordinate hold (0.4 mm on this 4 m plate) a pile point is at its
    // head: 1.50001 m for 1.5 runs as the model itself does.
    WorkDir dir;
    dir.write("case.inp", caseFile("flexcap-run", ".inp"));
    dir.write("case.slab", replaced(model, "  0.15000E+01  0.15000E+01\n", "  0.150001E+01  0.15000E+01\n"));
    const HostOutcome r = runHostIn(dir, "case.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
}

// The reported mat: nine column loads of 3,000 to 6,000 kN (36,000 kN) on a 20 m plate over 25 piles,
// with the plate model's count of concentrated loads at 1. Eight loads used to be read as pile points
// and the last eight pile points never read (the piles carried 3,000 kN, exit 0): the run is refused at
// the line after the last record it reads, naming the counts of the control record.
TEST(PlateModelFiles, AModelCountingOneLoadOfItsNineIsRefused) {
    WorkDir dir;
    const fs::path fixtures = KALDO_FIXTURES_DIR;
    dir.write("mat.inp", WorkDir::readPath(fixtures / "mat-nine-columns-load-count-short.inp"));
    dir.write("mat.slab", WorkDir::readPath(fixtures / "mat-nine-columns-load-count-short.slab"));
    const HostOutcome r = runHostIn(dir, "mat.inp");
    EXPECT_EQ(r.exit, 115) << r.out;
    // 2 lines of title and counts, 1 time record, 100 elements, 341 nodes, 1 material, 9 loads and 25
    // pile points: line 471 is the 17th pile point, so the file goes on at line 472.
    for (const std::string& s : {std::string("GOES ON AFTER ITS LAST RECORD: LINE 472"),
                                 std::string("(SLAB INPUT FILE, CONTROL RECORD, LINE 2, FIELD NNLOD TO NCTSTI)")}) {
        EXPECT_TRUE(holds(r.out, s)) << r.out;
        EXPECT_TRUE(holds(dir.read("mat.run"), s)) << dir.read("mat.run");
    }
}

// The slab's z points up: loads that a user adds to the model typed downward-positive, as the input's
// are, push the plate up while the case's 4000 kN pushes down; the piles would go into tension. Warned
// once with both totals and the line of the user's first vertical load (the cap's load in the model is
// the case's own); the model as exported stays quiet.
TEST(PlateModelFiles, SlabLoadsAgainstTheCasesLoadAreWarned) {
    const std::string model = caseFile("flexcap-run", ".slab");
    WorkDir dir;
    dir.write("case.inp", caseFile("flexcap-run", ".inp"));
    dir.write("case.slab", model);
    HostOutcome r = runHostIn(dir, "case.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_FALSE(holds(dir.read("case.run"), "OPPOSE")) << dir.read("case.run");

    // A load the user adds after the cap's nine (on line 39), 8000 kN typed as the input's loads are,
    // downward-positive: it pushes up. The cap's load is the case's own; the user's loads add up to the
    // 8000 kN upward.
    std::string edited = replaced(model, "       9       0       0       0       4       1",
                                  "      10       0       0       0       4       1");
    const std::string added = "  0.50000E+00  0.50000E+00  0.00000E+00  0.00000E+00  0.80000E+04  0.00000E+00  "
                              "0.00000E+00  0.00000E+00\n";
    edited.insert(edited.find(" -0.15000E+01 -0.15000E+01\n"), added);
    dir.write("case.slab", edited);
    r = runHostIn(dir, "case.inp");
    for (const std::string& s :
         {std::string("FLEXIBLE CAP: THE LOADS OF THE PLATE MODEL ") + (dir / "case.slab").string() +
              " AND THE LOAD AT THE CAP OPPOSE EACH OTHER:",
          std::string("THE MODEL'S VERTICAL LOADS ADD UP TO 8000 KN UPWARD (FIRST AT LINE 39, FIELD VALUE 3),"),
          std::string("THE CASE'S VERTICAL LOAD AT THE CAP IS 4000 KN DOWNWARD;"),
          std::string("A LOAD DOWNWARD IS NEGATIVE")}) {
        EXPECT_TRUE(holds(r.out, s)) << r.out;
        EXPECT_TRUE(holds(dir.read("case.run"), s)) << dir.read("case.run");
    }
}

// The warning of a plate model that is not the input's plate quotes the values as they stand: a cap
// record of 1.0000001 m against a model 1.001 m thick is not "1 M".
TEST(PlateModelFiles, ThePlateWarningShowsTheValuesAsTheyStand) {
    WorkDir dir;
    dir.write("case.inp", replaced(caseFile("flexcap-run", ".inp"), "4.0 4.0 1.0 0.0 0.0 0", "4.0 4.0 1.0000001 0.0 0.0 0"));
    dir.write("case.slab", replaced(caseFile("flexcap-run", ".slab"), "  0.20000E+00  0.10000E+01", "  0.20000E+00  0.10010E+01"));
    const HostOutcome r = runHostIn(dir, "case.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_TRUE(holds(dir.read("case.run"), "MATERIAL 1 HAS A THICKNESS OF 1.001 M, THE CAP RECORD 1.0000001 M;"))
        << dir.read("case.run");
}

}  // namespace
}  // namespace kaldo::test
