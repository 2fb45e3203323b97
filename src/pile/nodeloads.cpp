// Distributed loads and free-field soil movement at the nodes of one pile, brought to the nodes at the
// start of every lateral solve.
//
// Frames. The distributed-load profile of a pile (WRKNODE, laid out by the load assembly) gives its
// points by their distance below the head along the pile axis, so a node is placed by its own distance
// along the axis, (j - 1) h. The soil-movement profile is given once for the whole foundation at global
// vertical coordinates X; each pile measures the points from its head (SMPROF) and each node by its own
// vertical distance below the same head, so that every pile, whatever the X of its head, sees at a given
// X the movement given there.
//
// Scaling. The profile keeps the input movement (SMYIN, SMZIN) and the load fraction SMFACT of the
// current step multiplies the interpolated value at the nodes, once.
//
// These routines run on the pile loops' threads: they read the model tables and write the pile's own
// row of SMPROF and the caller's arrays.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "model/input.h"
#include "model/modelinput.h"
#include "model/nodes.h"
#include "model/piles.h"
#include "model/runblocks.h"
#include "model/sections.h"
#include "model/smovpile.h"
#include "model/wrknode.h"
#include "pile/pile.h"

namespace kaldo {

namespace {

// Two soil-movement points closer than this stand for a step: the mean of their values holds between
// them (single-precision 1e-5).
constexpr double SMOV_STEP = static_cast<double>(1e-5f);
constexpr double PI = 3.141592653589793;
constexpr double HALFPI = 1.5707963267948966;

int incrementsOf(int pile) { return std::clamp(PILESET.NINC(PILE.PSETNO(pile)), 1, MAXINC); }

// The points of the pile's distributed-load profile, as far as the profile table holds them.
int loadPoints(int pile) { return std::clamp(WRKNODE.DLNNODE(pile), 0, MAXINC + 1); }

// Value of a profile of np points (position xs(m), value vs(m)) at x: 0 outside the profile; a point's
// own value at the point; between two points closer than step the mean of the two, else linear.
template <class Pos, class Val>
double profileValue(int np, const Pos& xs, const Val& vs, double x, double step) {
    if (np < 1 || x < xs(1) || x > xs(np)) return 0.0;
    if (np == 1) return vs(1);
    int m = 2;
    while (m < np && xs(m) < x) ++m;
    const double x0 = xs(m - 1), x1 = xs(m);
    const double v0 = vs(m - 1), v1 = vs(m);
    if (std::fabs(x1 - x0) < step) return 0.5 * (v0 + v1);
    if (x == x1) return v1;
    return v0 + (x - x0) * (v1 - v0) / (x1 - x0);
}

void nodeLoads(int pile, NodeArray& load, bool alongZ) {
    const int n = incrementsOf(pile);
    const int np = loadPoints(pile);
    const double h = PILESET.PLEN(PILE.PSETNO(pile)) / n;
    const auto depth = [&](int m) { return WRKNODE.DLNDEPTH(m, pile); };
    const auto value = [&](int m) { return alongZ ? WRKNODE.DLNODEZ(m, pile) : WRKNODE.DLNODEY(m, pile); };
    for (int j = 1; j <= n + 1; ++j)
        load(j) = profileValue(np, depth, value, (j - 1) * h, RUNCONST.DLTOL);
}

// The soil-movement profile of one pile: points at depths below the head (SMPROF.SMPX) with their
// movements along the pile's local y and z, no movement above the first point or below the last. Where
// the movement jumps (from none to the first point's value, from the last point's value to none, or
// between two points closer than SMOV_STEP) a node whose length the jump cuts has a part of its length on
// each side: each part takes its side's movement at the node, as a node cut by a layer boundary takes each
// layer's curve for its share, and the node's spring is the sum of the parts' springs, each read at its
// own movement relative to the soil (splitSpringsAtSteps). So the answer converges as the increments
// grow and does not jump as a point crosses a node. A point exactly on a node cuts its length in two
// halves, as a point just beside it nearly does, at either end of the profile alike.
class MovementProfile {
public:
    // The parts of a node's length that the jumps cut; more jumps inside one node's length than this
    // allows (points closer than a node's length apart) leave the last part to span the rest.
    static constexpr int MAXPARTS = 8;
    struct Parts {
        int count = 0;
        std::array<double, MAXPARTS> share{}, from{}, to{}, y{}, z{};
    };

