// The head stiffness of one pile from its equivalent springs. Each lateral plane of the pile is the
// beam-column the pile solution was solved as: the same nodes, difference equations, free tip and
// head-shear sum, with the node springs turned back into the secant moduli they were formed from and
// held, solved for a unit head deflection and a unit head rotation (pile/pile.h). The head then takes the
// secant axial and torsional stiffnesses, and the head connection (pinned or a rotational spring) is
// applied to the head held against rotation.
//
// The pile rebuilt on other elements (beams between the nodes on springs by tributary length) would
// differ from the solution by the discretisations' difference, of the order of (h / the pile's elastic
// length)^2: a few per cent on a mesh of one increment per foot, and the matrix would not give back the
// load of the point it was formed at.
//
// A pinned head whose rotation has no stiffness: the release changes nothing but the rotation's own row
// and column, which become zero (the pile takes no moment there).
#include <algorithm>
#include <cmath>
#include <vector>

#include "capstiff/eqstiff.h"
#include "io/format.h"
#include "model/blocks.h"
#include "pile/pile.h"
#include "services/psec.h"

namespace kaldo {

namespace {

// A rotation whose stiffness is this small against one increment of the pile (4 EI / h) has none.
constexpr double NO_ROTATION = 1e-10;

}  // namespace

void headConnection(double* K, int nd, int r, int code, double s, double scale, CondensNotes& notes) {
    auto k = [&](int i, int j) -> double& { return K[(i - 1) + (j - 1) * nd]; };
    if (code != 1 && code != 3) return;
    const double spring = code == 3 ? s : 0.0;
    const double d = k(r, r) + spring;
    if (!(std::fabs(d) > NO_ROTATION * scale)) {
        if (spring != 0.0) return;
        // A rotation without stiffness: released, it leaves every other entry as it is.
        ++notes.emptyReleases;
        for (int i = 1; i <= nd; ++i) k(i, r) = k(r, i) = 0.0;
        return;
    }
    std::vector<double> col(static_cast<std::size_t>(nd)), row(static_cast<std::size_t>(nd));
    for (int i = 1; i <= nd; ++i) {
        col[static_cast<std::size_t>(i - 1)] = k(i, r);
        row[static_cast<std::size_t>(i - 1)] = k(r, i);
    }
    for (int q = 1; q <= nd; ++q)
        for (int p = 1; p <= nd; ++p) k(p, q) -= col[static_cast<std::size_t>(p - 1)] * row[static_cast<std::size_t>(q - 1)] / d;
    if (spring == 0.0)
        for (int i = 1; i <= nd; ++i) k(i, r) = k(r, i) = 0.0;
}

namespace {

// The trace lines of a pile: its number and node count, its head stiffnesses, the node springs.
void traceLines(std::string& trace, int p, int n, std::initializer_list<double> head, const std::vector<double>& spring) {
    trace += "     PILE=" + io::fmtI(5, p) + "     NNODES=" + io::fmtI(5, n + 1) + "\n";
    std::string line = " ";
    bool first = true;
    for (double v : head) {
        if (!first) line += ' ';
        line += io::freeReal(v);
        first = false;
    }
    trace += line + "\n";
    for (double v : spring) trace += " " + io::freeReal(v) + "\n";
}

// One pile's springs and what its rows need: the node springs (head first), the secant moduli per
// slot that they stand for, and the scale of a rotation's stiffness (4 EI / h of the stiffest node).
struct PileSprings {
    int n;
    double h;
    std::vector<double> spring;
    SlotArray Es{};
    double scale = 0.0;
};

PileSprings springsOf(int p, bool plane) {
    const int set = PILE.PSETNO(p);
    PileSprings c;
    c.n = std::clamp(PILESET.NINC(set), 1, MAXINC);
    c.h = PILESET.PLEN(set) / c.n;
    c.spring.resize(static_cast<std::size_t>(c.n + 1));
    PNODVAL(p, c.spring.data());
    const double head = plane ? PILE.HEADXW(p) : PILE.HEADX(p);
    for (int k = 1; k <= c.n + 1; ++k) {
        // A node's spring is its secant modulus times its tributary length, half an increment at the
        // head and at the tip.
        const double tributary = k == 1 || k == c.n + 1 ? 0.5 * c.h : c.h;
        c.Es(k + 3) = c.spring[static_cast<std::size_t>(k - 1)] / tributary;
        const double x = head + (k - 1) * c.h;
        c.scale = std::max({c.scale, 4.0 * std::fabs(PSECEIZ(p, set, x)) / c.h,
                            plane ? 0.0 : 4.0 * std::fabs(PSECEIY(p, set, x)) / c.h});
    }
    return c;
}

}  // namespace

void PILEKCOND(int p, int axial, int&, Mat6& K, std::string& trace, CondensNotes& notes) {
    const PileSprings c = springsOf(p, false);
    traceLines(trace, p, c.n, {EQSRD.EQSKAX(p), EQSRD.EQSKT(p)}, c.spring);
    const double P = axial == 1 ? EQSRD.EQSPHEAD(p) : 0.0;
    K.fill(0.0);
    auto k = [&K](int i, int j) -> double& { return K[static_cast<std::size_t>((i - 1) + (j - 1) * 6)]; };
    double D[2][2];
    // The first plane: deflection v = u(2), s = -u(6); its shear and the moment about z (rows 2, 6).
    lateralHeadStiffness(p, 0, false, c.Es, P, D);
    k(2, 2) = D[0][0], k(2, 6) = -D[0][1], k(6, 2) = D[1][0], k(6, 6) = -D[1][1];
    // The second: w = u(3), s = u(5); its shear and the moment about y, which is minus its moment (rows
    // 3, 5).
    lateralHeadStiffness(p, 1, false, c.Es, P, D);
    k(3, 3) = D[0][0], k(3, 5) = D[0][1], k(5, 3) = -D[1][0], k(5, 5) = -D[1][1];
    k(1, 1) = EQSRD.EQSKAX(p);
    k(4, 4) = EQSRD.EQSKT(p);
    headConnection(K.data(), 6, 6, PILE.CONNZ(p), PILE.SPRZ(p), c.scale, notes);
    headConnection(K.data(), 6, 5, PILE.CONNY(p), PILE.SPRY(p), c.scale, notes);
}

void PHSTF2D(int p, int axial, int&, Mat3& K, std::string& trace, CondensNotes& notes) {
    const PileSprings c = springsOf(p, true);
    traceLines(trace, p, c.n, {EQSRD.EQSKAX(p)}, c.spring);
    const double P = axial == 1 ? EQSRD.EQSPHEAD(p) : 0.0;
    K.fill(0.0);
    double D[2][2];
    // Deflection u(2), s = -rotation; the shear and the moment (rows 2, 3).
    lateralHeadStiffness(p, 0, true, c.Es, P, D);
    K[4] = D[0][0], K[7] = -D[0][1], K[5] = D[1][0], K[8] = -D[1][1];
    K[0] = EQSRD.EQSKAX(p);
    headConnection(K.data(), 3, 3, PILE.CONNZ(p), PILE.SPRZ(p), c.scale, notes);
}

}  // namespace kaldo
