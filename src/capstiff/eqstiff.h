// The pieces of the pile-cap stiffness estimation below the driver's calls (capstiff.h): the scratch
// file of the piles' equivalent stiffnesses, the pile-head stiffness rebuilt from them by condensation,
// and the prints of an accepted point.
#pragma once

#include <array>
#include <string>

#include "model/vectors.h"

namespace kaldo {

// ---- Equivalent stiffness scratch file ------------------------------------------------------------
// The springs of pile p's n + 1 nodes (head first) from the last read-back, into values(1..n + 1).
void PNODVAL(int p, double* values);

// ---- Pile-head stiffness by condensation ------------------------------------------------------------
// What the head connection of one pile met: releases of a head rotation that had no stiffness.
struct CondensNotes {
    int emptyReleases = 0;
};

// The head connection of rotation r (1-based) of the nd x nd head stiffness K (by columns): code 1, or 3
// with the spring s = 0, releases it (pinned head); 3 with a spring puts it in series with the rotation;
// any other code leaves K as it is. A released rotation whose stiffness is below 1e-10 of scale (the
// rotational stiffness 4 EI / h of one increment of the pile) has none: its row and column become zero
// and nothing else changes.
void headConnection(double* K, int nd, int r, int code, double s, double scale, CondensNotes& notes);

// Head stiffness of pile p in its own axes from the springs of the last read-back (6 x 6): each lateral
// plane condensed on its head as the pile solution discretises it, with the secant moduli the springs
// stand for held (and, with axial = 1, the head axial force along the pile); the head's secant axial
// and torsional stiffnesses; then the head connection. The trace lines of the pile go to trace, each
// ended by a new line; notes receives what the head connection met.
void PILEKCOND(int p, int axial, int& status, Mat6& K, std::string& trace, CondensNotes& notes);
// The plane twin (3 x 3 in the leading block of a 3 x 3 array).
void PHSTF2D(int p, int axial, int& status, Mat3& K, std::string& trace, CondensNotes& notes);

// ---- Prints of an accepted point ----------------------------------------------------------------------
// The target and the computed displacement of the controlled degree of freedom on the unit, when the
// case seeks target deflections; dof returns the controlled degree of freedom.
void TGTLINE(int unit, int nlev, int antype, int& dof, double computed, double target, const double* fsd);
// The point's number and level, its target line, its load and displacement at the origin.
void CAPORIGPR(int nlev, int antype, int point, double level, double computed, double target, const double* fsd,
               const Vec6& loads, const Vec6& disp);

}  // namespace kaldo