    explicit MovementProfile(int pile) : pile_(pile), np_(std::clamp(SMOV.NSMOV, 0, MAXSMOV)) {
        // The depths where the movement jumps along either axis, from the top down.
        if (np_ < 1) return;
        if (value(1, false) != 0.0 || value(1, true) != 0.0) jumps_[count_++] = at(1);
        for (int m = 2; m <= np_; ++m)
            if (jumpBefore(m)) {
                jumps_[count_++] = at(m - 1);
                jumps_[count_++] = at(m);
            }
        if (value(np_, false) != 0.0 || value(np_, true) != 0.0) jumps_[count_++] = at(np_);
        std::sort(jumps_.begin(), end());
        count_ = static_cast<std::size_t>(std::unique(jumps_.begin(), end()) - jumps_.begin());
    }

    // Whether a jump cuts the length from depth top to depth bottom.
    bool cuts(double top, double bottom) const {
        const auto first = std::upper_bound(jumps_.begin(), end(), top);
        return bottom > top && first != end() && *first < bottom;
    }

    // The parts of the length from top to bottom of a node at depth x: each part's share of the length
    // and its side's movement at the node along y and z.
    void parts(double x, double top, double bottom, Parts& out) const {
        out.count = 0;
        double from = top;
        const auto add = [&](double to) {
            const double mid = 0.5 * (from + to);
            const int k = out.count++;
            out.share[k] = (to - from) / (bottom - top);
            out.from[k] = from;
            out.to[k] = to;
            out.y[k] = sideValue(mid, x, false);
            out.z[k] = sideValue(mid, x, true);
            from = to;
        };
        for (auto it = std::upper_bound(jumps_.begin(), end(), top);
             it != end() && *it < bottom && out.count < MAXPARTS - 1; ++it)
            add(*it);
        add(bottom);
    }

    // The movement along z (alongZ) or y of a node at depth x whose length in the soil runs from depth
    // top to depth bottom: the movement where it stands, or for a node the jumps cut or that stands above
    // its length in the soil, the mean of its parts' movements by their shares.
    double atNode(double x, double top, double bottom, bool alongZ) const {
        if (!(bottom > top) || (!cuts(top, bottom) && top <= x && x <= bottom)) return pointValue(x, alongZ);
        Parts p;
        parts(x, top, bottom, p);
        double sum = 0.0;
        for (int k = 0; k < p.count; ++k) sum += p.share[k] * (alongZ ? p.z[k] : p.y[k]);
        return sum;
    }

private:
    double at(int m) const { return SMPROF.SMPX(pile_, m); }
    double value(int m, bool alongZ) const { return alongZ ? SMPROF.SMPZ(pile_, m) : SMPROF.SMPY(pile_, m); }
    // Points m - 1 and m stand at one depth.
    bool stepPair(int m) const { return std::fabs(at(m) - at(m - 1)) < SMOV_STEP; }
    bool jumpBefore(int m) const {
        return stepPair(m) && (value(m, false) != value(m - 1, false) || value(m, true) != value(m - 1, true));
    }

    double pointValue(double x, bool alongZ) const {
        if (np_ < 1 || x < at(1) || x > at(np_)) return 0.0;
        const auto atM = [&](int m) { return at(m); };
        const auto valueM = [&](int m) { return value(m, alongZ); };
        return profileValue(np_, atM, valueM, x, SMOV_STEP);
    }

    // The straight line of the segment from point m - 1 to point m at depth x (beyond the segment its
    // extension); a segment of one depth gives the mean of its two values.
    double line(int m, double x, bool alongZ) const {
        const double x0 = at(m - 1), x1 = at(m);
        const double v0 = value(m - 1, alongZ), v1 = value(m, alongZ);
        if (stepPair(m)) return 0.5 * (v0 + v1);
        return v0 + (x - x0) * (v1 - v0) / (x1 - x0);
    }

