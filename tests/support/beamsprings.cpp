#include "support/beamsprings.h"

#include <algorithm>
#include <cmath>

namespace kaldo::test {
namespace {

// Unknowns node by node: deflection and slope along y, then along z (4 per node); an element couples
// two neighbouring nodes, so the matrix is a band of half width 7.
constexpr int HALF = 7;

// Five-point Gauss quadrature on (0, 1).
constexpr int GAUSS = 5;
constexpr double GAUSS_X[GAUSS] = {0.04691007703066800, 0.23076534494715845, 0.5, 0.76923465505284155,
                                   0.95308992296933200};
constexpr double GAUSS_W[GAUSS] = {0.11846344252809454, 0.23931433524968324, 0.28444444444444444,
                                   0.23931433524968324, 0.11846344252809454};

struct Band {
    int N = 0;
    std::vector<double> a;  // row i, column j at i * (2 HALF + 1) + (j - i + HALF)
    explicit Band(int n) : N(n), a(static_cast<std::size_t>(n) * (2 * HALF + 1), 0.0) {}
    double& at(int i, int j) { return a[static_cast<std::size_t>(i) * (2 * HALF + 1) + (j - i + HALF)]; }
};

// Gaussian elimination of the banded symmetric positive definite system (no pivoting needed).
bool solveBand(Band& A, std::vector<double>& b) {
    const int N = A.N;
    for (int k = 0; k < N; ++k) {
        const double piv = A.at(k, k);
        if (!(piv > 0.0)) return false;
        for (int i = k + 1; i <= std::min(N - 1, k + HALF); ++i) {
            const double f = A.at(i, k) / piv;
            if (f == 0.0) continue;
            for (int j = k; j <= std::min(N - 1, k + HALF); ++j) A.at(i, j) -= f * A.at(k, j);
            b[i] -= f * b[k];
        }
    }
    for (int k = N - 1; k >= 0; --k) {
        double s = b[k];
        for (int j = k + 1; j <= std::min(N - 1, k + HALF); ++j) s -= A.at(k, j) * b[j];
        b[k] = s / A.at(k, k);
    }
    return true;
}

struct Model {
    const SpringPile& pile;
    int n = 0, N = 0;
    double L = 0.0;
    std::vector<double> x, w;

    // The springs: each node's length (half an element on each side) in one part, or in several where
    // breaks cut it, each part read at a depth inside it.
    struct Part {
        int node;
        double w, x, ys, zs;
    };
    std::vector<Part> parts;

    explicit Model(const SpringPile& p) : pile(p) {
        n = p.elements;
        N = 4 * (n + 1);
        L = p.length / n;
        for (int i = 0; i <= n; ++i) {
            x.push_back(i * L);
            w.push_back(i == 0 || i == n ? 0.5 * L : L);
            const double top = std::max(0.0, x[i] - 0.5 * L), bottom = std::min(p.length, x[i] + 0.5 * L);
            std::vector<double> cuts{top};
            for (double b : p.breaks)
                if (b > top && b < bottom) cuts.push_back(b);
            std::sort(cuts.begin() + 1, cuts.end());
            cuts.push_back(bottom);
            if (cuts.size() == 2) {
                parts.push_back({i, w[i], x[i], p.ys(x[i]), p.zs(x[i])});
                continue;
            }
            // A part is read at the node where the node lies inside it, otherwise just inside its end
            // nearest the node: the side of the break it stands for.
            const double inset = 1e-9 * p.length;
            for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
                const double a = cuts[k], b = cuts[k + 1];
                const double at = x[i] > a && x[i] < b ? x[i] : (x[i] <= a ? a + inset : b - inset);
                parts.push_back({i, b - a, at, p.ys(at), p.zs(at)});
            }
        }
    }

    // The curvature of the cubic at xi (0 to 1 along the element) from (w1, t1, w2, t2) of one direction.
    void curvatureRow(double xi, double B[4]) const {
        B[0] = (-6.0 + 12.0 * xi) / (L * L);
        B[1] = (-4.0 + 6.0 * xi) / L;
        B[2] = (6.0 - 12.0 * xi) / (L * L);
        B[3] = (-2.0 + 6.0 * xi) / L;
    }

