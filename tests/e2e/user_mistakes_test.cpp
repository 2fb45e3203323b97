// A new user's mistakes, each made once in one of the examples and run through the kaldo host: what the
// run tells on the console and in the runtime file, and how it ends. Each message names the record's
// line and gives the values in the input's own units.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

std::string example(const std::string& name) {
    return WorkDir::readPath(fs::path(KALDO_EXAMPLES_DIR) / (name + ".inp"));
}

// The example with lines replaced (line number, 1-based, to its new text; an empty text with the mark
// DROP removes the line) and lines inserted after a line.
const std::string DROP = "\x01";
std::string edited(const std::string& name, const std::map<int, std::string>& replace,
                   const std::map<int, std::string>& insertAfter = {}) {
    const std::vector<std::string> ls = lines(example(name));
    std::string out;
    for (int n = 1; n <= static_cast<int>(ls.size()); ++n) {
        const auto r = replace.find(n);
        if (r == replace.end())
            out += ls[n - 1] + "\n";
        else if (r->second != DROP)
            out += r->second + "\n";
        const auto i = insertAfter.find(n);
        if (i != insertAfter.end()) out += i->second + "\n";
    }
    return out;
}

// The six-pile example cut down to its first pile, standing at the cap origin with a pinned head.
std::string pinnedSinglePile() {
    std::map<int, std::string> r = {{25, "1"}, {26, "1 1 1 0 0 0 0 0 1 1"}, {28, "0.0 0.0 0.0 0.0 90.0 0.0 0.0"}};
    for (int n = 29; n <= 43; ++n) r[n] = DROP;
    return edited("concrete-pile-group", r);
}

// The plane example cut down to one row of pinned piles on the cap's centre line.
std::string pinnedSingleRow() {
    return edited("plane-pile-row", {{38, "1"}, {39, "1 4 1 0 0 0 1"}, {41, "1.5 0.0 0.0 0.0"},
                                     {42, DROP}, {43, DROP}, {44, DROP}});
}

struct Mistake {
    const char* name;
    std::string input;
    int exit;
    std::vector<std::string> both;     // on the console and in the runtime file
    std::vector<std::string> console;  // on the console only
};

const std::string CONCRETE = "concrete-pile-group";

