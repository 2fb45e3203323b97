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
#pragma once

#include <cstddef>

#include "model/modelinput.h"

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
    // A level converged at u, dt above the last one (ustart: the displacement of the last one).
    void converged(const V& ustart, double dt) {
        before_ = ustart;
        last_ = dt;
    }

private:
    V before_{};        // the displacement of the level before the last converged one
    double last_ = 0.0;  // the step between the two
    bool ahead_ = false;     // the level being tried started where the path heads
    bool fromLast_ = false;  // the next try starts from the last converged displacement
};

}  // namespace kaldo::group