    // The curvature at xi of the element whose unknowns are idx, and its row B.
    double curvature(const std::vector<double>& u, const int (&idx)[4], double xi, double (&B)[4]) const {
        curvatureRow(xi, B);
        double kappa = 0.0;
        for (int i = 0; i < 4; ++i) kappa += B[i] * u[idx[i]];
        return kappa;
    }

    // The beam element's stiffness for (w1, t1, w2, t2) of one direction.
    void element(double k[4][4]) const {
        const double c = pile.EI / (L * L * L);
        const double m[4][4] = {{12, 6 * L, -12, 6 * L},
                                {6 * L, 4 * L * L, -6 * L, 2 * L * L},
                                {-12, -6 * L, 12, -6 * L},
                                {6 * L, 2 * L * L, -6 * L, 4 * L * L}};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) k[i][j] = c * m[i][j];
    }

    // Index of the deflection (slope: + 1) of node i along direction dir (0 y, 1 z).
    static int dof(int i, int dir) { return 4 * i + 2 * dir; }

    // The total potential energy at u.
    double energy(const std::vector<double>& u) const {
        double k[4][4];
        element(k);
        double E = 0.0;
        for (int e = 0; e < n; ++e)
            for (int dir = 0; dir < 2; ++dir) {
                const int idx[4] = {dof(e, dir), dof(e, dir) + 1, dof(e + 1, dir), dof(e + 1, dir) + 1};
                if (pile.moment) {
                    for (int q = 0; q < GAUSS; ++q) {
                        double B[4];
                        E += GAUSS_W[q] * L * pile.bendingEnergy(std::fabs(curvature(u, idx, GAUSS_X[q], B)));
                    }
                    continue;
                }
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) E += 0.5 * u[idx[i]] * k[i][j] * u[idx[j]];
            }
        for (const Part& q : parts) {
            const double dy = u[dof(q.node, 0)] - q.ys, dz = u[dof(q.node, 1)] - q.zs;
            E += q.w * pile.energy(q.x, std::sqrt(dy * dy + dz * dz));
        }
        const double ty = u[dof(0, 0) + 1], tz = u[dof(0, 1) + 1];
        E += 0.5 * pile.headSpring * (ty * ty + tz * tz);
        return E - pile.Hy * u[dof(0, 0)] - pile.Hz * u[dof(0, 1)];
    }

    // The gradient of the energy (the out-of-balance force) and its Hessian (the tangent stiffness).
    // Near zero relative movement the springs' tangent is taken at a small floor of movement: it only
    // shapes the step, the balance itself is the gradient's.
    void gradient(const std::vector<double>& u, std::vector<double>& g, Band* H) const {
        double k[4][4];
        element(k);
        std::fill(g.begin(), g.end(), 0.0);
        for (int e = 0; e < n; ++e)
            for (int dir = 0; dir < 2; ++dir) {
                const int idx[4] = {dof(e, dir), dof(e, dir) + 1, dof(e + 1, dir), dof(e + 1, dir) + 1};
                if (pile.moment) {
                    // The law's moment drives the gradient; its slope, never below a thousandth of the
                    // secant (a plateau has none), shapes the step.
                    for (int q = 0; q < GAUSS; ++q) {
                        double B[4];
                        const double kappa = curvature(u, idx, GAUSS_X[q], B);
                        const double a = std::fabs(kappa), wq = GAUSS_W[q] * L;
                        const double M = std::copysign(pile.moment(a), kappa);
                        const double ka = std::max(a, 1e-12);
                        const double slope = std::max(pile.momentSlope(a), 1e-3 * pile.moment(ka) / ka);
                        for (int i = 0; i < 4; ++i) {
                            g[idx[i]] += wq * M * B[i];
                            if (H != nullptr)
                                for (int j = 0; j < 4; ++j) H->at(idx[i], idx[j]) += wq * slope * B[i] * B[j];
                        }
                    }
                    continue;
                }
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) {
                        g[idx[i]] += k[i][j] * u[idx[j]];
                        if (H != nullptr) H->at(idx[i], idx[j]) += k[i][j];
                    }
            }
        constexpr double FLOOR = 1e-9;
        for (const Part& q : parts) {
            const int iy = dof(q.node, 0), iz = dof(q.node, 1);
            const double dy = u[iy] - q.ys, dz = u[iz] - q.zs;
            const double r = std::sqrt(dy * dy + dz * dz);
            if (r > 0.0) {
                const double p = pile.p(q.x, r);
                g[iy] += q.w * p * dy / r;
                g[iz] += q.w * p * dz / r;
            }
            if (H == nullptr) continue;
            const double rt = std::max(r, FLOOR);
            // The curve's slope along d, but no less than its secant: a curve that rises like a root has
            // a slope a quarter or a third of its secant near zero, and Newton's step on it overshoots the
            // node through the soil and back (the secant step settles it, and the energy decides).
            const double Es = pile.p(q.x, rt) / rt, along = std::max(pile.dp(q.x, rt), Es);
            // Es across d, the curve's slope along it.
            double ey = 1.0, ez = 0.0;
            if (r > 0.0) ey = dy / r, ez = dz / r;
            H->at(iy, iy) += q.w * (Es + (along - Es) * ey * ey);
            H->at(iz, iz) += q.w * (Es + (along - Es) * ez * ez);
            H->at(iy, iz) += q.w * (along - Es) * ey * ez;
            H->at(iz, iy) += q.w * (along - Es) * ey * ez;
        }
        g[dof(0, 0)] -= pile.Hy;
        g[dof(0, 1)] -= pile.Hz;
        for (int dir = 0; dir < 2; ++dir) {
            const int t = dof(0, dir) + 1;
            g[t] += pile.headSpring * u[t];
            if (H != nullptr) H->at(t, t) += pile.headSpring;
        }
        // A fixed head: its slopes are no unknowns (they stay at their start, 0).
        if (pile.fixedHead)
            for (int dir = 0; dir < 2; ++dir) {
                const int t = dof(0, dir) + 1;
                g[t] = 0.0;
                if (H == nullptr) continue;
                for (int j = std::max(0, t - HALF); j <= std::min(N - 1, t + HALF); ++j) H->at(t, j) = H->at(j, t) = 0.0;
                H->at(t, t) = 1.0;
            }
    }

    // Whether the out-of-balance forces g are within the tolerance tol at every node, or within what
    // the node's spring carries at a relative movement of FLOOR: where a curve rises like a root of the
    // movement, a node riding with the soil balances only to the force of a movement that double
    // precision can still tell from the soil's (1e-12 m beside 0.05 m already carries a tenth of a kN on
    // stiff clay). Moments (the slope rows) are held to tol over a metre.
    bool balanced(const std::vector<double>& g, double tol) const {
        for (int i = 0; i <= n; ++i)
            for (int dir = 0; dir < 2; ++dir) {
                const double resolved = std::max(tol, w[i] * pile.p(x[i], 1e-9));
                if (!(std::fabs(g[dof(i, dir)]) <= resolved && std::fabs(g[dof(i, dir) + 1]) <= tol * 1.0))
                    return false;
            }
        return true;
    }

    // The size of the bending moment at every node, from the end moments of the elements.
    std::vector<double> moments(const std::vector<double>& u) const {
        double k[4][4];
        element(k);
        std::vector<double> my(n + 1, 0.0), mz(n + 1, 0.0);
        for (int e = 0; e < n; ++e)
            for (int dir = 0; dir < 2; ++dir) {
                const int idx[4] = {dof(e, dir), dof(e, dir) + 1, dof(e + 1, dir), dof(e + 1, dir) + 1};
                double f[4] = {0.0, 0.0, 0.0, 0.0};
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) f[i] += k[i][j] * u[idx[j]];
                std::vector<double>& m = dir == 0 ? my : mz;
                if (e == 0) m[0] = f[1];
                m[e + 1] = f[3];
            }
        std::vector<double> size(n + 1);
        for (int i = 0; i <= n; ++i) size[i] = std::hypot(my[i], mz[i]);
        return size;
    }
};

}  // namespace

