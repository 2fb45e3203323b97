// A new user's mistakes, each made once in one of the examples and run through the kaldo host: what the
// run tells on the console and in the runtime file, and how it ends. Each message names the record's
// line and gives the values in the input's own units.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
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
    std::string plate = {};            // the plate model of a flexible cap beside the input, when given
};

const std::string CONCRETE = "concrete-pile-group";
// The concrete example's control record (its piles bending on their moment-curvature curves, item 9)
// with reduction factors along depth (item 18), and a pile's first record that names reduction-factor set
// 1 (item 7).
const std::string RFDEP_ON = "1 3 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 1 0 0 0";
const std::string RFSET_1 = "2 2 1 0 0 0 1 0 1 1";

// Any exit status: the row is about what the run tells, not how the slip ends.
constexpr int ANY_EXIT = -1;
// The concrete example's control record with every option off, its piles bending with E I as typed.
const std::string CONTROL_ALL_OFF = "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
// The concrete example with user p-y curves (item 5), and a pile's first record naming user p-y set 1.
const std::string USERPY_ON = "1 3 0 0 1 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0";
const std::string PILE_ON_SET_1 = "2 2 1 1 0 0 0 0 1 1";
const std::string SHAFT_ON_SET_1 = "2 2 1 1 0 0 0 0 1 1";
// A user p-y section after the concrete example's soil layers: one set of two curves, at X = 0 and at
// the depth given (ft), the second curve's X on line 89.
std::string userCurvesDownTo(const std::string& x) {
    return "USER P-Y CURVES\n1\n1 2\n0.0\n2\n0.0 0.0\n1000.0 1.0\n" + x + "\n2\n0.0 0.0\n5000.0 1.0";
}

