// End to end: a free-head 610 mm steel pipe (E I = 2e8 kPa x 1.0633e-3 m4), 15 m long in 100 increments,
// in two soil layers whose lower one measures its wedge from an equivalent depth, under a lateral load at
// the head. The head deflection is held against an independent solution written here: the criteria's
// curves at each node, the equivalent depth found as the depth at which the lower soil, extended up to
// the ground, builds up by its own resistance what the soil above really resists (both integrals by
// Simpson's rule on a fine grid, the depth by bisection), and a beam of cubic elements on springs lumped
// at the nodes, solved by secant iteration.
//   - A cyclic case after a static one gives what it gives alone, and a static case after a cyclic one
//     too: the lower layer's depth belongs to the loading it was formed with.
//   - A head buried 1 m below the ground: the soil between the ground and the head enters the upper
//     layer's resistance as the rest of the layer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

constexpr double PI = 3.141592653589793;

// ---- The input --------------------------------------------------------------------------------------

// A soil layer of the input: criterion, top and bottom X (m) and the values of its rows (unit weight,
// cohesion, friction angle, k, Er, E50; SI units), the same at the top and the bottom.
struct Soil {
    int code;
    double gamma = 0.0, c = 0.0, phi = 0.0, k = 0.0, e50 = 0.0;
};
struct Layer {
    Soil soil;
    double top, bot;
};
struct Loading {
    const char* name;
    bool statik;
    double H;  // kN along Y at the head
};

// One pile, its head at X = 0 at the cap origin and ground metres below it (negative: a buried head).
std::string input(const std::vector<Loading>& cases, double ground, const std::vector<Layer>& layers) {
    std::ostringstream s;
    s << "Single 610 mm pipe pile in two soil layers\nfree head, lateral load\nCONTROL RECORD\n"
         "2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nPILE CAP\n0.0 0.0 0.0 0.0 0.0 0\nLOAD CASES\n"
      << cases.size() << " 0 0 0 0\n";
    for (const Loading& c : cases)
        s << "0 0 0 " << (c.statik ? 1 : 0) << " " << (c.statik ? 0 : 100) << " 100 200\n"
          << "1.0E-6 1.0E-7 0.25 0.01\n"
          << c.name << "\n0 0 0 0 0 0 0 0\n0 1 1.0 0 0.0 0.0 0 0 0\n0\n"
          << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n0.0 " << c.H
          << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n";
    s << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOADS\n0\nPILE GROUPS\n1\n2 2 1 0 0 0 0 0 1 1\n"
         "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0 90.0 0.0 "
      << ground
      << "\nPILE PROPERTIES\n1\n1 1\n100 15.0 1\n0.0 15.0 1\nCROSS SECTIONS\n1\n1 0 1 0\n"
         "'Steel pipe 610 x 12.7 mm'\n610.0 584.6 0 0 0 0 0 0\n"
         "7.7e7 23831.0 1.0633e9 1.0633e9 0.0 1.637e5 0.0 0.0 2.0e8 0.0 0\n0 0 0.0 0 0\nnone\n"
         "SOIL LAYERS\n"
      << layers.size() << "\n";
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        s << i + 1 << " " << l.soil.code << "\n" << l.top << " " << l.bot << "\n2 9\n";
        for (int row = 0; row < 2; ++row)
            s << l.soil.gamma << " " << l.soil.c << " " << l.soil.phi << " " << l.soil.k << " 0.0 " << l.soil.e50
              << " 0.0 0.0 0.0\n";
    }
    s << "GENERATED AXIAL CURVES\n1\n1\nGENERATED TORQUE CURVES\n1\n1\nSECTION MOMENT CURVATURE\n1\n1 0\n1 0\n";
    return s.str();
}

// The cap's displacement rows of the summary collection, case after case (X, Y, Z in m, rotations).
std::vector<std::string> displacementRows(const std::string& sum) {
    std::vector<std::string> out;
    const std::vector<std::string> ls = lines(sum.substr(sum.find("SUMMARY FOR LOAD CASES AND COMBINATIONS")));
    for (size_t i = 0; i + 1 < ls.size(); ++i)
        if (ls[i].find("DISP Y,") != std::string::npos) out.push_back(ls[i + 1]);
    return out;
}