namespace {

// The balance found by the energy's descent from the deflections u (every unknown; the nodes' slopes
// included), which it leaves at the balance.
SpringPileResult solveFrom(const SpringPile& pile, std::vector<double>& u) {
    const Model m(pile);
    SpringPileResult res;
    std::vector<double> g(m.N), gt(m.N), step(m.N), trial(m.N);
    // The balance is judged against the head load, or without one against the load the moving soil
    // would put on the pile held still.
    double soilLoad = 0.0;
    for (const Model::Part& q : m.parts) soilLoad += q.w * pile.p(q.x, std::hypot(q.ys, q.zs));
    const double load = std::hypot(pile.Hy, pile.Hz);
    const double scale = std::max(load > 0.0 ? load : soilLoad, 1e-12);
    double E = m.energy(u);
    for (int it = 1; it <= 500; ++it) {
        Band H(m.N);
        m.gradient(u, g, &H);
        double gnorm = 0.0;
        for (double v : g) gnorm = std::max(gnorm, std::fabs(v));
        if (gnorm < 1e-11 * scale && it > 1) {
            res.converged = true;
            res.iterations = it;
            break;
        }
        for (int i = 0; i < m.N; ++i) step[i] = -g[i];
        if (!solveBand(H, step)) break;
        double slope = 0.0;
        for (int i = 0; i < m.N; ++i) slope += g[i] * step[i];
        double alpha = 1.0;
        bool fell = false;
        for (int halving = 0; halving < 40; ++halving, alpha *= 0.5) {
            for (int i = 0; i < m.N; ++i) trial[i] = u[i] + alpha * step[i];
            const double Et = m.energy(trial);
            if (Et <= E + 1e-4 * alpha * slope) {
                u = trial;
                E = Et;
                fell = true;
                break;
            }
        }
        // Near the balance the energy, a sum of large terms, no longer resolves a step: there the step,
        // or a part of it, that lowers the largest out-of-balance force goes on.
        if (!fell) alpha = 1.0;
        for (int halving = 0; !fell && halving < 40; ++halving, alpha *= 0.5) {
            for (int i = 0; i < m.N; ++i) trial[i] = u[i] + alpha * step[i];
            m.gradient(trial, gt, nullptr);
            double tnorm = 0.0;
            for (double v : gt) tnorm = std::max(tnorm, std::fabs(v));
            if (tnorm < gnorm) {
                u = trial;
                E = m.energy(u);
                fell = true;
                break;
            }
        }
        // The largest deflection and the largest move of one of the step.
        double size = 0.0, moved = 0.0;
        for (int i = 0; i <= m.n; ++i)
            for (int dir = 0; dir < 2; ++dir) {
                size = std::max(size, std::fabs(u[Model::dof(i, dir)]));
                moved = std::max(moved, std::fabs(alpha * step[Model::dof(i, dir)]));
            }
        // No fall left in double precision, or a step that moves nothing a report could show: the balance
        // is as close as the energy resolves. What is left of the out-of-balance force sits at the nodes
        // near the tip, where the pile barely moves (a tenth of a micrometre) and the cube-root curves
        // are all but rigid; it must be a small part of the load.
        if (!fell || (it > 2 && moved < 1e-12 * size)) {
            m.gradient(u, g, nullptr);
            res.converged = m.balanced(g, 1e-3 * scale);
            res.iterations = it;
            break;
        }
    }
    res.m = m.moments(u);
    for (int i = 0; i <= m.n; ++i) {
        res.x.push_back(m.x[i]);
        res.y.push_back(u[Model::dof(i, 0)]);
        res.z.push_back(u[Model::dof(i, 1)]);
    }
    return res;
}

}  // namespace