    // The movement at depth x of the side of the profile that holds depth inside (which lies between
    // two jumps): none outside the profile; otherwise the part of the profile between the jumps, read
    // at x on the segment that holds x or, beyond the part's ends, on its end segment extended.
    double sideValue(double inside, double x, bool alongZ) const {
        if (np_ < 2 || inside < at(1) || inside > at(np_)) return 0.0;
        int m = 2;
        while (m < np_ && at(m) < inside) ++m;
        if (jumpBefore(m)) return 0.5 * (value(m - 1, alongZ) + value(m, alongZ));
        while (x < at(m - 1) && m > 2 && !jumpBefore(m - 1)) --m;
        while (x > at(m) && m < np_ && !jumpBefore(m + 1)) ++m;
        return line(m, x, alongZ);
    }

    // The first point, the last and both points of every pair at one depth.
    using Jumps = std::array<double, 2 * MAXSMOV + 2>;
    Jumps::const_iterator end() const { return jumps_.begin() + static_cast<std::ptrdiff_t>(count_); }
    Jumps::iterator end() { return jumps_.begin() + static_cast<std::ptrdiff_t>(count_); }

    int pile_;
    int np_;
    Jumps jumps_{};
    std::size_t count_ = 0;
};

// Node j's depth below the head and its length in the soil (halfway to each neighbour, the head's and
// the tip's only on their inner side, and only the part below the ground surface, where the node's
// spring is). False for a node with no length in the soil, which has no free-field movement.
bool nodeInSoil(int pile, int j, int n, double& x, double& top, double& bottom) {
    const double head = PILE.HEADX(pile);
    const double ground = PILE.GROUND(pile);
    const auto depth = [&](int k) { return NODES.NODEX(pile, k) - head; };
    x = depth(j);
    top = std::max(j > 1 ? 0.5 * (depth(j - 1) + x) : x, ground);
    bottom = j <= n ? 0.5 * (x + depth(j + 1)) : x;
    return !(x < ground && !(bottom > ground));
}

void nodeMovement(int pile, NodeArray& move, bool alongZ) {
    const int n = incrementsOf(pile);
    const MovementProfile profile(pile);
    for (int j = 1; j <= n + 1; ++j) {
        double x = 0.0, top = 0.0, bottom = 0.0;
        move(j) = nodeInSoil(pile, j, n, x, top, bottom) ? profile.atNode(x, top, bottom, alongZ) * SMOV.SMFACT : 0.0;
    }
}

void clearNodes(int pile, NodeArray& a) {
    const int n = incrementsOf(pile);
    for (int j = 1; j <= n + 1; ++j) a(j) = 0.0;
}

}  // namespace

void DLODNODY(int pile, NodeArray& load) { nodeLoads(pile, load, false); }
void DLODNODZ(int pile, NodeArray& load) { nodeLoads(pile, load, true); }

void SOILMOVP(int pile) {
    const int np = std::clamp(SMOV.NSMOV, 0, MAXSMOV);
    SmovPile& sp = SMPROF;
    for (int m = 1; m <= np; ++m) {
        sp.SMPX(pile, m) = SMOV.SMX(m) - PILE.HEADX(pile);
        const double my = SMOV.SMYIN(m), mz = SMOV.SMZIN(m);
        if (CTLIN.ANTYPE == 2) {
            // The plane: the horizontal movement's share across the battered pile.
            sp.SMPY(pile, m) = my * std::sin(HALFPI - PILE.BATTER(pile));
            sp.SMPZ(pile, m) = 0.0;
        } else {
            // The movement (0, Y, Z) in global axes resolved onto the pile's local y and z.
            const double a = PILE.ALPHA(pile), b = PILE.BETA(pile), t = PILE.THETA(pile);
            const double w1 = (std::cos(a) * my + std::sin(a) * mz) * std::sin(b);
            const double w2 = std::cos(a) * mz - std::sin(a) * my;
            sp.SMPY(pile, m) = std::cos(t) * w1 + std::sin(t) * w2;
            sp.SMPZ(pile, m) = std::cos(t) * w2 - std::sin(t) * w1;
        }
    }
}

void NODEZERO1(int pile, NodeArray& a) { clearNodes(pile, a); }
void NODEZERO2(int pile, NodeArray& a) { clearNodes(pile, a); }
void NODEZERO3(int pile, NodeArray& a) { clearNodes(pile, a); }

void SOILMOVX(int pile, NodeArray& move) { nodeMovement(pile, move, false); }
void SOILMOVY(int pile, NodeArray& move) { nodeMovement(pile, move, true); }

bool splitSpringsAtSteps(int pile, SlotArray& Es, NodeArray& ys, NodeArray& zs, SlotArray& ysSlot, SlotArray& zsSlot,
                         const SideModuli& moduli) {
    if (SMOV.NSMOV < 1) return true;
    const int n = incrementsOf(pile);
    const MovementProfile profile(pile);
    // The parts of every node the jumps cut (a node not cut has one part: itself).
    std::array<MovementProfile::Parts, MAXNODE + 1> parts;
    int sides = 1;
    for (int j = 1; j <= n + 1; ++j) {
        double x = 0.0, top = 0.0, bottom = 0.0;
        parts[j].count = 0;
        if (!nodeInSoil(pile, j, n, x, top, bottom) || !profile.cuts(top, bottom)) continue;
        profile.parts(x, top, bottom, parts[j]);
        sides = std::max(sides, parts[j].count);
    }
    if (sides == 1) return true;
    NodeArray es{};
    for (int j = 1; j <= n + 1; ++j) es(j) = Es(j + 3);
    // The springs of every k-th part, each read at its own movement on the soil of its own stretch of
    // the length (a node with fewer parts repeats its last, one not cut keeps its movement and its whole
    // length); then each cut node's spring is the sum of its parts'.
    const double head = PILE.HEADX(pile);
    constexpr double ALL = std::numeric_limits<double>::infinity();
    NodeArray wy{}, wz{}, sumEs{};
    NodeParts part;
    for (int k = 0; k < sides; ++k) {
        NodeArray vy = ys, vz = zs, esk = es;
        for (int j = 1; j <= n + 1; ++j) {
            const MovementProfile::Parts& p = parts[j];
            part.top(j) = -ALL;
            part.bottom(j) = ALL;
            part.share(j) = 1.0;
            if (p.count == 0) continue;
            const int at = std::min(k, p.count - 1);
            vy(j) = p.y[at] * SMOV.SMFACT;
            vz(j) = p.z[at] * SMOV.SMFACT;
            part.top(j) = head + p.from[at];
            part.bottom(j) = head + p.to[at];
            part.share(j) = p.share[at];
        }
        if (!moduli(vy, vz, part, esk)) return false;
        for (int j = 1; j <= n + 1; ++j) {
            const MovementProfile::Parts& p = parts[j];
            if (k >= p.count) continue;
            sumEs(j) += esk(j);
            wy(j) += esk(j) * vy(j);
            wz(j) += esk(j) * vz(j);
        }
    }
    // Es (y - ys) = sum of share Es_k (y - v_k): the node's movement is the parts' weighted by their
    // springs. A node whose parts have no spring at all keeps the mean movement it had.
    for (int j = 1; j <= n + 1; ++j) {
        if (parts[j].count == 0 || !(sumEs(j) > 0.0)) continue;
        Es(j + 3) = sumEs(j);
        ysSlot(j + 3) = ys(j) = wy(j) / sumEs(j);
        zsSlot(j + 3) = zs(j) = wz(j) / sumEs(j);
    }
    return true;
}

void prepareSoilMovement() {
    if (SMOV.NSMOV > 0) RUNCONST.PIWORD = PI;
}

}  // namespace kaldo
