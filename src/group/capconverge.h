// The convergence of the cap's translations and rotations in one Newton iteration, shared by the
// three-dimensional and the plane solutions.
#pragma once

namespace kaldo::group {

// Each kind of movement has settled when its increment is small against what the step gathered of it
// (the relative tolerance TOLCAP), and also when the increment is small against what the step gathered
// of the other kind, both measured as movements of the pile heads: a rotation over the group's lever arm
// (the farthest pile head from the origin, at least a pile diameter). Under a load that leaves one kind
// without a cause (the cap's rotation of a single vertical pile, or of any symmetric group, under a
// vertical load), that kind stays at the level of the iteration's noise, its own increments and totals
// alike, and their ratio never falls; an increment that moves no pile head by TOLCAP of what the other
// kind moved it in the step no longer matters to equilibrium.
struct KindsSettled {
    bool translations, rotations;
};
inline KindsSettled settledAgainstEachOther(double tolcap, double incD, double incR, double totD, double totR,
                                            double lever) {
    if (!(lever > 0.0)) return {false, false};
    return {incD <= tolcap * totR * lever, incR * lever <= tolcap * totD};
}

}  // namespace kaldo::group