SpringPileResult solveSpringPile(const SpringPile& pile) {
    std::vector<double> u(static_cast<std::size_t>(4 * (pile.elements + 1)), 0.0);
    return solveFrom(pile, u);
}

SpringPileResult followSpringPile(const SpringPile& pile, int steps, std::vector<std::pair<double, double>>* trail) {
    std::vector<double> u(static_cast<std::size_t>(4 * (pile.elements + 1)), 0.0);
    SpringPileResult res;
    for (int k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        SpringPile at = pile;
        at.Hy = t * pile.Hy;
        at.Hz = t * pile.Hz;
        at.ys = [t, f = pile.ys](double x) { return t * f(x); };
        at.zs = [t, f = pile.zs](double x) { return t * f(x); };
        res = solveFrom(at, u);
        if (!res.converged) return res;
        if (trail != nullptr) trail->emplace_back(res.y[0], res.z[0]);
    }
    return res;
}

void softClaySprings(SpringPile& pile, double c, double gamma, double e50, double J, double b) {
    const double y50 = 2.5 * e50 * b;
    auto pu = [=](double x) { return std::min((3.0 + gamma * x / c + J * x / b) * c * b, 9.0 * c * b); };
    pile.p = [=](double x, double r) {
        return r < 8.0 * y50 ? 0.5 * pu(x) * std::cbrt(r / y50) : pu(x);
    };
    pile.dp = [=](double x, double r) {
        return r < 8.0 * y50 ? 0.5 * pu(x) * std::cbrt(r / y50) / (3.0 * r) : 0.0;
    };
    pile.energy = [=](double x, double r) {
        const double top = 8.0 * y50;
        const double rr = std::min(r, top);
        const double e = 0.375 * pu(x) * y50 * std::pow(rr / y50, 4.0 / 3.0);
        return r > top ? e + pu(x) * (r - top) : e;
    };
}