const std::string PIPES = "four-pile-group";
const std::string ROW = "plane-pile-row";
// The sand rows of the concrete example with a friction angle of 0.
const std::string NO_PHI_TOP = "120.0 0.0 0.0 90.0 0.0 0.0 0.0 1500.0 100000.0";
const std::string NO_PHI_BOTTOM = "120.0 0.0 0.0 125.0 0.0 0.0 0.0 2500.0 150000.0";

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
        // The modulus slip is told twice more by the section's curves, whose first slopes (6.542e10 lb-in2)
        // lie 1000 times above E I = 4030 x 16286 lb-in2 about both axes.
        {"moduli in ksi", edited(CONCRETE, {{53, "24.0 452.4 16286.0 16286.0 5.47e10 0.0 0.0 4030.0"}}), 0,
         {"Young modulus of cross section 1 is 4030 psi, far from the moduli of pile materials",
          "(line 53 of section \"CROSS SECTIONS\")",
          "is 996.77 times the section's E Iz (4030 psi times 16286 in4, 6.56326e+07 lb-in2)"},
         {"Analysis completed.", "3 warnings in case.run"}},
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
        // A blank left out between a value and a negative one: "12.5-3" is no number, not 0.0125.
        {"blank left out before a negative value",
         edited(CONCRETE, {{17, "600000.0 0.0 0.0 30000.0 12.5-3 0.0 0.0 0.0 0.0"}}), 110,
         {"malformed number \"12.5-3\" in section \"LOAD CASES\", line 17"},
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

        // Points along depth written from the bottom up, sets and switches that contradict each other,
        // loads that a plane run drops, and the title and counts where the reading breaks.
        {"reduction factors from the bottom up",
         edited(CONCRETE, {{4, RFDEP_ON}}, {{109, "REDUCTION FACTORS ALONG DEPTH\n1\n1 3\n20.0 0.6 1.0\n10.0 0.8 1.0\n"
                                                  "0.0 1.0 1.0"}}),
         115,
         {"X 10 ft of point 2 of reduction-factor set 1 lies above the point before it (X 20 ft)",
          "give them from the top down in section \"REDUCTION FACTORS ALONG DEPTH\", line 114"},
         {"Analysis ended with status 115"}},
        // Two points at one depth, exactly and within a millionth of an inch, keep their order.
        {"reduction factors with two points at one depth",
         edited(CONCRETE, {{4, RFDEP_ON}, {26, RFSET_1}},
                {{109, "REDUCTION FACTORS ALONG DEPTH\n1\n1 4\n0.0 0.6 1.0\n10.0 0.8 1.0\n10.0 0.9 1.0\n"
                       "9.99999999 1.0 1.0"}}),
         0, {}, {"Analysis completed."}},
        {"soil movement from the bottom up",
         edited(CONCRETE, {{4, "1 3 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0"}},
                {{109, "SOIL MOVEMENT\n3\n20.0 0.0 0.0\n10.0 0.5 0.0\n0.0 1.0 0.0"}}),
         115,
         {"X 10 ft of point 2 of the soil movement lies above the point before it (X 20 ft)",
          "where the soil does not move", "in section \"SOIL MOVEMENT\", line 113"},
         {"Analysis ended with status 115"}},
        {"piles name a reduction-factor set with item 18 at 0", edited(CONCRETE, {{29, RFSET_1}, {38, RFSET_1}}), 0,
         {"piles 2 and 5 name reduction-factor sets (item 7 of their first record; pile 2 names set 1), but control "
          "item 18 is 0: the reduction factors along depth are not read and act on no pile",
          "(line 29 of section \"PILE GROUPS\")"},
         {}},
        {"reduction-factor sets that no pile names",
         edited(CONCRETE, {{4, RFDEP_ON}},
                {{109, "REDUCTION FACTORS ALONG DEPTH\n2\n1 2\n0.0 0.6 1.0\n20.0 1.0 1.0\n2 1\n0.0 0.5 1.0"}}),
         0,
         {"control item 18 is 1 and 2 reduction-factor sets are given, but no pile names one (item 7 of every pile's "
          "first record is 0): the multipliers along depth act on no pile",
          "(line 111 of section \"REDUCTION FACTORS ALONG DEPTH\")"},
         {}},
        {"user p-y curves that no pile names",
         edited(CONCRETE, {{4, "1 3 0 0 1 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0"}},
                {{81, "USER P-Y CURVES\n1\n1 2\n0.0\n2\n0.0 0.0\n1000.0 1.0\n80.0\n2\n0.0 0.0\n5000.0 1.0"}}),
         0,
         {"control item 5 is 1 and 1 user p-y curve set is given, but no pile names one (item 4 of every pile's first "
          "record is 0): every pile takes its p-y curves from the soil layers",
          "(line 83 of section \"USER P-Y CURVES\")"},
         {}},
        // The earth pressure of the plane example put on Z, with a moment about X beside it.
        {"plane run loaded along Z", edited("plane-pile-row", {{30, "0.0 0.0 0.0 60000.0 0.0 120000.0 0.0 0.0 0.0"}}),
         0,
         {"force Z 60000 lb, moment about X 120000 lb-in of concentrated load 2 of load case 2 (\"Dead load and earth "
          "pressure\") have no effect: a plane analysis (item 2 of the control record at 2) takes force X, force Y "
          "and the moment about Z only",
          "(line 30 of section \"LOAD CASES\")"},
         {}},
        // Case 1 of the plane example loaded at a point: its X and Y loads, and a load along Z.
        {"plane run loaded along Z at a point",
         edited("plane-pile-row", {{13, "0 0 0 0 0 0 0 1"}},
                {{20, "1 1 1 1 1 1\n0.0 800000.0 0.0 0.0 0.0 0.0\n0.0 60000.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0"}}),
         0,
         {"load Z 60000 of the values given at the point of load case 1 (\"Dead load\") has no effect",
          "(line 23 of section \"LOAD CASES\")"},
         {}},
        {"title of one line", edited(CONCRETE, {{2, DROP}}), 110,
         {"the heading of the control record is due on the third line, but the line holds numbers",
          "the title is two lines, the job title and a second line that is read and not used",
          "Add a second title line"},
         {"Analysis ended with status 110"}},
        {"blank line inside the title", edited(CONCRETE, {}, {{1, ""}}), 110,
         {"the control record (21 integers) is due on the line after its heading, the third line of the file",
          "a blank line inside the title", "malformed number \"CONTROL\""},
         {"Analysis ended with status 110"}},
        // The concrete piles with control item 9 at 0: their section's curves are left unused.
        {"section curves left unused", edited(CONCRETE, {{4, CONTROL_ALL_OFF}, {88, DROP}, {89, DROP}}), 0,
         {"cross section 1 is nonlinear (type 2, round concrete shaft) with moment-curvature curves, but control item "
          "9 is 0: the curves are not used and its piles bend with E I as typed (E 4030000 psi times Iz 16286 in4)",
          "(line 53 of section \"CROSS SECTIONS\")"},
         {"Analysis completed."}},
        // Points of the first family given curvature first: the first slope 1.07e-5 / 7e5 lb-in2 against
        // E Iz = 4.03e6 x 16286 = 6.5633e10 lb-in2.
        {"moment-curvature columns swapped",
         edited(CONCRETE, {{97, "1.07e-5 7.0e5"}, {98, "1.0e-4 2.5e6"}, {99, "4.0e-4 4.2e6"}, {100, "1.5e-3 4.6e6"}}),
         ANY_EXIT,
         {"the first slope of curve 1 of the moment-curvature curves for Iz of cross section 1, 1.07e-05 lb-in at "
          "700000 rad/in (1.52857e-11 lb-in2), is 2.32898e-22 times the section's E Iz (4030000 psi times 16286 "
          "in4, 6.56326e+10 lb-in2)",
          "each point is the moment in lb-in, then the curvature in rad/in", "(line 97 of section \"SECTION MOMENT "
          "CURVATURE\")"},
         {}},
        // The second family's moments in kip-in: 700 / 1.07e-5 = 6.54206e7 lb-in2, a thousandth of E Iy.
        {"moments in kip-in", edited(CONCRETE, {{106, "700.0 1.07e-5"}, {107, "2500.0 1.0e-4"}, {108, "4200.0 4.0e-4"},
                                                {109, "4600.0 1.5e-3"}}),
         ANY_EXIT,
         {"the first slope of curve 1 of the moment-curvature curves for Iy of cross section 1, 700 lb-in at 1.07e-05 "
          "rad/in (6.54206e+07 lb-in2), is 0.00099677 times the section's E Iy",
          "(line 106 of section \"SECTION MOMENT CURVATURE\")"},
         {}},
        // Soil moving 50 mm given as 50 in an SI run: 50 m against the shafts' 900 mm.
        {"soil movement in millimetres",
         edited("drilled-shafts-si", {{4, "2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0"}},
                {{65, "SOIL MOVEMENT\n2\n0.0 50.0 0.0\n10.0 0.0 0.0"}}),
         ANY_EXIT,
         {"soil movement point 1 moves the soil 50 m (along Y 50 m, along Z 0 m), more than the widest pile's "
          "diameter, 0.9 m; soil movements are given in metres",
          "(line 68 of section \"SOIL MOVEMENT\")"},
         {}},
        // User p-y deflections in millimetres for metres: 1000 against ten times the 0.9 m shafts.
        {"user p-y deflections in millimetres",
         edited("drilled-shafts-si",
                {{4, "2 3 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}, {26, SHAFT_ON_SET_1}, {29, SHAFT_ON_SET_1},
                 {32, SHAFT_ON_SET_1}, {35, SHAFT_ON_SET_1}},
                {{57, "USER P-Y CURVES\n1\n1 2\n0.0\n3\n0.0 0.0\n200.0 10.0\n400.0 1000.0\n25.0\n3\n0.0 0.0\n"
                      "800.0 10.0\n1600.0 1000.0"}}),
         ANY_EXIT,
         {"y 1000 m of point 3 of curve 1 of user p-y set 1 runs past ten times the diameter of the piles on the set "
          "(10 x 0.9 m = 9 m); the deflections of user p-y curves are given in metres",
          "(line 65 of section \"USER P-Y CURVES\")"},
         {}},
        // 2549 in4 given in ft4 (0.1229): a 24 in pipe has at least 24^4 / 2000 = 165.888 in4.
        {"moment of inertia in ft4",
         edited("four-pile-group", {{61, "11.2e6 36.91 0.1229 2549.0 0.0 5.71e10 0.0 0.0 29.0e6 0.0 0"}}), ANY_EXIT,
         {"moment of inertia Iz of cross section 1 is 0.1229 in4, below D^4 / 2000 = 165.888 in4 (D 24 in): no pile "
          "section of that width is so slender",
          "moments of inertia are given in in4", "(line 61 of section \"CROSS SECTIONS\")"},
         {}},
        // Pile 1 on user curves that end at 15 ft, 35 ft above its tip at 50 ft.
        {"user p-y curves stop above the tip",
         edited(CONCRETE, {{4, USERPY_ON}, {26, PILE_ON_SET_1}}, {{81, userCurvesDownTo("15.0")}}), 115,
         {"pile 1 (line 26) stands on user p-y set 1 down to its tip at X = 50 ft (head X 0 ft plus its length 50 ft of "
          "property set 1), but the set's deepest curve, curve 2 (line 89), lies at X = 15 ft, 35 ft above the tip: "
          "the curves give the pile no springs below it; give a curve at or below the tip",
          "in section \"PILE GROUPS\", line 26"},
         {"Analysis ended with status 115"}},
        // The same curves reaching the tip exactly: the tip node takes the curve there.
        {"user p-y curves down to the tip",
         edited(CONCRETE, {{4, USERPY_ON}, {26, PILE_ON_SET_1}}, {{81, userCurvesDownTo("50.0")}}), 0, {},
         {"Analysis completed."}},
        {"p-y print request count one too many",
         edited(CONCRETE, {{4, "1 3 0 0 0 0 0 0 1 0 1 0 0 0 0 0 0 0 0 0 0"}},
                {{81, "P-Y PRINT REQUESTS\n2\n1 10.0\n0"}}),
         110,
         {"the count 2 of p-y print requests at line 83 of section \"P-Y PRINT REQUESTS\" may be above the records "
          "given: where the reading broke the reader expected p-y print request 2 of 2"},
         {"Analysis ended with status 110"}},

        // Inputs at their edges.
        // Piles whose tips lie at the bottom of the deepest layer, a common way to describe a site: 30 ft
        // piles (100 x 0.3 ft sums to 3.6e-15 ft below 30 ft; so does 7 x 30/7 ft) run, their tip nodes
        // put on the bottom. So does a plane row of 28.5 ft piles from heads at 1.5 ft (13 increments), and
        // piles from heads at 0.4 ft, 29.6 ft long (0.4 x 12 + 29.6 x 12 = 360.00000000000006 in).
        {"piles down to the deepest bottom in 100 increments",
         edited(PIPES, {{54, "100 30.0 1"}, {55, "0.0 30.0 1"}, {72, "15.0 30.0"}}), 0, {}, {"Analysis completed."}},
        {"piles down to the deepest bottom in 7 increments",
         edited(PIPES, {{54, "7 30.0 1"}, {55, "0.0 30.0 1"}, {72, "15.0 30.0"}}), 0, {}, {"Analysis completed."}},
        {"plane piles down to the deepest bottom",
         edited(ROW, {{48, "13 28.5 1"}, {49, "0.0 28.5 1"}, {66, "15.0 30.0"}}), 0, {}, {"Analysis completed."}},
        {"piles from heads at 0.4 ft down to the deepest bottom",
         edited(PIPES, {{41, "0.4 -3.0 -3.0 0.0 90.0 0.0 -0.4"}, {44, "0.4 3.0 -3.0 0.0 90.0 0.0 -0.4"},
                        {47, "0.4 -3.0 3.0 0.0 90.0 0.0 -0.4"}, {50, "0.4 3.0 3.0 0.0 90.0 0.0 -0.4"},
                        {54, "10 29.6 1"}, {55, "0.0 29.6 1"}, {72, "15.0 30.0"}}),
         0, {}, {"Analysis completed."}},
        // One plane increment (28.5 / 13 ft) deeper is refused, naming the row: 1.5 + 30.69 = 32.19 ft.
        {"plane piles one increment below the deepest bottom",
         edited(ROW, {{48, "14 30.69230769 1"}, {49, "0.0 30.69230769 1"}, {66, "15.0 30.0"}}), 13,
         {"pile row 1 (line 41 of section \"PILE GROUPS\") reaches below the deepest soil layer: its tip is at X = "
          "32.19230769 ft"},
         {"Analysis ended with status 13"}},
        // Soils of no strength where their curve needs one, refused as they are read: the layer, its values
        // and the line of its first row.
        {"vuggy limestone without strength",
         edited(CONCRETE, {{77, "2 6"}, {80, "120.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                           {81, "120.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}),
         115,
         {"soil layer 2 (vuggy limestone) has no compressive strength: 0 psi at its top and 0 psi at its bottom",
          "in section \"SOIL LAYERS\", line 80"},
         {"Analysis ended with status 115"}},
        {"sand without friction angle", edited(CONCRETE, {{80, NO_PHI_TOP}, {81, NO_PHI_BOTTOM}}), 115,
         {"soil layer 2 (sand) has no friction angle: 0 degrees at its top and 0 degrees at its bottom",
          "in section \"SOIL LAYERS\", line 80"},
         {"Analysis ended with status 115"}},
        {"API sand without friction angle", edited(CONCRETE, {{77, "2 8"}, {80, NO_PHI_TOP}, {81, NO_PHI_BOTTOM}}),
         115, {"soil layer 2 (API sand) has no friction angle"}, {"Analysis ended with status 115"}},
        {"silt without friction angle", edited(CONCRETE, {{77, "2 7"}, {80, NO_PHI_TOP}, {81, NO_PHI_BOTTOM}}), 115,
         {"soil layer 2 (silt) has no friction angle"}, {"Analysis ended with status 115"}},
        // A silt whose friction angle rises from 0 at its top is read; the node at its top (X 15 ft, where
        // the clay above has no friction angle either) stops the analysis, which names the layer.
        {"silt whose friction angle starts at 0", edited(CONCRETE, {{77, "2 7"}, {80, NO_PHI_TOP}}), 29,
         {"**** KALDO ERROR 29 ****",
          "SILT OF SOIL LAYER 2 (LINE 78 OF THE INPUT DATA FILE) HAS A FRICTION ANGLE (DEGREES) OF"},
         {"Analysis ended with status 29"}},
        // The piles' tips in a clay of no cohesion with a tip resistance given (so the axial curve forms):
        // the torque-rotation curve has no tip capacity (9 c times the tip area).
        {"driven piles' tips in a clay without cohesion",
         edited(CONCRETE, {{77, "2 1"}, {80, "120.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 150000.0"},
                           {81, "120.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 150000.0"}}),
         35,
         {"**** KALDO ERROR 35 ****",
          "THE TIP OF PILE 1 (PROPERTY SET 1) LIES IN SOIL LAYER 2 (LINE 78 OF THE INPUT DATA FILE), WHICH HAS AN "
          "UNDRAINED COHESION OF 0 PSF, SO NO TIP CAPACITY THERE:",
          "THE TORQUE-ROTATION CURVE OF A DRIVEN PILE WITH ITS TIP IN THIS SOIL CANNOT BE FORMED."},
         {"Analysis ended with status 35"}},
    };
}

// Slips of load combinations, load points, soil capacities and the flexible cap's plate: the four-pile
// example with a combination of its two cases (dead load 400 kips, then dead load and a wind of 40 kips
// along Y), the SI shafts' clay, and the flexible-cap example (a 10 ft square plate, 3 ft thick, of
// 3.6e6 psi and Poisson's ratio 0.2).
std::string fourPilesCombined(const std::string& reductionFactors, const std::vector<std::string>& terms) {
    std::string t = "1 0 0 0 0\n0 0 0 1 1 100 100\n1.0E-5 1.0E-5 0.25 0.01\nDead plus wind\n" + reductionFactors +
                    " " + std::to_string(terms.size()) + "\n2 1 0 0.0 0.0 0 0 0\n0\n" +
                    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n" + std::to_string(terms.size());
    for (const std::string& term : terms) t += "\n" + term;
    return edited("four-pile-group", {{34, t}});
}
const std::string FLEXCAP = "flexible-cap";
// The flexible-cap example writing its plate model (control item 4 at 2) instead of running it.
const std::string EXPORT_PLATE = "1 3 0 2 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0";
std::string examplePlate() { return WorkDir::readPath(fs::path(KALDO_EXAMPLES_DIR) / "flexible-cap.slab"); }

std::vector<Mistake> factorLoadAndPlateSlips() {
    return {
        // The live load meant for the second term: 1.2 + 1.6 = 2.8 times the dead load.
        {"a combination naming one case twice", fourPilesCombined("0.9 0.75", {"1 1.2", "1 1.6"}), 0,
         {"terms 1 and 2 of load combination 1 (\"Dead plus wind\") both name load case 1 (\"Dead load\"), at the "
          "factors 1.2 and 1.6: the combination takes that case's loads 2.8 times",
          "so the second was likely meant for another load case", "(line 44 of section \"LOAD COMBINATIONS\")"},
         {"Analysis completed."}},
        {"resistance factors in per cent", fourPilesCombined("90 75", {"1 1.2", "2 1.6"}), 115,
         {"bending reduction factor 90 of load combination 1 is above 1: a resistance factor is a fraction of the "
          "nominal capacity, at most 1 (0.9, not 90 per cent)",
          "in section \"LOAD COMBINATIONS\", line 38"},
         {"Analysis ended with status 115"}},
        {"combination factors in per cent", fourPilesCombined("0.9 0.75", {"1 120", "2 160"}), ANY_EXIT,
         {"factors 120 (term 1, load case 1) and 160 (term 2, load case 2) of load combination 1 (\"Dead plus "
          "wind\") lie far above the load factors of design codes",
          "a factor typed in per cent (120 for 1.2) makes the combination's loads 100 times too large",
          "(line 43 of section \"LOAD COMBINATIONS\")"},
         {}},
        // The wind at a hub 100 ft above the cap given as X = +100 ft: the piles' tips are at 60 ft.
        {"a load point below the piles",
         edited("four-pile-group", {{30, "0.0 40000.0 0.0 0.0 0.0 0.0 100.0 0.0 0.0"}}), ANY_EXIT,
         {"the point of concentrated load 2 of load case 2 (\"Dead load and wind along Y\") lies at X = 100 ft (Y = 0 "
          "ft, Z = 0 ft), below every pile tip (the tips at X = 60 ft): X is positive downwards",
          "a point above the cap origin has a negative X (100 ft above it is X = -100 ft)",
          "(line 30 of section \"LOAD CASES\")"},
         {}},
        // 50 kPa of side friction and 4.5 MPa at the tip, typed in MPa.
        {"SI side friction and tip resistance in MPa",
         edited("drilled-shafts-si", {{56, "9.0 75.0 0.0 0.0 0.0 0.0 0.0 0.05 4.5"},
                                      {57, "9.0 150.0 0.0 0.0 0.0 0.0 0.0 0.08 4.5"}}),
         ANY_EXIT,
         {"ultimate unit side friction at the top of soil layer 1 is 0.05 kPa, far from the side frictions of soils and "
          "rocks (2 to 15000 kPa); side friction is given in kPa, not MPa",
          "ultimate unit tip resistance at the top of soil layer 1 is 4.5 kPa, far from the tip resistances of soils "
          "and rocks (20 to 200000 kPa); tip resistance is given in kPa, not MPa",
          "(line 56 of section \"SOIL LAYERS\")"},
         {}},
        {"plate modulus in ksi", edited(FLEXCAP, {{4, EXPORT_PLATE}, {7, "0.0 0.0 10 10 3600 0.2"}}), 0,
         {"modulus of elasticity of the plate (item 5 of the flexible-cap record) is 3600 psi, far from the moduli of "
          "cap materials (1e5 to 1e8 psi); the modulus is given in psi, not ksi",
          "(line 7 of section \"PILE CAP\")"},
         {"Analysis completed."}},
        // 4 ft typed as 48 (inches) over a cap of 14 ft.
        {"plate thickness in inches", edited(FLEXCAP, {{4, EXPORT_PLATE}, {6, "14.0 16.0 48.0 0.0 0.0 0"}}), 0,
         {"cap thickness along X is 48 ft, more than the cap's smaller plan dimension (length along Y 14 ft, width "
          "along Z 16 ft): a cap is thinner than it is wide; the thickness is given in feet",
          "(line 6 of section \"PILE CAP\")"},
         {}},
        // The example's plate model, exported at 3 ft and 3.6e6 psi, run under a cap record of 40 ft and
        // a flexible-cap record of 4e6 psi.
        {"plate model older than the input",
         edited(FLEXCAP, {{6, "10.0 10.0 40.0 0.0 0.0 0"}, {7, "0.0 0.0 10 10 4.0e6 0.2"}}), 0,
         {"FLEXIBLE CAP: THE PLATE MODEL", "IS NOT THE PLATE OF THE INPUT",
          "MATERIAL 1 HAS A THICKNESS OF 3 FT, THE CAP RECORD 40 FT;",
          "MATERIAL 1 HAS A MODULUS OF 3.6E+06 PSI, THE FLEXIBLE-CAP RECORD 4E+06 PSI;",
          "THE SLAB ANALYSIS TAKES THE PLATE MODEL'S VALUES; EXPORT THE MODEL AGAIN (CONTROL ITEM 4 AT 2)"},
         {},
         examplePlate()},
        {"Poisson's ratio in per cent", edited(FLEXCAP, {{4, EXPORT_PLATE}, {7, "0.0 0.0 10 10 3.6e6 20"}}), 115,
         {"Poisson's ratio of the plate (item 6 of the flexible-cap record) is 20; allowed: above -1 and below 0.5 "
          "(0.2 for concrete; a ratio, not a percentage) in section \"PILE CAP\", line 7"},
         {"Analysis ended with status 115"}},
    };
}

// Runs a mistake through the host: its exit status (unless any is allowed) and its texts.
void expectTold(const Mistake& m) {
    WorkDir dir;
    dir.write("case.inp", m.input);
    if (!m.plate.empty()) dir.write("case.slab", m.plate);
    const HostOutcome r = runHostIn(dir, "case.inp");
    const std::string runtime = dir.read("case.run");
    if (m.exit != ANY_EXIT) {
        EXPECT_EQ(r.exit, m.exit) << m.name << "\n" << r.out;
    }
    for (const std::string& piece : m.both) {
        EXPECT_NE(r.out.find(piece), std::string::npos) << m.name << ": no [" << piece << "] on the console\n"
                                                        << r.out;
        EXPECT_NE(runtime.find(piece), std::string::npos) << m.name << ": no [" << piece << "] in\n" << runtime;
    }
    for (const std::string& piece : m.console)
        EXPECT_NE(r.out.find(piece), std::string::npos) << m.name << ": no [" << piece << "] on the console\n"
                                                        << r.out;
}

TEST(NewUserMistakes, AreToldOnTheConsoleAndInTheRuntimeFile) {
    for (const Mistake& m : mistakes()) expectTold(m);
}

TEST(NewUserMistakes, SlipsOfFactorsLoadPointsAndThePlateAreTold) {
    for (const Mistake& m : factorLoadAndPlateSlips()) expectTold(m);
}

// A fixture of tests/fixtures with lines replaced (line number, 1-based, to its new text).
std::string fixture(const std::string& name, const std::map<int, std::string>& replace) {
    const std::vector<std::string> ls = lines(WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / (name + ".inp")));
    std::string out;
    for (int n = 1; n <= static_cast<int>(ls.size()); ++n) {
        const auto r = replace.find(n);
        out += (r == replace.end() ? ls[n - 1] : r->second) + "\n";
    }
    return out;
}

