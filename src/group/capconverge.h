// The convergence of the cap's translations and rotations in one Newton iteration, shared by the
// three-dimensional and the plane solutions.
#pragma once

namespace kaldo::group {

// Each kind of movement has settled when its increment is small against what the step gathered of it
// (the relative tolerance TOLCAP), and also when the kind has no cause: its increment and its whole
// movement over the step each move the pile heads by no more than TOLCAP of what the other kind moved
// them, a rotation measured over the group's lever arm (the farthest pile head from the origin, at least
// a pile diameter). Under a load that leaves one kind without a cause (the cap's rotation of a single
// vertical pile, or of any symmetric group, under a vertical load), that kind stays at the level of the
// iteration's noise, its own increments and totals alike, and their ratio never falls; such a kind adds
// no more than TOLCAP to the movement of any pile head, so its convergence no longer matters to the
// forces. A kind that the load does move (a sway of 4e-6 in beside a rotation that moves the heads by
// 7e-6 in) is held to its own ratio: its increment may be small against the other kind's movement in
// one iteration by chance while it still changes by 2 % from one to the next.
struct KindsSettled {
    bool translations, rotations;
};
inline KindsSettled settledAgainstEachOther(double tolcap, double incD, double incR, double totD, double totR,
                                            double lever) {
    if (!(lever > 0.0)) return {false, false};
    const double byTranslations = tolcap * totD, byRotations = tolcap * totR * lever;
    return {incD <= byRotations && totD <= byRotations, incR * lever <= byTranslations && totR * lever <= byTranslations};
}

}  // namespace kaldo::group
