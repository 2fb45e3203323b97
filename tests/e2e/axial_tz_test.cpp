// End to end: a single vertical pile under a vertical load, its axial force varying along it (the t-z
// path), against an independent solution of the same side (t-z) and tip (q-w) curves. The pile is the
// 610 mm (24 in) steel pipe of tests/fixtures/axial-tz-810kN.inp, 18.288 m (60 ft) long, driven or
// drilled, in stiff clay (0 to 8 m) over soft clay; the loads are easy ones (about 80 % of the driven
// pile's capacity of 1010 kN, 40 % of the drilled shaft's). The case's tolerances are tight (cap 1e-5,
// piles 1e-9 m) and absolute tolerances are off.
//
// The independent solution takes the curves as the axial listing of the run prints them (depth,
// transfer and movement of every side curve, the tip curve's points), reads them as the load-transfer
// rules do (linear between the points, the last transfer held beyond the last point, the tip curve
// extended along its last segment, linear in depth between the curves above and below), and integrates
// the bar on them from the tip up with fourth-order Runge-Kutta steps of 1/4000 of the pile:
//   dw/dxi = N / AE,  dN/dxi = pi D t(x, w),  N(0) = q(w_tip),  w(0) = w_tip,
// xi the height above the tip; the tip movement is found by bisection for the head load. The curves
// have kinks, so the steps converge at first order near them: 4000 steps leave some 1e-4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/model.h"
#include "support/workdir.h"