void stiffClayWaterSprings(SpringPile& pile, double c, double gamma, double e50, double k, double b) {
    const double y50 = e50 * b;
    auto As = [=](double x) {
        static constexpr double TABLE[6] = {0.223, 0.46, 0.55, 0.59, 0.60, 0.60};
        const double r = x / b;
        const int i = std::clamp(static_cast<int>(std::floor(r)), 0, 4);
        return TABLE[i] + (TABLE[i + 1] - TABLE[i]) * (r - i);
    };
    auto curve = [=](double x, double r) {
        const double pc = std::min((gamma * x + 2.0 * c) * b + 2.83 * c * x, 11.0 * c * b);
        const double yA = As(x) * y50;
        const double atSix = 0.5 * pc * std::sqrt(6.0 * As(x)) - 0.411 * pc;
        double p;
        if (r <= yA)
            p = 0.5 * pc * std::sqrt(r / y50);
        else if (r <= 6.0 * yA)
            p = 0.5 * pc * std::sqrt(r / y50) - 0.411 / std::pow(5.0, 1.25) * pc * std::pow(r / yA - 1.0, 1.25);
        else if (r <= 18.0 * yA)
            p = atSix - 0.0625 * pc * (r - 6.0 * yA) / y50;
        else
            p = atSix - 0.75 * As(x) * pc;
        return std::min(p, k * x * r);
    };
    pile.p = curve;
    // The slope by a central difference, one-sided at the origin: it only shapes the steps.
    pile.dp = [=](double x, double r) {
        const double h = 1e-7 * std::max(r, y50);
        return r > h ? (curve(x, r + h) - curve(x, r - h)) / (2.0 * h) : (curve(x, r + h) - curve(x, r)) / h;
    };
    // The energy by eight-point Gauss quadrature on the smooth stretches between the pieces' ends, each
    // cut in sixteen (the initial line meets the curve somewhere inside one).
    pile.energy = [=](double x, double r) {
        static constexpr double X[8] = {0.01985507175123188, 0.10166676129318664, 0.23723379504183550,
                                        0.40828267875217510, 0.59171732124782490, 0.76276620495816450,
                                        0.89833323870681336, 0.98014492824876812};
        static constexpr double W[8] = {0.05061426814518813, 0.11119051722668724, 0.15685332293894364,
                                        0.18134189168918099, 0.18134189168918099, 0.15685332293894364,
                                        0.11119051722668724, 0.05061426814518813};
        const double yA = As(x) * y50;
        std::vector<double> at{0.0};
        for (double e : {yA, 6.0 * yA, 18.0 * yA})
            if (e < r) at.push_back(e);
        at.push_back(r);
        double E = 0.0;
        for (std::size_t i = 0; i + 1 < at.size(); ++i)
            for (int j = 0; j < 16; ++j) {
                const double a = at[i] + (at[i + 1] - at[i]) * j / 16.0, len = (at[i + 1] - at[i]) / 16.0;
                for (int q = 0; q < 8; ++q) E += W[q] * len * curve(x, a + X[q] * len);
            }
        return E;
    };
}