// Counts that do not match their records and a strength left out of a layer's bottom row, each told with
// its cause at its line. The wall (tests/fixtures/wall-combination-short-of-its-terms.inp, three load
// cases) has combination 2 announce three terms on line 63 and give two (lines 64, 65); line 66 is
// combination 3's first record, seven integers. The pier's stiff clay (layer 2,
// tests/fixtures/pier-layers-given-one-row.inp) is given its top row alone on line 143, a cohesion of
// 125 kPa that the bottom row, not given, takes to 0.
std::vector<Mistake> countAndRowSlips() {
    const std::string WALL = "wall-combination-short-of-its-terms";
    return {
        {"a combination short of its terms", fixture(WALL, {}), 114,
         {"load combination 2 announces 3 terms (its count at line 63) and gives 2: the count of terms and the "
          "terms given differ (line 66 holds 7 values where term 3, a load case and its factor, is due, and names "
          "no load case of 1..3)"},
         {"Analysis ended with status 114"}},
        // The last combination short of its terms meets the next section's heading.
        {"the last combination short of its terms", fixture(WALL, {{63, "2"}, {73, "3"}}), 110,
         {"load combination 3 announces 3 terms (its count at line 73) and gives 2: the count of terms and the "
          "terms given differ (\"DISTRIBUTED\" stands where term 3, a load case and its factor, is due)"},
         {"Analysis ended with status 110"}},
        // The case envelopes asked for (line 8) and their flags left out: the first case's run parameters
        // (line 9, seven integers) and its tolerances (line 10, reals) are read as flags.
        {"case envelopes without their flags", edited("four-pile-group", {{9, DROP}}), 111,
         {"the envelope switch of the load cases is 1 (item 2 of the record at line 8): it asks for a record of "
          "the 25 column flags of the envelopes (0 or 1 each) on the next line, and \"1.0E-5\" stands where a "
          "flag is due; give the flags, or set the switch to 0 for no envelopes"},
         {"Analysis ended with status 111"}},
        {"combination envelopes without their flags", edited("four-pile-group", {{34, "0 1 1 1 0"}}), 110,
         {"the envelope switch of the load combinations is 1 (item 2 of the record at line 34)",
          "and \"DISTRIBUTED\" stands where a flag is due"},
         {"Analysis ended with status 110"}},
        {"a layer given its top row alone", fixture("pier-layers-given-one-row", {}), ANY_EXIT,
         {"soil layer 2: its strength (value 2, the cohesion or the uniaxial compressive strength) falls from 125 "
          "kPa at its top to 0 at its bottom (the layer gives 1 row, and a value not given is 0); for a layer of "
          "uniform strength give the same value in both rows (line 143 of section \"SOIL LAYERS\")"},
         {}},
        // The four-pile example's clay (500 psf at its top, line 69) with its bottom row given as 0.
        {"a clay whose bottom row gives no cohesion",
         edited("four-pile-group", {{70, "110.0 0.0 0.0 0.0 0.0 0.01 0.5 700.0 0.0"}}), ANY_EXIT,
         {"soil layer 1: its strength (value 2, the cohesion or the uniaxial compressive strength) falls from 500 "
          "psf at its top to 0 at its bottom (the bottom row gives 0)",
          "(line 70 of section \"SOIL LAYERS\")"},
         {}},
    };
}

