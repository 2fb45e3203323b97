// Test support: an independent solution of a laterally loaded pile in moving soil, to hold the engine's
// pile against. The pile is a straight elastic beam of Hermite cubic elements (deflection and slope at
// every node, in two lateral directions), free at the tip, loaded at its free head by a shear (no
// moment), on nonlinear soil springs lumped at the nodes (the trapezoid rule: half an element at each
// end). Each spring resists the node's movement relative to the soil, d = (y - ys, z - zs), with the
// force p(|d|) against d per unit length. The balance is found by Newton's method on the total
// potential energy (the beam's strain energy, the springs' energy, less the work of the head load),
// which is convex for springs whose force grows with |d|, with a step halved until the energy falls.
// The section may bend on a moment-curvature law instead (momentCurvatureSection): the beam's strain
// energy is then the law's energy at the curvature of the cubic, integrated over each element by
// five-point Gauss quadrature.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kaldo::test {

struct SpringPile {
    double length = 0.0;  // pile length below the head
    double EI = 0.0;      // bending stiffness
    int elements = 200;   // beam elements along the pile
    // The spring at depth x below the head: force per unit length p at the relative movement r >= 0,
    // its slope dp/dr and the energy per unit length, the integral of p from 0 to r.
    std::function<double(double x, double r)> p;
    std::function<double(double x, double r)> dp;
    std::function<double(double x, double r)> energy;
    // The free-field soil movement at depth x along the two lateral axes.
    std::function<double(double x)> ys = [](double) { return 0.0; };
    std::function<double(double x)> zs = [](double) { return 0.0; };
    double Hy = 0.0, Hz = 0.0;  // the shear at the head along the two axes
    // Depths where the springs or the soil movement change abruptly (a layer boundary, a step of the
    // movement). A node whose length (half an element on each side) a break cuts takes a spring for each
    // part, read just inside the part at its own movement, for the part's share of the length; without
    // breaks every node's spring is read at the node.
    std::vector<double> breaks;
    // A section that bends on a moment-curvature law in place of EI, in each lateral direction on its
    // own curvature: the moment at the curvature k >= 0, its slope dM/dk, and the energy per unit
    // length, the integral of the moment from 0 to k. Unset: the elastic EI.
    std::function<double(double k)> moment;
    std::function<double(double k)> momentSlope;
    std::function<double(double k)> bendingEnergy;
    bool fixedHead = false;     // the head's slope held at 0 in both directions (otherwise free)
    // A rotational spring at the head (moment per radian of the head's slope, in each direction), the
    // head otherwise free: it answers the head's moment as a cap held from turning does through it.
    double headSpring = 0.0;
};

struct SpringPileResult {
    bool converged = false;
    int iterations = 0;
    std::vector<double> x, y, z;  // the nodes' depths and deflections
    std::vector<double> m;        // the size of the bending moment at each node (both directions)
};

SpringPileResult solveSpringPile(const SpringPile& pile);

// The balance reached along the load path: the head shears and the soil movement grow together from
// nothing to the pile's own in `steps` equal steps, each balance found from the one before (on curves
// that soften past a peak, where one load has several balances, the one the path leads to).
// With trail, the head's deflection (y, z) at the end of every step, in order.
SpringPileResult followSpringPile(const SpringPile& pile, int steps,
                                  std::vector<std::pair<double, double>>* trail = nullptr);

// The static soft clay curve of a uniform clay (undrained strength c, effective unit weight gamma,
// strain at half the strength e50, factor J) on a pile of diameter b: the ultimate resistance
// pu = min((3 + gamma x / c + J x / b) c b, 9 c b) at depth x, and p = pu (r / y50)^(1/3) / 2 up to
// r = 8 y50, y50 = 2.5 e50 b, pu beyond. Fills the three functions of the pile's springs.
void softClaySprings(SpringPile& pile, double c, double gamma, double e50, double J, double b);

// A moment-curvature law through the points (curvature, moment), the first at the origin, by straight
// segments; past the last point the moment holds at the last value. Fills the three functions of the
// pile's section.
void momentCurvatureSection(SpringPile& pile, const std::vector<std::pair<double, double>>& points);
// The static curve of a uniform stiff clay without free water (undrained strength c, effective unit
// weight gamma, strain at half the strength e50) on a pile of diameter b: the ultimate resistance
// pu = min((gamma x + 3 c) b + 0.5 c x, 9 c b) at depth x, and p = pu (r / y50)^(1/4) / 2 up to
// r = 16 y50, y50 = 2.5 e50 b, pu beyond: a vertical tangent at r = 0.
void stiffClaySprings(SpringPile& pile, double c, double gamma, double e50, double b);

// The static curve of a uniform stiff clay with free water (undrained strength c, effective unit weight
// gamma, strain at half the strength e50, initial modulus k) on a pile of diameter b, at the depth x below
// the ground: pc = min((gamma x + 2 c) b + 2.83 c x, 11 c b), y50 = e50 b, As from the static table against
// x / b (0.223, 0.46, 0.55, 0.59, 0.60, 0.60 at 0 to 5, linear between and held beyond); the curve rises
// as 0.5 pc (r / y50)^0.5 to As y50, softens by a pc (r / As y50 - 1)^1.25 to 6 As y50 with a the factor
// that meets the straight piece there (0.411 / 5^1.25), falls straight by 0.0625 pc / y50 to 18 As y50
// and holds its residual beyond; every piece capped by the initial line k x r.
void stiffClayWaterSprings(SpringPile& pile, double c, double gamma, double e50, double k, double b);
// The static sand curve of four pieces (a straight line of slope k xe, a parabola, a straight line and
// the ultimate resistance) of a sand with friction angle phi (radians) and subgrade modulus k on a pile
// of diameter b, at a depth where the effective overburden is sigma (the average unit weight down to
// the depth times the depth) and the failure wedge reaches xe deep (the depth itself in a sand from the
// ground surface down; below other soils the equivalent depth of the sand's top plus the distance
// below it). The resistance is the smaller of the wedge and the flow-around values times the depth
// factors A (ultimate) and B (at b/60) of the static tables against xe / b; every piece is capped by
// k xe times the movement.
struct SandCurve {
    double kx = 0.0, yk = 0.0, ym = 0.0, yu = 0.0, pm = 0.0, pu = 0.0, m = 0.0, n = 1.0, C = 0.0;
    double p(double r) const;       // the resistance per length at the movement r >= 0
    double slope(double r) const;   // its slope dp/dr
    double energy(double r) const;  // its integral from 0 to r
};
SandCurve sandCurve(double phi, double k, double b, double sigma, double xe);

// Fills the pile's springs with sand curves: sigma(x) and xe(x) give the overburden and the wedge depth
// at the depth x below the head.
void sandSprings(SpringPile& pile, double phi, double k, double b, std::function<double(double x)> sigma,
                 std::function<double(double x)> xe);

// The equivalent depth of the top of a sand layer (friction angle phi, unit weight gamma, pile diameter
// b) below soils whose ultimate resistance integrated from the ground surface down is F: the depth at
// which the sand's own wedge resistance, times its static factor A and summed from the ground surface in
// fifty equal steps down to the depth where wedge and flow-around resistances cross, reaches F (within
// the step, linearly); past that depth the deep resistance 0.88 x gamma b C3 carries the rest, x being
// the true depth of the layer's top.
double sandEquivalentDepth(double F, double phi, double gamma, double b, double x);

}  // namespace kaldo::test
