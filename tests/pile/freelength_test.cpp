// A pile with a free length: its head stands above the ground surface. Each node's soil spring counts
// only the share of the node's length of pile that lies in the soil, so the answer follows the ground
// smoothly as it moves past a node and converges on the exact answer as the increments are refined:
// against the closed form of a long pile on a linear subgrade, and against a converged solution of my
// own (1600 increments) for soft clay.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "model/blocks.h"
#include "pile/pilemodel.h"

namespace kaldo::test {
namespace {

// ---- A converged reference of my own: a finite-difference beam on the soft clay curves -------------
// A pinned head moved yt, a free tip; N increments of L / N, the node spring Es times the node's share
// of the soil (its half increments below the ground), the soil reaction from the soft clay curve of
// the node's depth (the ground node at zero depth). A secant iteration on the moduli; the head shear is
// the trapezoid sum of the soil reactions, the moments -EI y''.
struct SoftClaySoil {
    double b, c, gamma, e50, J;
    // The static soft clay curve at depth x for a deflection y >= 0: pu = min(3 + gamma x / c + J x / b,
    // 9) c b, p = pu / 2 (y / y50)^(1/3) (the exponent in single precision) up to 8 y50, then pu.
    double p(double x, double y) const {
        const double Np = std::min(J * x / b + 3.0 + gamma * x / c, 9.0);
        const double pu = Np * c * b, y50 = 2.5 * e50 * b;
        if (y > 8.0 * y50) return pu;
        return 0.5 * pu * std::pow(y / y50, static_cast<double>(1.0f / 3.0f));
    }
};

struct Reference {
    double H = 0.0, Mmax = 0.0;
};

// Solves the banded system of one pass: rows i = 1..N of the unknowns y_1..y_N (y_0 = yt), five
// diagonals, by elimination without pivoting (the beam rows with springs >= 0 are well conditioned).
std::vector<double> solvePenta(std::vector<std::array<double, 5>> A, std::vector<double> f) {
    const int N = static_cast<int>(f.size());
    for (int i = 0; i < N; ++i) {
        for (int r = i + 1; r <= std::min(i + 2, N - 1); ++r) {
            const int d = r - i;  // row r holds column i at band index 2 - d
            const double m = A[static_cast<size_t>(r)][static_cast<size_t>(2 - d)] / A[static_cast<size_t>(i)][2];
            for (int k = 0; k <= 2; ++k) {
                const int col = i + k;
                if (col >= N) break;
                A[static_cast<size_t>(r)][static_cast<size_t>(col - r + 2)] -= m * A[static_cast<size_t>(i)][static_cast<size_t>(k + 2)];
            }
            f[static_cast<size_t>(r)] -= m * f[static_cast<size_t>(i)];
        }
    }
    std::vector<double> y(static_cast<size_t>(N));
    for (int i = N - 1; i >= 0; --i) {
        double s = f[static_cast<size_t>(i)];
        for (int k = 1; k <= 2 && i + k < N; ++k) s -= A[static_cast<size_t>(i)][static_cast<size_t>(2 + k)] * y[static_cast<size_t>(i + k)];
        y[static_cast<size_t>(i)] = s / A[static_cast<size_t>(i)][2];
    }
    return y;
}

// The share of node i (0 at the head, N at the tip) of a pile of N increments of h below the ground at
// depth e.
double shareOf(int i, int N, double h, double e) {
    const double top = i == 0 ? 0.0 : (i - 0.5) * h, bottom = i == N ? N * h : (i + 0.5) * h;
    if (e <= top) return 1.0;
    if (e >= bottom) return 0.0;
    return (bottom - e) / (bottom - top);
}

Reference referenceAt(const SoftClaySoil& soil, double L, double EI, double e, int N, double yt,
                      std::vector<double>& y) {
    const double h = L / N, h4 = h * h * h * h;
    if (y.size() != static_cast<size_t>(N + 1)) {
        y.assign(static_cast<size_t>(N + 1), 0.0);
        for (int i = 0; i <= N; ++i) y[static_cast<size_t>(i)] = yt * (1.0 - static_cast<double>(i) / N);
    }
    y[0] = yt;
    std::vector<double> share(static_cast<size_t>(N + 1)), depth(static_cast<size_t>(N + 1));
    for (int i = 0; i <= N; ++i) {
        share[static_cast<size_t>(i)] = shareOf(i, N, h, e);
        depth[static_cast<size_t>(i)] = std::max(0.0, i * h - e);
    }
    auto modulus = [&](int i, double v) {
        const double a = std::max(std::fabs(v), 1e-10 * std::fabs(yt));
        return share[static_cast<size_t>(i)] * soil.p(depth[static_cast<size_t>(i)], a) / a;
    };
    for (int it = 0; it < 2000; ++it) {
        std::vector<std::array<double, 5>> A(static_cast<size_t>(N), {0, 0, 0, 0, 0});
        std::vector<double> f(static_cast<size_t>(N), 0.0);
        for (int i = 1; i <= N; ++i) {
            // Row of node i: y_{i-2} - 4 y_{i-1} + 6 y_i - 4 y_{i+1} + y_{i+2} + K y_i = 0, K = Es h^4 / EI, with
            // the pinned head (y_0 = yt, y_{-1} = 2 yt - y_1) and the free tip (y_{N+1} = 2 y_N - y_{N-1},
            // y_{N+2} = 4 y_N - 4 y_{N-1} + y_{N-2}; the tip row halved: its node stands for h / 2).
            const double K = modulus(i, y[static_cast<size_t>(i)]) * h4 / EI;
            double c[5] = {1.0, -4.0, 6.0 + K, -4.0, 1.0};  // columns i-2 .. i+2
            double rhs = 0.0;
            if (i == N) {
                c[0] = 1.0, c[1] = -2.0, c[2] = 1.0 + 0.5 * K, c[3] = c[4] = 0.0;
            } else if (i == N - 1) {
                // y_{N+1} = 2 y_N - y_{N-1}.
                c[2] -= 1.0;
                c[3] += 2.0;
                c[4] = 0.0;
            }
            if (i == 1) {
                // y_{-1} = 2 yt - y_1, y_0 = yt.
                c[2] -= 1.0;
                rhs -= 2.0 * yt - 4.0 * yt;
                c[0] = c[1] = 0.0;
            } else if (i == 2) {
                rhs -= c[0] * yt;
                c[0] = 0.0;
            }
            for (int k = 0; k < 5; ++k) {
                const int col = i - 2 + k;
                if (col >= 1 && col <= N) A[static_cast<size_t>(i - 1)][static_cast<size_t>(k)] = c[k];
            }
            f[static_cast<size_t>(i - 1)] = rhs;
        }
        const std::vector<double> next = solvePenta(A, f);
        double change = 0.0;
        for (int i = 1; i <= N; ++i) {
            change = std::max(change, std::fabs(next[static_cast<size_t>(i - 1)] - y[static_cast<size_t>(i)]));
            y[static_cast<size_t>(i)] = next[static_cast<size_t>(i - 1)];
        }
        // The secant iteration settles to about 1e-10 of the head deflection (a node near zero deflection,
        // where the cube root is steepest, then swings in the last digits): far below what is compared.
        if (change < 1e-9 * std::fabs(yt)) break;
    }
    Reference r;
    for (int i = 0; i <= N; ++i) {
        const double w = (i == 0 || i == N) ? 0.5 : 1.0;
        const double v = y[static_cast<size_t>(i)];
        r.H += w * modulus(i, v) * v * h;
    }
    for (int i = 1; i < N; ++i) {
        const double M = -EI * (y[static_cast<size_t>(i - 1)] - 2.0 * y[static_cast<size_t>(i)] + y[static_cast<size_t>(i + 1)]) / (h * h);
        r.Mmax = std::max(r.Mmax, std::fabs(M));
    }
    return r;
}

// The head deflection under the head shear H (pinned head): the deflection at which the solve f gives
// H, by the secant rule on a bracket (the shear grows with the deflection).
template <class F>
double deflectionUnder(double H, F f, double guess) {
    double a = 0.0, fa = -H;
    double b = guess, fb = f(b) - H;
    while (fb < 0.0) {
        a = b, fa = fb;
        b *= 2.0;
        fb = f(b) - H;
    }
    double x = b;
    for (int it = 0; it < 100; ++it) {
        x = a - fa * (b - a) / (fb - fa);
        // Keep the new point well inside the bracket.
        x = std::clamp(x, a + 0.01 * (b - a), b - 0.01 * (b - a));
        const double fx = f(x) - H;
        if (fx < 0.0)
            a = x, fa = fx;
        else
            b = x, fb = fx;
        if (b - a < 1e-9 * b || std::fabs(fx) < 1e-9 * H) break;
    }
    return x;
}

// ---- The engine's pile with a free length --------------------------------------------------------
class FreeLength : public PileModel {
protected:
    struct Result {
        double H = 0.0, Mmax = 0.0;
    };
    // Pile 1 (length L, n increments, diameter b, EI), pinned head at X = 0 moved yt, the ground surface
    // e below the head where the layer begins.
    Result run(int n, double L, double b, double EI, double e, const LayerSpec& layer, double yt) {
        return run(n, L, b, EI, e, std::vector<LayerSpec>{layer}, yt);
    }
    Result run(int n, double L, double b, double EI, double e, const std::vector<LayerSpec>& layers, double yt) {
        resetAllBlocks();
        PileModel::SetUp();
        propertySet(1, L, n, b);
        section(1, {.EIz = EI, .EIy = EI});
        pile(1, 1, 0.0, e);
        vertical(1);
        head(1, 1, 1);
        soil(layers);
        RUNSTATE.RUNPASS = 1;
        ENVCTL.ENVSERIES = 1;
        const HeadForces f = solve(1, {.yt = yt}, Vec6{0.0, yt, 0.0, 0, 0, 0});
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(RUNSTATE.RUNSOLVST.load(), 0);
        Result r;
        r.H = f.Hy;
        r.Mmax = largestMoment(n);
        return r;
    }
    // The largest moment along the pile: the parabola through the largest stored node moment and its two
    // neighbours, at its vertex (the nodes sample the peak; the parabola finds it between them).
    static double largestMoment(int n) {
        auto M = [](int j) { return std::fabs(RESCUR.RESCURLLP(1, j + 3, 9)); };
        int top = 2;
        for (int j = 2; j <= n; ++j)
            if (M(j) > M(top)) top = j;
        const double a = M(top - 1), m = M(top), c = M(top + 1);
        const double curv = a - 2.0 * m + c;
        if (!(curv < 0.0)) return m;
        const double t = 0.5 * (a - c) / curv;
        return m - 0.25 * (a - c) * t;
    }
};

// The closed form of a long pile on a linear subgrade of modulus k (force per length per length) with
// a free length e, a head shear H and no head moment, beta = (k / 4EI)^(1/4): below the ground the pile
// is a semi-infinite beam under the shear H and the moment H e at the ground,
//     y(0) = H (1 + beta e) / (2 EI beta^3),   slope(0) = H (1 + 2 beta e) / (2 EI beta^2),
// and above it a cantilever of length e, so that the head deflection is
//     y_top = y(0) + slope(0) e + H e^3 / (3 EI) = [(1 + beta e)^3 + 1/2] H / (3 EI beta^3).
// The moment below the ground, M(z) = (H / beta) exp(-beta z) [beta e cos(beta z) + (1 + beta e) sin(beta z)],
// is largest where tan(beta z) = 1 / (1 + 2 beta e).
struct Winkler {
    double k, EI;
    double beta() const { return std::pow(k / (4.0 * EI), 0.25); }
    double headDeflection(double H, double e) const {
        const double be = beta() * e, b3 = std::pow(beta(), 3);
        return (std::pow(1.0 + be, 3) + 0.5) * H / (3.0 * EI * b3);
    }
    double largestMoment(double H, double e) const {
        const double be = beta() * e, u = std::atan(1.0 / (1.0 + 2.0 * be));
        return H / beta() * std::exp(-u) * (be * std::cos(u) + (1.0 + be) * std::sin(u));
    }
};

TEST(FreeLengthClosedForm, LongPileFormulaReducesToTheKnownHeadAtTheGround) {
    // e = 0: y = 2 H beta / k and M max = 0.3224 H / beta (exp(-pi/4) sin(pi/4)).
    const Winkler w{1200.0, 5e9};
    const double b = w.beta();
    EXPECT_NEAR(w.headDeflection(1.0, 0.0), 2.0 * b / 1200.0, 1e-15);
    EXPECT_NEAR(w.largestMoment(1.0, 0.0) * b, std::exp(-M_PI / 4.0) * std::sin(M_PI / 4.0), 1e-12);
}

// The ground on a node, a hair below it and a hair above it (the node then stands in the air with
// nearly half its length in the soil), and half-way between two nodes, at 25, 50 and 100 increments.
struct GroundPlace {
    const char* what;
    double offset;  // added to the free length on the node, in increments
};
constexpr GroundPlace PLACES[] = {
    {"on a node", 0.0}, {"just below a node", 1e-4}, {"just above a node", -1e-4}, {"half-way", 0.5}};

TEST_F(FreeLength, LinearSubgradeMatchesTheClosedFormWhereverTheGroundFalls) {
    // k = 30 pci over b = 12 in: Es = 360 psi, EI = 5e9 lb in^2, beta = (Es / 4EI)^(1/4) = 0.011583 / in.
    // A pile of 600 in with about 48 in in the air (beta e = 0.56) stands over 6.4 / beta in the soil,
    // a long pile. The elastic subgrade without strength is a straight line. The deflection is imposed,
    // and the closed form asked for the deflection and the largest moment under the shear that came
    // back. The error is of second order: it falls to about a quarter from 50 to 100 increments wherever
    // the ground lies, and the ground moving past a node by a hair moves the pile by as little.
    const double L = 600.0, b = 12.0, EI = 5e9, e0 = 48.0, kpy = 30.0;
    const Winkler exact{kpy * b, EI};
    double errorAt50[4][2] = {};
    for (int n : {25, 50, 100}) {
        const double h = L / n;
        const double onNode = std::round(e0 / h) * h;
        double stiffness[4] = {};
        for (int i = 0; i < 4; ++i) {
            const GroundPlace& g = PLACES[i];
            SCOPED_TRACE(std::to_string(n) + " increments, the ground " + g.what);
            const double e = onNode + g.offset * h;
            const Result r = run(n, L, b, EI, e, uniform(12, e, 1000.0, {.gamma = 0.03, .k = kpy}), 1.0);
            stiffness[i] = r.H;
            const double yErr = exact.headDeflection(r.H, e) / 1.0 - 1.0;
            const double mErr = r.Mmax / exact.largestMoment(r.H, e) - 1.0;
            const double tol = n >= 50 ? 0.01 : 0.03;
            EXPECT_LT(std::fabs(yErr), tol) << "head deflection error " << yErr;
            EXPECT_LT(std::fabs(mErr), tol) << "largest moment error " << mErr;
            if (n == 50) {
                errorAt50[i][0] = yErr;
                errorAt50[i][1] = mErr;
            } else if (n == 100) {
                EXPECT_LT(std::fabs(yErr), 0.35 * std::fabs(errorAt50[i][0])) << "deflection error " << yErr;
                EXPECT_LT(std::fabs(mErr), 0.35 * std::fabs(errorAt50[i][1])) << "moment error " << mErr;
            }
        }
        EXPECT_LT(std::fabs(stiffness[1] / stiffness[2] - 1.0), 0.005) << n << " increments";
        EXPECT_LT(std::fabs(stiffness[1] / stiffness[0] - 1.0), 0.005) << n << " increments";
    }
}

TEST_F(FreeLength, LinearSubgradeOnTheLayerAboveTheGroundGivesTheSame) {
    // The same pile when the layer reaches above the ground surface of the pile (the nodes in the air
    // then belong to the layer): the ground alone decides what is in the soil.
    const double L = 600.0, b = 12.0, EI = 5e9;
    for (double e : {48.0, 54.0, 48.0 + 1e-4 * 12.0, 48.0 - 1e-4 * 12.0}) {
        SCOPED_TRACE("free length " + std::to_string(e));
        const Result atGround = run(50, L, b, EI, e, uniform(12, e, 1000.0, {.gamma = 0.03, .k = 100.0}), 1.0);
        const Result above = run(50, L, b, EI, e, uniform(12, -10.0, 1000.0, {.gamma = 0.03, .k = 100.0}), 1.0);
        EXPECT_TRUE(near(atGround.H, above.H, 1e-12));
    }
}

TEST_F(FreeLength, LayerBoundaryCrossingANodeMovesThePileByAsLittle) {
    // Two straight subgrades, 30 pci over 120 pci, the head at the ground, 50 increments of 12 in: the
    // boundary a hair above and a hair below node 4 gives the same pile, since the node takes each
    // layer's share of its length (before, it took the whole increment of whichever layer held it).
    const double L = 600.0, b = 12.0, EI = 5e9, B = 36.0, h = 12.0;
    auto stiffness = [&](double boundary) {
        const std::vector<LayerSpec> layers = {uniform(12, 0.0, boundary, {.gamma = 0.03, .k = 30.0}),
                                               uniform(12, boundary, 1000.0, {.gamma = 0.03, .k = 120.0})};
        return run(50, L, b, EI, 0.0, layers, 1.0).H;
    };
    const double above = stiffness(B - 1e-4 * h), below = stiffness(B + 1e-4 * h);
    EXPECT_LT(std::fabs(above / below - 1.0), 1e-4) << above << " vs " << below;
}

// Soft clay: b = 24 in (a steel pipe 24 x 0.5 in, EI = 7.39e10 lb in^2), c = 5 psi, gamma = 0.02 pci,
// E50 = 0.02, 600 in long, about 24 in of it above the ground (0.6 m); a head shear of 40 kips (head
// deflections of about y50 = 1.2 in). The reference: 1600 increments of 0.375 in, the ground on a node.
class FreeLengthSoftClay : public FreeLength {
protected:
    static constexpr double L = 600.0, B24 = 24.0, EIp = 7.39e10, H = 40000.0;
    static constexpr SoftClaySoil SOIL{24.0, 5.0, 0.02, 0.02, 0.5};