std::vector<Mistake> mistakes() {
    return {
        // Heads 1.5 ft below the cap origin with no distance to the ground: the piles' ground lies 1.5 ft
        // below the top of the clay, so each pile has 13.5 ft of clay instead of 15.
        {"soil in the wrong place",
         edited(CONCRETE, {{28, "1.5 -3.0 -6.0 0.0 90.0 0.0 0.0"}, {31, "1.5 3.0 -6.0 0.0 90.0 0.0 0.0"}}),
         0,
         {"the ground of pile 1 is at X = 1.5 ft (head X 1.5 ft plus its distance to the ground 0 ft), but the first "
          "soil layer starts at X = 0 ft (line 73)",
          "a distance to the ground of -1.5 ft puts its ground at the top of the first layer", "1 more pile likewise",
          "(line 28 of section \"PILE GROUPS\")"},
         {"1 warning in case.run:"}},
        {"gap between layers", edited(CONCRETE, {{78, "16.0 80.0"}}), 0,
         {"soil layer 2 starts at X = 16 ft, 1 ft below the bottom of soil layer 1 at X = 15 ft (line 73): no soil "
          "is given between them",
          "(line 78 of section \"SOIL LAYERS\")"},
         {}},
        {"overlapping layers", edited(CONCRETE, {{78, "14.5 80.0"}}), 0,
         {"soil layer 2 starts at X = 14.5 ft, 0.5 ft above the bottom of soil layer 1 at X = 15 ft (line 73): the "
          "two layers overlap"},
         {}},
        // A 900 mm shaft given in metres and gigapascals: 0.9 mm across, 0.636 mm2 of area, a modulus of
        // 25 kPa. Shafts that thin and soft give the cap no stiffness.
        {"section in metres and GPa",
         edited("drilled-shafts-si", {{47, "0.9 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                                      {48, "1.04e7 0.636173 3.22e-2 3.22e-2 0.0 6.7e5 0.0 0.0 25.0 0.0 0"}}),
         5,
         {"diameter of cross section 1 is 0.9 mm, below any pile's (50 mm); section dimensions are given in "
          "millimetres",
          "area of cross section 1 is 0.636173 mm2, below any pile's (100 mm2 = 1 cm2)",
          "Young modulus of cross section 1 is 25 kPa"},
         {"did not converge fully"}},
        {"moduli in ksi", edited(CONCRETE, {{53, "24.0 452.4 16286.0 16286.0 5.47e10 0.0 0.0 4030.0"}}), 0,
         {"Young modulus of cross section 1 is 4030 psi, far from the moduli of pile materials",
          "(line 53 of section \"CROSS SECTIONS\")"},
         {"Analysis completed.", "1 warning in case.run:"}},
        {"load case of zeros", edited(CONCRETE, {{17, "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}), 0,
         {"load case 1 (\"Dead load and a lateral load along Z\") has no load",
          "(line 11 of section \"LOAD CASES\")"},
         {}},
        {"combination with factors of 0",
         edited(CONCRETE, {{21, "1 0 0 0 0\n0 0 0 1 1 100 100\n1.0E-5 1.0E-5 0.25 0.01\nNothing at all\n"
                                "1.0 1.0 1\n2 5 0 0.0 0.0 0 0 0\n0\n"
                                "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n1 0.0"}}),
         0, {"load combination 1 (\"Nothing at all\") has no load: its terms have the factor 0",
             "(line 24 of section \"LOAD COMBINATIONS\")"},
         {}},
        // One pinned pile at the cap origin: the head takes no moment and, at the origin, no axial force
        // from a rotation of the cap, so nothing resists the cap's turning.
        {"pinned single pile", pinnedSinglePile(), 5,
         {"the pile cap has no stiffness against rotation about X, rotation about Y and rotation about Z: no pile "
          "resists this motion",
          "pinned pile heads (connection 1) on a single pile or on piles in one line"},
         {"7 SINGULAR STIFFNESS MATRIX", "did not converge fully"}},
        // One pinned row of a plane run, on the cap's centre line: the cap turns about Z around the heads,
        // a rotation that drags a movement along Y at the origin with it.
        {"pinned single row in a plane run", pinnedSingleRow(), 5,
         {"the pile cap has no stiffness against movement along Y together with rotation about Z: no pile "
          "resists this motion",
          "pinned pile heads (connection 1) on a single pile or on piles in one line"},
         {"LOAD CASE :     1  7 SINGULAR STIFFNESS MATRIX"}},
        // Piles of 50 ft under soil that ends at 40 ft.
        {"pile below the deepest layer", edited(CONCRETE, {{78, "15.0 40.0"}}), 3,
         {"pile 1 (line 28 of section \"PILE GROUPS\") reaches below the deepest soil layer: its tip is at X = 50 "
          "ft (head X 0 ft plus its length 50 ft of property set 1), below the bottom of soil layer 2 at X = 40 ft "
          "(line 78)",
          "PILE LENGTH EXTENDS BELOW THE BOTTOM"},
         {"Analysis ended with status 3"}},
        {"record missing a value", edited(CONCRETE, {{17, "600000.0 0.0 0.0 30000.0 0.0 0.0 0.0 0.0"}}), 110,
         {"reading may have gone wrong at line 17 of section \"LOAD CASES\": the record there holds 9 values, the "
          "line gave 8"},
         {"Analysis ended with status 110"}},
        {"pile count larger than given", edited(CONCRETE, {{25, "7"}}), 110,
         {"the count 7 of pile rows at line 25 of section \"PILE GROUPS\" may be above the records given"},
         {"Analysis ended with status 110"}},
        {"record one value long", edited(CONCRETE, {{17, "600000.0 0.0 0.0 30000.0 0.0 0.0 0.0 0.0 0.0 5.0"}}), 0,
         {"line 17 of section \"LOAD CASES\" holds 1 value more than its record takes (9); ignored: 5.0"},
         {}},
        {"plane run with cap option 2",
         edited("plane-pile-row", {{4, "1 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0"}}, {{6, "0 0 10 0.0 0.0 0.0"}}), 0,
         {"pile cap option 2 (item 3 of the control record) in a plane analysis", "no resistance of the pile cap is "
          "applied",
          "(line 4 of section \"CONTROL RECORD\")"},
         {}},
    };
}

TEST(NewUserMistakes, AreToldOnTheConsoleAndInTheRuntimeFile) {
    for (const Mistake& m : mistakes()) {
        WorkDir dir;
        dir.write("case.inp", m.input);
        const HostOutcome r = runHostIn(dir, "case.inp");
        const std::string runtime = dir.read("case.run");
        EXPECT_EQ(r.exit, m.exit) << m.name << "\n" << r.out;
        for (const std::string& piece : m.both) {
            EXPECT_NE(r.out.find(piece), std::string::npos) << m.name << ": no [" << piece << "] on the console\n"
                                                            << r.out;
            EXPECT_NE(runtime.find(piece), std::string::npos) << m.name << ": no [" << piece << "] in\n" << runtime;
        }
        for (const std::string& piece : m.console)
            EXPECT_NE(r.out.find(piece), std::string::npos) << m.name << ": no [" << piece << "] on the console\n"
                                                            << r.out;
    }
}

// A record one value short is told first by the line that holds it, before the line where the reading
// broke; so is a count above the records given.
TEST(NewUserMistakes, TheLineThatHoldsTheFaultComesFirst) {
    struct Case {
        std::map<int, std::string> replace;
        std::string cause, broke;
    };
    const Case cases[] = {
        {{{17, "600000.0 0.0 0.0 30000.0 0.0 0.0 0.0 0.0"}}, "at line 17 of section", "\"LOAD\" in section"},
        {{{25, "7"}}, "at line 25 of section", "line 44"},
    };
    for (const Case& c : cases) {
        WorkDir dir;
        dir.write("case.inp", edited(CONCRETE, c.replace));
        const HostOutcome r = runHostIn(dir, "case.inp");
        for (const std::string& text : {r.out, dir.read("case.run")}) {
            const size_t cause = text.find(c.cause), broke = text.find(c.broke);
            ASSERT_NE(cause, std::string::npos) << text;
            ASSERT_NE(broke, std::string::npos) << text;
            EXPECT_LT(cause, broke) << text;
            EXPECT_LT(text.find("**** KALDO ERROR 110 ****"), cause) << text;
        }
    }
}

// A plane run with cap option 2 applies no cap resistance, and its echo does not promise one.
TEST(NewUserMistakes, APlaneEchoOfCapOption2PromisesNoPassiveResistance) {
    WorkDir dir;
    dir.write("case.inp", edited("plane-pile-row", {{4, "1 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0"}},
                                 {{6, "0 0 10 0.0 0.0 0.0"}}));
    const HostOutcome r = runHostIn(dir, "case.inp");
    const std::string echo = dir.read("case.echo");
    EXPECT_EQ(echo.find("PASSIVE EARTH"), std::string::npos) << echo;
    EXPECT_NE(echo.find("     * PILE CAP OPTION 2 IN A PLANE ANALYSIS:\n"
                        "       NO RESISTANCE OF THE PILE CAP IS APPLIED\n"),
              std::string::npos)
        << echo;
}

// The console shows the count of warnings, the first three in full, and where the others are.
TEST(NewUserMistakes, ManyWarningsShowTheFirstThreeAndTheCount) {
    // Four layers' worth of mistakes: the section's diameter and area (two), its modulus, and a load of 0.
    WorkDir dir;
    dir.write("case.inp", edited(CONCRETE, {{53, "1.5 0.1 16286.0 16286.0 5.47e10 0.0 0.0 4030.0"},
                                            {17, "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}));
    const HostOutcome r = runHostIn(dir, "case.inp");
    EXPECT_NE(r.out.find("4 warnings in case.run, the first 3:\n"
                         "  ** WARNING ** diameter of cross section 1 is 1.5 in, below any pile's (2 in)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  ** WARNING ** Young modulus of cross section 1 is 4030 psi"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("has no load"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The other 1 are in case.run.\n"), std::string::npos) << r.out;
    EXPECT_NE(dir.read("case.run").find("has no load"), std::string::npos);
}

}  // namespace
}  // namespace kaldo::test