namespace kaldo::test {
namespace {

// ---- The inputs --------------------------------------------------------------------------------------

struct Case {
    const char* name;
    bool english;
    int type;  // 1 driven pile, 2 drilled shaft
    int increments;
    double loadKN;
};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

// The SI fixture with the load, the increments and the pile type of the case; in English units every
// value converted (lb, in, ft, psi, psf, pcf).
std::string caseInput(const Case& c) {
    std::string s = fixture("axial-tz-810kN.inp");
    s = replaced(s, "V 810.000 kN", "V " + num(c.loadKN) + " kN");
    s = replaced(s, "810.000000 0.000000", num(c.loadKN) + " 0.000000");
    s = replaced(s, "100 18.28800000 1", std::to_string(c.increments) + " 18.28800000 " + std::to_string(c.type));
    if (!c.english) return s;
    const double lbPerKN = 224.80894387, psiPerKPa = 1.0 / 6.894757293, psfPerKPa = 20.885434273;
    const double pcfPerKNm3 = 6.365880, ftPerM = 1.0 / 0.3048, inPerMM = 1.0 / 25.4;
    s = replaced(s, "\n2 3 0 0", "\n1 3 0 0");
    s = replaced(s, "1e-05 1e-09", "1e-05 " + num(1e-9 / 0.0254));
    s = replaced(s, "V " + num(c.loadKN) + " kN H 0.000 kN", "V " + num(c.loadKN * lbPerKN) + " lb H 0 lb");
    s = replaced(s, num(c.loadKN) + " 0.000000", num(c.loadKN * lbPerKN) + " 0.000000");
    s = replaced(s, " 18.28800000 " + std::to_string(c.type), " 60.0 " + std::to_string(c.type));
    s = replaced(s, "0.0 18.28800000 1", "0.0 60.0 1");
    s = replaced(s, "609.600000 584.200000", "24.0 23.0");
    const std::string section =
        "7.70000000e+07 2.38152515e+04 1.06112098e+09 1.06112098e+09 0.0 1.63412631e+05 0.0 0.0 2.00000000e+08";
    s = replaced(s, section,
                 num(7.7e7 * psiPerKPa) + " " + num(23815.2515 * inPerMM * inPerMM) + " " +
                     num(1.06112098e9 * std::pow(inPerMM, 4)) + " " + num(1.06112098e9 * std::pow(inPerMM, 4)) +
                     " 0.0 " + num(1.63412631e5 * lbPerKN / (0.0254 * 0.0254)) + " 0.0 0.0 " +
                     num(2.0e8 * psiPerKPa));
    s = replaced(s, "0.00000000 8.00000000", "0.0 " + num(8.0 * ftPerM));
    s = replaced(s, "8.00000000 40.00000000", num(8.0 * ftPerM) + " " + num(40.0 * ftPerM));
    for (int row = 0; row < 2; ++row) {
        s = replaced(s, "\n9 100 0 0 0 0.005",
                     "\n" + num(9.0 * pcfPerKNm3) + " " + num(100.0 * psfPerKPa) + " 0 0 0 0.005");
        s = replaced(s, "\n7 35 0 0 0 0.01",
                     "\n" + num(7.0 * pcfPerKNm3) + " " + num(35.0 * psfPerKPa) + " 0 0 0 0.01");
    }
    return s;
}

// ---- The curves as the run lists them ------------------------------------------------------------------

struct Curves {
    std::vector<double> x;                  // depth of each side curve, internal length units
    std::vector<std::vector<double>> t, z;  // its ten transfers and movements
    std::vector<double> q, w;               // the tip curve
};

// The side curves follow their heading, three lines down: a line "curve, points, depth" (the depth in
// feet in English runs), then one line per point; the tip curve's ten points follow its heading four
// lines down.
Curves listedCurves(const std::string& listing, bool english) {
    Curves c;
    const std::vector<std::string> ls = lines(listing);
    size_t i = 0;
    while (i < ls.size() && ls[i].find("T-Z CURVES, PILE PROPERTY:") == std::string::npos) ++i;
    for (i += 4; i < ls.size();) {
        const std::vector<double> head = lineNumbers(ls[i]);
        if (head.size() != 3) break;
        c.x.push_back(english ? 12.0 * head[2] : head[2]);
        c.t.emplace_back();
        c.z.emplace_back();
        for (int p = 1; p <= static_cast<int>(head[1]); ++p) {
            const std::vector<double> pt = lineNumbers(ls[i + p]);
            if (pt.size() != 2) return {};
            c.t.back().push_back(pt[0]);
            c.z.back().push_back(pt[1]);
        }
        i += static_cast<size_t>(head[1]) + 1;
    }
    while (i < ls.size() && ls[i].find("Q-W CURVE, PILE PROPERTY:") == std::string::npos) ++i;
    for (i += 4; i < ls.size() && c.q.size() < 10; ++i) {
        const std::vector<double> pt = lineNumbers(ls[i]);
        if (pt.size() != 2) break;
        c.q.push_back(pt[0]);
        c.w.push_back(pt[1]);
    }
    return c;
}

// Linear between the points, the last value held beyond the last point (side curves) or the last
// segment extended (the tip).
double readCurve(const std::vector<double>& xs, const std::vector<double>& ys, double x, bool extend) {
    if (!(x > xs.front())) return ys.front();
    for (size_t j = 1; j < xs.size(); ++j)
        if (x <= xs[j]) return ys[j - 1] + (ys[j] - ys[j - 1]) * (x - xs[j - 1]) / (xs[j] - xs[j - 1]);
    if (!extend) return ys.back();
    const size_t n = xs.size();
    return ys[n - 2] + (ys[n - 1] - ys[n - 2]) * (x - xs[n - 2]) / (xs[n - 1] - xs[n - 2]);
}

double sideTransfer(const Curves& c, double depth, double move) {
    const size_t n = c.x.size();
    if (depth < c.x.front()) return 0.0;
    if (depth >= c.x.back()) return readCurve(c.z[n - 1], c.t[n - 1], move, false);
    size_t a = 1;
    while (c.x[a] < depth) ++a;
    const double t0 = readCurve(c.z[a - 1], c.t[a - 1], move, false);
    const double t1 = readCurve(c.z[a], c.t[a], move, false);
    return t0 + (t1 - t0) * (depth - c.x[a - 1]) / (c.x[a] - c.x[a - 1]);
}

// ---- The independent solution -----------------------------------------------------------------------

struct Bar {
    const Curves& curves;
    double length, perimeter, AE;

    // Head movement and head load for a tip movement.
    void march(double tipMove, double& w, double& N) const {
        const int steps = 4000;
        const double h = length / steps;
        w = tipMove;
        N = readCurve(curves.w, curves.q, tipMove, true);
        auto slope = [&](double xi, double ww, double NN, double& dw, double& dN) {
            dw = NN / AE;
            dN = perimeter * sideTransfer(curves, std::max(0.0, length - xi), ww);
        };
        for (int k = 0; k < steps; ++k) {
            const double xi = k * h;
            double a1, b1, a2, b2, a3, b3, a4, b4;
            slope(xi, w, N, a1, b1);
            slope(xi + 0.5 * h, w + 0.5 * h * a1, N + 0.5 * h * b1, a2, b2);
            slope(xi + 0.5 * h, w + 0.5 * h * a2, N + 0.5 * h * b2, a3, b3);
            slope(xi + h, w + h * a3, N + h * b3, a4, b4);
            w += h / 6.0 * (a1 + 2.0 * a2 + 2.0 * a3 + a4);
            N += h / 6.0 * (b1 + 2.0 * b2 + 2.0 * b3 + b4);
        }
    }