void momentCurvatureSection(SpringPile& pile, const std::vector<std::pair<double, double>>& points) {
    // The segment of k: its index (the last point's for a curvature past it).
    auto segment = [points](double k) {
        std::size_t i = 1;
        while (i + 1 < points.size() && k > points[i].first) ++i;
        return i;
    };
    pile.moment = [points, segment](double k) {
        if (k >= points.back().first) return points.back().second;
        const std::size_t i = segment(k);
        const auto [k0, m0] = points[i - 1];
        const auto [k1, m1] = points[i];
        return m0 + (k - k0) * (m1 - m0) / (k1 - k0);
    };
    pile.momentSlope = [points, segment](double k) {
        if (k >= points.back().first) return 0.0;
        const std::size_t i = segment(k);
        return (points[i].second - points[i - 1].second) / (points[i].first - points[i - 1].first);
    };
    pile.bendingEnergy = [points](double k) {
        double U = 0.0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto [k0, m0] = points[i - 1];
            const auto [k1, m1] = points[i];
            if (k <= k0) return U;
            const double top = std::min(k, k1);
            const double mt = m0 + (top - k0) * (m1 - m0) / (k1 - k0);
            U += 0.5 * (m0 + mt) * (top - k0);
        }
        return U + points.back().second * std::max(0.0, k - points.back().first);
    };
}

void stiffClaySprings(SpringPile& pile, double c, double gamma, double e50, double b) {
    const double y50 = 2.5 * e50 * b;
    auto pu = [=](double x) { return std::min((gamma * x + 3.0 * c) * b + 0.5 * c * x, 9.0 * c * b); };
    pile.p = [=](double x, double r) { return r < 16.0 * y50 ? 0.5 * pu(x) * std::pow(r / y50, 0.25) : pu(x); };
    pile.dp = [=](double x, double r) {
        return r < 16.0 * y50 ? 0.125 * pu(x) * std::pow(r / y50, -0.75) / y50 : 0.0;
    };
    // The integral of the quarter power, 0.4 pu y50 (r / y50)^1.25, reaches 12.8 pu y50 at 16 y50.
    pile.energy = [=](double x, double r) {
        return r < 16.0 * y50 ? 0.4 * pu(x) * y50 * std::pow(r / y50, 1.25)
                              : pu(x) * (12.8 * y50 + (r - 16.0 * y50));
    };
}

