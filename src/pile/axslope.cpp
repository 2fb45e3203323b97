// Initial stiffness of a pile head's axial load-settlement and torque-rotation curves: the slope of the
// curve's segment that holds zero movement. The lateral solver takes it as the equivalent axial or
// torsional stiffness of a head that has not moved. Reads the curves as the head forces do (a generated
// axial curve through the curve the analysis reads).
#include "pile/pile.h"

namespace kaldo {

namespace {

// The slope at zero of a head curve (points by increasing abscissa): that of the first segment whose
// upper end lies at or right of zero, the last segment when none does.
double slopeAtZero(const HeadCurve& c) {
    if (c.n < 2) return 0.0;
    int k = 2;
    while (k < c.n && c.X(k) < 0.0) ++k;
    const double dx = c.X(k) - c.X(k - 1);
    return dx != 0.0 ? (c.F(k) - c.F(k - 1)) / dx : 0.0;
}

}  // namespace

void AXSLOPE(int pile, int, double& slope) { slope = slopeAtZero(axialHeadCurve(pile)); }

void TQSLOPE(int pile, int, double& slope) { slope = slopeAtZero(torsionHeadCurve(pile)); }

}  // namespace kaldo