    // The head movement under the head load.
    double headMovement(double load) const {
        double lo = 0.0, hi = 1e-3 * length, w = 0.0, N = 0.0;
        for (march(hi, w, N); N < load; march(hi, w, N)) hi *= 2.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            march(mid, w, N);
            (N < load ? lo : hi) = mid;
        }
        march(0.5 * (lo + hi), w, N);
        return w;
    }
};

// ---- The runs -----------------------------------------------------------------------------------------

struct Outcome {
    int exit;
    double kaldo, independent;  // head (cap) movement, internal length units
};

Outcome run(const Case& c) {
    WorkDir dir;
    dir.write("pile.inp", caseInput(c));
    const HostOutcome r = runHostIn(dir, "pile.inp");
    Outcome o{r.exit, 0.0, 0.0};
    // The vertical movement of the cap: the first value under the displacement heading of the summary.
    const std::vector<std::string> sum = lines(dir.read("pile.sum"));
    for (size_t i = 0; i + 1 < sum.size(); ++i)
        if (sum[i].find("DISP X,") != std::string::npos) {
            const std::vector<double> v = lineNumbers(sum[i + 1]);
            if (!v.empty()) o.kaldo = v[0];
        }
    const Curves curves = listedCurves(dir.read("pile.axt"), c.english);
    EXPECT_EQ(curves.x.size(), 8u) << c.name;
    EXPECT_EQ(curves.q.size(), 10u) << c.name;
    if (curves.x.size() < 2 || curves.q.size() < 2) return o;
    // Steel pipe: E 2e8 kPa, area 23815.2515 mm2; 29.0075e6 psi, 36.9137 in2.
    const double AE = c.english ? 2.0e8 / 6.894757293 * 23815.2515 / (25.4 * 25.4) : 2.0e8 * 23815.2515e-6;
    const double D = c.english ? 24.0 : 0.6096, L = c.english ? 720.0 : 18.288;
    const Bar bar{curves, L, 3.1416 * D, AE};
    o.independent = bar.headMovement(c.english ? c.loadKN * 224.80894387 : c.loadKN);
    return o;
}

// The runs that stopped short (exit 5, "2 SOLUTION AT n % OF THE TOTAL LOAD") while a rotation of the cap
// at round-off held the iteration back, the head force stepped with the tolerances of the t-z solution
// and the sway cycled about zero: they complete, within 1 % of the independent solution at 100
// increments and 2.5 % at 25 (the march takes the side transfer at each segment's midpoint).
TEST(AxialTz, EasyVerticalLoadsCompleteAndMatchTheIndependentSolution) {
    const Case cases[] = {{"driven, SI, 100 increments, 810 kN", false, 1, 100, 810.0},
                          {"driven, English, 25 increments, 810 kN", true, 1, 25, 810.0},
                          {"drilled, English, 25 increments, 510 kN", true, 2, 25, 510.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c);
        EXPECT_EQ(o.exit, 0);
        ASSERT_GT(o.independent, 0.0);
        const double share = c.increments >= 100 ? 0.01 : 0.025;
        EXPECT_NEAR(o.kaldo, o.independent, share * o.independent);
        if (!c.english) {
            // The movement the issue names: 2.102 mm.
            EXPECT_NEAR(o.independent, 2.102e-3, 0.01 * 2.102e-3);
        }
    }
}

// The midpoint movement of the march is the same length in both units systems: the same pile in SI and
// in English units settles the same to 0.1 % at 100 increments.
TEST(AxialTz, TheSamePileSettlesTheSameInSIAndEnglishUnits) {
    const Outcome si = run({"driven, SI", false, 1, 100, 810.0});
    const Outcome en = run({"driven, English", true, 1, 100, 810.0});
    EXPECT_EQ(si.exit, 0);
    EXPECT_EQ(en.exit, 0);
    ASSERT_GT(si.kaldo, 0.0);
    EXPECT_NEAR(en.kaldo * 0.0254, si.kaldo, 1e-3 * si.kaldo);
    EXPECT_NEAR(si.kaldo, si.independent, 0.01 * si.independent);
}

}  // namespace
}  // namespace kaldo::test
