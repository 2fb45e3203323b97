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
// current forces; evaluate() computes the forces at u. On Done, size holds the imbalance of the step kept.
template <class V, class Imbalance, class Evaluate>
Evaluation shortenStep(V& u, V& du, V& dU, double& size, double last, Imbalance imbalance, Evaluate evaluate) {
    if (size <= last) return Evaluation::Done;
    const V full = du;
    const double fullSize = size;
    for (int halving = 0; halving < 4 && size > last; ++halving) {
        for (std::size_t i = 0; i < du.size(); ++i) {
            du[i] *= 0.5;
            u[i] -= du[i];
            dU[i] -= du[i];
        }
        const Evaluation e = evaluate();
        if (e != Evaluation::Done) return e;
        size = imbalance();
    }
    if (size <= last) {
        // A shorter step than the first that does better may do better still: the step is halved again
        // while that lowers the imbalance, and the last halving that did not is taken back.
        for (int halving = 0; halving < 4; ++halving) {
            const double before = size;
            for (std::size_t i = 0; i < du.size(); ++i) {
                du[i] *= 0.5;
                u[i] -= du[i];
                dU[i] -= du[i];
            }
            Evaluation e = evaluate();
            if (e != Evaluation::Done) return e;
            size = imbalance();
            if (size < before) continue;
            for (std::size_t i = 0; i < du.size(); ++i) {
                u[i] += du[i];
                dU[i] += du[i];
                du[i] *= 2.0;
            }
            e = evaluate();
            if (e != Evaluation::Done) return e;
            size = before;
            break;
        }
        return Evaluation::Done;
    }
    for (std::size_t i = 0; i < du.size(); ++i) {
        u[i] += full[i] - du[i];
        dU[i] += full[i] - du[i];
    }
    du = full;
    const Evaluation e = evaluate();
    if (e != Evaluation::Done) return e;
    size = fullSize;
    return Evaluation::Done;
}

}  // namespace kaldo::group
