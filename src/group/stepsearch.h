// The shortening of a Newton step of the cap, shared by the three-dimensional and the plane solutions.
//
// A Newton increment that leaves the cap further out of balance than the last iteration did is halved,
// up to four times, until it does better, and then again, up to four times more, while each halving does
// better than the one before; when no shorter step does better than the last iteration, the full step
// stands as it was, so the iteration goes on exactly as without the search. A pile head whose soil curve
// starts vertically (a cube-root clay curve at the ground surface) has an unbounded tangent at zero
// deflection; the full Newton step then overshoots to twice the deflection on the other side, and a
// component without load (the sway of a symmetric group under vertical load) would cycle about zero for
// ever. On a quarter-power curve (stiff clay) the full step overshoots to three times the deflection and
// the half step lands on the mirror image of where it started: the first halving that does better (the
// other components of the step gain by it) still cycles, the sway at the size of the stiffness's
// difference step, each halving of the whole increment slows the other components to half a step per
// iteration, and a tight tolerance is never met. The quarter step lands on zero.
#pragma once

#include <cstddef>

namespace kaldo::group {

// How a force evaluation of the search ended: it stands, a pile failed the step, or the solution ends.
enum class Evaluation { Done, Failed, Abandoned };

// u, du and dU: the cap displacement (already moved by du), the increment and the step's total.
// size: the imbalance at u on entry; last: the imbalance of the last iteration. imbalance() measures the
// current forces; evaluate() computes the forces at u. keep() sets aside what the evaluation at u left
// (the forces, the piles' warnings and linearisations), and restore() puts that back in place of a later
// evaluation's, so that a step taken back is not evaluated again: the same pile loop at the same point
// would give the same values. On Done, size holds the imbalance of the step kept.
template <class V, class Imbalance, class Evaluate, class Keep, class Restore>
Evaluation shortenStep(V& u, V& du, V& dU, double& size, double last, Imbalance imbalance, Evaluate evaluate,
                       Keep keep, Restore restore) {
    if (size <= last) return Evaluation::Done;
    // The point a shorter step may have to come back to, exactly as it was evaluated.
    struct Point {
        V u, du, dU;
        double size;
    };
    auto halve = [&] {
        for (std::size_t i = 0; i < du.size(); ++i) {
            du[i] *= 0.5;
            u[i] -= du[i];
            dU[i] -= du[i];
        }
    };
    auto comeBack = [&](const Point& p) {
        u = p.u;
        du = p.du;
        dU = p.dU;
        size = p.size;
        return restore();
    };
    const Point full{u, du, dU, size};
    keep();
    for (int halving = 0; halving < 4 && size > last; ++halving) {
        halve();
        const Evaluation e = evaluate();
        if (e != Evaluation::Done) return e;
        size = imbalance();
    }
    if (!(size <= last)) return comeBack(full);
    // A shorter step than the first that does better may do better still: the step is halved again
    // while that lowers the imbalance, and the last halving that did not is taken back.
    for (int halving = 0; halving < 4; ++halving) {
        const Point before{u, du, dU, size};
        keep();
        halve();
        const Evaluation e = evaluate();
        if (e != Evaluation::Done) return e;
        size = imbalance();
        if (size < before.size) continue;
        return comeBack(before);
    }
    return Evaluation::Done;
}

}  // namespace kaldo::group
