// The generated axial load-settlement curve of a pile property set by the t-z method: for nine assumed
// tip movements the pile is marched up from the tip, segment by segment, adding the side transfer of
// each segment and its elastic shortening, and the load and movement reached at the head are a point
// of the curve.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "io/units.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/piles.h"
#include "model/sections.h"
#include "services/status.h"
#include "services/ucv.h"
#include "services/unitno.h"
#include "soil/axial/axial.h"
#include "soil/axial/axlwork.h"

namespace kaldo {

namespace axl {

namespace {
// The first eight assumed tip movements, inches.
constexpr float WT[NLSPT - 1] = {0.0001f, 0.001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.5f, 1.0f};
}  // namespace

BranchPoints tipMovements(double ninth, int units) {
    BranchPoints w{};
    for (int k = 1; k < NLSPT; ++k) w(k) = sp(WT[k - 1]);
    w(NLSPT) = ninth;
    if (metric(units))
        for (int k = 1; k <= NLSPT; ++k) w(k) *= sp(0.0254f);
    return w;
}

int marchAxial(const AxialPile& pile, double wt, TipUpValues& P, TipUpValues& W) {
    P(1) = tipLoad(pile.tip, wt);
    W(1) = wt;
    const double h = pile.h;
    const double tol = midpointTolerance(CTLIN.UNITS);
    for (int j = 2; j <= pile.ninc + 1; ++j) {
        // The segment between nodes j - 1 and j, read at its midpoint (at the middle of its part in the
        // soil, over that part only, where the ground surface cuts it).
        const double xm = pile.headx + pile.Lv - (j - 1.5) * pile.hv;
        const double ae = axialRigidity(pile.ae, xm - pile.headx);
        const SoilPart soil = segmentInSoil(xm, pile.hv, pile.ground);
        // The midpoint moves as the lower node does plus the shortening of the lower half under the mean
        // of the loads at the lower node and at the midpoint: wm = base + perT t(wm), t the unit side
        // transfer at the midpoint's movement.
        const double base = W(j - 1) + 0.5 * P(j - 1) * h / ae;
        const double perT = 0.125 * pile.perimeter * h * soil.share * h / ae;
        // The side curves are straight between their points, so on the straight piece that holds the
        // trial movement the equation is linear and its root is exact; the root is taken when it lies on
        // that piece, else the next trial starts from it. The movement is thus the segment's own, not
        // one a tolerance away from it, and the head load follows the tip movement without steps. A
        // piece steeper than the pile can follow (perT slope at least 1) takes the plain repetition
        // instead, done when the movement changes by at most the tolerance.
        double wm = W(j - 1), t = 0.0;
        bool settled = false;
        for (int it = 1; it <= MAXSEGITER && !settled; ++it) {
            const TransferPiece piece = sidePiece(pile.set, soil.at, wm);
            const double stiff = 1.0 - perT * piece.slope;
            const double repeat = base + perT * piece.t;
            const double root = stiff > 0.0 ? wm + (repeat - wm) / stiff : repeat;
            if (stiff > 0.0 && root >= piece.lo && root <= piece.hi) {
                t = piece.t + piece.slope * (root - wm);
                settled = true;
            } else {
                t = piece.t;
                settled = !(stiff > 0.0) && std::fabs(repeat - wm) <= tol;
            }
            wm = root;
        }
        const double F = t * pile.perimeter * h * soil.share;
        P(j) = P(j - 1) + F;
        W(j) = W(j - 1) + (P(j - 1) + 0.5 * F) * h / ae;
        if (!settled) return j - 2;
    }
    return pile.ninc;
}

}  // namespace axl

using namespace axl;

namespace {

std::string num(int v) { return std::to_string(v); }

// The side curves of the set on the axial-torsion listing, depths in report units (feet in English
// runs), transfers and movements internal.
void listSideCurves(io::Unit& u, const TzSet& s, int curve) {
    u.blankLines(2);
    u.line() << io::X{5} << "T-Z CURVES, PILE PROPERTY:" << io::I(3, curve);
    u.blankLines(1);
    u.line() << io::X{10} << "CURVE" << io::X{3} << "N. POINTS" << io::X{5} << "DEPTH" << io::X{11} << "T Value"
             << io::X{9} << "Z Value";
    // The depths are written in report units (feet in English runs), the movements in internal ones.
    u.line() << io::X{10 + 5 + 3 + 9 + 5} << "(" << io::A{3, LABELS.LBLCOORDL} << ")" << io::X{11} << "("
             << io::A{5, LABELS.LBLSTRESS} << ")" << io::X{10} << "(" << io::A{3, LABELS.LBLLEN} << ")";
    for (int a = 1; a <= s.NPTS; ++a) {
        u.line() << io::X{8} << io::I(5, a) << io::I(11, s.TZNP(a)) << io::G{16, 4, UCVD12(s.TZX(a))};
        for (int p = 1; p <= s.TZNP(a); ++p)
            u.line() << io::X{40} << io::G{17, 4, s.TZT(a, p)} << io::G{16, 4, s.TZZ(a, p)};
    }
}

void listTipCurve(io::Unit& u, const QwTip& tip, int curve) {
    u.blankLines(1);
    u.line() << io::X{5} << "Q-W CURVE, PILE PROPERTY:" << io::I(3, curve);
    u.blankLines(1);
    u.line() << io::X{9} << "Q Value" << io::X{12} << "W Value";
    u.line() << io::X{10} << "(" << io::A{3, LABELS.LBLFORCE} << ")" << io::X{14} << "(" << io::A{3, LABELS.LBLLEN}
             << ")";
    for (int p = 1; p <= QWNPTS; ++p) u.line() << io::G{18, 4, tip.QWQ(p)} << io::G{19, 4, tip.QWW(p)};
}

// A point of the march: the tip movement, and the movement and load it gives at the head.
struct MarchPoint {
    double wt = 0.0, H = 0.0, P = 0.0;
};

// The load on the straight line from a to b at head movement H.
double chordLoad(const MarchPoint& a, const MarchPoint& b, double H) {
    const double span = b.H - a.H;
    return span == 0.0 ? b.P : a.P + (b.P - a.P) * (H - a.H) / span;
}

// The tip movement halfway between two, on the scale of the nine assumed movements (which grow by
// decades): their geometric mean, or half the upper one next to the origin.
double between(double lo, double hi) { return lo > 0.0 ? std::sqrt(lo * hi) : 0.5 * hi; }

// The branch of the read curve from the nine points of the march (tip movements wt, head movements and
// loads): each gap between neighbours, the origin and the first point included, is marched once more
// at the tip movement halfway; where the head load there lies off the straight line between the
// neighbours by more than READTOL of itself, the point is kept and both halves are looked at in the
// next pass. A pass looks at every gap still open, left to right, so that a bend anywhere gets points
// before any gap gets many; the branch stops growing at MAXLSREAD points. A march that does not settle,
// or a head movement that does not fall between the neighbours', leaves the gap as it is.
void refineBranch(const AxialPile& pile, const BranchPoints& wt, const BranchPoints& headW,
                  const BranchPoints& headP, ReadBranch& read) {
    std::vector<MarchPoint> pts{MarchPoint{}};
    for (int k = 1; k <= NLSPT; ++k) pts.push_back({wt(k), headW(k), headP(k)});
    std::vector<bool> open(pts.size() - 1, true);  // gap i lies between points i and i + 1
    TipUpValues P{}, W{};
    int count = NLSPT;  // points of the branch, the origin not counted
    for (bool again = true; again && count < MAXLSREAD;) {
        again = false;
        std::vector<MarchPoint> grown{pts.front()};
        std::vector<bool> grownOpen;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const MarchPoint &a = pts[i], &b = pts[i + 1];
            bool split = false;
            MarchPoint m{between(a.wt, b.wt), 0.0, 0.0};
            if (open[i] && count < MAXLSREAD && m.wt > a.wt && m.wt < b.wt &&
                marchAxial(pile, m.wt, P, W) == pile.ninc) {
                m.H = W(pile.ninc + 1);
                m.P = P(pile.ninc + 1);
                split = m.H > a.H && m.H < b.H && std::fabs(m.P - chordLoad(a, b, m.H)) > READTOL * std::fabs(m.P);
            }
            if (split) {
                grown.push_back(m);
                grownOpen.push_back(true);
                ++count;
                again = true;
            }
            grown.push_back(b);
            grownOpen.push_back(split);
        }
        pts.swap(grown);
        open.swap(grownOpen);
    }
    read.n = count;
    for (int k = 1; k <= count; ++k) {
        read.movements(k) = pts[static_cast<std::size_t>(k)].H;
        read.loads(k) = pts[static_cast<std::size_t>(k)].P;
    }
}

}  // namespace

