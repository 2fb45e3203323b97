// p-y springs along a pile: the layer dispatch (PYLAYERS), the multipliers along depth (PYMULT) and the
// skeleton that every soil criterion's generator follows.
//
// In evaluation mode these routines run for every pile at every iteration on the pile loops' threads:
// they read the shared tables, write only the calling pile's node arrays and its rows of PYDRV, keep
// every running value on the stack, and do no allocation and no file work (a failing lookup's warning
// aside). Headings and point lists exist only in the listing modes, on the calling thread.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "io/zeros.h"
#include "io/format.h"
#include "io/units.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/ctlpar.h"
#include "model/modelinput.h"
#include "model/runblocks.h"
#include "model/nodes.h"
#include "model/pilefac.h"
#include "model/piles.h"
#include "model/pydrv.h"
#include "model/pymode.h"
#include "model/sections.h"
#include "model/soils.h"
#include "services/colwrite.h"
#include "services/psec.h"
#include "services/status.h"
#include "services/ucv.h"
#include "services/unitno.h"
#include "services/warning.h"
#include "soil/lateral/pygen.h"

namespace kaldo {

namespace {

// What PYLAYERS asks of the generators of one evaluation, on the calling thread only while it runs: the
// slopes of the secant moduli, taken in the same walk of the nodes (PYLAYERSSLOPE: dEs/dy into dEs), the
// nodes other than the layer's own whose length reaches into the layer, which its walk takes after its
// own (how many, and the first of their kept entries), and whether every node of the pile lies wholly
// in the soil of the one layer walked (each node's spring is then that layer's, whole), each node's
// movement relative to the soil, formed once for all the layers, and the part of each node's length
// that counts (PYLAYERSPART).
struct SlopeRequest {
    NodeArray* dEs = nullptr;
    // Each node's movement relative to the soil along its curve's line in evaluation mode: with its
    // sign in the plane, the magnitude for a pile that deflects in two directions (null: the
    // deflections themselves, the pile in its plane in still soil).
    const NodeArray* relative = nullptr;
    int extraNodes[4] = {};
    int extraCount = 0;
    int extraSlot = 0;
    bool whole = false;
    // The vertical coordinates between which each node's length counts (null: all of it).
    const NodeArray* partTop = nullptr;
    const NodeArray* partBottom = nullptr;
};

SlopeRequest& slopeRequest() {
    thread_local SlopeRequest r;
    return r;
}

// The relative step of the second reading that gives the slope of a criterion without a closed form.
constexpr double SLOPE_REL = 1e-4;

// The most points of the node spacing above a buried head that a layer's integrated resistance reads
// (a deeper head gets wider steps at the top).
constexpr int MAX_ABOVE_HEAD = 4 * MAXNODE;

}  // namespace

namespace py {

namespace {

// How far the y-multipliers stretch a curve along y: the pile's, times the set's along depth.
double stretchOf(const Scale& m) { return m.depth ? m.ymul * m.ymd : m.ymul; }

Mode currentMode() {
    if (PYMODE.PYPRTMODE == 0) return Mode::Evaluate;
    return PYMODE.PYFILEMODE == 1 ? Mode::File : Mode::Report;
}

// The deflection of listed point i: the request's or the curve data file's list when one is given,
// otherwise the criterion's default list.
double listDeflection(const Criterion& crit, Mode mode, int i) {
    if (PYMODE.NPYPT > 0) {
        if (mode == Mode::Report) return PYPRT.PYPRTDEF(PYMODE.PYPRTREQ, i);
        return OPTCRV.CRVPYDEF(i);
    }
    return crit.defaultPoint(i);
}

// Points of the node: one in evaluation mode; in the listing modes the requested count (at most the
// 25 a list holds), 17 for the default list, none when the count is negative.
int pointCount(Mode mode) {
    if (mode == Mode::Evaluate) return 1;
    if (PYMODE.NPYPT == 0) return 17;
    if (PYMODE.NPYPT < 0) return 0;
    return PYMODE.NPYPT < MAXPYDEF ? PYMODE.NPYPT : MAXPYDEF;
}

// Whether layer L holds the tip node alone while the load cases run: such a layer is left to the layer
// above.
bool tipAlone(int pile, int L, int n) {
    return CTLIN.KPYOP == 0 && PYDRV.LNFIRST(pile, L) == n + 1 && PYDRV.LNLAST(pile, L) == n + 1;
}

// Where layer L begins and ends for the shares of the nodes' lengths: its top, except the first layer,
// which reaches up to the pile's ground surface whatever its top (the ground alone decides where the
// soil begins); the top of the next layer, or nowhere for the deepest layer and for a layer above one
// that holds the tip node alone (left to this one, the tip with it).
double layerStart(int L) { return L > 1 ? SOILLAY.XTOP(L) : -std::numeric_limits<double>::infinity(); }
double layerEnd(int pile, int L, int n, int layers) {
    if (L >= layers || tipAlone(pile, L + 1, n)) return std::numeric_limits<double>::infinity();
    return SOILLAY.XTOP(L + 1);
}

// The nodes other than layer L's own whose length of pile reaches into the layer, into nodes; returns
// how many. They lie next to the layer's own: the two below its last and the two above its first (every
// layer the pile reaches holds a node of its own: the node set-up gives a layer thinner than an
// increment the first node below its top). The first layer reaches up to the ground.
int nodesReaching(int pile, int L, int n, int layers, int (&nodes)[4]) {
    const int first = PYDRV.LNFIRST(pile, L), last = PYDRV.LNLAST(pile, L);
    if (first == 0) return 0;
    const double top = layerStart(L), end = layerEnd(pile, L, n, layers);
    const int nodesOnPile = std::min(n + 1, MAXNODE);
    int count = 0;
    for (int j : {last + 1, last + 2, first - 1, first - 2})
        if (j >= 1 && j <= nodesOnPile && soilShare(pile, j, n, top, end) > 0.0) nodes[count++] = j;
    return count;
}

// Whether the criterion of code measures a lower layer's wedge from the layer's equivalent depth (user
// curves within a layer, vuggy limestone, weak rock, liquefied sand and the elastic subgrade do not).
bool takesEquivalentDepth(int code) { return code != 5 && code != 6 && code != 9 && code != 11 && code != 12; }

// Whether the equivalent depth of layer L of the pile is kept for the loading of the run in hand: formed,
// and formed under this loading. The depth stands for the resistance the layers above build up under
// one loading (cyclic soft clay keeps 0.72 of its static resistance, sand takes other factors A), so a
// depth formed under the other loading is formed again, never taken over.
bool depthKept(int pile, int L) {
    return PYDRV.EQDEP(pile, L) >= DEPTH_TOL && PYDRV.EQLOAD(pile, L) == CTLPAR.KSTATIC;
}

// Whether a layer below layer L that the pile reaches still waits for its equivalent depth, which takes
// in the integrated resistance of the layers above it. Once every such depth is kept, no sum is read
// again, and the walks form none.
bool sumNeeded(int pile, int L, int n, int layers) {
    for (int k = L + 1; k <= layers; ++k)
        if (PYDRV.LNFIRST(pile, k) != 0 && !tipAlone(pile, k, n) && takesEquivalentDepth(SOILLAY.LCRIT(k)) &&
            !depthKept(pile, k))
            return true;
    return false;
}

// The trapezoid sum of a layer's resistance over the points read so far, from the first.
struct Trapezoid {
    bool started = false;
    double S = 0.0;
    double firstX = 0.0, firstV = 0.0, lastX = 0.0, lastV = 0.0;
    void add(double X, double v) {
        if (!started) {
            started = true;
            firstX = X, firstV = v;
        } else {
            S += 0.5 * (lastV + v) * (X - lastX);
        }
        lastX = X, lastV = v;
    }
};

// The equivalent depth of the top of the call's layer below the first, computed at the layer's first
// node while the load cases run and no depth is kept for their loading: the true depth of the layer top when
// the layer above has the same criterion or the criterion's crossing test holds, otherwise from the
// resistance of the layers above. The test and the depth are those of the layer top itself (its soil
// values read just inside the layer, its true depth), not of whichever node comes first below it, so
// that they do not move with the increments; the node's own soil values are read again afterwards. A
// depth that comes out non-finite is not kept: the call then measures the wedge geometry from the true
// depth of the layer top instead (returned in substitute, true).
bool substituteTopDepth(Criterion& crit, const Call& call, const Node& node, double& substitute) {
    const int L = call.layer;
    const int pile = call.pile;
    if (call.kpyop != 0 || depthKept(pile, L)) return false;
    const double trueDepth = SOILLAY.XTOP(L) - PILE.HEADXW(pile) - PILE.GROUND(pile);
    // A depth formed under the other loading goes before this loading's is formed: one that cannot be
    // formed leaves none.
    if (PYDRV.EQLOAD(pile, L) != CTLPAR.KSTATIC) {
        PYDRV.EQDEP(pile, L) = 0.0;
        PYDRV.EQLOAD(pile, L) = CTLPAR.KSTATIC;
    }
    if (SOILLAY.LCRIT(L - 1) == SOILLAY.LCRIT(L)) {
        PYDRV.EQDEP(pile, L) = trueDepth;
        return false;
    }
    // A layer top above the ground surface has no depth of its own: the node stands in for it.
    Node top = node;
    const bool atTop = trueDepth > 0.0 && node.x > trueDepth;
    if (atTop) {
        top.X = SOILLAY.XTOP(L) + DEPTH_TOL;
        top.x = trueDepth;
        if (!crit.lookups(call, top)) return false;
    }
    bool substituted = false;
    if (crit.crossesAtTop(call, top)) {
        PYDRV.EQDEP(pile, L) = trueDepth;
    } else if (!crit.equivalentDepth(call, top)) {
        substitute = trueDepth;
        substituted = true;
    }
    if (atTop) crit.lookups(call, node);
    return substituted;
}

}  // namespace

Spring Criterion::spring(double y, const Scale& m) const { return commonSpring(*this, y, m); }

bool Criterion::secantSlope(double y, const Scale& m, const Spring& sp, double& dEs) const {
    if (sp.small) {
        dEs = 0.0;
        return true;
    }
    double dp = 0.0;
    if (!(y > 0.0) || !curveSlope(y, sp.pc, dp)) return false;
    // Es = PMUL p / (y YMUL) (pmd / ymd): dEs/dy = (PMUL p' / YMUL (pmd / ymd) - Es) / y.
    double scaled = m.pmul * dp / m.ymul;
    if (m.depth) scaled = scaled * m.pmd / m.ymd;
    dEs = (scaled - sp.Es) / y;
    return true;
}

void Criterion::listedPoint(const Node& node, Mode, double y, const Spring& sp, const Scale& m, double& yl,
                            double& pl) const {
    if (node.capPass && CTLIN.CAPOPT == 1) {
        // The cap's own curve, as the cap sees it: no multiplier.
        yl = y;
        pl = sp.pc;
        return;
    }
    yl = y * m.ymul;
    pl = sp.pprime;
    if (m.depth) {
        yl *= m.ymd;
        pl *= m.pmd;
    }
}

void Criterion::pointLines(const Node&, int, double, double yl, double pl, const Spring&) const {
    io::Unit& echo = io::unit(ECHO_UNIT);
    WCOLBLNK(echo, 21);
    WCOLREAL(echo, 20, 5, yl);
    WCOLREAL(echo, 20, 5, UCVKIPDIV(pl));
    WCOLEOL(echo);
    plotRecord(yl, pl);
}

void Criterion::plotRecord(double yl, double pl) const {
    io::unit(PLOT_UNIT).line() << io::X{1} << io::PE{15, 8, yl} << io::X{1} << io::PE{15, 8, pl};
}

void UnscaledFileCriterion::beforePoints(const Call& call, const Node& node) const {
    if (call.kpyop == 1) plotNodeX(node.X);
}

void UnscaledFileCriterion::listedPoint(const Node& node, Mode mode, double y, const Spring& sp, const Scale& m,
                                        double& yl, double& pl) const {
    if (mode == Mode::File) {
        yl = y;
        pl = sp.pc;
        return;
    }
    Criterion::listedPoint(node, mode, y, sp, m, yl, pl);
}

void UnscaledFileCriterion::plotRecord(double yl, double pl) const {
    io::unit(PLOT_UNIT).line() << io::X{2} << io::PE{15, 8, yl} << io::X{2} << io::PE{15, 8, pl};
}

namespace {

// ---- The constants of each node kept per pile ------------------------------------------------------
// Within a run only the deflection changes from one spring evaluation of a pile to the next, yet the
// skeleton would look up the soil values, the diameter and the curve constants of every node again at
// every pass of every solve. For a criterion that can hand its constants over (keptValues() > 0) they
// are kept per pile and node with every input they came from, and reused only when all of those are the
// same bit for bit: the curve is then exactly the one a fresh computation gives. Each pile's entries
// are written by the thread that analyses the pile only.
struct KeptKey {
    unsigned generation;  // RUNGENERATION when kept; 0 never matches a run
    int layer, type, pset, kstatic, capflag;
    std::uint64_t stamp;                           // the sizing the entry belongs to
    std::uint64_t X, AX, head, ground, eqdep;      // bits of the inputs
    bool operator==(const KeptKey&) const = default;
};

struct KeptNode {
    KeptKey key{};
    bool substituted = false;  // the layer top's substitute depth
    double substitute = 0.0;
    double b = 0.0, xe = 0.0;
    double v[KEPT_VALUES];
};

// The entries of every pile's nodes, from calloc: a table of tens of megabytes for thousands of piles
// comes from the system as zero pages, touched only where a pile is analysed, instead of being written
// whole on one thread before the first case. Zero bytes are an entry of no sizing (stamp 0), so a new
// entry never matches; KeptNode is an aggregate of plain values, which such memory holds as it stands.
struct FreeKept {
    void operator()(KeptNode* p) const { std::free(p); }
};
static_assert(std::is_aggregate_v<KeptNode> && std::is_trivially_destructible_v<KeptNode>);
// Each pile's row: its nodes' entries, then those of the nodes that layers reach from outside.
constexpr int EXTRA_KEPT = 8;
constexpr int KEPT_ROW = MAXNODE + EXTRA_KEPT;
std::unique_ptr<KeptNode[], FreeKept> keptNodes;
std::size_t keptCapacity = 0;
int keptPiles = 0;
std::uint64_t keptStamp = 0;
unsigned keptGeneration = 0;

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// The entries of the pile's nodes (node j at j - 1), or none when the pile lies outside the sizing or
// the sizing belongs to an earlier model.
KeptNode* keptEntries(int pile) {
    if (pile < 1 || pile > keptPiles) return nullptr;
    if (keptGeneration != RUNGENERATION.load(std::memory_order_relaxed)) return nullptr;
    return &keptNodes[static_cast<std::size_t>(pile - 1) * KEPT_ROW];
}

// The inputs of the constants of the call's nodes that are the same for every node of the walk (the
// loading and the cap width switch, the section set, the head and the ground): keyOf completes them.
KeptKey walkKey(const Criterion& crit, const Call& call) {
    return KeptKey{keptGeneration, call.layer, crit.typeWord(), call.pset,
                   CTLPAR.KSTATIC, PYMODE.CAPPYFLAG, keptStamp, 0, 0, bitsOf(PILE.HEADXW(call.pile)),
                   bitsOf(PILE.GROUND(call.pile)), 0};
}

// The inputs of node j's constants as they stand now: the walk's, the node's depths (and its section's)
// and the equivalent depth of the layer top before this call may set it.
KeptKey keyOf(KeptKey key, const Call& call, int j) {
    key.X = bitsOf(NODES.NODEX(call.pile, j));
    key.AX = bitsOf(NODES.NODEAX(call.pile, j));
    key.eqdep = bitsOf(PYDRV.EQDEP(call.pile, call.layer));
    return key;
}

// Stretched: while the analysis runs the y-multipliers stretch the curves along y (the pile's is not 1, or
// a set along depth may apply). The walk is built twice, so that a walk that nothing stretches, the
// common case, reads every curve as it stands at no cost.
template <bool Stretched>
void runGenerator(Criterion& crit, Call& call) {
    const int pile = call.pile;
    const int L = call.layer;
    const Mode mode = call.mode;
    if (mode != Mode::Evaluate && !crit.lists()) return;
    const int capopt = CTLIN.CAPOPT;
    const double headX = PILE.HEADXW(pile);
    const double ground = PILE.GROUND(pile);
    const double capTop = headX - CAPIN.CAPTX;
    if (call.kpyop == 0) call.fidx = pile;

    // Node constants are kept while the analysis runs (the listings always compute them afresh).
    const bool keeping = mode == Mode::Evaluate && call.kpyop == 0 && crit.keptValues() > 0 &&
                         crit.keptValues() <= KEPT_VALUES;
    // (Read out of the thread's request once: the walk reads it at every node.)
    const SlopeRequest& request = slopeRequest();
    NodeArray* const slopes = mode == Mode::Evaluate ? request.dEs : nullptr;
    // The nodes of the pile and the layer's extent, for each node's share of the soil while the analysis
    // runs.
    const int nodesBelowHead = PILESET.NINC(call.pset);
    const int layers = SOILLAY.NLAYER < LAYSLOTS ? SOILLAY.NLAYER : LAYSLOTS - 1;
    const double layerTop = layerStart(L), end = layerEnd(pile, L, nodesBelowHead, layers);
    // Whether the pile reaches into a layer below this one, whose equivalent depth takes in this layer's
    // integrated resistance down to its bottom.
    const bool reachesBelow = NODES.NODEX(pile, nodesBelowHead + 1) > end;
    // While the analysis runs, the nodes other than the layer's own whose length reaches into it: the
    // walk takes them after its own. Every node's spring is then the sum of its shares in the layers
    // (PYLAYERS clears the springs before the layers are walked).
    const bool evaluating = mode == Mode::Evaluate;
    const int extraCount = evaluating ? request.extraCount : 0;
    const int extraSlot = request.extraSlot;
    // A node's spring is the sum of its layers' shares, except on a pile that lies in one layer.
    const bool whole = request.whole;
    const bool summingShares = evaluating && !whole;
    const NodeArray* const partTop = evaluating ? request.partTop : nullptr;
    const NodeArray* const partBottom = request.partBottom;
    int extraNodes[4];
    std::copy(std::begin(request.extraNodes), std::end(request.extraNodes), extraNodes);
    // The first of the layer's nodes past its first whose node above stands in the soil: from there to
    // the node before its last, every node has all its length in the layer and in the soil.
    int firstInside = call.first + 1;
    while (firstInside <= call.last && NODES.NODEX(pile, firstInside - 1) < ground + headX) ++firstInside;
    KeptNode* const keptRow = keeping ? keptEntries(pile) : nullptr;
    const KeptKey walk = keptRow != nullptr ? walkKey(crit, call) : KeptKey{};
    // The run's switches, the pile's multipliers and its ground hold for the whole walk.
    const bool moving = SMOV.NSMOV > 0, depthMultipliers = CTLIN.KRFDEP == 1;
    Scale scale;
    scale.pmul = PILEFAC.PMUL(call.fidx);
    scale.ymul = PILEFAC.YMUL(call.fidx);
    if (call.kpyop == 0 || call.kpyop == 1) PYDRV.GSURFP(pile) = headX + ground;
    // The depth of the layer top that stands in for an equivalent depth that could not be formed.
    bool substituted = false;
    double substitute = 0.0;
    // The diameter, the soil values, the wedge depth and the curve constants of a node as placed (on the
    // cap pass with the cap's width where the criterion takes it); false when a lookup set the status.
    auto formConstants = [&](Node& node) {
        node.b = PSECDIAM(pile, call.pset, NODES.NODEAX(pile, node.j));
        if (crit.takesCapWidth() && ((node.capPass && capopt == 1) || PYMODE.CAPPYFLAG == 1)) node.b = CAPIN.CAPWZ;
        if (!crit.lookups(call, node)) return false;
        node.xe = node.x;
        if (L > 1 && crit.usesEquivalentDepth()) {
            if (node.first) substituted = substituteTopDepth(crit, call, node, substitute);
            const double top = substituted ? substitute : PYDRV.EQDEP(pile, L);
            node.xe = top + (node.X - SOILLAY.XTOP(L));
        }
        crit.constants(call, node);
        return true;
    };

    // The layer's integrated ultimate resistance, while a layer below still needs it for its equivalent
    // depth: the criterion's resistance summed by the trapezoid rule from the layer's top (the ground in
    // the first layer) through the layer's nodes in the soil to its bottom (to the last node when the
    // pile ends in the layer), read at both ends just inside the layer after the walk of its nodes (on
    // their own, as a node from outside the layer is). The soil above a head buried below the layer's
    // top resists as the rest of the layer does: the sum runs from the top through the points of the
    // pile's node spacing continued above the head.
    const double g = ground + headX;
    const double upper = std::max(layerTop, g);
    const bool summing = evaluating && call.kpyop == 0 && sumNeeded(pile, L, nodesBelowHead, layers);
    Trapezoid sum;
    bool closed = !summing;
    // The resistance read at X just inside the layer, with node j's section; false when a lookup set
    // the status.
    auto readAt = [&](int j, double X, double& v) {
        Node node;
        node.j = j;
        node.first = true;
        node.X = X;
        node.x = X - g;
        if (!formConstants(node)) return false;
        v = crit.resistance();
        return true;
    };
    auto closeSum = [&]() {
        closed = true;
        double S = sum.S, v = 0.0;
        if (sum.started && sum.firstX > upper) {
            const double X = upper == g ? g : layerTop + DEPTH_TOL;
            if (!readAt(call.first, X, v)) return false;
            // Between the top and the first point summed, the points X = head - k h of the node
            // spacing h continued above the head (only a head buried below the layer's top has any).
            double fromX = upper, fromV = v;
            const double h = incrementBelow(call, 1);
            if (headX > upper + DEPTH_TOL && h > 0.0) {
                const int K = static_cast<int>(std::min((headX - upper) / h, static_cast<double>(MAX_ABOVE_HEAD)));
                for (int k = K; k >= 0; --k) {
                    const double Xk = headX - k * h;
                    if (!(Xk > upper + DEPTH_TOL && Xk < sum.firstX - DEPTH_TOL)) continue;
                    double vk = 0.0;
                    if (!readAt(call.first, Xk, vk)) return false;
                    S += 0.5 * (fromV + vk) * (Xk - fromX);
                    fromX = Xk, fromV = vk;
                }
            }
            S += 0.5 * (fromV + sum.firstV) * (sum.firstX - fromX);
        }
        if (sum.started && reachesBelow && sum.lastX < end) {
            if (!readAt(call.last, end - DEPTH_TOL, v)) return false;
            S += 0.5 * (sum.lastV + v) * (end - sum.lastX);
        }
        PYDRV.PUINT(pile, L) = S;
        return true;
    };

    for (int pass = 1; pass <= 2; ++pass) {
        const bool capPass = pass == 1;
        int from = call.first, to = call.last + extraCount;
        if (capPass) {
            // The cap pass looks at the head node alone, and only when it is the layer's first node.
            if (capopt <= 0 || !crit.hasCapPass() || call.first != 1) continue;
            to = 1;
        }
        for (int k = from; k <= to; ++k) {
            const bool extra = k > call.last;
            if (extra && !closed && !closeSum()) return;
            const int j = extra ? extraNodes[k - call.last - 1] : k;
            Node node;
            node.j = j;
            node.capPass = capPass;
            // A node from outside the layer is read on its own, as a layer's first node is.
            node.first = j == call.first || extra;
            node.last = j == call.last;
            node.X = NODES.NODEX(pile, j);
            if (summingShares) {
                // While the analysis runs its curve is the layer's at the point of the layer nearest to the
                // node: the ground surface or just below the layer top for a node above the layer, just
                // below the top for a node on it (the layer above gives the node its own share), just above
                // the next layer's top for a node below it (inside the layer, clear of the boundary's own
                // rules: a node from outside the layer, or the node the set-up gives a layer thinner than
                // an increment, the first below its top), the node itself for a node inside the layer.
                if (node.X < layerTop)
                    node.X = layerTop >= g + DEPTH_TOL ? layerTop + DEPTH_TOL : g;
                else if (node.X == layerTop)
                    node.X = layerTop + DEPTH_TOL;
                else if (node.X >= end)
                    node.X = end - DEPTH_TOL;
            }

            Scale m = scale;
            if (depthMultipliers) {
                int set = 0;
                PYMULT(pile, set, node.X, m.pmd, m.ymd);
                m.depth = set > 0;
            }

            if (!summingShares) call.Es(j) = 0.0;
            node.x = node.X - ground - headX;
            // While the analysis runs a node's spring is its share of the soil in the layer times the
            // curve (a node inside the layer has the share 1 exactly: only the others are measured). A
            // node within the depth tolerance of the ground surface stands on it and takes the curve of
            // zero depth; so does a node above the ground whose length reaches into the soil. Only a node
            // whose length is all above the ground has no soil.
            // Where only a part of each node's length counts, a node takes the share of that part in the
            // layer, none when the part lies in another layer.
            const bool inside = whole || (partTop == nullptr && !extra && j >= firstInside && j < call.last);
            if (evaluating && !inside && !(groundShare(pile, j, nodesBelowHead) > 0.0)) continue;
            const double share = evaluating && !inside ? partTop == nullptr
                                                             ? soilShare(pile, j, nodesBelowHead, layerTop, end)
                                                             : soilShare(pile, j, nodesBelowHead,
                                                                         std::max(layerTop, (*partTop)(j)),
                                                                         std::min(end, (*partBottom)(j)))
                                                       : 1.0;
            const bool atSurface = std::fabs(node.x) < DEPTH_TOL || (evaluating && node.x < 0.0);
            if (atSurface) {
                node.X = ground + headX;
                node.x = 0.0;
            }
            if (mode == Mode::File) {
                PYPLOT.PLTYPE = crit.typeWord();
                PYPLOT.PLSOIL = node.x >= 0.0 ? 1 : 0;
                PYPLOT.PLDEPTH = node.x;
            }
            if (node.x < 0.0) continue;  // above the ground surface: no soil, no reaction

            // The cap zone reaches from the cap top down to the pile head. Listing a passive-resistance
            // cap, the cap pass lists the head node when it lies there and the pile pass leaves it out.
            if (mode != Mode::Evaluate) {
                const bool inCapZone = capTop <= node.X && node.X <= headX;
                if (capPass && !inCapZone) break;
                if (!capPass && capopt == 1 && crit.hasCapZoneRule() && inCapZone) continue;
            }

            // The pile's kept constants of the node, when its inputs are still the same (a node from outside
            // the layer has entries of its own, after the nodes', in the order the layers reach it).
            KeptNode* kept = nullptr;
            if (keptRow != nullptr && !capPass) {
                if (!extra) {
                    if (j >= 1 && j <= MAXNODE) kept = keptRow + (j - 1);
                } else if (const int slot = extraSlot + (k - call.last - 1); slot < EXTRA_KEPT) {
                    kept = keptRow + MAXNODE + slot;
                }
            }
            KeptKey key;
            bool reused = false;
            if (kept != nullptr) {
                key = keyOf(walk, call, j);
                if (kept->key == key) {
                    node.b = kept->b;
                    node.xe = kept->xe;
                    if (node.first) {
                        substituted = kept->substituted;
                        substitute = kept->substitute;
                    }
                    crit.takeFrom(kept->v);
                    reused = true;
                }
            }

            if (!reused) {
                if (!formConstants(node)) return;
                if (kept != nullptr) {
                    kept->key = key;
                    kept->substituted = substituted;
                    kept->substitute = substitute;
                    kept->b = node.b;
                    kept->xe = node.xe;
                    crit.keepTo(kept->v);
                }
            }
            // The layer's own node in the soil is a point of the sum, where the node stands (at the layer's
            // end for a node the set-up gives a layer thinner than an increment).
            if (!closed && !extra && !capPass)
                sum.add(std::min(std::max(NODES.NODEX(pile, j), upper), end), crit.resistance());

            if (moving) {
                const double a = call.smov1(j), b = call.smov2(j);
                node.ys = std::sqrt(a * a + b * b);
            }
            // The node's movement relative to the soil along its curve's line: the curve is read at its
            // size and the reaction acts against it.
            const double rel = (*call.relative)(j);
            if (mode == Mode::Report) crit.heading(call, node);
            if (mode != Mode::Evaluate) crit.beforePoints(call, node);

            const int points = pointCount(mode);
            for (int i = 1; i <= points; ++i) {
                double y;
                if (mode == Mode::Evaluate && capPass && capopt == 1)
                    // The cap's level is read at the cap's own horizontal movement, the same for every
                    // pile under it: a battered pile's head deflection holds part of the settlement.
                    y = PYMODE.CAPHDISP;
                else if (mode == Mode::Evaluate)
                    y = std::fabs(rel);
                else
                    y = listDeflection(crit, mode, i);

                // The analysis reads the node's deflection on the curve the listing shows, the curve
                // stretched along y by the y-multipliers (the pile's, and the set's along depth): the
                // criterion's own curve is read at y / (YMUL ymd). The cap's level (the cap pass) and the
                // listings read the criterion's curve as it stands.
                const bool stretched = Stretched && !capPass;
                const double yc = stretched ? y / stretchOf(m) : y;
                const Spring sp = crit.spring(yc, m);
                if (capPass && capopt == 1 && sp.capValue) PYDRV.PCAPLV(pile) = sp.pc;
                // While the analysis runs the cap pass gives the cap its level only: the head node's spring
                // is the pile pass's.
                if (evaluating && capPass) break;
                // (A node's own spring alone is stored as the sum from zero gives it: a zero as +0.)
                call.Es(j) = summingShares ? call.Es(j) + sp.Es * share : sp.Es + 0.0;
                if (slopes != nullptr) {
                    // In closed form where the criterion has one, otherwise from a second reading of
                    // the curve further out (one-sided at a kink, as the closed forms are).
                    // The slope along the criterion's curve, dEs/dyc, is dEs/dy times YMUL ymd.
                    double dEs = 0.0;
                    if (!crit.secantSlope(yc, m, sp, dEs)) {
                        const double y2 = yc * (1.0 + SLOPE_REL), dy = y2 - yc;
                        dEs = dy > 0.0 ? (crit.spring(y2, m).Es - sp.Es) / dy : 0.0;
                    }
                    if (stretched) dEs /= stretchOf(m);
                    (*slopes)(j) = summingShares ? (*slopes)(j) + dEs * share : dEs + 0.0;
                }
                if (evaluating && moving) call.esy(j) = call.Es(j) * node.ys;
                double pj = rel > 0.0 ? -sp.pprime : sp.pprime;
                if (m.depth) pj *= m.pmd;
                call.p(j) = summingShares ? call.p(j) + pj * share : pj + 0.0;
                if (mode == Mode::Evaluate) break;

                double yl = 0.0, pl = 0.0;
                crit.listedPoint(node, mode, y, sp, m, yl, pl);
                if (mode == Mode::File) {
                    PYPLOT.PLY(i) = yl;
                    PYPLOT.PLP(i) = pl;
                } else {
                    crit.pointLines(node, i, y, yl, pl, sp);
                }
            }
        }
    }
    if (!closed) closeSum();
}

}  // namespace

WedgeCache& threadWedges() {
    thread_local WedgeCache cache;
    return cache;
}

void generate(Criterion& crit, int pset, int layer, int& status, int pile, int fidx, const NodeArray& y,
              NodeArray& Es, const NodeArray& smov1, const NodeArray& smov2, NodeArray& esy, NodeArray& p) {
    Call call{pset, layer, pile, fidx, status, y, Es, smov1, smov2, esy, p};
    call.mode = currentMode();
    const NodeArray* relative = slopeRequest().relative;
    if (call.mode == Mode::Evaluate && relative != nullptr) call.relative = relative;
    call.kpyop = CTLIN.KPYOP;
    call.first = PYDRV.LNFIRST(pile, layer);
    call.last = PYDRV.LNLAST(pile, layer);
    if (call.mode == Mode::Evaluate && (CTLIN.KRFDEP == 1 || PILEFAC.YMUL(fidx) != 1.0))
        runGenerator<true>(crit, call);
    else
        runGenerator<false>(crit, call);
}

double incrementBelow(const Call& call, int j) {
    if (j < 1 || j > PILESET.NINC(call.pset) || j >= MAXNODE) return 0.0;
    return NODES.NODEX(call.pile, j + 1) - NODES.NODEX(call.pile, j);
}

int listingLayer(double X, int layers) {
    for (int L = 1; L <= layers; ++L)
        if (SOILLAY.XBOT(L) > X) return L;
    return 0;
}

void listingNode(int J, double X, int layers) {
    const int Lstar = listingLayer(X, layers);
    for (int L = 1; L <= layers; ++L) {
        if (Lstar == 0) {
            PYDRV.LNFIRST(J, L) = 0;
        } else if (L < Lstar) {
            PYDRV.LNFIRST(J, L) = PYDRV.LNLAST(J, L) = 0;
        } else if (L == Lstar) {
            PYDRV.LNFIRST(J, L) = PYDRV.LNLAST(J, L) = 1;
        } else {
            PYDRV.LNFIRST(J, L) = 0;
            PYDRV.LNLAST(J, L) = 1;
        }
    }
    if (layers >= 1) PYDRV.LNLAST(J, layers) = 1;
}

void plotNodeX(double X) { io::unit(PLOT_UNIT).free() << X; }

void noCurveRecord(int code, int layer, const char* soil, const char* what, double value, double X) {
    const int line = layer >= 1 && layer <= MAXLAYER ? SOILIN.LINEIN(layer) : 0;
    writeRecordWhole({"", "    **** KALDO ERROR " + std::to_string(code) + " ****",
                      "    " + std::string(soil) + " OF SOIL LAYER " + std::to_string(layer) +
                          (line > 0 ? " (LINE " + std::to_string(line) + " OF THE INPUT DATA FILE)" : "") +
                          " HAS " + what + " OF " + io::fmtSignificant(value, 6) + " AT X = " + io::fmtSignificant(UCVD12(X), 6) + " " +
                          LABELS.LBLCOORD + ",",
                      "    SO THAT ITS P-Y CURVE CANNOT BE FORMED THERE: GIVE THE LAYER A VALUE ABOVE 0."});
}

void eqDepthLine(double xe) {
    io::unit(ECHO_UNIT).line() << io::X{13} << "EQ. DEPTH =" << io::F{8, 2, UCVD12(xe)} << io::X{1}
                               << io::A{2, LABELS.LBLCOORD};
}

const char* criterionText(int code) {
    switch (code) {
        case 1: return "SOFT CLAY CRITERIA";
        case 2: return "STIFF CLAY WITH FREE WATER CRITERIA";
        case 3: return "STIFF CLAY WITHOUT FREE WATER CRITERIA";
        case 4: return "SAND CRITERIA";
        case 6: return "VUGGY LIMESTONE CRITERIA";
        case 7: return "SILT CRITERIA";
        case 8: return "API SAND CRITERIA";
        case 9: return "WEAK ROCK CRITERIA";
        case 10: return "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE";
        case 11: return "LIQUIFIED SAND CRITERIA";
        case 12: return "ELASTIC SUBGRADE CRITERIA";
        case 13: return "SOFT CLAY WITH USER DEFINED J CRITERIA";
        case 14: return "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA";
        default: return "";
    }
}

}  // namespace py

void prepareSpringConstants(int piles) {
    // A new stamp leaves every entry of before unmatched; only a larger model adds (cleared) entries.
    py::keptPiles = std::clamp(piles, 0, MAXPILE + 1);
    const std::size_t need = static_cast<std::size_t>(py::keptPiles) * py::KEPT_ROW;
    if (py::keptCapacity < need) {
        // The entries of before belong to an older stamp: a larger table need not keep them.
        py::keptNodes.reset(static_cast<py::KeptNode*>(std::calloc(need, sizeof(py::KeptNode))));
        py::keptCapacity = py::keptNodes ? need : 0;
        // Where a pile's nodes are first reached, the pages come in 2 MB at a time.
        if (py::keptNodes) io::adviseLargePages(py::keptNodes.get(), need * sizeof(py::KeptNode));
        // Without the memory the constants are formed afresh at every call, as for a pile outside the table.
        if (!py::keptNodes) py::keptPiles = 0;
    }
    ++py::keptStamp;
    py::keptGeneration = RUNGENERATION.load(std::memory_order_relaxed);
}

namespace {

using Generator = void (*)(int, int, int&, int, int, const NodeArray&, NodeArray&, const NodeArray&,
                           const NodeArray&, NodeArray&, NodeArray&);

// The generator of each criterion code 1 to 14 (a code outside that range is soft clay).
constexpr Generator GENERATORS[15] = {
    nullptr,
    PYSCLAY,        // 1 soft clay
    PYSTCLAYW,      // 2 stiff clay with free water
    PYSTCLAY,       // 3 stiff clay without free water
    PYSAND,         // 4 sand
    PYUSERLAY,      // 5 user curves within a layer
    PYVUGGY,        // 6 vuggy limestone
    PYSILT,         // 7 silt
    PYAPISAND,      // 8 API sand
    PYWROCK,        // 9 weak rock
    PYSTCLAYK,      // 10 stiff clay without free water with initial k
    PYLIQSAND,      // 11 liquefied sand
    PYELASTIC,      // 12 elastic subgrade
    PYSCLAYJ,       // 13 soft clay with the J of the profile
    PYSCLAYMK,      // 14 modified soft clay with initial k
};

Generator generatorOf(int code) { return code >= 1 && code <= 14 ? GENERATORS[code] : PYSCLAY; }

}  // namespace

double soilShare(int pile, int j, int n, double from, double to) {
    const double g = PILE.HEADXW(pile) + PILE.GROUND(pile);
    const double lo = std::max(g, from);
    const double X = NODES.NODEX(pile, j);
    const double top = j > 1 ? 0.5 * (NODES.NODEX(pile, j - 1) + X) : X;
    const double bottom = j <= n ? 0.5 * (X + NODES.NODEX(pile, j + 1)) : X;
    if (lo <= top && bottom <= to) return 1.0;
    const double part = std::min(bottom, to) - std::max(top, lo);
    if (!(part > 0.0)) return 0.0;
    return part / (bottom - top);
}

double groundShare(int pile, int j, int n) {
    // A head at or below the ground: every node's length is in the soil.
    if (PILE.HEADXW(pile) + PILE.GROUND(pile) <= NODES.NODEX(pile, 1)) return 1.0;
    constexpr double ALL = std::numeric_limits<double>::infinity();
    return soilShare(pile, j, n, -ALL, ALL);
}

void PYLAYERS(int pset, int& status, int pile, int fidx, const NodeArray& y, NodeArray& Es, const NodeArray& smov1,
              const NodeArray& smov2, NodeArray& esy, NodeArray& p, const NodeArray* relative) {
    const int n = PILESET.NINC(pset);
    const int kpyop = CTLIN.KPYOP;
    const bool groundFromHead = kpyop == 0 || kpyop == 1;
    const bool evaluating = PYMODE.PYPRTMODE == 0;
    if (groundFromHead) PYDRV.GSURFP(pile) = PILE.HEADXW(pile) + PILE.GROUND(pile);

    // Layer by layer from the top, so that the layers above a layer have built up their resistance
    // when its equivalent depth is first needed. While the load cases run, a layer that holds the tip
    // node alone is left to the layer above, and each layer also adds its share to the nodes other than
    // its own whose length reaches into it (across a layer boundary, or from above the ground into the
    // first layer): every node's spring is the sum of its shares of the soil in each layer, from zero.
    const int layers = SOILLAY.NLAYER < LAYSLOTS ? SOILLAY.NLAYER : LAYSLOTS - 1;
    SlopeRequest& request = slopeRequest();
    NodeArray* dEs = request.dEs;
    // Each node's movement relative to the soil along its curve's line, by the rule every pile reads
    // (relativeToSoil), once for all the layers: as the caller formed it, or, for a pile in its plane in
    // moving soil, the deflection less the soil movement with its sign. A pile in its plane in still soil
    // reads its deflections as they stand.
    request.relative = evaluating ? relative : nullptr;
    NodeArray d;  // written below before any node is read
    if (evaluating && relative == nullptr && SMOV.NSMOV > 0) {
        for (int j = 1, last = std::min(n + 1, MAXNODE); j <= last; ++j) {
            const SoilRelative r = relativeToSoil(y(j), 0.0, smov1(j), smov2(j));
            d(j) = std::copysign(r.r, r.dy);
        }
        request.relative = &d;
    }
    // A pile whose head is at or below the ground and whose nodes all lie in one layer (the head below
    // its top), no boundary cutting a node's length, has every node wholly in that layer's soil: its
    // walk reads each node where it stands and gives it its spring whole, with nothing to clear before
    // it or to sum (the common pile in one soil).
    int walked = 0, only = 0;
    for (int L = 1; L <= layers; ++L) {
        if (PYDRV.LNFIRST(pile, L) == 0 || py::tipAlone(pile, L, n)) continue;
        ++walked;
        only = L;
    }
    int reaching[4];
    request.whole = evaluating && request.partTop == nullptr && walked == 1 && PYDRV.LNFIRST(pile, only) == 1 &&
                    PILE.HEADXW(pile) + PILE.GROUND(pile) <= NODES.NODEX(pile, 1) &&
                    (only == 1 || NODES.NODEX(pile, 1) > SOILLAY.XTOP(only)) &&
                    py::nodesReaching(pile, only, n, layers, reaching) == 0;
    // Otherwise the springs start from zero at the nodes whose length reaches into the soil (from
    // soilFrom, the first such node down); the others keep their reaction and soil movement terms, and
    // get no modulus below.
    const int nodes = std::min(n + 1, MAXNODE);
    int soilFrom = request.whole ? 1 : nodes + 1;
    if (evaluating && !request.whole) {
        soilFrom = 1;
        while (soilFrom <= nodes && !(groundShare(pile, soilFrom, n) > 0.0)) ++soilFrom;
        const bool moving = SMOV.NSMOV > 0;
        for (int j = soilFrom; j <= nodes; ++j) {
            Es(j) = p(j) = 0.0;
            if (dEs != nullptr) (*dEs)(j) = 0.0;
            if (moving) esy(j) = 0.0;
        }
    }
    int slot = 0;
    for (int L = 1; L <= layers; ++L) {
        if (PYDRV.LNFIRST(pile, L) == 0 || py::tipAlone(pile, L, n)) continue;
        request.extraCount = evaluating && !request.whole ? py::nodesReaching(pile, L, n, layers, request.extraNodes) : 0;
        request.extraSlot = slot;
        slot += request.extraCount;
        generatorOf(SOILLAY.LCRIT(L))(pset, L, status, pile, fidx, y, Es, smov1, smov2, esy, p);
    }
    request.extraCount = 0;
    request.whole = false;
    request.relative = nullptr;
    if (status != ST_OK) return;

    // No soil above the ground surface; afterwards GSURFP holds the distance from the head node down to
    // the ground. While the analysis runs a node above the ground keeps the spring of its share of the
    // soil when its length reaches into it.
    const double g = groundFromHead ? PILE.HEADXW(pile) + PILE.GROUND(pile) : PYDRV.GSURFP(pile);
    for (int j = 1; j < soilFrom; ++j) {
        if (g - NODES.NODEX(pile, j) >= py::DEPTH_TOL) {
            Es(j) = 0.0;
            if (dEs != nullptr) (*dEs)(j) = 0.0;
        }
    }
    PYDRV.GSURFP(pile) = g - NODES.NODEX(pile, 1);
}

void PYLAYERSSLOPE(int pset, int& status, int pile, const NodeArray& y, NodeArray& Es, const NodeArray& smov1,
                   const NodeArray& smov2, NodeArray& esy, NodeArray& p, NodeArray& dEs,
                   const NodeArray* relative) {
    SlopeRequest& r = slopeRequest();
    r.dEs = &dEs;
    struct Reset {
        SlopeRequest& r;
        ~Reset() { r.dEs = nullptr; }
    } reset{r};
    PYLAYERS(pset, status, pile, pile, y, Es, smov1, smov2, esy, p, relative);
}

void PYLAYERSPART(int pset, int& status, int pile, const NodeArray& top, const NodeArray& bottom, const NodeArray& y,
                  NodeArray& Es, const NodeArray& smov1, const NodeArray& smov2, const NodeArray* relative) {
    SlopeRequest& r = slopeRequest();
    r.partTop = &top;
    r.partBottom = &bottom;
    struct Reset {
        SlopeRequest& r;
        ~Reset() { r.partTop = r.partBottom = nullptr; }
    } reset{r};
    NodeArray esy{}, p{};
    PYLAYERS(pset, status, pile, pile, y, Es, smov1, smov2, esy, p, relative);
}

void PYMULT(int pile, int& set, double x, double& pm, double& ym) {
    set = PILE.RFLSET(pile);
    pm = ym = 1.0;
    if (set < 1 || set > MAXRFSET) return;
    const int m = RFD.NRFD(set) < MAXRFPT ? RFD.NRFD(set) : MAXRFPT;
    if (m < 1 || x < RFD.RFDX(set, 1) || x > RFD.RFDX(set, m)) return;
    if (x == RFD.RFDX(set, 1)) {
        pm = RFD.RFDPM(set, 1);
        ym = RFD.RFDYM(set, 1);
        return;
    }
    if (x == RFD.RFDX(set, m)) {
        pm = RFD.RFDPM(set, m);
        ym = RFD.RFDYM(set, m);
        return;
    }
    int k = 2;
    while (k < m && x > RFD.RFDX(set, k)) ++k;
    const double t = (x - RFD.RFDX(set, k - 1)) / (RFD.RFDX(set, k) - RFD.RFDX(set, k - 1));
    pm = RFD.RFDPM(set, k - 1) + (RFD.RFDPM(set, k) - RFD.RFDPM(set, k - 1)) * t;
    ym = RFD.RFDYM(set, k - 1) + (RFD.RFDYM(set, k) - RFD.RFDYM(set, k - 1)) * t;
}

}  // namespace kaldo
