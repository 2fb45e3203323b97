// The moment-curvature curves of a set (a user set, or the family of a cross section for one bending
// axis) as they are read: what a pile that bends on them needs of them.
//
// A node takes the curves that bracket the pile's axial force, which presumes the curves of a set by
// increasing axial load: the curves are put in that order, whatever order the file gives them in, so
// that a set written from its highest load down gives the answer of the same set written upwards. Two
// curves at one axial load leave the stiffness there undecided, a curve of fewer than two points has no
// first segment (the node would keep E I as typed though the curves are asked for), and curvatures that
// do not increase from point to point make no curve: a set that some pile bends on is refused for them.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "input/readsections.h"
#include "model/blocks.h"

namespace kaldo {

namespace {

using Where = InputFile::Where;

const char* forceUnit() { return CTLIN.UNITS == 1 ? " lb" : CTLIN.UNITS == 2 ? " kN" : ""; }

bool threeDimensional() { return CTLIN.ANTYPE == 3; }

// One curve as read, to be put in its place.
struct Curve {
    double axial = 0.0;
    int points = 0;
    std::vector<double> moment, curvature;
    Where loadAt, curveAt;
};

}  // namespace

bool takenBySomePile(int t) {
    for (int s = 1; s <= PILESETIN.NPROP; ++s)
        for (int j = 1; j <= PILESETIN.NSECT(s); ++j)
            if (PILESETIN.PSSECT(s, j) == t) return true;
    return false;
}

bool userMphiSetUsed(int s) {
    if (CTLIN.KMPHI <= 0) return false;
    for (int t = 1; t <= SECTIN.NSEC; ++t) {
        if (SECTIN.NLFLAG(t) != 1 || SECTIN.SECTNI(t, 1) != 10 || !takenBySomePile(t)) continue;
        if (SECTIN.SECTNI(t, 28) == s || (threeDimensional() && SECTIN.SECTNI(t, 29) == s)) return true;
    }
    return false;
}

bool sectionMphiFamilyUsed(int t, int f) {
    if (CTLIN.KMPHI <= 0 || t > SECTIN.NSEC) return false;
    if (f == 2 && !threeDimensional()) return false;
    return SECTIN.NLFLAG(t) == 1 && SECTIN.SECTNI(t, 1) != 10 && takenBySomePile(t);
}

void MphiCurves::checkPointCount(const InputFile& in, int c) const {
    const int n = points(c);
    if (!used || n >= 2) return;
    in.fail(io::InputError::BadValue, num(n),
            "curve " + num(c) + " of " + owner + " has " + num(n) + (n == 1 ? " point" : " points") +
                ": a moment-curvature curve runs from the origin through at least one more point (its first "
                "segment is the section's uncracked E I); with fewer the piles on it would bend with E I as "
                "typed though control item 9 asks for the curves");
}

void MphiCurves::checkCurvatureOrder(const InputFile& in, int c, int p) const {
    if (!used || p < 2) return;
    const double before = curvature(c, p - 1), here = curvature(c, p);
    if (here > before) return;
    in.fail(io::InputError::BadValue, num(here),
            "curvature " + num(here) + " of point " + num(p) + " of curve " + num(c) + " of " + owner +
                " is not above the curvature " + num(before) + " of point " + num(p - 1) +
                ": the points of a moment-curvature curve run from the origin by increasing curvature");
}

void MphiCurves::order(int ncrv, std::vector<Where>& loadAt, std::vector<Where>& curveAt) const {
    const int n = std::min({ncrv, static_cast<int>(loadAt.size()), static_cast<int>(curveAt.size())});
    std::vector<int> byLoad(static_cast<std::size_t>(n));
    std::iota(byLoad.begin(), byLoad.end(), 1);
    // By load, curves at one load in the order given.
    std::sort(byLoad.begin(), byLoad.end(),
              [&](int a, int b) { return axial(a) < axial(b) || (axial(a) == axial(b) && a < b); });

    // Two curves at one axial load: the first of them in the file is named with the later one.
    for (std::size_t k = 1; used && k < byLoad.size(); ++k) {
        const int a = std::min(byLoad[k - 1], byLoad[k]), b = std::max(byLoad[k - 1], byLoad[k]);
        if (axial(a) != axial(b)) continue;
        const Where& first = loadAt[static_cast<std::size_t>(a - 1)];
        InputFile::failAt(loadAt[static_cast<std::size_t>(b - 1)], io::InputError::BadValue, num(axial(b)),
                          "curves " + num(a) + " (line " + num(static_cast<int>(first.line)) + ") and " + num(b) +
                              " of " + owner + " are both at the axial load " + num(axial(b)) + forceUnit() +
                              ": a set holds one curve per axial load, and the stiffness at that load would "
                              "be undecided");
    }
    if (std::is_sorted(byLoad.begin(), byLoad.end())) return;

    std::vector<Curve> curves;
    for (int c : byLoad) {
        Curve k;
        k.axial = axial(c);
        k.points = points(c);
        for (int p = 1; p <= std::clamp(k.points, 0, MAXMPPT); ++p) {
            k.moment.push_back(moment(c, p));
            k.curvature.push_back(curvature(c, p));
        }
        k.loadAt = loadAt[static_cast<std::size_t>(c - 1)];
        k.curveAt = curveAt[static_cast<std::size_t>(c - 1)];
        curves.push_back(std::move(k));
    }
    for (int c = 1; c <= n; ++c) {
        Curve& k = curves[static_cast<std::size_t>(c - 1)];
        axial(c) = k.axial;
        points(c) = k.points;
        for (std::size_t p = 0; p < k.moment.size(); ++p) {
            moment(c, static_cast<int>(p) + 1) = k.moment[p];
            curvature(c, static_cast<int>(p) + 1) = k.curvature[p];
        }
        loadAt[static_cast<std::size_t>(c - 1)] = k.loadAt;
        curveAt[static_cast<std::size_t>(c - 1)] = k.curveAt;
    }
}

}  // namespace kaldo
