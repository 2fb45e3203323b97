// Whether a state of the cap balances its load, shared by the three-dimensional and the plane solutions.
#pragma once

#include <algorithm>

namespace kaldo::group {

// The convergence test looks at the cap's displacement increments alone, against what the step gathered
// of them. An iteration that has run off (a cap thrown a hundred thousand metres by piles that lost
// their axial resistance) gathers a total so large that its increments look small beside it, and a
// test against the other kind of movement can be met there too. Such a state is no equilibrium: the
// iterate's own forces miss the load by several times the load. An iterate further out of balance than
// the load itself (the imbalance of a cap that has not moved at all, when the piles carry nothing at
// rest) is not accepted, whatever its increments say; a converging Newton iteration is nowhere near it
// (its iterates miss by the load of the step at first, and by a share of the tolerance at the end).
inline constexpr double RUN_OFF_SHARE = 1.0;

// imbalance: the size of the load the iterate leaves out of balance; load: the size of the load of the
// level, by the same measure. A level without load is not judged here.
inline bool ranOff(double imbalance, double load) { return load > 0.0 && !(imbalance <= RUN_OFF_SHARE * load); }

// The reported state's unbalance, as a share of the load (or of the forces the piles carry), beyond which
// the analysis is not completed. A converged state misses the load by a small fraction of the cap
// tolerance, and the piles' own closure by far less than one per cent. A completed case (or one that
// reports a share of its load) is one that carries that load: a state whose forces miss it by more than
// one per cent, the share at which the warning says so, ends its case without the completion line.
inline constexpr double UNBALANCED_SHARE = 0.01;

inline bool unbalanced(double share) { return !(share <= UNBALANCED_SHARE); }

// The share of the load by which the forces of the piles (and the embedded cap) on the cap may miss the
// load at a converged state before a warning says so. The convergence test looks at displacement
// increments only; with the cap tolerance TOLCAP of ordinary cases (1e-3 and below) the last accepted
// Newton increment leaves out of balance a small fraction of TOLCAP of the load, and the piles' own
// closure (TOLPIL on their deflections) moves the head forces by far less than one per cent. A gap of
// one per cent is thus no rounding but a state accepted short of equilibrium (a loose tolerance, an
// absolute tolerance met while the forces still change, a nearly flat stiffness), and it is the size
// at which the reported forces begin to matter. It does not grow with TOLCAP, so a loose tolerance
// cannot hide it.
inline constexpr double EQUILIBRIUM_SHARE = 0.01;

// The convergence test looks at the cap's increments; an iterate is also held to its own forces (those
// the step search measured): it stands only where they miss the load by no more than ten times TOLCAP
// of it, and never by less than EQUILIBRIUM_SHARE. A converging Newton iteration misses by a small
// fraction of TOLCAP at the end, and a tiny load by what the piles' closure leaves. On a soil curve with
// a vertical tangent at zero deflection the head forces change by the whole lateral load over a sway of
// 1e-10: under a thousandth of the working load a plane row of fourteen fixed vertical pipes in soft
// clay took an increment of its sway below the absolute floor of the increments (1e-10 m) as settled,
// and six such pipes in English units one below the piles' resolution after 40 iterations, both from
// iterates more than one per cent off; the cases completed 1.1 % and 2.2 % from the balance. The
// iteration now goes on, and the next increments bring the forces in. load: the size of the level's load
// by the imbalance's own measure; a level without load is not judged here.
inline constexpr double BALANCE_PER_TOLCAP = 10.0;
inline bool balancedIterate(double imbalance, double load, double tolcap) {
    return !(load > 0.0) || imbalance <= std::max(EQUILIBRIUM_SHARE, BALANCE_PER_TOLCAP * tolcap) * load;
}

// Whether balancedIterate can refuse a state that has not run off: a cap tolerance of a tenth or more
// allows the whole load out of balance, and a state checked against it is accepted whatever its forces
// (an evaluation to check it would only analyse the piles once more).
inline bool balanceJudged(double tolcap) { return BALANCE_PER_TOLCAP * tolcap < RUN_OFF_SHARE; }

// An iterate within a tenth of EQUILIBRIUM_SHARE of the load leaves no doubt about the state its last
// increment reaches: a Newton increment from it misses by no more than a few times as much. Further off,
// the plane solution evaluates the state the convergence test accepted and holds it to its own balance
// (balancedIterate): under a thousandth of the working load a plane row of pinned vertical pipes in soft
// clay accepted an increment of its sway (5e-11 m, below the absolute floor of the increments, 1e-10 m
// in SI) from an iterate 0.86 % off, and the increment threw the sway past its balance: the case
// completed 1.8 % from it. The iteration now goes on from there.
inline constexpr double DOUBTLESS_SHARE = 0.1 * EQUILIBRIUM_SHARE;
inline bool settledWithoutDoubt(double imbalance, double load) {
    return !(load > 0.0) || imbalance <= DOUBTLESS_SHARE * load;
}

}  // namespace kaldo::group
