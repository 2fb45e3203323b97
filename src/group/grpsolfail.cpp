// How the group solutions judge the pile failures of a load step, and the warnings they share.
#include <algorithm>
#include <array>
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
#include "model/results.h"
#include "model/sections.h"
#include "model/runblocks.h"
#include "model/files.h"
#include "services/linalg.h"
#include "services/status.h"
#include "services/unitno.h"
#include "services/warning.h"

namespace kaldo {

bool grpsolStepFails(int state) {
    return state == SOLVER_NO_CLOSURE || state == SOLVER_AXIAL_FAILURE || state == SOLVER_CURVES_SHORT;
}

namespace {

// Whether the piles that failed the last evaluation's lateral analysis all failed past the end of their
// moment-curvature curves (none without closure of its own): the give-up says why.
bool onlyPastCurves() {
    bool past = false;
    for (int p = 1; p <= std::min(PILE.NPILES, MAXPILE); ++p) {
        const int marks = PILEFAILS.PILEFAIL(p);
        if (marks & PILE_FAILED_NO_CLOSURE) return false;
        past = past || (marks & PILE_FAILED_PAST_MPHI) != 0;
    }
    return past;
}

}  // namespace

std::string grpsolGiveUpText(int reason) {
    switch (reason) {
        case SOLVER_NO_CLOSURE:
            return onlyPastCurves() ? "PILES BENT PAST THE END OF THEIR MOMENT-CURVATURE CURVES"
                                    : "NO CLOSURE ON LATERAL PILE ANALYSIS    ";
        case SOLVER_AXIAL_FAILURE: return "CONVERGENCE ERROR, WHILE COMPUTING AXIAL FORCES ALONG PILE";
        case SOLVER_CURVES_SHORT: return "P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)";
        case SOLVER_SINGULAR: return {};
        default: return "PILE CAP DISPL DOES NOT CONVERGE AFTER," + io::fmtI(5, CTLPAR.MAXITG) + "  ITERATIONS";
    }
}

double unloadedCapReference(double headForces) {
    double shear = 0.0;
    for (int p = 1; p <= PILE.NPILES; ++p) {
        const int n = std::clamp(PILESET.NINC(PILE.PSETNO(p)), 1, MAXINC);
        for (int s = 4; s <= n + 4; ++s) {
            const double v = std::hypot(RESCUR.RESCURLLP(p, s, 12), RESCUR.RESCURLLP(p, s, 13)) * PILE.PMULT(p);
            // A shear that is not a number is no measure: the check then judges by the head forces alone.
            if (v > shear) shear = v;
        }
        // A pile riding with moving soil carries forces of round-off from head to tip, while the soil
        // pushes along it by the load it would put on a pile held still: that load is what the
        // balance of such a pile is measured against.
        const double pull = RESCUR.SOILPULL(p) * PILE.PMULT(p);
        if (pull > shear) shear = pull;
    }
    return std::max(headForces, shear);
}

void grpsolWarningLines(int unit, const std::string& text) {
    // Through the warning records: a warning of a step that is retried is set aside with them.
    writeRecordTo({unit}, {"", "", "     ** WARNING **  " + text, ""});
}

namespace {

// The motions of the cap that K does not resist, each a set of directions in the order of the load
// vector (3-D: X, Y, Z, rotation about X, Y, Z; plane: X, Y, rotation about Z). First the directions
// whose row and column hold nothing but round-off of the largest term; without such a direction, the
// pairs of directions that resist only together with each other, whose 2 x 2 block is singular (a turn
// about a point away from the origin: the rotation and the movement it drags along). Empty when neither
// explains the singular stiffness (the piles' own softening, say).
std::vector<std::vector<int>> freeMotions(std::span<const double> K, int n) {
    auto k = [&K, n](int i, int j) { return K[static_cast<std::size_t>(i + n * j)]; };
    double largest = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) largest = std::max(largest, std::abs(k(i, j)));
    std::vector<std::vector<int>> motions;
    for (int i = 0; i < n; ++i) {
        bool none = true;
        for (int j = 0; j < n && none; ++j)
            none = std::abs(k(i, j)) <= 1e-12 * largest && std::abs(k(j, i)) <= 1e-12 * largest;
        if (none) motions.push_back({i});
    }
    if (!motions.empty()) return motions;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double diag = k(i, i) * k(j, j);
            if (diag > 0.0 && std::abs(diag - k(i, j) * k(j, i)) <= 1e-9 * diag) motions.push_back({i, j});
        }
    return motions;
}

// Whether some pile's head is pinned to the cap (about either axis).
bool anyPinnedHead() {
    for (int i = 1; i <= PILE.NPILES; ++i)
        if (PILE.CONNZ(i) == 1 || (CTLIN.ANTYPE == 3 && PILE.CONNY(i) == 1)) return true;
    return false;
}

// Names joined by commas and a last "and".
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
    return text;
}

