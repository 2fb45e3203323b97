// Single-pile analysis: what the other subsystems may call.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <span>

#include <array>
#include <string>
#include <vector>

#include "model/arr.h"
#include "model/capacity.h"
#include "model/results.h"
#include "model/vectors.h"

namespace kaldo {

// Sets the values that the node set-up of every pile would otherwise write, once, before the pile
// loops start: the increment length HINC = PLEN / NINC of every property set, and the sentinel top
// XTOP(NLAYER + 1) = XBOT(NLAYER) below the deepest soil layer. The pile routines then only read them,
// however many pile threads run. Call it after the input echo has built the working tables and before
// the first analysis.
void prepareNodeTables();

// Lays out the finite-difference nodes of one pile in a three-dimensional run (NODEX, NODEAX from the
// head HEADX) and finds the first and last node of every soil layer (LNFIRST, LNLAST). A pile with its
// own user p-y curves gets its nodes only. A pile that reaches below the deepest layer writes its fatal
// error to the results and runtime files and sets ST_NODE; status is left alone otherwise.
void NODE(int pile, int& status);
// The plane twin of NODE: the head is HEADXW and the failure is ST_NODE2D.
void NODE2D(int pile, int& status);

// ---- Laterally loaded pile ----------------------------------------------------------------------
// The single-pile solvers work on slot arrays (head at slot 4, tip at n + 4, the fictitious nodes
// around); the distributed loads, the soil movement and the p-y springs of PYLAYERS come as node arrays
// (node j at j). model/vectors.h defines both numberings.

// The laterally loaded pile p of a three-dimensional group for a given head movement: two lateral
// planes, each a beam-column on the nonlinear soil springs of the p-y curves (the soil modulus taken at
// the resultant deflection), with bending stiffness from the sections or their moment-curvature
// curves, the axial force P (compression positive, times AXFACT), distributed loads and free-field soil
// movement.
//   yt, sy  head deflection and head slope of the first plane (local y): u(2) and -u(6)
//   zt, sz  the same for the second plane (local z): u(3) and u(5)
//   T       head torque (for the equivalent torsional stiffness)
//   Hy, Hz  head shears (out): the soil reaction less the distributed load along the pile
//   My, Mz  head moments of the two planes (out)
//   u, rot  local head displacement and the local-to-global rotation (for the stored results)
//   axdisp, axforce  axial displacement and force per slot from the axial solution, read on the t-z
//           path (KAXVAR = 1 and no user load-settlement curve) with slot s holding node s - 3, head
//           at slot 4 and tip at slot n + 4.
// The solution iterates on the soil moduli until no deflection changes by TOLPIL (never accepting the
// first solution). Without closure in MAXITP solutions it writes its warning to the results and
// runtime files, raises RUNSOLVST to SOLVER_NO_CLOSURE and returns with the head forces unset. A
// failing soil profile lookup sets status and returns. After closure, by RUNPASS: 0 returns the head
// forces; 2 also stores the equivalent stiffnesses in EQSSOL; 1 also stores the results and updates the
// envelopes. Writes nothing shared but the pile's own entries, so the pile loops may run it on any
// thread.
void LLPILE(int p, double yt, double sy, double zt, double sz, double P, double T, double& Hy, double& Hz, double& My,
            double& Mz, int& status, const Vec6& u, const Mat6& rot, const SlotArray& axdisp, const SlotArray& axforce);

// The laterally loaded pile p of a plane group for a given head movement: the beam-column of LLPILE in
// the plane's single lateral plane (bending stiffness EIz, head connection CONNZ with spring SPRZ), with
// the soil modulus taken at the signed deflection.
//   yt, theta  head deflection across the pile axis and head rotation (u[1] and u[2])
//   P          axial head force (compression positive, times AXFACT)
//   V, M       head shear and head moment (out)
//   u, A       local head displacement (along the axis, across it, rotation) and the matrix from the
//              pile's axes to the plane's, for the stored results
//   axdisp, axforce  the axial solution along the pile, as for LLPILE
// The iteration starts from the springs at a straight shape (yt at the head, none at the tip), or for a
// pile with its own user p-y curves from a modulus growing with the distance below the head. Failures,
// closure and the passes as LLPILE; on the equivalent-stiffness pass EQSSOL holds P, P / u1 (0 for no
// axial movement), h, the node depths and the lateral secant stiffnesses.
void LLPILE2D(int p, double yt, double theta, double P, double& V, double& M, int& status, const Vec3& u, const Mat3& A,
              const SlotArray& axdisp, const SlotArray& axforce);

// LLPILE, and with it the linearisation of the converged pile: D(o, k) the change of head output o (Hy,
// Hz, My, Mz) with head input k (yt, sy, zt, sz, then the axial force P at the head; axialShare, when
// given, is each slot's change of axial force for a unit change of the head's, the profile of the t-z
// solution; without it the change is the same along the whole pile), from the
// pile's own equations linearised at the converged deflections with every soil spring at the tangent
// of its curve, one linear solve per input on one factorisation. linear is false (D unset) when the
// pile is outside what the linearisation covers (lateralTangentCovered), when it did not close or
// failed, or when the linear system could not be solved; the head forces, the status and every side
// effect are those of LLPILE with the same arguments.
void LLPILETAN(int p, double yt, double sy, double zt, double sz, double P, double T, double& Hy, double& Hz,
               double& My, double& Mz, int& status, const Vec6& u, const Mat6& rot, const SlotArray& axdisp,
               const SlotArray& axforce, double D[4][5], bool& linear, const SlotArray* axialShare = nullptr);
// True when pile p's lateral response can be linearised in the current case: p-y curves of the soil
// layers (not the pile's own user curves), in still or moving soil (the springs' tangents at the nodes'
// movements relative to the soil) and bending stiffness of the sections (no moment-curvature curves). The
// axial force may vary along the pile (axialForceAlongPile): the linearisation then takes the profile of
// its change with the head's (LLPILETAN's axialShare).
bool lateralTangentCovered(int p);
// True when pile p's axial force along its length comes from the t-z solution in the current case
// (the case's switch on and a generated load-settlement curve).
bool axialForceAlongPile(int p);

// The lateral head stiffness of one plane of pile p with its soil springs held: the beam-column of
// LLPILE (plane 0: local y, bending stiffness EIz; plane 1: local z, EIy) or of LLPILE2D (planeAnalysis,
// plane 0) on the same nodes and difference equations, with the soil moduli Es (slots 4 to n + 4), the
// sections' bending stiffness and the axial force P at every node (0 for none), solved with the head held
// against rotation. D[0][k] is the head shear (the solvers' sum of the soil reaction along the pile) and
// D[1][k] the head moment -EI y'' for a unit head deflection (k = 0) and for a unit s (k = 1), s the head
// input the solvers take as the negated head slope (sy = -u(6), sz = u(5), plane -rotation). A head
// movement times these gives back the head forces of a pile solution whose secant moduli are Es.
void lateralHeadStiffness(int p, int plane, bool planeAnalysis, const SlotArray& Es, double P, double D[2][2]);

// ---- Axial and torsional pile-head response -------------------------------------------------------
// The axial head force of pile p for the local head displacement u (u[0] = w, the axial movement,
// positive downward), read from the pile's load-settlement curve (user curve LSCRV when LSCRV > 0,
// generated curve -LSCRV otherwise) by linear interpolation. A movement beyond the bearing or the
// pull-out end of the curve gives 0 (or, with KAXLIM = 1, the end's force) and, while RUNWARNPRT is 1,
// one warning record on the axial warning scratch file and one count in RUNWARNBEAR or RUNWARNPULL.
// When the case asks for the axial force along the pile (KAXVAR = 1) and the pile uses a generated
// curve, the t-z solution then gives the head force and fills axdisp and axforce at slots 4 (head) to
// n + 4 (tip), axforce already times AXFACT; the returned head force is not (the caller applies AXFACT).
// The t-z routines work on a copy of w: u is never changed. Both arrays are cleared on every call; a
// failing t-z routine leaves its code in status. Writes only its arguments, the atomic counters and
// whole warning records, so the pile loops may call it on any thread.
void AXIALRES(int p, double& force, const Vec6& u, SlotArray& axdisp, SlotArray& axforce, int& status);
// The plane twin: the same head force for the axial movement u[0] of a plane pile head; only the texts
// of its warning records differ.
void AXIAL2D(int p, double& force, const Vec3& u, SlotArray& axdisp, SlotArray& axforce, int& status);
// The head torque of pile p for the twist u[3] about the pile axis, read from its torque-rotation curve
// (TRCRV as LSCRV above) with the same treatment of twists beyond the ends (RUNWARNTORS).
void TORSRES(int p, double& torque, const Vec6& u);

// A head-response curve read in place in the curve tables: n points (x by increasing value, f), point
// k at x[(k - 1) * stride] and f[(k - 1) * stride]. `sorted` says the abscissae are known to increase
// strictly (the read curves the engine generates), so that the point is found by bisection.
struct HeadCurve {
    int n = 0;
    const double* x = nullptr;
    const double* f = nullptr;
    std::ptrdiff_t stride = 1;
    bool sorted = false;
    double X(int k) const { return x[(k - 1) * stride]; }
    double F(int k) const { return f[(k - 1) * stride]; }
};
// The head curves of pile p in place in the curve tables, as the head forces and the initial slopes read
// them; a curve number outside the tables gives a curve without points. The load-settlement curve: user
// curve LSCRV > 0, or the read curve of generated curve -LSCRV (its nine-point branches when the echo
// kept no read curve). The torque-rotation curve: user curve TRCRV > 0 or generated curve -TRCRV.
HeadCurve axialHeadCurve(int p);
HeadCurve torsionHeadCurve(int p);
// Where a value lies on a head curve.
enum class CurveReach { Inside, BeyondLast, BeforeFirst };
struct CurveRead {
    double force = 0.0;
    CurveReach reach = CurveReach::Inside;
    double end = 0.0;  // the end abscissa passed (BeyondLast: x of the last point, BeforeFirst: of the first)
};
// Reads the curve at v: linear between the two points around it; beyond either end 0, or the end's
// force when keepEnd. A curve without points reads 0 everywhere (Inside).
CurveRead readHeadCurve(const HeadCurve& c, double v, bool keepEnd);
// Whether v stands on a flat end of the curve: at or beyond the first point of the last run of points
// whose forces all lie within a thousandth of the last point's (+1, the bearing end), or at or before the
// last point of the first such run at the first point (-1, the pull-out end); 0 elsewhere, and past
// either end. There the curve carries its end load and gives no stiffness.
int headCurveFlatEnd(const HeadCurve& c, double v);
// The next peak of a head curve ahead of v in the direction side (+1 towards the last point, -1 towards
// the first): the point after which the load (by its size away from the origin) first falls by more than
// a thousandth, with the load read at v, and where further on the curve regains the peak's load (the
// abscissa, linear between the points around it), if it does. Not found when v lies outside the curve or
// the load rises or holds to the end.
struct AxialPeak {
    bool found = false;
    double move = 0.0, force = 0.0;  // the peak
    double forceHere = 0.0;          // the load at v
    bool regained = false;
    double regain = 0.0;  // where the load comes back to the peak's
};
AxialPeak headCurvePeakAhead(const HeadCurve& c, double v, int side);
// The three-line record of a head warning, written whole to the axial warning scratch file (unit 25):
// an empty line; 5 blanks, "** WARNING **  ", the text, 2 blanks, "PILE GROUP", the pile in I5; 20
// blanks, moveLabel, the movement (E12.4), " > ", the curve end (E12.4), 5 blanks, forceLabel, the
// force assigned (E12.4).
void writeHeadWarning(const std::string& text, int pile, const std::string& moveLabel, double move, double end,
                      const std::string& forceLabel, double force);
// The bearing, pull-out and torsion warnings of a force evaluation of the three-dimensional piles, once
// it is over: for each kind the piles counted (RUNWARNBEAR, RUNWARNPULL, RUNWARNTORS) a notice on the
// results and runtime files, then the records they wrote to the axial warning scratch file, copied to
// both. True when there was any.
bool copyPileWarnings();

// The axial stiffness of pile p's load-settlement curve at zero displacement: the slope of the segment
// that holds zero (the last segment when no point reaches it); 0 for a curve of fewer than two points
// or one outside the tables. The selector is always 1.
void AXSLOPE(int pile, int selector, double& slope);
// The same for the torque-rotation curve at zero rotation.
void TQSLOPE(int pile, int selector, double& slope);

// ---- Bending stiffness from moment-curvature curves ---------------------------------------------
// Replaces EI at slots 4 to n + 4 of pile p by the secant stiffness M / phi of the node's section at
// the node's curvature |y''| (from the deflections y), on the curves that bracket the head axial force
// P, interpolated linearly in P between them. Nodes of sections without a moment-curvature set keep
// the EI they have. EIMPHIY takes the set for bending with Iz (first plane), EIMPHIZ the one with Iy.
void EIMPHIY(int p, double P, SlotArray& EI, const SlotArray& y);
void EIMPHIZ(int p, double P, SlotArray& EI, const SlotArray& y);
// Past the last point of a curve the moment holds at the curve's last value, and its secant M / phi
// falls as 1 / phi: an iteration on that secant closes a share of its gap each pass, a share that
// vanishes as the section's moment nears the held value, so a pile bent past its curve crept on for
// thousands of passes. At a node past the last point of a curve it reads, the solvers instead take
// the moment-curvature law as a stiffness and a known moment,
//     EI y'' = K y'' + Mh,   Mh = (M(phi) - K phi) sign(y''),
// at the curvature phi the stiffness is formed from, with K the law's slope there (the slope of the
// curves still within their points, weighted as the secants are) but no less than HELD_STIFFNESS_SHARE
// of the secant at the curve's last point: a node on the plateau then carries the held moment as a
// load, and the iteration stands still where the moment is the curve's. A node whose curvature swings
// through zero against its held moment takes the secant at the curve's last point for one pass instead.
// At nodes within their curves Mh is 0 and EI the secant, as above. The node farthest past the last curvature (phi against the
// last point's curvature of the curve that ends first) is kept for the failed-pile report.
struct HeldMoment {
    SlotArray M{};          // Mh per slot, in the sense of EI y'' (0 at nodes within their curves)
    bool any = false;       // some node is past a curve's last point
    double ratio = 0.0;     // the largest phi / last curvature over the nodes past their curves
    int slot = 0;           // the slot where it is
};
void EIMPHIY(int p, double P, SlotArray& EI, const SlotArray& y, HeldMoment& held);
void EIMPHIZ(int p, double P, SlotArray& EI, const SlotArray& y, HeldMoment& held);

// ---- Distributed loads and soil movement at the nodes -------------------------------------------
// The distributed load per length at nodes 1 to n + 1 of pile p along its local y (DLODNODY) and z
// (DLODNODZ), interpolated in the pile's load profile (WRKNODE) by the node's distance below the head;
// 0 outside the profile and for a pile without one.
void DLODNODY(int pile, NodeArray& load);
void DLODNODZ(int pile, NodeArray& load);
// The soil-movement profile of pile p (SMPROF): the points measured from the head, the input movement
// resolved onto the pile's lateral axes (three-dimensional: y and z; plane: the in-plane y).
void SOILMOVP(int pile);
// Clear nodes 1 to n + 1 of a node array of pile p (three names for the three arrays of the solvers).
void NODEZERO1(int pile, NodeArray& a);
void NODEZERO2(int pile, NodeArray& a);
void NODEZERO3(int pile, NodeArray& a);
// The free-field movement along the pile's y (SOILMOVX) and z (SOILMOVY) at nodes 1 to n + 1: the
// profile interpolated at the node's vertical distance below the head, both measured in the same frame,
// times the load fraction SMFACT of the current step; a node whose length a step of the profile cuts
// takes the mean of its parts' movements by their shares (the start of splitSpringsAtSteps). 0 for a
// node with no length below the ground surface and outside the profile. The profile holds the input
// movement unscaled: SMFACT is applied here and nowhere else.
void SOILMOVX(int pile, NodeArray& move);
void SOILMOVY(int pile, NodeArray& move);
// One part of each node's length of a pile: node j's part runs between the vertical coordinates top(j)
// and bottom(j) (NODEX) and is the share share(j) of the node's length in the soil; a node taken whole
// runs from -inf to +inf with the share 1.
struct NodeParts {
    NodeArray top, bottom, share;
};
// The springs of the parts of the nodes' lengths of a pile for the node movements vy, vz into es (which
// holds the moduli at the nodes' present movements on entry): each the node's modulus for its part alone,
// the layers' curves read on the layers the part lies in (PYLAYERSPART), the pile's own curves times the
// part's share; false when a soil lookup failed.
using SideModuli = std::function<bool(const NodeArray& vy, const NodeArray& vz, const NodeParts& part, NodeArray& es)>;
// Where a step of the soil movement cuts a node's length, each part of the length on either side of the
// step meets the soil moving by its side's movement: the node's spring is the sum of the parts' springs,
// each part's spring (from moduli) read at its own movement relative to the soil on the soil of its own
// part of the length (a layer boundary at the step gives each part its own layer's curve). For such a
// node j its modulus Es(j + 3) becomes that sum and its movements ys(j), zs(j) (and
// their slot copies) those that give the parts' summed reaction, Es (y - ys) = sum of share Es_k (y - v_k);
// the solvers call it after every evaluation of the moduli, so the movements follow the moduli as the
// pile's iteration goes on. Other nodes keep their values. False when a soil lookup failed.
bool splitSpringsAtSteps(int pile, SlotArray& Es, NodeArray& ys, NodeArray& zs, SlotArray& ysSlot, SlotArray& zsSlot,
                         const SideModuli& moduli);
// Sets the values that the soil-movement set-up of every pile would otherwise write (the shared pi of
// the soil routines), once, before the pile loops start.
void prepareSoilMovement();

// ---- Pile result stores and envelopes -----------------------------------------------------------
// Every stored value v goes to RESCUR, and each routine notes what pile p stored; it writes only pile
// p's entries. The envelopes take what was stored only when foldStoredResults is called.

// Forgets what the piles stored: before the results pass of an analysis.
void startStoredResults();
// Folds what each pile stored since startStoredResults into the envelopes, then forgets it: when
// ENVSERIES is 1 a stored value first becomes both envelope entries, then it replaces the maximum when
// greater and the minimum when less. A value that is not a number never replaces an envelope entry.
void foldStoredResults();

// The pile top of a three-dimensional pile: head stress sigma, global and local head displacement and
// head force (rows 1-6, 14-19, 7-12, 20-25; sigma in rows 13 and 26).
void ENVTOP(int p, double sigma, const Vec6& UG, const Vec6& UL, const Vec6& FG, const Vec6& FL);
// The pile top of a plane pile: each value to the row its name gives, sigma to rows 7 and 20.
void PTENV2D(int p, double r1, double r2, double r3, double r14, double r15, double r16, double r4, double r5,
             double r6, double r17, double r18, double r19, double sigma);
// Packs the 25 along-pile quantities (every slot) into one record, in the order of the store.
void PACKLLP(AlongPileRecord& record, const std::array<const SlotArray*, NLLPQTY>& quantities);
// Stores slots 4 to c (c = n + 4, the tip) of every quantity of the record for pile p.
void ENVLLP(int p, int c, const AlongPileRecord& record);
// Turns the vector (x, y, z) in the local axes of pile p (x along the axis) into global axes.
void PILEROT(int p, double x, double y, double z, double& X, double& Y, double& Z);
// a := b when a > b (DMIN) or when b > a (DMAX); a value that is not a number changes nothing.
void DMIN(double& a, double b);
void DMAX(double& a, double b);

// ---- Pile-head forces and stiffness (three-dimensional) ------------------------------------------
// Six-component vectors: translations X (vertical, positive downward), Y, Z, then rotations about X, Y,
// Z (forces and moments in the same order); 6 x 6 matrices stored by columns. A pile's own axes: 1 along
// the pile, 2 and 3 across it.

// The four matrices of pile p (1 .. NPILES + 1, the last the embedded cap's pseudo-pile): TL the
// rotation from the pile's axes to global axes (the 3 x 3 rotation R on both diagonal blocks), TG its
// transpose, TD the cap-origin displacement to the head displacement (head translation = cap
// translation + cap rotation x head position) and TF, the transpose of TD, the head force to the force
// at the cap origin. Every other element is 0.
void PILETRAN(int p, Mat6& TF, Mat6& TD, Mat6& TL, Mat6& TG);
// The movement of pile p's head along the pile (positive down the pile, as its axial curve reads it) for
// the cap displacement u at the origin.
double pileAxialMovement(int p, const Vec6& cap);

// ---- Pile heads riding with moving soil -----------------------------------------------------------
// A pile whose head rides with moving soil (its sideways movement relative to the soil at the head near
// zero) has head forces that rise like a root of that relative movement: on soil curves with a vertical
// tangent at zero (quarter-power stiff clay, cube-root soft clay) about as its square root. So do they
// wherever a node below the head rides with the soil (a fixed head moves its top nodes almost as one,
// so that they cross the soil together). Newton's increment on such forces overshoots the riding state
// by more than it stood off it, and whatever carries the heads (a rigid cap, a plate) swings about it
// for ever. These two shares of an increment of the heads keep it on the near side; the caller scales
// its whole increment by the smaller. Both are 1 while the soil stands still.
// The sideways movement of a head across its pile (local y, z) and the free-field movement there.
using Sideways = std::array<double, 2>;
// The sideways movement of pile p's head for the head displacement U in global axes.
Sideways headSideways(int p, const Vec6& U);
// The free-field movement at pile p's head along its local y and z, at the current load fraction; 0 while
// the soil stands still.
Sideways soilAtHead(int p);
// from[i] and to[i]: pile i + 1's head sideways before and after the whole increment. An increment that
// would carry some head through the soil (its movement relative to the soil turned against where it
// stood) to more than a quarter of where it stood is shortened to land there, as the piles' own
// iteration keeps a node that a pass would swing through zero: the swings then shrink fourfold until
// Newton closes from the near side. A head that stands within YMIN of the soil is not held.
double headShareNotCrossingTheSoil(std::span<const Sideways> from, std::span<const Sideways> to);
// last[i] and now[i]: pile i + 1's head sideways by the last increment taken (0 at a step's first
// iteration) and by the new one. An increment that carries the heads back along the way the last one
// carried them, by more than half of it (the two opposed within 25 degrees, summed over the piles), has
// found the balance between the last two iterates: it is shortened to 1 / (1 + r) of itself, r the ratio
// of its size to the last one's, which lands where the straight line between the two iterates does when
// the stiffness is the same at both. Each swing then at least halves, as the bracket of a bisection
// does, until Newton closes.
double headShareNotSwingingBack(std::span<const Sideways> last, std::span<const Sideways> now);

// The forces F of pile p on the cap at its head, in global axes, for the head displacement U in global
// axes: the axial, torsional and lateral analyses of the pile in the pile's own axes, times PMULT. A
// head pinned in either plane carries no torque. F is 0 when status is not 0 after the lateral analysis
// (status is the pile's status word: the routines only set it).
void PILEFRC(int p, Vec6& F, const Vec6& U, int& status);
// PILEFRC for the group's force vector: while the group iterates with the head stiffness of the balanced
// pile, the pile's lateral derivatives at U are kept too (one linear solve per head input on the
// factorised tangent system), and PILESTF at the same U before the next force round takes them instead
// of analysing the pile again. beginForceRound starts a round (before the force vector's pile loop, on
// one thread): derivatives of earlier rounds are not taken. prepareKeptDerivatives sizes the store for
// piles 1 .. piles (before the pile loops of a run, on one thread).
void PILEFRCKEEP(int p, Vec6& F, const Vec6& U, int& status);
void beginForceRound();
void prepareKeptDerivatives(int piles);
// The group iteration asks for the stiffness at the cap displacement of its next force vector, with
// its own difference steps (DU, IT, MODE as PILESTF takes them): while such a request stands, each
// pile's evaluation in PILEFRCKEEP forms its head stiffness at the cap origin from the derivatives just
// kept, and STIFF at the same cap displacement with the same steps takes the kept matrices
// (keptCapStiffness) instead of a pile loop of its own. The matrices are those STIFF's loop forms, bit
// for bit. expectStiffness and noStiffnessExpected run on one thread, outside the pile loops.
void expectStiffness(const Vec6& cap, const Vec6& DU, int IT, int MODE);
void noStiffnessExpected();
bool keptCapStiffness(int p, const Vec6& cap, const Vec6& DU, int IT, int MODE, Mat6& K);
// What the last force round kept for the stiffness (every pile's linearisation, the round and the stiffness
// request they answer), set aside by take() and made current again by putBack(), in place of what later
// rounds kept: the group iteration that takes a trial step back puts back the round of the point it
// returns to instead of analysing the piles there again. On one thread, outside the pile loops.
class ForceRound {
public:
    ForceRound();
    ~ForceRound();
    ForceRound(const ForceRound&) = delete;
    ForceRound& operator=(const ForceRound&) = delete;
    void take();
    void putBack() const;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};
// The bearing, pull-out and torsion warnings of the head curves, written while the force vector's pile
// loop runs (RUNWARNPRT) unless the thread has quieted them: the curves read to form a stiffness in that
// loop warn of nothing, as they do not when STIFF reads them.
bool headCurveWarnings();
// Whether a head beyond the end of its axial curve marks its pile as failed (PILEFAILS): in the force
// evaluation whose warnings are written, and in the final results pass, which judges the reported state.
bool headCurveFailuresMarked();
class QuietHeadCurves {
public:
    QuietHeadCurves();
    ~QuietHeadCurves();
    QuietHeadCurves(const QuietHeadCurves&) = delete;
    QuietHeadCurves& operator=(const QuietHeadCurves&) = delete;
};

// The 6 x 6 head stiffness K(i, j) = dF(i)/dU(j) of pile p at the head displacement U, by central
// differences over thirteen force evaluations (U first, then U plus and minus each step). The steps are
// about 1e-7 inch of translation (smaller while the Newton increment DU is small, or fixed for MODE 1,
// a case with displacements given at a point); IT is the Newton iteration. All thirteen evaluations run
// whatever status becomes. K is not symmetrised.
void PILESTF(int p, Mat6& K, const Vec6& U, const Vec6& DU, int IT, int MODE, int& status);
// A switch of the pile analysis: its default, unless the environment variable name is "0" (off) or "1"
// (on) when it is first asked (read once per run), or the tests set it.
class EnvironmentSwitch {
public:
    EnvironmentSwitch(const char* name, bool byDefault) : name_(name), default_(byDefault) {}
    bool on();
    void set(bool on) { state_.store(on ? 1 : 0, std::memory_order_relaxed); }

private:
    const char* name_;
    bool default_;
    std::atomic<int> state_{-1};
};

// Whether PILESTF takes the stiffness of the balanced pile (LLPILETAN) where it covers the case,
// instead of central differences. On by default; the environment variable KALDO_LINEAR_HEAD_STIFFNESS=0
// turns it off for a run (the benchmarks), setHeadStiffnessByLinearisation for the tests.
bool headStiffnessByLinearisation();
void setHeadStiffnessByLinearisation(bool on);
// Whether a pile's own lateral iteration runs as Newton on the tangents of its p-y curves where it covers
// the pile (not on its own user curves, in moving soil or with moment-curvature stiffness). On by
// default; KALDO_PILE_NEWTON=0 turns it off for a run (the benchmarks), setPileNewton for the tests.
bool pileNewtonOn();
void setPileNewton(bool on);
// The difference steps h (translation) and hr (rotation) of that head stiffness, shared by every
// derivative of head forces by central differences: about 1e-7 inch of translation (1e-7 inch in metres
// for SI), single-precision constants as the solution has always used them; a ten-thousandth of that
// while the Newton increment DU is small after the second iteration, so the derivative stays local;
// fixed steps for MODE 1 (displacements given at a point). The head stiffness of a pile on
// moment-curvature curves takes the plane's steps instead (PILESTF).
void headDifferenceSteps(const Vec6& DU, int IT, int MODE, double& h, double& hr);

// The closure a pile's lateral iteration is held to when its largest deflection is largest: TOLPIL, but
// no more than a thousandth of the deflection and no less than a thousandth of TOLPIL. A pile's head
// forces are known to no better than what a deflection change of this size makes of them.
double pileClosureTolerance(double largest, double tolpil);

}  // namespace kaldo
