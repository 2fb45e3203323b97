// End-to-end support for steel pipes in moving soil: the input file of one load case on a pile or a
// group of piles under a rigid cap, the soil moving along a profile; and the pile results of such a run
// read back (the first pile's along-pile table, its head, its largest moment).
//
// The pipe is 609.6 mm across with a 12.7 mm wall, 18.288 m long unless told otherwise; the constants
// below are the same pipe for a reference beam on springs.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/pilefile.h"

namespace kaldo::test {

constexpr double PIPE_LENGTH = 18.288;                 // m
constexpr double PIPE_DIAMETER = 0.6096;               // m
constexpr double PIPE_EI = 2.0e8 * 1.06112098e-3;      // kN m2: E 2e8 kPa, I 1.06112098e9 mm4

// The soft clay of the moving-soil inputs: undrained strength, effective unit weight, strain at half the
// strength and J.
constexpr double SOFT_CLAY_C = 35.0, SOFT_CLAY_GAMMA = 7.0, SOFT_CLAY_E50 = 0.01, SOFT_CLAY_J = 0.5;

// A number as the input should carry it: 17 significant digits, so that it reads back as the same double.
std::string num(double v);

// One layer of the soil layers section: its p-y curve type, its top and bottom (m below the heads) and
// its profile record, the same at the top and the bottom.
struct SoilLayer {
    int type;
    double top, bottom;
    std::string profile;
};

// The layers of these tests, down to 40 m unless told otherwise: soft clay of SOFT_CLAY_*; stiff clay
// without free water (c = 100 kPa, effective unit weight 9 kN/m3, E50 0.005); an elastic subgrade of
// k = 32786.9 kN/m3 (Es = 20000 kPa on the 0.61 m pipe).
SoilLayer softClayLayer(double top = 0.0, double bottom = 40.0);
SoilLayer stiffClayLayer();
SoilLayer elasticSubgradeLayer(double bottom = 40.0);

// The cross-section records of the 609.6 mm pipe: its name, dimensions and properties (SI).
extern const char* const PIPE_SECTION;

// The load records of a case (from the count of concentrated loads to the foundation stiffness values)
// that put forces Hy and Hz on the cap at the origin.
std::string capLoads(double Hy, double Hz);

// One pile of the group: where its head stands (Y, Z) and the free length above the ground, and its set
// of user p-y curves (0 none).
struct PilePlace {
    double y = 0.0, z = 0.0;
    double ground = 0.0;
    int pyCurveSet = 0;
};

// One point of the soil's movement profile: the depth below the heads and the movement along Y and Z.
struct MovementPoint {
    double x, y, z;
};

// A rigid cap (of no size) on vertical pipes in moving soil, one load case, in SI units.
struct MovingSoilInput {
    std::string title;  // the two title lines, each with its line end
    bool plane = false;
    int userCurves = 0;    // control item 5: user p-y curves along the piles
    int groupFactors = 0;  // control item 8: group reduction factors
    std::array<double, 2> factorMovement{};  // with item 8 at 3 or 4: the given movement along Y and Z
    // The case: its first record (threads, loading, cycles, iteration limits), its tolerances and load
    // steps, its name, whether it gives values at a point, and its load records (capLoads for forces).
    std::string solution = "0 0 1 1 0 300 300";
    std::string tolerances = "1e-09 1e-11 0.05 0.001";
    std::string caseName = "Load at the head";
    bool givenAtPoint = false;
    std::string loads = capLoads(0.0, 0.0);
    std::vector<PilePlace> piles{PilePlace{}};
    int increments = 100;
    double length = PIPE_LENGTH;
    std::string section = PIPE_SECTION;
    std::vector<SoilLayer> layers{softClayLayer()};  // from the top down
    std::string userCurveSection;  // the user p-y curves section, heading included, with item 5 at 1
    std::vector<MovementPoint> movement;
};

std::string movingSoilInput(const MovingSoilInput& in);

// A run of the kaldo host on an input in a fresh folder, with the first pile's along-pile table of the
// pile results file. Quantities by the along-pile record's numbers: 2 deflection y, 3 z, 9 and 11
// moments, 15 soil reaction y.
struct PileAnalysis {
    int exit = -1;
    std::string out, runtime, pile;  // the output report, the runtime file and the pile results file
    std::string cst;                 // the case status file
    std::vector<AlongPileRow> rows;

    double headY() const { return rows.empty() ? NAN : rows[0].q[2]; }
    double headZ() const { return rows.empty() ? NAN : rows[0].q[3]; }
    // The largest size of quantity q along the pile (NaN without a table).
    double largest(int q) const;
};

// Runs `kaldo stem.inp` on the input text.
PileAnalysis analysePile(const std::string& input, const std::string& stem = "pile");

}  // namespace kaldo::test
