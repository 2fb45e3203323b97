// How the group solutions judge the pile failures of a load step, and the warnings they share.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "group/group.h"
#include "io/format.h"
#include "io/units.h"
#include "model/ctlpar.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/runblocks.h"
#include "services/unitno.h"

namespace kaldo {

bool grpsolStepFails(int state) {
    return state == SOLVER_NO_CLOSURE || state == SOLVER_AXIAL_FAILURE || state == SOLVER_CURVES_SHORT;
}

std::string grpsolGiveUpText(int reason) {
    switch (reason) {
        case SOLVER_NO_CLOSURE: return "NO CLOSURE ON LATERAL PILE ANALYSIS    ";
        case SOLVER_AXIAL_FAILURE: return "CONVERGENCE ERROR, WHILE COMPUTING AXIAL FORCES ALONG PILE";
        case SOLVER_CURVES_SHORT: return "P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)";
        case SOLVER_SINGULAR: return {};
        default: return "PILE CAP DISPL DOES NOT CONVERGE AFTER," + io::fmtI(5, CTLPAR.MAXITG) + "  ITERATIONS";
    }
}

void grpsolWarningLines(int unit, const std::string& text) {
    io::Unit& u = io::unit(unit);
    u.blankLines(2);
    u.line() << io::X{5} << "** WARNING **  " << text;
    u.endLine();
}

namespace {

// The directions of the cap (the order of the load vector) in which K has no stiffness at all: its row
// and its column hold nothing but round-off of the largest term. Empty when the singularity lies in a
// combination of directions (or in the piles' failing soil), which no single direction names.
std::vector<int> freeDirections(std::span<const double> K, int n) {
    double largest = 0.0;
    for (int k = 0; k < n * n; ++k) largest = std::max(largest, std::abs(K[static_cast<std::size_t>(k)]));
    std::vector<int> free;
    for (int i = 0; i < n; ++i) {
        bool none = true;
        for (int j = 0; j < n && none; ++j)
            none = std::abs(K[static_cast<std::size_t>(i + n * j)]) <= 1e-12 * largest &&
                   std::abs(K[static_cast<std::size_t>(j + n * i)]) <= 1e-12 * largest;
        if (none) free.push_back(i);
    }
    return free;
}

// Whether some pile's head is pinned to the cap (about either axis).
bool anyPinnedHead() {
    for (int i = 1; i <= PILE.NPILES; ++i)
        if (PILE.CONNZ(i) == 1 || (CTLIN.ANTYPE == 3 && PILE.CONNY(i) == 1)) return true;
    return false;
}

// What the cap is free to do, in words, and the usual cause: a cap free to turn on pinned heads that do
// not resist its rotation by their axial forces (a single pile, or piles in one line); otherwise piles
// that resist nothing in those directions.
std::string freeDirectionText(const std::vector<int>& free, int n) {
    static const char* const NAMES3D[] = {"movement along X (vertical)", "movement along Y", "movement along Z",
                                         "rotation about X", "rotation about Y", "rotation about Z"};
    static const char* const NAMES2D[] = {"movement along X (vertical)", "movement along Y", "rotation about Z"};
    std::string text = "the pile cap has no stiffness against ";
    bool rotation = false;
    for (std::size_t k = 0; k < free.size(); ++k) {
        if (k > 0) text += k + 1 == free.size() ? " and " : ", ";
        text += n == 6 ? NAMES3D[free[k]] : NAMES2D[free[k]];
        rotation = rotation || (n == 6 ? free[k] >= 3 : free[k] == 2);
    }
    text += ": no pile resists this movement of the cap. ";
    if (rotation && anyPinnedHead())
        text += "The usual cause is pinned pile heads (connection 1) on a single pile or on piles in one line, "
                "which leave the cap free to turn: fix the heads (connection 2), or for a free-head single pile "
                "give the case its loads as values at a point with the cap's rotations given (docs/input.md)";
    else
        text += "The piles resist nothing in these directions: they may all be past their capacity (axial or "
                "lateral), or their sections or soil may give no stiffness (dimensions or moduli in other units "
                "than the input's)";
    return text;
}

}  // namespace

void grpsolWarnSingular(std::span<const double> K, int n) {
    const char* const text = "DETERMINANT OF STIFFNESS MATRIX IS ZERO";
    io::Unit& results = io::unit(RESULTS_UNIT);
    results.line() << io::X{5} << "** WARNING **  " << text;
    results.endLine();
    grpsolWarningLines(RUNTIME_UNIT, text);
    const std::vector<int> free = freeDirections(K, n);
    if (!free.empty()) io::unit(RUNTIME_UNIT).line() << io::X{5} << "** WARNING ** " << freeDirectionText(free, n);
    io::unit(RUNTIME_UNIT).flush();
    RUNSTATE.RUNSOLVST = SOLVER_SINGULAR;
}

}  // namespace kaldo