    static LayerSpec clayFrom(double top) {
        return uniform(1, top, 1000.0, {.gamma = SOIL.gamma, .c = SOIL.c, .e50 = SOIL.e50, .j = SOIL.J});
    }
    // The engine's head deflection and largest moment under H.
    Result underLoad(int n, double e, double& yt) {
        Result last;
        yt = deflectionUnder(
            H,
            [&](double y) {
                last = run(n, L, B24, EIp, e, clayFrom(e), y);
                return last.H;
            },
            1.0);
        last = run(n, L, B24, EIp, e, clayFrom(e), yt);
        return last;
    }
    // The converged reference's head deflection and largest moment under H (each free length solved
    // once).
    static Reference referenceUnderLoad(double e, double& yt) {
        static std::map<double, std::pair<double, Reference>> solved;
        if (const auto it = solved.find(e); it != solved.end()) {
            yt = it->second.first;
            return it->second.second;
        }
        std::vector<double> y;
        Reference last;
        yt = deflectionUnder(
            H,
            [&](double v) {
                last = referenceAt(SOIL, L, EIp, e, 1600, v, y);
                return last.H;
            },
            1.0);
        last = referenceAt(SOIL, L, EIp, e, 1600, yt, y);
        solved[e] = {yt, last};
        return last;
    }
};

TEST_F(FreeLengthSoftClay, ReferenceOfMyOwnIsConverged) {
    // The reference itself: 800 and 1600 increments agree to far better than the tolerance asked of the
    // engine, and the head at the ground (e = 0) answers as the same solver with the ground on its head.
    std::vector<double> y;
    const Reference fine = referenceAt(SOIL, L, EIp, 24.0, 1600, 1.0, y);
    y.clear();
    const Reference half = referenceAt(SOIL, L, EIp, 24.0, 800, 1.0, y);
    EXPECT_LT(std::fabs(half.H / fine.H - 1.0), 2e-4);
    EXPECT_LT(std::fabs(half.Mmax / fine.Mmax - 1.0), 2e-4);
}

TEST_F(FreeLengthSoftClay, EveryMeshIsWithinOnePercentOfTheConvergedAnswer) {
    const double e0 = 24.0;
    for (int n : {25, 50, 100}) {
        const double h = L / n;
        const double onNode = std::round(e0 / h) * h;
        double deflection[4] = {};
        for (int i = 0; i < 4; ++i) {
            const GroundPlace& g = PLACES[i];
            SCOPED_TRACE(std::to_string(n) + " increments, the ground " + g.what);
            const double e = onNode + g.offset * h;
            double yt = 0.0, yref = 0.0;
            const Result r = underLoad(n, e, yt);
            // The hair of the offsets moves the reference by far less than the tolerance: it is solved
            // with the ground on its own node nearest to e.
            const Reference ref = referenceUnderLoad(std::round(e / (L / 1600)) * (L / 1600), yref);
            deflection[i] = yt;
            const double tol = n >= 50 ? 0.01 : 0.03;
            EXPECT_LT(std::fabs(yt / yref - 1.0), tol) << "head deflection " << yt << " vs " << yref;
            EXPECT_LT(std::fabs(r.Mmax / ref.Mmax - 1.0), tol) << "largest moment " << r.Mmax << " vs " << ref.Mmax;
        }
        EXPECT_LT(std::fabs(deflection[1] / deflection[2] - 1.0), 0.005) << n << " increments";
        EXPECT_LT(std::fabs(deflection[1] / deflection[0] - 1.0), 0.005) << n << " increments";
    }
}


// Soft clay over sand (code 4) and over API sand (code 8), the head at the ground and a head shear of
// 15 kips on the 24 in pipe: the head deflection as the boundary between the layers moves a hair across a
// node, 36 in and 60 in down. The node that the boundary cuts takes each layer's share of its length, the
// clay's integrated resistance covers the clay down to the boundary, and the sand's equivalent depth is
// that of the boundary itself, so the pile hardly moves; before, it moved by up to 4.4 % at 50
// increments and 1.9 % at 100, and by no less as the increments were refined.
TEST_F(FreeLengthSoftClay, ClayOverSandBoundaryCrossingANodeMovesThePileByLittle) {
    for (int code : {4, 8}) {
        for (double boundary : {36.0, 60.0}) {
            double jumpAt50 = 0.0;
            for (int n : {50, 100}) {
                SCOPED_TRACE("code " + std::to_string(code) + ", boundary " + std::to_string(boundary) + ", " +
                             std::to_string(n) + " increments");
                const double h = L / n;
                double yAt[2] = {};
                for (int side = 0; side < 2; ++side) {
                    const double B = boundary + (side == 0 ? -1e-4 : 1e-4) * h;
                    // Sand: gamma' = 0.0362 pci, phi = 35 degrees, k = 60 pci.
                    const std::vector<LayerSpec> layers = {
                        uniform(1, 0.0, B, {.gamma = SOIL.gamma, .c = SOIL.c, .e50 = SOIL.e50, .j = SOIL.J}),
                        uniform(code, B, 1000.0, {.gamma = 0.0362, .phi = 35.0 * M_PI / 180.0, .k = 60.0})};
                    yAt[side] = deflectionUnder(
                        15000.0, [&](double y) { return run(n, L, B24, EIp, 0.0, layers, y).H; }, 0.5);
                }
                const double jump = std::fabs(yAt[1] / yAt[0] - 1.0);
                EXPECT_LT(jump, n == 50 ? 0.01 : 0.005) << yAt[0] << " vs " << yAt[1];
                if (n == 50)
                    jumpAt50 = jump;
                else
                    EXPECT_LT(jump, 0.5 * jumpAt50 + 1e-4) << "at 50 increments " << jumpAt50;
            }
        }
    }
}

// Two layers on the 24 in pipe, the head at the ground under a head shear of 15 kips: soft clay over
// sand, and sand or API sand over soft clay, the boundary 2, 3 and 5 diameters down (48, 72 and 120 in,
// a node at 25, 50 and 100 increments). The lower layer's equivalent depth takes in the upper layer's
// integrated resistance, summed by trapezoids at second order, and each node takes each layer's share
// of its length, so the pile converges as in one soil (the difference between two meshes falls by about
// 4 as the increments halve; with a node sum of the resistance it halved) and follows the boundary
// smoothly (moved 0.1 mm either side of the node, the head deflection moves by less than 0.25 % at 50
// increments and 0.1 % at 100, where it moved by up to 0.75 % and 0.37 %; it moves by 0.015 % at most).
TEST_F(FreeLengthSoftClay, TwoLayersConvergeAtSecondOrderAndFollowTheBoundary) {
    struct Order {
        const char* what;
        int upper, lower;
    };
    const Order orders[] = {{"soft clay over sand", 1, 4}, {"sand over soft clay", 4, 1}, {"API sand over soft clay", 8, 1}};
    auto layer = [](int code, double top, double bottom) {
        // Sand: gamma' = 0.0362 pci, phi = 35 degrees, k = 60 pci.
        if (code == 1) return uniform(1, top, bottom, {.gamma = SOIL.gamma, .c = SOIL.c, .e50 = SOIL.e50, .j = SOIL.J});
        return uniform(code, top, bottom, {.gamma = 0.0362, .phi = 35.0 * M_PI / 180.0, .k = 60.0});
    };
    const double hair = 0.1 / 25.4;  // 0.1 mm
    const int meshes[3] = {25, 50, 100};
    for (const Order& o : orders) {
        for (const double diameters : {2.0, 3.0, 5.0}) {
            const double boundary = diameters * B24;
            double mean[3] = {};
            for (int i = 0; i < 3; ++i) {
                const int n = meshes[i];
                SCOPED_TRACE(std::string(o.what) + ", boundary " + std::to_string(boundary) + ", " +
                             std::to_string(n) + " increments");
                double yAt[2] = {};
                for (int side = 0; side < 2; ++side) {
                    const double B = boundary + (side == 0 ? -hair : hair);
                    const std::vector<LayerSpec> layers = {layer(o.upper, 0.0, B), layer(o.lower, B, 1000.0)};
                    yAt[side] = deflectionUnder(
                        15000.0, [&](double y) { return run(n, L, B24, EIp, 0.0, layers, y).H; }, 0.5);
                }
                const double jump = std::fabs(yAt[1] / yAt[0] - 1.0);
                const double allowed = n == 50 ? 0.0025 : n == 100 ? 0.001 : 1.0;
                EXPECT_LT(jump, allowed) << yAt[0] << " vs " << yAt[1];
                mean[i] = 0.5 * (yAt[0] + yAt[1]);
            }
            // About 4: from 2.8 to 7 here, as the kinks of the curves and of the sand's factor tables fall
            // between the nodes differently at each mesh; an error of first order would halve.
            const double fall = (mean[1] - mean[0]) / (mean[2] - mean[1]);
            EXPECT_TRUE(fall > 2.5 && fall < 8.0)
                << o.what << ", boundary " << boundary << ": the head deflections " << mean[0] << ", " << mean[1]
                << ", " << mean[2] << " (differences falling by " << fall << ")";
        }
    }
}

}  // namespace
}  // namespace kaldo::test