TEST(NewUserMistakes, CountsShortOfTheirRecordsAndRowsLeftOutAreTold) {
    for (const Mistake& m : countAndRowSlips()) expectTold(m);
}

// The runtime file's "LOAD :" line of a plane stiffness estimation on the target basis holds the plane's
// three loads once: tests/cases/stiffness-estimation-plane, 6000 kN down, 150 kN along Y and a moment of
// 90 kN-m about Z at the full level (it used to print six values, the moment twice).
TEST(NewUserMistakes, APlaneEstimationsLoadLineHoldsItsThreeLoads) {
    WorkDir dir;
    dir.write("case.inp", WorkDir::readPath(fs::path(KALDO_CASES_DIR) / "stiffness-estimation-plane" /
                                            "stiffness-estimation-plane.inp"));
    ASSERT_EQ(runHostIn(dir, "case.inp").exit, 0);
    std::vector<std::vector<double>> loads;
    for (const std::string& l : lines(dir.read("case.run")))
        if (l.rfind("     LOAD : ", 0) == 0) loads.push_back(lineNumbers(l.substr(12)));
    ASSERT_GE(loads.size(), 2u);
    for (const auto& v : loads) EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(loads[1], (std::vector<double>{6000.0, 150.0, 90.0}));
}

// A new user's slips of units and geometry that the analysis can still run, each told on the console
// with the value in the input's units and the range or rule it breaks; a negative axial load factor is
// refused. The expected numbers are the slips' own values and the ranges that docs/input.md gives.
struct Slip {
    const char* name;
    std::string input;
    int exit;
    std::vector<std::string> console;
    std::vector<std::string> echo;  // in the input echo report
};

