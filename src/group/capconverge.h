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

// A step whose iteration has gone on for more than LATE_ITERATION iterations has settled when its last
// increment moves no pile head by more than the closure the piles are solved to at the cap's movement
// (resolution: TOLPIL, but no more than a thousandth of the movement and no less than a thousandth of
// TOLPIL). The piles' head forces are known to no better than that movement makes of them, so the cap's
// increments go on at that size, back and forth, whatever the number of iterations: a plane cap of
// eleven piles moving 6.3e-3 in cycled through the same seven increments of 1e-7 to 5e-7 in (relative
// 1.5e-5 to 8.6e-5 against a TOLCAP of 1e-5) until its step was cut, and under a small load (a cap moving
// 4e-6 in, its piles closed to 1e-8 in) its increments of 1e-9 in stayed at 3e-4 of the movement. Such a
// state lies within the piles' own closure of the balance; a step that still moves the heads by more
// goes on as before.
inline constexpr int LATE_ITERATION = 40;
inline bool settledAtPileResolution(int it, double incD, double incR, double lever, double resolution) {
    return it > LATE_ITERATION && lever > 0.0 && incD + incR * lever <= resolution;
}

// Whether the test took a kind of movement as settled only by an absolute size of its increment or its
// total (the floor of the increments, or the piles' resolution late in a step), not by its increment
// against what the step gathered of it (own: the relative tolerance, the user's tolerance of the kind,
// or no cause against the other kind). Under a load of pounds the cap moves some 1e-8 in, and a floor
// of 1e-10 in is a per cent of that movement: on a soil curve with a vertical tangent at zero deflection
// the pile forces change by per cents over such an increment. A plane cap of five pinned battered rows
// under 564 lb-in accepted an increment of 5e-12 in from an iterate 0.01 % off its load, and the state
// it reached was 1.42 % off. Such a state is evaluated and held to its own balance before it stands.
inline bool settledOnlyAbsolutely(bool ownTranslations, bool ownRotations) {
    return !(ownTranslations && ownRotations);
}

}  // namespace kaldo::group