void AXLLSECHO(int M, int branch, int curve, int ip, int& status, int& n, BranchPoints& loads,
               BranchPoints& movements, ReadBranch* read) {
    const bool uplift = branch == 1;
    TzSet set{};
    buildSideCurves(M, ip, true, set, status);
    if (status != ST_OK) return;
    io::Unit& listing = io::unit(AXTORS_UNIT);
    if (uplift) listSideCurves(listing, set, curve);

    AxAeTab ae{};
    buildAxialRigidity(M, ae);
    QwTip tip{};
    buildTipCurve(M, ip, uplift, TipRule::Echo, tip, status);
    if (status != ST_OK) return;
    if (!uplift) listTipCurve(listing, tip, curve);

    const int units = CTLIN.UNITS;
    const int ninc = PILESET.NINC(M);
    const double L = PILESET.PLEN(M);
    const double h = L / ninc;
    const double Lv = CTLIN.KBATDEP == 1 ? L * std::cos(PILE.BATTER(ip)) : L;
    const double D = SECTTAB.SECTDIAM(M, 1, SectTab::TOP);
    const AxialPile pile{set, tip, ae, ninc, h, Lv / ninc, Lv, PILE.HEADXW(ip), PI_AX * D,
                         PILE.HEADXW(ip) + PILE.GROUND(ip)};
    // Uplift is computed with positive movements and written negated.
    const double sign = uplift ? -1.0 : 1.0;

    io::Unit& transfer = io::unit(LTCURVE_UNIT);
    if (uplift) {
        transfer.blankLines(1);
        transfer.line() << io::X{5} << "T-Z CURVES, PILE PROPERTY:" << io::I(5, curve);
        transfer.blankLines(1);
        transfer.free() << 9 << 1 << 9 << ninc << h;
    }

    const BranchPoints wt = tipMovements(std::max(2.0, sp(0.05f) * D), units);
    BranchPoints headP{}, headW{}, tipP{};
    TipUpValues P{}, W{};
    for (int k = 1; k <= NLSPT; ++k) {
        transfer.blankLines(1);
        transfer.line() << io::X{5} << "  N  " << "  DEPTH " << io::X{5} << "AXIAL LOAD" << io::X{11} << "MOVEMENT";
        transfer.line() << io::X{13} << io::A{3, LABELS.LBLLEN} << io::X{12} << io::A{3, LABELS.LBLFORCE} << io::X{16}
                        << io::A{3, LABELS.LBLLEN};
        const int done = marchAxial(pile, wt(k), P, W);
        // The nodes below each settled segment, then the head: node m lies L - (m - 1) h down the pile.
        const int nodes = done == ninc ? ninc + 1 : done;
        for (int m = 1; m <= nodes; ++m)
            transfer.line() << io::X{3} << io::I(5, m) << io::F{10, 3, L - (m - 1) * h} << io::X{2}
                            << io::G{15, 7, sign * P(m)} << io::X{5} << io::G{15, 7, sign * W(m)};
        if (done < ninc) {
            reportFault(status, ST_NOCONVERGE,
                        "GENERATED AXIAL CURVE " + num(curve) + ", PILE PROPERTY " + num(M) + ", BRANCH " +
                            num(branch) + ": THE MOVEMENT OF SEGMENT " + num(done + 1) +
                            " (FROM THE TIP) DID NOT SETTLE IN " + num(MAXSEGITER) + " ITERATIONS");
            return;
        }
        headP(k) = P(ninc + 1);
        headW(k) = W(ninc + 1);
        tipP(k) = P(1);
    }

    listing.blankLines(3);
    listing.line() << io::X{8} << "TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT" << io::X{5} << "TIP  LOAD";
    listing.line() << io::X{11} << io::A{3, LABELS.LBLFORCE} << io::X{13} << io::A{3, LABELS.LBLLEN} << io::X{14}
                   << io::A{3, LABELS.LBLLEN} << io::X{12} << io::A{3, LABELS.LBLFORCE};
    for (int k = 1; k <= NLSPT; ++k)
        listing.line() << io::X{5} << io::G{15, 7, sign * headP(k)} << io::G{15, 7, sign * headW(k)}
                       << io::G{15, 7, sign * wt(k)} << io::G{15, 7, sign * tipP(k)};

    // Rows 11 to 19 the compression points, rows 9 down to 1 the uplift points negated, row 10 the origin.
    AXLSTAB.LSROWS = NLSROWS;
    const int origin = (NLSROWS + 1) / 2;
    AXLSTAB.LSWHEAD(M, origin) = AXLSTAB.LSPHEAD(M, origin) = 0.0;
    AXLSTAB.LSWTIP(M, origin) = AXLSTAB.LSPTIP(M, origin) = 0.0;
    for (int k = 1; k <= NLSPT; ++k) {
        const int row = uplift ? origin - k : origin + k;
        AXLSTAB.LSWHEAD(M, row) = sign * headW(k);
        AXLSTAB.LSPHEAD(M, row) = sign * headP(k);
        AXLSTAB.LSWTIP(M, row) = sign * wt(k);
        AXLSTAB.LSPTIP(M, row) = sign * tipP(k);
    }
    n = NLSPT;
    loads = headP;
    movements = headW;
    if (read != nullptr) refineBranch(pile, wt, headW, headP, *read);
}

}  // namespace kaldo