// What the cap is free to do, in words, and the usual cause: a cap free to turn usually stands on pinned
// heads that do not resist its rotation by their axial forces (a single pile, or piles in one line); a
// cap free to move stands on piles that resist nothing in that direction.
std::string freeMotionText(const std::vector<std::vector<int>>& motions, int n) {
    static const char* const NAMES3D[] = {"movement along X (vertical)", "movement along Y", "movement along Z",
                                         "rotation about X", "rotation about Y", "rotation about Z"};
    static const char* const NAMES2D[] = {"movement along X (vertical)", "movement along Y", "rotation about Z"};
    std::vector<std::string> parts;
    bool rotation = false;
    for (const std::vector<int>& m : motions) {
        std::string part;
        for (std::size_t k = 0; k < m.size(); ++k) {
            part += (k == 0 ? "" : " together with ") + std::string(n == 6 ? NAMES3D[m[k]] : NAMES2D[m[k]]);
            rotation = rotation || (n == 6 ? m[k] >= 3 : m[k] == 2);
        }
        parts.push_back(part);
    }
    std::string text = "the pile cap has no stiffness against " + joined(parts) +
                       ": no pile resists this motion of the cap. ";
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

void EvaluationWarnings::take() {
    solverState = RUNSTATE.RUNSOLVST.load();
    bear = RUNSTATE.RUNWARNBEAR.load();
    pull = RUNSTATE.RUNWARNPULL.load();
    tors = RUNSTATE.RUNWARNTORS.load();
    failures.assign(static_cast<std::size_t>(std::min(PILE.NPILES + 1, MAXPILE + 1)), 0);
    for (std::size_t k = 0; k < failures.size(); ++k) failures[k] = PILEFAILS.PILEFAIL(static_cast<int>(k) + 1);
    records.clear();
    // Without a counted warning nothing of the file is ever read: it need not be read here either.
    if (bear + pull + tors <= 0) return;
    io::Unit& w = io::unit(AXWARN_UNIT);
    if (!w.open(namesPath(REC_AXWARN), io::Mode::Read)) return;
    std::string line;
    while (w.nextLine(line)) records.push_back(line);
    w.close();
}

void EvaluationWarnings::putBack() const {
    RUNSTATE.RUNSOLVST = solverState;
    RUNSTATE.RUNWARNBEAR = bear;
    RUNSTATE.RUNWARNPULL = pull;
    RUNSTATE.RUNWARNTORS = tors;
    for (std::size_t k = 0; k < failures.size(); ++k) PILEFAILS.PILEFAIL(static_cast<int>(k) + 1) = failures[k];
    // Without a counted warning the file is never read (take() and the reports read 3 lines a count).
    if (bear + pull + tors <= 0) return;
    io::Unit& w = io::unit(AXWARN_UNIT);
    openListedFile(AXWARN_UNIT, REC_AXWARN, io::Mode::Write);
    for (const std::string& line : records) w.line() << line;
    w.close();
}

bool capStiffnessSingular(std::span<const double> K, int n, double share) {
    // Translations are class 0, rotations class 1: the first half of a 3-D stiffness, the first two of a
    // plane one.
    static constexpr std::array<int, 6> KINDS_3D{0, 0, 0, 1, 1, 1};
    static constexpr std::array<int, 3> KINDS_2D{0, 0, 1};
    const std::span<const int> kinds = n == 6 ? std::span<const int>(KINDS_3D) : std::span<const int>(KINDS_2D);
    return nearlySingular(K, n, n, kinds, share);
}

bool capTurnsFreely(std::span<const double> K, int n, double lever, double share) {
    const int translations = n == 6 ? 3 : 2;
    auto diagonal = [&](int i) { return K[static_cast<std::size_t>(i + n * i)]; };
    double stiffest = 0.0;
    for (int i = 0; i < translations; ++i) stiffest = std::max(stiffest, std::fabs(diagonal(i)));
    if (!(lever > 0.0) || !(stiffest > 0.0)) return false;
    for (int i = translations; i < n; ++i)
        if (!(std::fabs(diagonal(i)) > share * stiffest * lever * lever)) return true;
    return false;
}

void grpsolWarnSingular(std::span<const double> K, int n) {
    const char* const text = "DETERMINANT OF STIFFNESS MATRIX IS ZERO";
    writeRecordTo({RESULTS_UNIT}, {"     ** WARNING **  " + std::string(text), ""});
    std::vector<std::string> runtime{"", "", "     ** WARNING **  " + std::string(text), ""};
    const std::vector<std::vector<int>> free = freeMotions(K, n);
    if (!free.empty()) runtime.push_back("     ** WARNING ** " + freeMotionText(free, n));
    writeRecordTo({RUNTIME_UNIT}, runtime);
    io::unit(RUNTIME_UNIT).flush();
    RUNSTATE.RUNSOLVST = SOLVER_SINGULAR;
}

}  // namespace kaldo