namespace {

// The static sand factors A and B against the wedge depth over the diameter, linear between points and
// along the end segments beyond them.
constexpr double SAND_RATIO[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
constexpr double SAND_A[10] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
constexpr double SAND_B[10] = {2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.50, 0.50};

double sandFactor(const double (&v)[10], double ratio) {
    int k = 1;
    while (k < 9 && ratio >= SAND_RATIO[k]) ++k;
    return v[k - 1] + (v[k] - v[k - 1]) * (ratio - SAND_RATIO[k - 1]) / (SAND_RATIO[k] - SAND_RATIO[k - 1]);
}

// The wedge geometry of a sand: its angles and earth pressure coefficients.
struct Wedge {
    double phi, alpha, beta, K0 = 0.4, Ka;
    explicit Wedge(double f) : phi(f), alpha(f / 2.0), beta(std::atan(1.0) + f / 2.0) {
        Ka = std::pow(std::tan(std::atan(1.0) - f / 2.0), 2);
    }
    // The wedge resistance per unit overburden at the wedge depth xe on a pile of diameter b.
    double wedge(double xe, double b) const {
        const double tb = std::tan(beta), tbp = std::tan(beta - phi), ta = std::tan(alpha), tp = std::tan(phi);
        return K0 * xe * tp * std::sin(beta) / (tbp * std::cos(alpha)) + tb / tbp * (b + xe * tb * ta) +
               K0 * xe * tb * (tp * std::sin(beta) - ta) - Ka * b;
    }
    // The flow-around resistance per unit overburden.
    double flow(double b) const {
        const double tb = std::tan(beta);
        return Ka * b * (std::pow(tb, 8) - 1.0) + K0 * b * std::tan(phi) * std::pow(tb, 4);
    }
};

}  // namespace

SandCurve sandCurve(double phi, double k, double b, double sigma, double xe) {
    SandCurve c;
    c.yu = 3.0 * b / 80.0;
    c.ym = b / 60.0;
    if (!(xe > 0.0)) {
        c.yk = 2.0 * b;
        return c;
    }
    const Wedge w(phi);
    const double pc = sigma * std::min(w.wedge(xe, b), w.flow(b));
    c.pu = sandFactor(SAND_A, xe / b) * pc;
    c.pm = sandFactor(SAND_B, xe / b) * pc;
    c.kx = k * xe;
    c.m = (c.pu - c.pm) / (c.yu - c.ym);
    c.n = c.pm / (c.m * c.ym);
    c.C = c.pm / std::pow(c.ym, 1.0 / c.n);
    c.yk = std::pow(c.C / c.kx, c.n / (c.n - 1.0));
    return c;
}

double SandCurve::p(double r) const {
    if (r >= ym) return std::min(r >= yu ? pu : pm + m * (r - ym), kx * r);
    if (r > yk) return std::min(C * std::pow(r, 1.0 / n), kx * r);
    return kx * r;
}

double SandCurve::slope(double r) const {
    const double v = p(r);
    if (v == kx * r) return kx;
    if (r >= yu) return 0.0;
    if (r >= ym) return m;
    return v / (n * r);
}

double SandCurve::energy(double r) const {
    // The curve is smooth between its corners: the piece ends and where the cap k xe r meets the
    // straight line or the ultimate resistance. Eight-point Gauss quadrature on each smooth stretch.
    static constexpr double X[8] = {0.01985507175123188, 0.10166676129318664, 0.23723379504183550, 0.40828267875217510,
                                    0.59171732124782490, 0.76276620495816450, 0.89833323870681336, 0.98014492824876812};
    static constexpr double W[8] = {0.05061426814518813, 0.11119051722668724, 0.15685332293894364, 0.18134189168918099,
                                    0.18134189168918099, 0.15685332293894364, 0.11119051722668724, 0.05061426814518813};
    std::vector<double> corners{0.0, yk, ym, yu};
    if (kx != m) corners.push_back((pm - m * ym) / (kx - m));
    if (kx > 0.0) corners.push_back(pu / kx);
    std::vector<double> at{0.0};
    for (double c : corners)
        if (c > 0.0 && c < r) at.push_back(c);
    std::sort(at.begin(), at.end());
    at.push_back(r);
    double E = 0.0;
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
        const double a = at[k], len = at[k + 1] - at[k];
        for (int q = 0; q < 8; ++q) E += W[q] * len * p(a + X[q] * len);
    }
    return E;
}

void sandSprings(SpringPile& pile, double phi, double k, double b, std::function<double(double x)> sigma,
                 std::function<double(double x)> xe) {
    auto curve = [=](double x) { return sandCurve(phi, k, b, sigma(x), xe(x)); };
    pile.p = [=](double x, double r) { return curve(x).p(r); };
    pile.dp = [=](double x, double r) { return curve(x).slope(r); };
    pile.energy = [=](double x, double r) { return curve(x).energy(r); };
}

double sandEquivalentDepth(double F, double phi, double gamma, double b, double x) {
    const Wedge w(phi);
    const double tb = std::tan(w.beta), ta = std::tan(w.alpha), tp = std::tan(phi), T = tb * tb;
    const double C1 = tb * (T * ta + w.K0 * (std::sin(w.beta) * (1.0 / std::cos(w.alpha) + 1.0) * tp - ta));
    const double C2 = T - w.Ka, C3 = T * T * (T + w.K0 * tp) - w.Ka;
    const double xt = (C3 - C2) * b / C1, dx = xt / 50.0;
    double S = 0.0;
    for (int i = 1; i <= 50; ++i) {
        const double xi = i * dx;
        const double next = S + sandFactor(SAND_A, xi / b) * gamma * dx * xi * w.wedge(xi, b);
        if (next > F) return xi - dx * (next - F) / (next - S);
        S = next;
    }
    return xt + (F - S) / (0.88 * x * C3 * gamma * b);
}

}  // namespace kaldo::test
