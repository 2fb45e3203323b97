// How far one Newton increment of the cap may carry a pile head across the moving soil, shared by the
// three-dimensional and the plane solutions.
#pragma once

#include <span>

namespace kaldo::group {

// A pile whose head rides with moving soil (its sideways movement relative to the soil at the head near
// zero) has head forces that rise like a root of that relative movement: on soil curves with a vertical
// tangent at zero (quarter-power stiff clay, cube-root soft clay) about as its square root. Newton's
// increment on such forces overshoots the riding state by more than it stood off it, and the cap swings
// about it with a growing amplitude (a fixed head in moving stiff clay went 5.5, 0.7, 6.3, 1.5, 7.2 mm
// ... against soil at 2.5 mm). An increment that would carry some pile's head through the soil (its
// movement relative to the soil turned against where it stood) to more than a quarter of where it stood
// is shortened to land there, as the piles' own iteration keeps a node that a pass would swing through
// zero: the swings then shrink fourfold until Newton closes from the near side.
// u: the cap displacement (6 components in three dimensions, 3 in the plane), du its increment. Returns
// the share of the increment to take (1 where no head is carried through); the caller scales the whole
// Newton step by it (with a point held, its reactions too). Only while the soil moves; a head that
// stands within YMIN of the soil is not held.
double shareNotCrossingTheSoil(std::span<const double> u, std::span<const double> du);

// In moving soil the head forces have a cusp not only where a head rides with the soil: wherever a node
// below it does (a fixed head moves its top nodes almost as one, so that they cross the soil together)
// the forces rise like a root of the cap's distance from that state, and a cap that stands beside the
// cusp swings across it and back for ever (a fixed head in soft clay over sand, the soil moving 35 mm to
// a step at 5.1 m: 2.4204 and 2.4443 mm into the step, 300 times, until the step was cut below its
// smallest size). An increment that carries the pile heads back along the way the step's last increment
// carried them, by more than half of it (the two increments of the heads' sideways movement opposed
// within 25 degrees), has found the balance between the last two iterates: it is shortened to
// 1 / (1 + r) of itself, r the ratio of its size to the last one's, which lands where the straight line
// between the two iterates does when the stiffness is the same at both. Each swing then at least halves,
// as the bracket of a bisection does, until Newton closes. last: the step's last increment (0 at the
// step's first iteration), du the new one. Returns the share of the new increment to take; the caller
// scales the whole Newton step by it. Only while the soil moves.
double shareNotSwingingBack(std::span<const double> last, std::span<const double> du);

// The free-field movement at pile p's head along the pile's lateral axis (the plane's pile: its only
// lateral axis), at the current load fraction: where the head stands sideways still relative to the
// soil, the cusp of its forces. 0 while the soil stands still.
double soilAtPlaneHead(int p);

}  // namespace kaldo::group
