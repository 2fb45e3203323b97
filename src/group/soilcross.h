// How far one Newton increment of the cap may carry a pile head across the moving soil, shared by the
// three-dimensional and the plane solutions.
#pragma once

#include <span>

namespace kaldo::group {

// The two shares of a cap increment that keep the pile heads on the near side of the moving soil
// (headShareNotCrossingTheSoil and headShareNotSwingingBack of pile/pile.h), for the cap's displacement
// u and its increment du (6 components in three dimensions, 3 in the plane), and for the step's last
// increment last (0 at the step's first iteration). The caller scales the whole Newton step by the
// smaller (with a point held, its reactions too). A fixed head in moving stiff clay went 5.5, 0.7, 6.3,
// 1.5, 7.2 mm ... against soil at 2.5 mm without the first; a fixed head in soft clay over sand, the soil
// moving 35 mm to a step at 5.1 m, stood at 2.4204 and 2.4443 mm into the step by turns, 300 times,
// without the second. Both 1 while the soil stands still.
double shareNotCrossingTheSoil(std::span<const double> u, std::span<const double> du);
double shareNotSwingingBack(std::span<const double> last, std::span<const double> du);

// The free-field movement at pile p's head along the pile's lateral axis (the plane's pile: its only
// lateral axis), at the current load fraction: where the head stands sideways still relative to the
// soil, the cusp of its forces. 0 while the soil stands still.
double soilAtPlaneHead(int p);

}  // namespace kaldo::group