double headDeflection(const std::string& row) {
    std::istringstream in(row);
    double x = 0.0, y = 0.0;
    in >> x >> y;
    return y;
}

// Runs the input and returns the cap's displacement rows.
std::vector<std::string> run(const std::string& text) {
    WorkDir dir;
    dir.write("pile.inp", text);
    const HostOutcome r = runHostIn(dir, "pile.inp");
    EXPECT_EQ(r.exit, 0) << r.out;
    return displacementRows(dir.read("pile.sum"));
}

// ---- The independent solution ----------------------------------------------------------------------

constexpr double B = 0.61;                       // pile diameter (m)
constexpr double EI = 2.0e8 * 1.0633e-3;         // kN m2
constexpr double LENGTH = 15.0;
constexpr int N = 100;

// The wedge of a friction angle phi (degrees) with K0 = 0.4: the API sand coefficients and the terms of
// the sand criterion's wedge and flow.
struct Wedge {
    double phi, alpha, beta, Ka, tb, T, C1, C2, C3;
    explicit Wedge(double deg) {
        phi = deg * PI / 180.0;
        alpha = phi / 2.0;
        beta = PI / 4.0 + phi / 2.0;
        Ka = std::pow(std::tan(PI / 4.0 - phi / 2.0), 2);
        tb = std::tan(beta);
        T = tb * tb;
        C1 = tb * (T * std::tan(alpha) + 0.4 * (std::tan(phi) * std::sin(beta) * (1.0 / std::cos(alpha) + 1.0) -
                                                std::tan(alpha)));
        C2 = T - Ka;
        C3 = T * T * (T + 0.4 * std::tan(phi)) - Ka;
    }
    // The sand criterion's wedge (overburden on x, geometry on xe) and flow resistances, unit weight g.
    double sandWedge(double g, double x, double xe) const {
        const double tbp = std::tan(beta - phi), tp = std::tan(phi), sb = std::sin(beta), ta = std::tan(alpha);
        return g * x *
               (0.4 * xe * tp * sb / (tbp * std::cos(alpha)) + tb / tbp * (B + xe * tb * ta) +
                0.4 * xe * tb * (tp * sb - ta) - Ka * B);
    }
    double sandFlow(double g, double x) const {
        return Ka * B * g * x * (T * T * T * T - 1.0) + 0.4 * B * g * x * std::tan(phi) * T * T;
    }
};

