// The lateral head stiffness of one plane of a pile whose soil springs are held: the pile as its own
// solvers discretise it (pile/beamcol.h), the same nodes, difference equations, free tip and head-shear
// sum, solved for a unit head deflection and for a unit head slope with nothing but the head moving.
// The stiffness estimation condenses each pile on its head from its secant moduli this way, so that its
// matrix times the displacement of a point gives back the head forces the pile solution found there.
#include <algorithm>

#include "model/piles.h"
#include "model/sections.h"
#include "pile/beamcol.h"
#include "pile/pile.h"
#include "services/psec.h"

namespace kaldo {

void lateralHeadStiffness(int p, int plane, bool planeAnalysis, const SlotArray& Es, double P, double D[2][2]) {
    const int set = PILE.PSETNO(p);
    const int n = std::clamp(PILESET.NINC(set), 1, MAXINC);
    const double h = PILESET.PLEN(set) / n;
    beamcol::Plane pl{};
    // The bending stiffness of each node at its position along the axis, laid out from the head as the
    // node set-up lays it out; the fictitious slots take the head and the tip sections.
    NodeArray x{};
    x(1) = planeAnalysis ? PILE.HEADXW(p) : PILE.HEADX(p);
    for (int j = 1; j <= n; ++j) x(j + 1) = x(j) + h;
    for (int s = 3; s <= n + 6; ++s) {
        const double at = x(std::clamp(s - 3, 1, n + 1));
        pl.R(s) = plane == 0 ? PSECEIZ(p, set, at) : PSECEIY(p, set, at);
    }
    SlotArray Q{};
    Q.fill(P);
    // A head held against rotation: column 0 a unit deflection, column 1 a unit s (the negated head
    // slope of the head rows). Pinned and spring-restrained heads follow from these two by releasing the
    // rotation, as the solvers' own head rows would give them.
    for (int k = 0; k < 2; ++k) {
        beamcol::headRows(pl, 2, k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, 0.0, h);
        beamcol::solve(pl, Q, Es, n, h);
        D[0][k] = beamcol::internalForces(pl, Q, Es, n, h);
        D[1][k] = pl.M(4);
    }
}

}  // namespace kaldo