std::vector<Slip> slips() {
    const std::string SI = "drilled-shafts-si";
    return {
        // Four 610 x 12.7 mm pipes (under a quarter of the shafts' vertical load) whose I (1.0633e9 mm4) is
        // given in m4: below 100 mm4 the section table
        // takes 0.0491 D^4 = 0.0491 x 610^4 = 6.7983e9 mm4, 6.4 times the true I (6798307988 with the
        // single-precision 0.0491 = 0.04910000041).
        {"SI moment of inertia in m4",
         edited(SI, {{17, "2000.0 400.0 600.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                     {47, "610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0"},
                     {48, "7.9e7 23830.0 1.0633e-3 1.0633e-3 0.0 1.68e5 0.0 0.0 2.0e8 0.0 0"}}),
         0,
         {"moment of inertia Iz of cross section 1 is 0.0010633 mm4, below the least the analysis takes (100 mm4, "
          "1e-10 m4): it uses that of a solid round section, 0.0491 D^4 = 6798307988 mm4 (D 610 mm)",
          "moment of inertia Iy of cross section 1 is 0.0010633 mm4"},
         {"* MOMENTS OF INERTIA TAKEN AS 0.0491 D**4 (SOLID ROUND SECTION) *",
          "CROSS SECTION    1      Iz READ ", "USED   6.79831E+09 MM**4"}},
        // 5.37e9 in4 for a 24 in pipe: no section 24 in wide has more than 12 x 24^4 = 3981312 in4 (a
        // solid rectangle 24 in x 120 in has 24 x 120^3 / 12 = 3456000 in4).
        {"moment of inertia larger than any section of its width",
         edited(PIPES, {{61, "11.2e6 36.91 5.37e9 2549.0 0.0 5.71e10 0.0 0.0 29.0e6 0.0 0"}}), 0,
         {"moment of inertia Iz of cross section 1 is 5370000000 in4, above 12 D^4 = 3981312 in4 (D 24 in): no pile "
          "section of that width is so stiff"},
         {}},
        {"cohesion in ksf", edited(CONCRETE, {{75, "110.0 0.5 0.0 0.0 0.0 0.02 0.5 500.0 0.0"}}), 0,
         {"undrained cohesion at the top of soil layer 1 is 0.5 psf, far from the cohesions of clays (20 to 20000 "
          "psf); cohesion is given in psf"},
         {}},
        {"E50 in per cent", edited(CONCRETE, {{75, "110.0 500.0 0.0 0.0 0.0 0.5 0.5 500.0 0.0"}}), 0,
         {"E50 at the top of soil layer 1 is 0.5, far from the strains at 50 % stress of clays (0.0005 to 0.05)"},
         {}},
        {"friction angle in radians",
         edited(CONCRETE, {{80, "120.0 0.0 0.576 90.0 0.0 0.0 0.0 1500.0 100000.0"}}), 0,
         {"friction angle at the top of soil layer 2 is 0.576 degrees, far from the friction angles of sands and "
          "silts (10 to 50 degrees)"},
         {}},
        // 60 lb/in3 is 60 x 271.4 = 16,300 kN/m3.
        {"SI subgrade modulus in lb/in3", edited(SI, {{56, "9.0 75.0 0.0 60.0 0.0 0.0 0.0 0.0 0.0"}}), 0,
         {"subgrade modulus k at the top of soil layer 1 is 60 kN/m3, far from the subgrade moduli of soils (1350 "
          "to 2700000 kN/m3)"},
         {}},
        {"sections stop short of the tip", edited(CONCRETE, {{48, "0.0 40.0 1"}}), 0,
         {"the sections of property set 1 do not cover its pile from the head to the tip (depths below the head): "
          "no section from 40 ft to the tip at 50 ft",
          "(line 48 of section \"PILE PROPERTIES\")"},
         {}},
        {"a gap between sections", edited(CONCRETE, {{46, "1 2"}, {48, "0.0 20.0 1"}}, {{48, "25.0 50.0 1"}}), 0,
         {"no section from 20 ft to 25 ft, above section 2 (its values, extended upward, stand for it)"},
         {}},
        {"two piles at one place", edited(CONCRETE, {{31, "0.0 -3.0 -6.0 0.0 90.0 0.0 0.0"}}), 0,
         {"piles 1 (line 28) and 2 stand at one place: heads at (X, Y, Z) = (0 ft, -3 ft, -6 ft) and (0 ft, -3 ft, "
          "-6 ft), within a tenth of the diameter 2 ft"},
         {}},
        {"negative axial load factor", edited(CONCRETE, {{27, "0.0 0.0 1.0 1.0 1.0 1.0 -1.0"}}), 115,
         {"axial load factor of pile 1", "0 or more", "Analysis ended with status 115"},
         {}},
        {"Young modulus in ksi", edited(CONCRETE, {{53, "24.0 452.4 16286.0 16286.0 5.47e10 0.0 0.0 4030.0"}}), 0,
         {"Young modulus of cross section 1 is 4030 psi, far from the moduli of pile materials (1e5 to 1e8 psi)"},
         {}},
        {"multipliers along Z without group factors", edited(CONCRETE, {{27, "0.0 0.0 1.0 1.0 0.8 1.0 1.0"}}), 0,
         {"the multipliers along Z of pile 1 (p 0.8, y 1) differ from those along Y (p 1, y 1) and are not used"},
         {}},
    };
}

TEST(NewUserMistakes, SlipsOfUnitsAndGeometryAreToldOnTheConsole) {
    for (const Slip& m : slips()) {
        WorkDir dir;
        dir.write("case.inp", m.input);
        const HostOutcome r = runHostIn(dir, "case.inp");
        EXPECT_EQ(r.exit, m.exit) << m.name << "\n" << r.out;
        for (const std::string& piece : m.console)
            EXPECT_NE(r.out.find(piece), std::string::npos) << m.name << ": no [" << piece << "] on the console\n"
                                                            << r.out;
        const std::string echo = m.echo.empty() ? std::string() : dir.read("case.echo");
        for (const std::string& piece : m.echo)
            EXPECT_NE(echo.find(piece), std::string::npos) << m.name << ": no [" << piece << "] in the echo\n" << echo;
    }
}

// The examples run without any warning (a test of the examples says so); the golden cases keep only the
// warnings they were made for, none of the plausibility warnings on soil values, inertias, section cover,
// piles at one place, unused multipliers, unused sets or loads a plane run drops.
TEST(NewUserMistakes, TheGoldenCasesHoldNoSlipWarnings) {
    const char* const marks[] = {"far from the cohesions",      "far from the strengths of rock",
                                 "far from the friction",       "far from the subgrade moduli",
                                 "far from the strains at 50",  "far from the krm",
                                 "far from the moduli of rock", "far from the RQD",
                                 "below the least the analysis takes", "no pile section of that width",
                                 "control item 9 is 0: the curves",  "the first slope of curve",
                                 "more than the widest pile's",      "runs past ten times the diameter",
                                 "do not cover its pile",       "stand at one place",
                                 "are not used: with control item 8",
                                 "no effect: a plane analysis",  "but no pile names one",
                                 "but control item 18 is 0",     "name load case",
                                 "far above the load factors",   "below every pile tip",
                                 "far from the side frictions",  "far from the tip resistances",
                                 "far from the moduli of cap",   "more than the cap's smaller plan",
                                 "IS NOT THE PLATE OF THE INPUT", "at its top to 0 at its bottom",
                                 "OPPOSE EACH OTHER",            "PLATE MODEL OTHER THAN ITS OWN"};
    int runs = 0;
    for (const auto& c : fs::directory_iterator(fs::path(KALDO_CASES_DIR)))
        for (const auto& f : fs::directory_iterator(c.path() / "expected")) {
            if (f.path().extension() != ".run") continue;
            ++runs;
            const std::string run = WorkDir::readPath(f.path());
            for (const char* mark : marks) EXPECT_EQ(run.find(mark), std::string::npos) << f.path() << ": " << mark;
        }
    EXPECT_GE(runs, 15);
}

// Correct sections and soils that lie near the bounds of the plausibility warnings run without any
// warning. The inertias are those of the shapes (b h^3 / 12 for a rectangle, the handbook's for a W
// shape), the unit weights those of submerged peat.
TEST(NewUserMistakes, CorrectInputsRunWithoutAWarning) {
    struct Correct {
        const char* name;
        std::string input;
    };
    const std::string SI = "drilled-shafts-si";
    const Correct inputs[] = {
        // 800 x 2500 mm: Iz = 800 x 2500^3 / 12 = 1.0417e12 mm4 = 2.5 D^4, Iy = 2500 x 800^3 / 12.
        {"barrette 800 x 2500 mm, D its width",
         edited(SI, {{47, "800.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                     {48, "1.04e7 2.0e6 1.0417e12 1.0667e11 0.0 6.7e5 0.0 0.0 2.5e7 0.0 0"}})},
        // 500 x 2500 mm facing the soil with its long side: Iy = 2500 x 500^3 / 12 = 2.604e10 mm4 =
        // D^4 / 1500, Iz = 500 x 2500^3 / 12 = 6.51e11 mm4.
        {"rectangle 1 to 5, D its long side",
         edited(SI, {{47, "2500.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                     {48, "1.04e7 1.25e6 6.51e11 2.604e10 0.0 6.7e5 0.0 0.0 2.5e7 0.0 0"}})},
        // W36x150 with D its flange width 12 in: Ix = 9040 in4 = 0.44 D^4, Iy = 270 in4.
        {"W36x150, D its flange width",
         edited("h-pile-row", {{43, "'W36x150'"}, {44, "12.0 0.0 12.0 35.9 0.0 0.0 0.94 0.625"},
                               {45, "11.2e6 44.3 9040.0 270.0 0.0 1.0e7 0.0 0.0 29.0e6 0.0 0"}})},
        {"submerged peat, 1.5 kN/m3", edited(SI, {{56, "1.5 75.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}})},
        // 0.5 kN/m3 is 3.18 pcf.
        {"submerged peat, 3.2 pcf", edited(CONCRETE, {{75, "3.2 500.0 0.0 0.0 0.0 0.02 0.5 500.0 0.0"}})},
        // The shafts' clay with its capacities given: about half the cohesion along the shaft, 9 times it
        // at the tip (75 and 150 kPa of cohesion).
        {"side friction and tip resistance of a stiff clay in kPa",
         edited(SI, {{56, "9.0 75.0 0.0 0.0 0.0 0.0 0.0 40.0 675.0"}, {57, "9.0 150.0 0.0 0.0 0.0 0.0 0.0 80.0 1350.0"}})},
        // Resistance factors of 1 (no reduction), two cases at the factors of a design code.
        {"combination of two cases, resistance factors 1", fourPilesCombined("1.0 1.0", {"1 1.2", "2 1.6"})},
        // The wind at a hub 100 ft above the cap: X = -100 ft.
        {"a load point above the cap", edited("four-pile-group", {{30, "0.0 40000.0 0.0 0.0 0.0 0.0 -100.0 0.0 0.0"}})},
    };
    for (const Correct& c : inputs) {
        WorkDir dir;
        dir.write("case.inp", c.input);
        const HostOutcome r = runHostIn(dir, "case.inp");
        EXPECT_EQ(r.exit, 0) << c.name << "\n" << r.out;
        EXPECT_EQ(dir.read("case.run").find("WARNING"), std::string::npos) << c.name << "\n" << dir.read("case.run");
    }
}

// A blank line before a heading is passed over like a blank line between records; a blank heading is
// still a heading. Either way the run reads the same model as the example.
TEST(NewUserMistakes, BlankLinesBeforeAHeadingArePassedOver) {
    const std::map<int, std::string> blankHeading = {{24, ""}};
    for (const std::string& input : {edited(CONCRETE, {}, {{23, ""}, {43, "\n  "}}), edited(CONCRETE, blankHeading),
                                     edited(CONCRETE, blankHeading, {{23, ""}})}) {
        WorkDir dir;
        dir.write("case.inp", input);
        const HostOutcome r = runHostIn(dir, "case.inp");
        EXPECT_EQ(r.exit, 0) << input << r.out;
        EXPECT_NE(r.out.find("Analysis completed."), std::string::npos) << r.out;
        EXPECT_NE(dir.read("case.echo").find("       6       0.000      3.000      6.000"), std::string::npos);
    }
}

// An inertia of 0 asks for the solid round section: no warning, and the echo gives the value used,
// 0.0491 x 24^4 = 16290.2 in4 for the 24 in pipe.
TEST(NewUserMistakes, AnInertiaOf0TakesTheSolidRoundSectionWithoutWarning) {
    WorkDir dir;
    dir.write("case.inp",
              edited("four-pile-group", {{61, "11.2e6 36.91 0.0 2549.0 0.0 5.71e10 0.0 0.0 29.0e6 0.0 0"}}));
    const HostOutcome r = runHostIn(dir, "case.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_EQ(dir.read("case.run").find("WARNING"), std::string::npos) << dir.read("case.run");
    EXPECT_NE(dir.read("case.echo").find(
                  "CROSS SECTION    1      Iz READ       0.00000 IN**4   USED       16290.2 IN**4\n"),
              std::string::npos)
        << dir.read("case.echo");
}

// A run of generic labels holds only the values without a unit: E50 in per cent is told, a cohesion of
// 0.5 (a unit of the user's own) is not.
TEST(NewUserMistakes, GenericUnitsHoldOnlyTheValuesWithoutAUnit) {
    WorkDir dir;
    dir.write("case.inp", edited(CONCRETE, {{4, "3 3 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0"},
                                            {75, "110.0 0.5 0.0 0.0 0.0 0.5 0.5 500.0 0.0"}}));
    runHostIn(dir, "case.inp");
    const std::string runtime = dir.read("case.run");
    EXPECT_NE(runtime.find("E50 at the top of soil layer 1 is 0.5, far from"), std::string::npos) << runtime;
    EXPECT_EQ(runtime.find("undrained cohesion"), std::string::npos) << runtime;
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
    // Four layers' worth of mistakes: the section's diameter and area (two), its modulus (told again by the
    // first slopes of its two families of curves), and a load of 0.
    WorkDir dir;
    dir.write("case.inp", edited(CONCRETE, {{53, "1.5 0.1 16286.0 16286.0 5.47e10 0.0 0.0 4030.0"},
                                            {17, "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}));
    const HostOutcome r = runHostIn(dir, "case.inp");
    EXPECT_NE(r.out.find("6 warnings in case.run, the first 3:\n"
                         "  ** WARNING ** diameter of cross section 1 is 1.5 in, below any pile's (2 in)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  ** WARNING ** Young modulus of cross section 1 is 4030 psi"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("has no load"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The other 3 are in case.run.\n"), std::string::npos) << r.out;
    EXPECT_NE(dir.read("case.run").find("has no load"), std::string::npos);
}

// Group reduction factors that follow the movement (control item 8 at 1) on the four-pile example: 24 in
// pipes at 6 ft, three diameters, centre to centre. Moving along +Y, the front piles 2 and 4 (Y = 3 ft)
// take 0.70 x 3^0.26 from the pile behind, 0.64 x 3^0.34 from the one beside and 1 from the diagonal
// one: 0.93143 x 0.92982 = 0.8661; the rear piles 1 and 3 take 0.48 x 3^0.38 = 0.72870, 0.92982 and,
// diagonally, min(1, |(sin 45 x 1, cos 45 x 0.48 x 4.2426^0.38)|) = 0.91951: 0.6230. The factors are
// those of the direction at any size of the load, down to 1e-300 of it, where the squares of the cap's
// movement underflow; a load along -Y swaps them. The dead-load case does not move the cap sideways and
// takes the factors of +Y.
TEST(NewUserMistakes, ReductionFactorsFollowTheDirectionAtAnySize) {
    struct Case {
        const char* name;
        std::string vertical, lateral;
        const char* front;  // the factor of piles 2 and 4
        const char* rear;   // of piles 1 and 3
    };
    const Case cases[] = {
        {"unscaled", "400000.0", "40000.0", "0.8661", "0.6230"},
        {"times 1e-200", "4.0e-195", "4.0e-196", "0.8661", "0.6230"},
        {"times 1e-300", "4.0e-295", "4.0e-296", "0.8661", "0.6230"},
        {"times 1e-200 along -Y", "4.0e-195", "-4.0e-196", "0.6230", "0.8661"},
    };
    auto table = [](const std::string& p12, const std::string& p34) {
        return "                1           " + p12 + "       1.0000 \n                2           " + p34 +
               "       1.0000 \n                3           " + p12 + "       1.0000 \n                4           " +
               p34 + "       1.0000 \n";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        dir.write("case.inp", edited(PIPES, {{4, "1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 1 0 0 0 0"},
                                             {29, c.vertical + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                                             {30, "0.0 " + c.lateral + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}));
        const HostOutcome r = runHostIn(dir, "case.inp");
        EXPECT_EQ(r.exit, 0) << r.out;
        const std::string out = dir.read("case.out");
        const size_t case2 = out.find("LOAD CASE :     2");
        ASSERT_NE(case2, std::string::npos) << out;
        EXPECT_NE(out.find(table("0.6230", "0.8661")), std::string::npos) << out;  // case 1, no movement
        EXPECT_NE(out.find(table(c.rear, c.front), case2), std::string::npos) << out.substr(case2, 3000);
    }
}

// The t-z table of the axial-torsion listing gives its depths in the report's unit of depth (feet in
// English runs, metres in SI) and says so; its movements stay in the internal length (inches, metres).
TEST(NewUserMistakes, TheTzTableOfTheAxialListingLabelsItsDepthsInTheirUnit) {
    struct Case {
        std::string example, labels, firstCurve;
    };
    const Case cases[] = {
        // Curve 1 at the ground under the head, X 0 ft.
        {PIPES, "( FT)           ( PSI )          ( IN)", "            1         10       0.000"},
        {"drilled-shafts-si", "(  M)           ( KPA )          (  M)", "            1         10       0.000"},
    };
    for (const Case& c : cases) {
        WorkDir dir;
        dir.write("case.inp", example(c.example));
        runHostIn(dir, "case.inp");
        const std::string listing = dir.read("case.axt");
        const size_t table = listing.find("T-Z CURVES, PILE PROPERTY:");
        ASSERT_NE(table, std::string::npos) << listing;
        EXPECT_NE(listing.find(c.labels, table), std::string::npos) << c.example << "\n" << listing.substr(table, 600);
        EXPECT_NE(listing.find(c.firstCurve, table), std::string::npos) << c.example << "\n"
                                                                          << listing.substr(table, 600);
    }
}

// The concrete example's section curves (lines 92 to 109) as families of several curves, each curve
// (its axial load in lb, the factor of its moments) the example's curve with its moments scaled: the
// first slope stays within the section's E I. The piles carry about 100 kips each, between the curves at
// 0 and 150 kips.
std::string familyOf(const std::vector<std::pair<std::string, double>>& curves) {
    static const std::pair<double, const char*> points[] = {
        {0.0, "0.0"}, {7.0e5, "1.07e-5"}, {2.5e6, "1.0e-4"}, {4.2e6, "4.0e-4"}, {4.6e6, "1.5e-3"}};
    std::string f = "1 " + std::to_string(curves.size());
    for (const auto& [load, factor] : curves) {
        f += "\n" + load + "\n0.0\n0 5";
        for (const auto& [moment, curvature] : points) f += "\n" + std::to_string(moment * factor) + " " + curvature;
    }
    return f;
}
std::string concreteWithFamilies(const std::vector<std::pair<std::string, double>>& curves) {
    std::map<int, std::string> r = {{92, familyOf(curves)}, {101, familyOf(curves)}};
    for (int n : {93, 94, 95, 96, 97, 98, 99, 100, 102, 103, 104, 105, 106, 107, 108, 109}) r[n] = DROP;
    return edited(CONCRETE, r);
}

// A node bends on the curves that bracket its pile's axial force, so the curves of a set stand in order
// of axial load whatever order they are given in: written from the highest load down, or shuffled, the
// set gives the answer of the set written upwards, report for report.
TEST(NewUserMistakes, MomentCurvatureCurvesInAnyOrderOfAxialLoadGiveTheAnswerOfTheOrderedSet) {
    const std::vector<std::pair<std::string, double>> upwards = {{"0.0", 1.0}, {"150000.0", 1.25}, {"300000.0", 1.5}};
    WorkDir ordered;
    ordered.write("case.inp", concreteWithFamilies(upwards));
    ASSERT_EQ(runHostIn(ordered, "case.inp").exit, 0);
    const std::vector<std::vector<std::pair<std::string, double>>> orders = {
        {upwards[2], upwards[1], upwards[0]},
        {upwards[1], upwards[0], upwards[2]},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front().first);
        WorkDir dir;
        dir.write("case.inp", concreteWithFamilies(order));
        const HostOutcome r = runHostIn(dir, "case.inp");
        EXPECT_EQ(r.exit, 0) << r.out;
        for (const char* report : {"case.out", "case.pile", "case.sum"})
            EXPECT_EQ(maskVolatile(dir.read(report)), maskVolatile(ordered.read(report))) << report;
    }
}

// Curves a pile cannot bend on, and load steps and piles the analysis cannot take, refused as they are
// read: the set, the curve or the value, and the line. The same slip in curves that no pile bends on
// (control item 9 at 0) is read and left, as the curves are.
std::vector<Mistake> curveAndStepSlips() {
    const std::string at = " in section \"SECTION MOMENT CURVATURE\", line ";
    const std::string steps = "; allowed: 0.0001 (at most 10000 load steps) to 1 (the whole load in one step) in "
                              "section \"LOAD CASES\", line 10";
    return {
        {"a moment-curvature curve of one point", edited(CONCRETE, {{95, "0 1"}, {97, DROP}, {98, DROP}, {99, DROP},
                                                                    {100, DROP}}),
         115,
         {"curve 1 of family 1 of cross section 1 (bending with Iz) has 1 point: a moment-curvature curve runs from "
          "the origin through at least one more point",
          at + "95"},
         {"Analysis ended with status 115"}},
        {"a moment-curvature curve of no point",
         edited(CONCRETE, {{104, "0 0"}, {105, DROP}, {106, DROP}, {107, DROP}, {108, DROP}, {109, DROP}}), 115,
         {"curve 1 of family 2 of cross section 1 (bending with Iy) has 0 points", at + "104"},
         {}},
        {"curvatures out of order", edited(CONCRETE, {{98, "2.5e6 1.0e-6"}}), 115,
         {"curvature 1e-06 of point 3 of curve 1 of family 1 of cross section 1 (bending with Iz) is not above the "
          "curvature 1.07e-05 of point 2: the points of a moment-curvature curve run from the origin by increasing "
          "curvature",
          at + "98"},
         {"Analysis ended with status 115"}},
        // Curves at 0, 150 and 0 kips, eight lines each: the third (its axial load on line 109) repeats the
        // first (line 93).
        {"two curves at one axial load", concreteWithFamilies({{"0.0", 1.0}, {"150000.0", 1.25}, {"0.0", 1.5}}), 115,
         {"curves 1 (line 93) and 3 of family 1 of cross section 1 (bending with Iz) are both at the axial load 0 lb: "
          "a set holds one curve per axial load",
          at + "109"},
         {"Analysis ended with status 115"}},
        {"a curve of one point that no pile bends on",
         edited(CONCRETE, {{4, CONTROL_ALL_OFF}, {88, DROP}, {89, DROP}, {95, "0 1"}, {97, DROP}, {98, DROP},
                           {99, DROP}, {100, DROP}}),
         0, {}, {"Analysis completed."}},
        {"a first load step just above the whole load", edited(CONCRETE, {{10, "1.0E-5 1.0E-5 1.0000001 0.01"}}), 115,
         {"load increment factor (FINC) of load case 1 is 1.0000001" + steps}, {"Analysis ended with status 115"}},
        {"a first load step of one and a half loads", edited(CONCRETE, {{10, "1.0E-5 1.0E-5 1.5 0.01"}}), 115,
         {"load increment factor (FINC) of load case 1 is 1.5" + steps}, {}},
        {"a first load step of twice the load", edited(CONCRETE, {{10, "1.0E-5 1.0E-5 2 0.01"}}), 115,
         {"load increment factor (FINC) of load case 1 is 2" + steps}, {}},
        {"the whole load in one step", edited(CONCRETE, {{10, "1.0E-5 1.0E-5 1.0 0.01"}}), 0, {},
         {"Analysis completed."}},
        {"a pile of one increment", edited(CONCRETE, {{47, "1 50.0 1"}}), 115,
         {"increments 1 of property set 1 outside 2..100: a pile of one increment has no node between its head and "
          "its tip to bend at in section \"PILE PROPERTIES\", line 47"},
         {"Analysis ended with status 115"}},
        {"a plane pile of one increment", edited(ROW, {{48, "1 60.0 1"}}), 115,
         {"increments 1 of property set 1 outside 2..100", "in section \"PILE PROPERTIES\", line 48"}, {}},
    };
}

TEST(NewUserMistakes, CurvesAndStepsThatCannotBeAnalysedAreRefusedAtTheirLine) {
    for (const Mistake& m : curveAndStepSlips()) expectTold(m);
}

// A soil movement that moves nothing: a profile of one point (none above its first point, none below its
// last), and a movement along Z in a plane run, whose piles bend in the plane. Warned at its line, as a
// force along Z in a plane run is, and the run goes on.
TEST(NewUserMistakes, ASoilMovementThatMovesNothingIsWarned) {
    const std::vector<Mistake> slips = {
        {"a movement profile of one point",
         edited(CONCRETE, {{4, "1 3 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0"}}, {{109, "SOIL MOVEMENT\n1\n0.0 0.5 0.0"}}),
         ANY_EXIT,
         {"the soil movement has 1 point (item 19 at 1): the movement is read between the points of its profile and "
          "is none above the first and below the last, so it moves no node",
          "(line 111 of section \"SOIL MOVEMENT\")"},
         {}},
        {"a plane run's soil moving along Z",
         edited(ROW, {{4, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 0"}},
                {{75, "SOIL MOVEMENT\n3\n1.5 0.5 0.3\n10.0 0.2 0.0\n20.0 0.0 0.2"}}),
         ANY_EXIT,
         {"the movement along Z 0.3 in of soil movement point 1 (and of 1 more point) has no effect: a plane analysis "
          "(item 2 of the control record at 2) moves the soil along Y only",
          "(line 78 of section \"SOIL MOVEMENT\")"},
         {}},
    };
    for (const Mistake& m : slips) expectTold(m);
}

// A value that is no number ("nan", "inf") is the fault, named first with its line: not behind a count
// that "may be above the records given" or a record read over several lines, which it did not cause.
TEST(NewUserMistakes, AValueThatIsNoNumberIsNamedFirst) {
    const std::string MOVEMENT_ON = "1 3 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0";
    struct Case {
        const char* what;
        std::string input, fault;
    };
    const Case cases[] = {
        {"soil movement", edited(CONCRETE, {{4, MOVEMENT_ON}}, {{109, "SOIL MOVEMENT\n2\n0.0 nan 0.0\n10.0 0.0 0.0"}}),
         "malformed number \"nan\" in section \"SOIL MOVEMENT\", line 112"},
        {"load step", edited(CONCRETE, {{10, "1.0E-5 1.0E-5 nan 0.01"}}),
         "malformed number \"nan\" in section \"LOAD CASES\", line 10"},
        {"load", edited(CONCRETE, {{17, "NaN 0.0 0.0 30000.0 0.0 0.0 0.0 0.0 0.0"}}),
         "malformed number \"NaN\" in section \"LOAD CASES\", line 17"},
        {"scale", edited(CONCRETE, {{13, "2 5 inf 0 0.0 0.0 0 0 0"}}),
         "malformed number \"inf\" in section \"LOAD CASES\", line 13"},
        {"combination factor", fourPilesCombined("0.9 0.75", {"1 1.2", "2 -nan"}),
         "malformed number \"-nan\" in section \"LOAD COMBINATIONS\", line 44"},
        {"curve load", edited(CONCRETE, {{102, "nan"}}),
         "malformed number \"nan\" in section \"SECTION MOMENT CURVATURE\", line 102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("case.inp", c.input);
        const HostOutcome r = runHostIn(dir, "case.inp");
        EXPECT_EQ(r.exit, 110) << r.out;
        for (const std::string& text : {r.out, dir.read("case.run")}) {
            const size_t error = text.find("**** KALDO ERROR 110 ****");
            ASSERT_NE(error, std::string::npos) << text;
            const std::string after = text.substr(error);
            const size_t eol = after.find('\n', after.find('\n') + 1);
            EXPECT_NE(after.substr(0, eol).find(c.fault + ": not a number"), std::string::npos) << after;
            EXPECT_EQ(text.find("may be above the records given"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace kaldo::test
