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
// it balances, and the analysis stops there (no level past the fold is an answer the path reaches: the
// states a level's iteration may still find lie on other branches, and which one it finds depends on the
// increment). A level past a fold shows it in one of two ways, both refused like a failed level, whose
// step is then cut:
// - its iteration converges on another branch: the level's sideways cap movement (the translations after
//   the vertical one; the rotations follow them) exceeds FOLD_FACTOR times the movement the last step
//   predicts for its share, and a share FOLD_FLOOR of the soil's largest movement at the level. The
//   floor does not shrink with the step, so a sharp but continuous turn of the path, whose movement over
//   a step does, passes once the step is cut; a jump to another branch does not.
// - its iteration finds no balance: increment after increment turns back on the last one while the load
//   out of balance pushes the same way along it at both iterates. A turn that brackets a balance finds
//   the load out of balance reversed across it; one that does not straddles a peak of the piles'
//   resistance, short of the load. PEAK_SWINGS such turns in a row end the level (a level that converges
//   shows at most two in a row; one past a fold shows them every iteration, hundreds of times, as the
//   shortened swings home in on the peak).
// Where the step can no longer be cut and the last try of the level was refused so, the path folds at
// the last converged share: the analysis keeps that state as its partial solution and says where the
// path folded.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "group/group.h"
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
        turnsAtPeak_ = 0;
        iterated_ = false;
        offPath_ = false;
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
    // before its step is cut; once after each converged level (the cut levels that follow start nearer
    // the last converged displacement, and trying each of them twice doubled the cost of every cut), and
    // not after a level refused for a fold (its piles closed; from the last converged displacement the
    // iteration meets the same fold).
    bool fallBack() {
        if (!ahead_ || fellBack_ || offPath_) return false;
        ahead_ = false;
        fromLast_ = true;
        fellBack_ = true;
        return true;
    }
    // The level's iteration took the increment du from an iterate where the load out of balance was R
    // (both in the solution's own sense; only their directions count). True when the level finds no
    // balance near the path: the PEAK_SWINGS-th turn in a row that straddles a peak.
    bool noBalanceNear(const V& R, const V& du) {
        if (SMOV.NSMOV <= 0) return false;
        if (iterated_) {
            double turn = 0.0, before = 0.0, after = 0.0;
            for (std::size_t i = 0; i < du.size(); ++i) {
                turn += lastIncrement_[i] * du[i];
                before += lastImbalance_[i] * lastIncrement_[i];
                after += R[i] * lastIncrement_[i];
            }
            if (turn < 0.0) turnsAtPeak_ = before * after > 0.0 ? turnsAtPeak_ + 1 : 0;
        }
        iterated_ = true;
        lastImbalance_ = R;
        lastIncrement_ = du;
        offPath_ = turnsAtPeak_ >= PEAK_SWINGS;
        return offPath_;
    }
    // A level converged at u, dt above the last one (ustart: the displacement there), reaching the level
    // to. True when it jumped off the path to another branch: the level is refused.
    bool leftThePath(const V& ustart, const V& u, double dt, double to) {
        if (!(SMOV.NSMOV > 0 && last_ > 0.0)) return false;
        const double scale = dt / last_;
        double moved = 0.0, heading = 0.0;
        for (std::size_t i = 1; i < (u.size() + 1) / 2; ++i) {
            moved += (u[i] - ustart[i]) * (u[i] - ustart[i]);
            heading += scale * scale * (ustart[i] - before_[i]) * (ustart[i] - before_[i]);
        }
        moved = std::sqrt(moved);
        // A jump that runs the cap off is past the group's capacity, not a fold: the level stands, and the
        // verdict on its state fails it with its piles named.
        V jump = u;
        for (std::size_t i = 0; i < u.size(); ++i) jump[i] = u[i] - ustart[i];
        offPath_ = moved > FOLD_FACTOR * std::sqrt(heading) && moved > FOLD_FLOOR * to * largestSoilMovement() &&
                   !capJumpRunsOff(jump, static_cast<int>(u.size()));
        return offPath_;
    }
    // A level converged on the path, dt above the last one, the level from (ustart: the displacement there).
    void converged(const V& ustart, double dt) {
        before_ = ustart;
        last_ = dt;
        fellBack_ = false;
    }
    // The stepping gives up with the last converged level at the share reached: true when the level tried
    // last was refused for a fold, which the path then has at that share.
    bool foldsAt(double reached) {
        if (!offPath_ || !(reached > 0.0)) return false;
        foldedAt_ = reached;
        return true;
    }
    // The fold where the analysis stopped, if any: a line of the case status block, and a warning on the
    // results, summary and runtime files.
    void reportFold() const {
        if (foldedAt_ < 0.0) return;
        const std::string share = io::fmtF(8, 2, 100.0 * foldedAt_);
        const std::string line = "THE LOAD PATH FOLDS AT " + share.substr(share.find_first_not_of(' ')) +
                                 " % : NO STATE NEAR THE PATH BALANCES A LARGER SHARE";
        io::unit(CASESTAT_UNIT).line() << io::X{6} << line;
        writeRecordTo({RESULTS_UNIT, SUMMARY_UNIT, RUNTIME_UNIT},
                      {"", "     ** WARNING **  " + line, std::string(20, ' ') + "THE ANALYSIS STOPS THERE", ""});
    }

private:
    static constexpr double FOLD_FACTOR = 4.0;
    static constexpr double FOLD_FLOOR = 0.25;
    static constexpr int PEAK_SWINGS = 10;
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
    bool fellBack_ = false;  // a try since the last converged level started from its displacement
    V lastImbalance_{};      // the load out of balance at the iterate before the last
    V lastIncrement_{};      // the last increment of the level's iteration
    bool iterated_ = false;  // the level's iteration has taken an increment
    int turnsAtPeak_ = 0;    // the turns in a row that straddled a peak
    bool offPath_ = false;   // the level tried last was refused for a fold
    double foldedAt_ = -1.0;  // the share where the path folded; negative while it has not
};

}  // namespace kaldo::group
