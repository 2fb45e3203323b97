// Whether a state of the cap balances its load, shared by the three-dimensional and the plane solutions.
#pragma once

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
// tolerance, and the piles' own closure by far less than one per cent; at one per cent a warning says
// so; loose tolerances leave a few per cent. A state whose forces miss the load by a tenth of it is no
// solution of the load: its case ends without the completion line.
inline constexpr double UNBALANCED_SHARE = 0.1;

inline bool unbalanced(double share) { return !(share <= UNBALANCED_SHARE); }

}  // namespace kaldo::group
