// The load path of a cap in moving soil, shared by the three-dimensional and the plane solutions (V: the
// cap displacement, Vec6 or a 3-vector).
//
// In moving soil the load level moves the soil as well as the loads, and the cap follows where the piles
// balance the two. A level's Newton iteration that starts from the last converged displacement meets the
// piles where the soil has moved past them by the whole step: on curves that soften past their peak
// (stiff clay with free water) the piles' forces there fall as the soil moves further, the stiffness at
// that start points away from the path, and the iteration settles on another equilibrium of the same
// level (a free head riding with the soil, pushed against it, went from 163 mm at 65 % to the far side of
// the soil, -219 mm at the full load, while the path ends at +266 mm). Each level starts instead where the
// path is heading: the cap's sideways displacement and rotations (every component after the first, the
// vertical one) carried on from the last converged level along the last step's direction for the new
// step's share of it (the path's secant), so that the piles meet the soil about where it will hold them;
// the settlement, which the load drives and the moving soil does not, starts where the last level left
// it, as in still soil.
//
// Where the soil moves as a block from a depth, the path itself can fold: past a load share no state near
// it balances, and the next converged level lies on another branch, the cap moved sideways far beyond
// what the path's last step heads for. The solution goes on there (that state is an equilibrium of the
// level), but says so: a converged level whose sideways cap movement (the translations after the
// vertical one; the rotations follow them) exceeds FOLD_FACTOR times the movement the last step predicts
// for its share, and a share FOLD_FLOOR of the soil's largest movement at the level (well above the
// iteration's noise and the small sideways turns of continuous paths), marks the last level before it as
// the share where the path folded. The first such level is told, once per case.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "io/format.h"
#include "io/units.h"
#include "model/modelinput.h"
#include "services/unitno.h"
#include "services/warning.h"

namespace kaldo::group {

template <class V>
class PathStepping {
public:
    // A level starts: u (the last converged displacement) moves, but for its first (vertical) component,
    // to where the path heads at the step dt; only while the soil moves, and from the second level on.
    // The step's total of the iteration's increments stays 0: the convergence test weighs each increment
    // against what the iteration itself moved the cap (a start that lies on the balance in one component
    // must not let the increments of another pass against it). True when u moved.
    bool startStep(V& u, const V& ustart, double dt) {
        ahead_ = SMOV.NSMOV > 0 && last_ > 0.0 && !fromLast_;
        fromLast_ = false;
        if (!ahead_) return false;
        const double scale = dt / last_;
        for (std::size_t i = 1; i < u.size(); ++i) u[i] = ustart[i] + scale * (ustart[i] - before_[i]);
        return true;
    }
    // A level that started where the path heads failed: the piles may not close there (the predicted
    // start can put a pile beyond what its curves reach), while from the last converged displacement the
    // iteration may still find the level. True when the same level is to be tried once more from there,
    // before its step is cut.
    bool fallBack() {
        if (!ahead_) return false;
        ahead_ = false;
        fromLast_ = true;
        return true;
    }
    // A level converged at u, dt above the last one, the level from (ustart: the displacement there),
    // reaching the level to.
    void converged(const V& ustart, const V& u, double dt, double from, double to) {
        if (SMOV.NSMOV > 0 && last_ > 0.0 && foldedAt_ < 0.0) {
            const double scale = dt / last_;
            double moved = 0.0, heading = 0.0;
            for (std::size_t i = 1; i < (u.size() + 1) / 2; ++i) {
                moved += (u[i] - ustart[i]) * (u[i] - ustart[i]);
                heading += scale * scale * (ustart[i] - before_[i]) * (ustart[i] - before_[i]);
            }
            moved = std::sqrt(moved);
            if (moved > FOLD_FACTOR * std::sqrt(heading) && moved > FOLD_FLOOR * to * largestSoilMovement())
                foldedAt_ = from;
        }
        before_ = ustart;
        last_ = dt;
    }
    // The fold passed, if any: a line of the case status block, and a warning on the results, summary
    // and runtime files.
    void reportFold() const {
        if (foldedAt_ < 0.0) return;
        const std::string share = io::fmtF(8, 2, 100.0 * foldedAt_);
        const std::string line = "THE LOAD PATH FOLDS AT " + share.substr(share.find_first_not_of(' ')) +
                                 " % : THE SOLUTION GOES ON ON ANOTHER BRANCH";
        io::unit(CASESTAT_UNIT).line() << io::X{6} << line;
        writeRecordTo({RESULTS_UNIT, SUMMARY_UNIT, RUNTIME_UNIT},
                      {"", "     ** WARNING **  " + line,
                       std::string(20, ' ') + "NO STATE NEAR THE PATH BALANCES A LARGER SHARE OF THE LOAD", ""});
    }

private:
    static constexpr double FOLD_FACTOR = 4.0;
    static constexpr double FOLD_FLOOR = 0.25;
    // The largest movement of the soil given, at the full load.
    static double largestSoilMovement() {
        double m = 0.0;
        for (int i = 1; i <= SMOV.NSMOV; ++i) m = std::max(m, std::hypot(SMOV.SMY(i), SMOV.SMZ(i)));
        return m;
    }

    V before_{};        // the displacement of the level before the last converged one
    double last_ = 0.0;  // the step between the two
    bool ahead_ = false;     // the level being tried started where the path heads
    bool fromLast_ = false;  // the next try starts from the last converged displacement
    double foldedAt_ = -1.0;  // the share where the path folded; negative while it has not
};

}  // namespace kaldo::group