// The factor A of the sand criterion's static table at x / b.
double sandA(double r) {
    static const double XB[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
    static const double A[10] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
    int i = 0;
    while (i < 8 && r >= XB[i + 1]) ++i;
    return A[i] + (A[i + 1] - A[i]) * (r - XB[i]) / (XB[i + 1] - XB[i]);
}

// A criterion's curve p(y) (kN/m, y >= 0) at the true depth x and the wedge depth xe below the ground, and
// the ultimate resistance that the integrated resistance of the layer sums.
struct Criterion {
    Soil s;
    bool statik;

    double softClayPu(double x, double xe) const {
        return std::min((0.5 * xe / B + 3.0 + s.gamma * x / s.c) * s.c * B, 9.0 * s.c * B);
    }
    double softClayXr() const { return 6.0 * s.c * B / (s.gamma * B + 0.5 * s.c); }
    double stiffClayPu(double x, double xe) const {
        return std::min((s.gamma * x + 3.0 * s.c) * B + 0.5 * s.c * xe, 9.0 * s.c * B);
    }
    double apiA(double xe) const { return statik ? std::max(0.9, 3.0 - 0.8 * xe / B) : 0.9; }
    double apiPu(double x, double xe) const {
        const Wedge w(s.phi);
        const double xt = (w.C3 - w.C2) * B / w.C1;
        return xe <= xt ? s.gamma * x * (w.C1 * xe + w.C2 * B) : w.C3 * B * s.gamma * x;
    }

    double resistance(double x) const {
        switch (s.code) {
            case 1: return (statik ? 1.0 : 0.72) * softClayPu(x, x);
            case 3: return stiffClayPu(x, x);
            case 8: return apiA(x) * apiPu(x, x);
            default: ADD_FAILURE() << "no resistance for code " << s.code; return 0.0;
        }
    }

    double p(double y, double x, double xe) const {
        if (y <= 0.0) return 0.0;
        switch (s.code) {
            case 1: {  // Matlock's soft clay, J = 0.5
                const double pu = softClayPu(x, xe), y50 = 2.5 * s.e50 * B;
                if (y <= 3.0 * y50 || (statik && y <= 8.0 * y50)) return 0.5 * pu * std::cbrt(y / y50);
                if (statik) return pu;
                const double xr = softClayXr();
                if (xe >= xr) return 0.72 * pu;
                const double pr = 0.72 * pu * xe / xr;
                if (y <= 15.0 * y50) return 0.72 * pu + (y - 3.0 * y50) * (pr - 0.72 * pu) / (12.0 * y50);
                return pr;
            }
            case 3: {  // stiff clay without free water, static
                const double pu = stiffClayPu(x, xe), y50 = 2.5 * s.e50 * B;
                return y <= 16.0 * y50 ? 0.5 * pu * std::pow(y / y50, 0.25) : pu;
            }
            case 8: {  // API sand
                const double pm = apiA(xe) * apiPu(x, xe);
                return pm > 0.0 ? pm * std::tanh(s.k * xe * y / pm) : 0.0;
            }
            case 7: {  // silt, static
                const Wedge w(s.phi);
                const double psand = std::min(w.sandWedge(s.gamma, x, xe), w.sandFlow(s.gamma, x));
                const double Np = s.gamma * x / s.c + 3.0 + 0.5 * xe / B;
                const double pclay = std::min(Np, 9.0) * s.c * B;
                const double pu = sandA(xe / B) * psand, pm = 1.5 * psand + pclay;
                const double yu = 3.0 * B / 80.0, ym = B / 60.0, kx = s.k * xe;
                const double m = (pu - pm) / (yu - ym), n = pm / (std::fabs(m) * ym), C = pm / std::pow(ym, 1.0 / n);
                const double yk = std::pow(C / kx, n / (n - 1.0));
                const double line = kx * y;
                const bool full = yk >= 0.0 && yk < ym;
                const double yi = (pm - ym * m) / (kx - m);
                if (!full && yi >= ym && yi < yu) {  // the initial line meets the straight piece
                    if (y <= yi) return line;
                    return y <= yu ? std::min(kx * yi + m * (y - yi), line) : std::min(pu, line);
                }
                if (!full && pu / kx >= yu) return std::min(line, pu);  // the initial line meets pu
                if (y <= yk) return line;
                if (y <= ym) return std::min(C * std::pow(y, 1.0 / n), line);
                if (y <= yu) return std::min(pm + m * (y - ym), line);
                return std::min(pu, line);
            }
            default: ADD_FAILURE() << "no curve for code " << s.code; return 0.0;
        }
    }
};

// Simpson's rule of f over [a, b] in m (even) steps.
double simpson(const std::function<double(double)>& f, double a, double b, int m = 2000) {
    const double h = (b - a) / m;
    double sum = f(a) + f(b);
    for (int i = 1; i < m; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * f(a + i * h);
    return sum * h / 3.0;
}

// The depth at which the lower soil, extended up to the ground, has built up F by its resistance G(X)
// (increasing in X): bisection.
double depthOf(const std::function<double(double)>& G, double F) {
    double lo = 0.0, hi = 60.0;
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (lo + hi);
        (G(mid) < F ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The equivalent depth of the lower layer's top at the depth D below the ground, under the upper
// criterion's integrated resistance from the ground to D.
double equivalentDepth(const Criterion& upper, const Criterion& lower, double D) {
    const double F = simpson([&](double x) { return upper.resistance(x); }, 0.0, D);
    const Soil& s = lower.s;
    switch (s.code) {
        case 1: {
            // The wedge resistance of the lower clay from the ground. Under cyclic loading its depth is
            // the rule's: the static integral where F stays below 0.72 of it at the transition depth xr,
            // and beyond xr the cyclic resistance 0.72 x 9 c b.
            const auto G = [&](double X) { return simpson([&](double x) { return lower.softClayPu(x, x); }, 0.0, X, 400); };
            const double xr = lower.softClayXr(), Fr = G(xr), share = lower.statik ? 1.0 : 0.72;
            if (F <= share * Fr) return depthOf(G, F);
            return xr + (F - share * Fr) / (share * 9.0 * s.c * B);
        }
        case 8:
            return depthOf([&](double X) { return simpson([&](double x) { return lower.resistance(x); }, 0.0, X, 400); }, F);
        case 7: {
            // The silt's resistance as the rule sums it: its clay's wedge and the API form of the sand's.
            const Wedge w(s.phi);
            const auto r = [&](double x) {
                return (3.0 * B + 0.5 * x) * s.c + sandA(x / B) * s.gamma * B * B * (w.C1 * (x / B) * (x / B) + w.C2 * x / B) +
                       s.gamma * B * x;
            };
            return depthOf([&](double X) { return simpson(r, 0.0, X, 400); }, F);
        }
        default: ADD_FAILURE() << "no equivalent depth for code " << s.code; return 0.0;
    }
}

// Solves the symmetric banded system K u = f in place (half bandwidth 3, no pivoting: K is positive
// definite).
void solveBanded(std::vector<std::vector<double>>& K, std::vector<double>& f) {
    const int n = static_cast<int>(f.size());
    for (int k = 0; k < n; ++k)
        for (int i = k + 1; i <= std::min(n - 1, k + 3); ++i) {
            const double m = K[i][k] / K[k][k];
            for (int j = k; j <= std::min(n - 1, k + 3); ++j) K[i][j] -= m * K[k][j];
            f[i] -= m * f[k];
        }
    for (int i = n - 1; i >= 0; --i) {
        double s = f[i];
        for (int j = i + 1; j <= std::min(n - 1, i + 3); ++j) s -= K[i][j] * f[j];
        f[i] = s / K[i][i];
    }
}

// The head deflection (m) of the free-head pile under H (kN) at its head, the head head0 metres below the
// ground, the layers meeting D metres below the ground.
double independentHeadDeflection(const Criterion& upper, const Criterion& lower, double head0, double D, double H) {
    const double Xeq = equivalentDepth(upper, lower, D);
    const double h = LENGTH / N;
    // Each node carries the soil of its length (half an increment each side, the ends one half), each
    // part in its own layer at the node's depth, read just inside the layer.
    const auto nodeP = [&](int i, double y) {
        const double x = head0 + i * h;
        const double top = i > 0 ? x - 0.5 * h : x, bot = i < N ? x + 0.5 * h : x;
        const double inUpper = std::clamp(D, top, bot) - top, inLower = bot - std::clamp(D, top, bot);
        double p = 0.0;
        if (inUpper > 0.0) p += inUpper * upper.p(y, std::min(x, D - 1e-9), std::min(x, D - 1e-9));
        if (inLower > 0.0) {
            const double xl = std::max(x, D + 1e-9);
            p += inLower * lower.p(y, xl, Xeq + (xl - D));
        }
        return p;
    };
    std::vector<double> w(N + 1, 1e-3);
    for (int iter = 0; iter < 1000; ++iter) {
        std::vector<std::vector<double>> K(2 * (N + 1), std::vector<double>(2 * (N + 1), 0.0));
        std::vector<double> f(2 * (N + 1), 0.0);
        const double e[4][4] = {{12.0, 6.0 * h, -12.0, 6.0 * h},
                                {6.0 * h, 4.0 * h * h, -6.0 * h, 2.0 * h * h},
                                {-12.0, -6.0 * h, 12.0, -6.0 * h},
                                {6.0 * h, 2.0 * h * h, -6.0 * h, 4.0 * h * h}};
        for (int el = 0; el < N; ++el)
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) K[2 * el + a][2 * el + b] += EI / (h * h * h) * e[a][b];
        for (int i = 0; i <= N; ++i) {
            const double y = std::max(std::fabs(w[i]), 1e-12);
            K[2 * i][2 * i] += nodeP(i, y) / y;  // the secant spring of the node's soil
        }
        f[0] = H;
        solveBanded(K, f);
        double change = 0.0;
        for (int i = 0; i <= N; ++i) {
            change = std::max(change, std::fabs(f[2 * i] - w[i]));
            w[i] = f[2 * i];
        }
        if (change < 1e-12) return w[0];
    }
    ADD_FAILURE() << "the independent solution did not settle";
    return w[0];
}

// ---- The cases --------------------------------------------------------------------------------------

// API sand (gamma' 9 kN/m3, 35 degrees, k 25000 kN/m3) to 1.5 m over soft clay (c 20 kPa, E50 0.01).
const Soil SAND{.code = 8, .gamma = 9.0, .phi = 35.0, .k = 25000.0};
const Soil SOFT_CLAY{.code = 1, .gamma = 9.0, .c = 20.0, .e50 = 0.01};
const std::vector<Layer> SAND_OVER_CLAY{{SAND, 0.0, 1.5}, {SOFT_CLAY, 1.5, 30.0}};
const Loading STATIC_CASE{"Static, 200 kN", true, 200.0};
const Loading CYCLIC_CASE{"Cyclic, 100 cycles, 200 kN", false, 200.0};

TEST(LayeredSoil, ACaseGivesWhatItGivesAloneWhateverLoadingCameBefore) {
    const auto cyclicAlone = run(input({CYCLIC_CASE}, 0.0, SAND_OVER_CLAY));
    const auto staticAlone = run(input({STATIC_CASE}, 0.0, SAND_OVER_CLAY));
    const auto staticFirst = run(input({STATIC_CASE, CYCLIC_CASE}, 0.0, SAND_OVER_CLAY));
    const auto cyclicFirst = run(input({CYCLIC_CASE, STATIC_CASE}, 0.0, SAND_OVER_CLAY));
    ASSERT_EQ(cyclicAlone.size(), 1u);
    ASSERT_EQ(staticAlone.size(), 1u);
    ASSERT_EQ(staticFirst.size(), 2u);
    ASSERT_EQ(cyclicFirst.size(), 2u);
    // Every printed digit of the cap's movement.
    EXPECT_EQ(staticFirst[1], cyclicAlone[0]) << "the cyclic case after a static one";
    EXPECT_EQ(cyclicFirst[1], staticAlone[0]) << "the static case after a cyclic one";
    EXPECT_EQ(staticFirst[0], staticAlone[0]);
    EXPECT_EQ(cyclicFirst[0], cyclicAlone[0]);

    // Against the independent solution: within 1 % at 100 increments.
    for (const bool statik : {true, false}) {
        SCOPED_TRACE(statik ? "static" : "cyclic");
        const Criterion upper{SAND, statik}, lower{SOFT_CLAY, statik};
        const double expected = independentHeadDeflection(upper, lower, 0.0, 1.5, 200.0);
        const double got = headDeflection(statik ? staticAlone[0] : cyclicAlone[0]);
        EXPECT_NEAR(got, expected, 0.01 * expected) << got << " against " << expected;
    }
}

// A head buried 1 m below the ground; the upper layer reaches 2 D below the head.
TEST(LayeredSoil, TheSoilAboveABuriedHeadResistsAsTheRestOfItsLayer) {
    struct Case {
        const char* name;
        Soil upper, lower;
        double H;
    };
    const Case cases[] = {
        {"soft clay over silt, 150 kN", {.code = 1, .gamma = 8.0, .c = 40.0, .e50 = 0.01},
         {.code = 7, .gamma = 8.0, .c = 10.0, .phi = 25.0, .k = 20000.0}, 150.0},
        {"stiff clay over API sand, 400 kN", {.code = 3, .gamma = 9.0, .c = 150.0, .e50 = 0.005},
         {.code = 8, .gamma = 9.0, .phi = 30.0, .k = 25000.0}, 400.0},
    };
    const double D = 1.0 + 2.0 * B;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = run(input({{c.name, true, c.H}}, -1.0, {{c.upper, -1.0, D - 1.0}, {c.lower, D - 1.0, 30.0}}));
        ASSERT_EQ(rows.size(), 1u);
        const double expected = independentHeadDeflection({c.upper, true}, {c.lower, true}, 1.0, D, c.H);
        const double got = headDeflection(rows[0]);
        EXPECT_NEAR(got, expected, 0.01 * expected) << got << " against " << expected;
    }
}

}  // namespace
}  // namespace kaldo::test
