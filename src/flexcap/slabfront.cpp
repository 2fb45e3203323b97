// The frontal solver of the slab: the element matrices are assembled one element at a time into a small
// active front, and each freedom is eliminated as soon as the last element holding it has been added.
// The eliminated equations are kept in memory (only their non-zero coefficients) and read back in
// reverse order for the back-substitution; that is faster than a scratch file and, since the plate,
// membrane and drilling freedoms do not couple, the front rows are mostly zeros.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "flexcap/slab.h"
#include "io/format.h"
#include "services/linalg.h"
#include "services/status.h"

namespace kaldo::slab {

namespace {

struct Equation {
    int pos = 0;           // front position of the pivot
    int freedom = 0;       // global freedom (0-based)
    double rhs = 0.0;      // right-hand side of the equation
    double pivot = 0.0;
    std::vector<int> col;  // front positions of the other non-zero coefficients
    std::vector<double> val;
};

// Packed lower triangle of the symmetric front: (i, j), i >= j, 0-based.
inline size_t tri(int i, int j) { return static_cast<size_t>(i) * (i + 1) / 2 + j; }

// A pivot at or below this fraction of the assembled diagonal of its freedom has lost most of its digits
// to the elimination: round-off alone leaves pivots of some 1e-12 of the diagonal where a plate of 10 x 10
// elements is free to move. Such a pivot is looked at more closely (heldAgainstRigidMovement).
constexpr double SUSPECT = 1e-11;
// A pivot at or below this fraction of its diagonal (some fifty times the precision of the arithmetic)
// holds nothing but round-off, whatever holds the plate.
constexpr double ROUNDOFF = 1e-14;
// The share of the scaled support stiffness at or below which a rigid-body movement of the plate is
// taken as free. The support stiffness is formed from the supports alone (the plate's own stiffness,
// which does not resist a rigid-body movement, is left out), so it carries no round-off of the plate.
constexpr double FREE_SHARE = 1e-12;

double rigid(int k, int f, double x, double y) { return rigidMovement(k, f, x, y); }

const char* const MOVEMENTS[6] = {"ALONG X", "ALONG Y", "ALONG Z", "ABOUT X", "ABOUT Y", "ABOUT Z"};

// How the supports hold the plate against its rigid-body movements: the stiffness of the piles, the
// springs and the restraints in those six movements (the element matrices less the plate's own
// stiffness; a prescribed freedom counts as a spring as stiff as the stiffest freedom of the plate), and
// whether it leaves a movement free, judged as the cap's stiffness is (translations and turns each scaled
// by their largest diagonal term).
struct Support {
    Mat6 S{};
    bool held = false;
    std::string freeMovements;  // the movements the supports leave free, one by one ("" when coupled)
    double ratio[2] = {0.0, 0.0};  // per kind (translations, turns): the plate's stiffest freedom over
                                   // the softest support of the movements of that kind
};

Support heldAgainstRigidMovement(const Model& m, ElementStore& store, const std::vector<int>& code) {
    const int nevab = m.c.NEVAB;
    Support sup;
    const bool own = static_cast<int>(store.stress.size()) == m.c.NELEM;
    double stiffest[2] = {0.0, 0.0};
    std::array<std::array<double, 6>, MAXEVAB> rho{};
    for (int e = 1; e <= m.c.NELEM; ++e) {
        const double* K = store.K(e);
        const double* K0 = own ? store.stress[static_cast<size_t>(e - 1)].k.data() : nullptr;
        for (int r = 0; r < nevab; ++r) {
            const int n = std::abs(m.node(r / 6 + 1, e));
            for (int k = 0; k < 6; ++k) rho[static_cast<size_t>(r)][static_cast<size_t>(k)] = rigid(k, r % 6, m.x(n), m.y(n));
            if (K0) stiffest[r % 6 < 3 ? 0 : 1] = std::max(stiffest[r % 6 < 3 ? 0 : 1], std::abs(K0[r + r * nevab]));
        }
        for (int r = 0; r < nevab; ++r)
            for (int c = 0; c < nevab; ++c) {
                // The upper triangle, as the solver reads it.
                const size_t at = static_cast<size_t>(r <= c ? r + c * nevab : c + r * nevab);
                const double v = K[at] - (K0 ? K0[at] : 0.0);
                if (v == 0.0) continue;
                for (int k = 0; k < 6; ++k) {
                    const double a = rho[static_cast<size_t>(r)][static_cast<size_t>(k)] * v;
                    if (a == 0.0) continue;
                    for (int l = 0; l < 6; ++l) sup.S[static_cast<size_t>(k + 6 * l)] += a * rho[static_cast<size_t>(c)][static_cast<size_t>(l)];
                }
            }
    }
    const double big = std::max({stiffest[0], stiffest[1], 1.0});
    for (int n = 1; n <= m.c.NPOIN; ++n)
        for (int f = 0; f < 6; ++f) {
            if (code[static_cast<size_t>(6 * (n - 1) + f)] != 1) continue;
            for (int k = 0; k < 6; ++k)
                for (int l = 0; l < 6; ++l)
                    sup.S[static_cast<size_t>(k + 6 * l)] += big * rigid(k, f, m.x(n), m.y(n)) * rigid(l, f, m.x(n), m.y(n));
        }
    static constexpr std::array<int, 6> KINDS{0, 0, 0, 1, 1, 1};
    sup.held = !nearlySingular(sup.S, 6, 6, KINDS, FREE_SHARE);
    double largest[2] = {0.0, 0.0}, softest[2] = {0.0, 0.0};
    for (int k = 0; k < 6; ++k) largest[KINDS[static_cast<size_t>(k)]] = std::max(largest[KINDS[static_cast<size_t>(k)]], std::abs(sup.S[static_cast<size_t>(7 * k)]));
    for (int k = 0; k < 6; ++k) {
        const int kind = KINDS[static_cast<size_t>(k)];
        const double d = std::abs(sup.S[static_cast<size_t>(7 * k)]);
        if (!(d > FREE_SHARE * largest[kind])) {
            if (!sup.freeMovements.empty()) sup.freeMovements += ", ";
            sup.freeMovements += MOVEMENTS[k];
        } else if (softest[kind] == 0.0 || d < softest[kind]) {
            softest[kind] = d;
        }
    }
    for (int kind : {0, 1})
        if (softest[kind] > 0.0) sup.ratio[kind] = stiffest[kind] / softest[kind];
    return sup;
}

}  // namespace

std::string tooStiffForItsSupports(double ratio) {
    std::string why = "THE PILES, SPRINGS AND RESTRAINTS HOLD THE SLAB, BUT THE SLAB IS ";
    why += ratio > 0.0 ? "ABOUT " + io::fmtSignificant(ratio, 3, true) + " TIMES STIFFER THAN THEY ARE"
                       : "FAR STIFFER THAN THEY ARE";
    return why + ", A RATIO 64-BIT ARITHMETIC DOES NOT RESOLVE: LOWER THE PLATE'S MODULUS (A PLATE A THOUSAND "
                 "TIMES STIFFER THAN ITS PILES ALREADY MOVES AS A RIGID CAP)";
}

double rigidMovement(int k, int f, double x, double y) {
    switch (k) {
        case 0: return f == 0 ? 1.0 : 0.0;
        case 1: return f == 1 ? 1.0 : 0.0;
        case 2: return f == 2 ? 1.0 : 0.0;
        case 3: return f == 2 ? y : f == 4 ? 1.0 : 0.0;
        case 4: return f == 2 ? -x : f == 3 ? -1.0 : 0.0;
        default: return f == 0 ? -y : f == 1 ? x : 0.0;
    }
}

namespace {

// The zero pivot of freedom g (0-based): its line on the listing (when given), then ZeroPivot naming the
// freedom and the cause: a rigid-body movement the supports leave free, or the stiffness ratio of a
// plate that its supports hold but whose support is lost in round-off.
[[noreturn]] void zeroPivot(int g, double pivot, double diag, const Support& sup, io::Unit* listing) {
    const std::string line = std::string(" ") + std::string(3, ' ') + "NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. " +
                             io::fmtI(4, g + 1) + " OF VALUE " + io::fmtE(17, 6, pivot);
    if (listing && listing->isOpen()) listing->line() << line;
    const std::string where = "ZERO PIVOT FOR FREEDOM " + std::to_string(g % 6 + 1) + " OF NODE " + std::to_string(g / 6 + 1);
    std::string why;
    if (!sup.held) {
        why = ": THE SLAB IS NOT HELD AGAINST A RIGID-BODY MOVEMENT";
        if (!sup.freeMovements.empty()) why += " (FREE " + sup.freeMovements + ")";
    } else {
        why = " (" + io::fmtSignificant(std::abs(pivot) / diag, 3, true) + " OF ITS OWN STIFFNESS): " +
              tooStiffForItsSupports(std::max(sup.ratio[0], sup.ratio[1]));
    }
    throw ZeroPivot(sup.held, where + why, {line});
}

}  // namespace

int SLBFRONT(const Model& m, ElementStore& store, const std::vector<double>& utotal, std::vector<double>& solution,
             std::vector<double>& reactions, io::Unit* listing, WeakPivot* weak) {
    std::unique_ptr<Support> support;  // formed at the first suspect pivot
    if (weak) *weak = WeakPivot{};
    const int nn = m.c.NNODE, nevab = m.c.NEVAB, cap = m.c.FRCAP;
    const size_t ntot = static_cast<size_t>(6 * m.c.NPOIN);
    reactions.assign(ntot, 0.0);
    std::vector<int> code(ntot, 0);
    for (size_t r = 0; r < m.fxnod.size(); ++r)
        for (int j = 0; j < 6; ++j) {
            const size_t g = static_cast<size_t>(6 * (m.fxnod[r] - 1) + j);
            reactions[g] = m.fxval[r][static_cast<size_t>(j)];
            code[g] = m.fxcod[r][static_cast<size_t>(j)];
        }

    // The element in which each node appears for the last time.
    std::vector<int> lastElem(static_cast<size_t>(m.c.NPOIN) + 1, 0);
    for (int e = 1; e <= m.c.NELEM; ++e)
        for (int I = 1; I <= nn; ++I) lastElem[static_cast<size_t>(m.node(I, e))] = e;

    std::vector<double> front(tri(cap, 0), 0.0), frhs(static_cast<size_t>(cap), 0.0), bval(static_cast<size_t>(cap), 0.0),
        buffer(static_cast<size_t>(cap), 0.0), diag(static_cast<size_t>(cap), 0.0);
    std::vector<int> occ(static_cast<size_t>(cap), -1);  // global freedom at each position, -1 when free
    std::vector<int> posOf(ntot, -1);
    std::vector<Equation> eqs;
    eqs.reserve(ntot);
    int nactive = 0, largest = 0;
    std::vector<int> nz;
    nz.reserve(static_cast<size_t>(cap));

    std::array<int, MAXEVAB> pos{}, gfree{};
    std::array<bool, MAXEVAB> last{};
    for (int e = 1; e <= m.c.NELEM; ++e) {
        const double* K = store.K(e);
        const double* R = store.R(e);
        // Front positions of the element's freedoms.
        for (int k = 0; k < nevab; ++k) {
            const int n = m.node(k / 6 + 1, e);
            const int g = 6 * (n - 1) + k % 6;
            gfree[static_cast<size_t>(k)] = g;
            last[static_cast<size_t>(k)] = lastElem[static_cast<size_t>(n)] == e;
            int p = posOf[static_cast<size_t>(g)];
            if (p < 0) {
                p = 0;
                while (p < cap && occ[static_cast<size_t>(p)] >= 0) ++p;
                if (p == cap) throw SlabStop(ST_INTERNAL, "THE FRONT OF THE SLAB SOLVER IS FULL");
                occ[static_cast<size_t>(p)] = g;
                posOf[static_cast<size_t>(g)] = p;
                diag[static_cast<size_t>(p)] = 0.0;
                nactive = std::max(nactive, p + 1);
            }
            pos[static_cast<size_t>(k)] = p;
        }
        largest = std::max(largest, nactive);
        // Assemble the upper triangle of the element matrix into the symmetric front.
        for (int k = 0; k < nevab; ++k) {
            const int pk = pos[static_cast<size_t>(k)];
            frhs[static_cast<size_t>(pk)] += R[k];
            diag[static_cast<size_t>(pk)] += std::abs(K[static_cast<size_t>(k + k * nevab)]);
            for (int l = 0; l <= k; ++l) {
                const int pl = pos[static_cast<size_t>(l)];
                front[tri(std::max(pk, pl), std::min(pk, pl))] += K[static_cast<size_t>(l + k * nevab)];
            }
        }
        // Eliminate the freedoms that no later element holds.
        for (int k = 0; k < nevab; ++k) {
            if (!last[static_cast<size_t>(k)]) continue;
            const int g = gfree[static_cast<size_t>(k)];
            const int i = posOf[static_cast<size_t>(g)];
            if (i < 0) continue;
            nz.clear();
            for (int j = 0; j < nactive; ++j) {
                double& a = j <= i ? front[tri(i, j)] : front[tri(j, i)];
                buffer[static_cast<size_t>(j)] = a;
                a = 0.0;
                if (j != i && buffer[static_cast<size_t>(j)] != 0.0) nz.push_back(j);
            }
            Equation q;
            q.pos = i;
            q.freedom = g;
            q.rhs = frhs[static_cast<size_t>(i)];
            frhs[static_cast<size_t>(i)] = 0.0;
            q.pivot = buffer[static_cast<size_t>(i)];
            const bool prescribed = code[static_cast<size_t>(g)] == 1;
            if (prescribed) {
                // The freedom's increment is known: its column moves to the right-hand side.
                const double v = reactions[static_cast<size_t>(g)] - utotal[static_cast<size_t>(g)];
                for (int j : nz) frhs[static_cast<size_t>(j)] -= v * buffer[static_cast<size_t>(j)];
            } else {
                // A pivot that elimination has worn down to a small share of the freedom's own stiffness
                // is either nothing (the plate is free to move there: no pile, spring or restraint holds
                // it) or the stiffness of what holds a plate far stiffer than its supports. Which one the
                // supports say: held in every rigid-body movement, the pivot stands unless round-off is
                // all it holds; free in one, it is a zero pivot, and dividing by it would give noise.
                const double d = diag[static_cast<size_t>(i)];
                if (!(std::abs(q.pivot) > SUSPECT * d)) {
                    if (!support) support = std::make_unique<Support>(heldAgainstRigidMovement(m, store, code));
                    if (!support->held || !(std::abs(q.pivot) > ROUNDOFF * d)) zeroPivot(g, q.pivot, d, *support, listing);
                    if (weak && std::abs(q.pivot) / d < weak->share)
                        *weak = {std::abs(q.pivot) / d, std::max(support->ratio[0], support->ratio[1])};
                }
                const double piv = q.pivot;
                for (int j : nz) frhs[static_cast<size_t>(j)] -= q.rhs * buffer[static_cast<size_t>(j)] / piv;
                for (size_t a = 0; a < nz.size(); ++a) {
                    const int j = nz[a];
                    const double f = buffer[static_cast<size_t>(j)] / piv;
                    double* row = front.data() + tri(j, 0);
                    for (size_t b = 0; b <= a; ++b) {
                        const int mm = nz[b];
                        row[mm] -= buffer[static_cast<size_t>(mm)] * f;
                    }
                }
            }
            q.col = nz;
            q.val.reserve(nz.size());
            for (int j : nz) q.val.push_back(buffer[static_cast<size_t>(j)]);
            eqs.push_back(std::move(q));
            occ[static_cast<size_t>(i)] = -1;
            posOf[static_cast<size_t>(g)] = -1;
            while (nactive > 0 && occ[static_cast<size_t>(nactive - 1)] < 0) --nactive;
        }
    }

    // Back-substitution from the last equation to the first.
    for (auto it = eqs.rbegin(); it != eqs.rend(); ++it) {
        const Equation& q = *it;
        const size_t g = static_cast<size_t>(q.freedom);
        double residual = q.rhs;
        for (size_t a = 0; a < q.col.size(); ++a) residual -= q.val[a] * bval[static_cast<size_t>(q.col[a])];
        if (code[g] == 1) {
            const double v = reactions[g] - utotal[g];
            bval[static_cast<size_t>(q.pos)] = v;
            residual -= q.pivot * v;
            reactions[g] = -residual;
            solution[g] = v;
        } else {
            const double v = residual / q.pivot;
            bval[static_cast<size_t>(q.pos)] = v;
            solution[g] = v;
            if (code[g] == 2) reactions[g] *= utotal[g] + v;
        }
    }
    return largest;
}

}  // namespace kaldo::slab
