// Pile-group solution: the routines that other subsystems call.
#pragma once

#include <array>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "model/vectors.h"

namespace kaldo {

// The group solution of one analysis point: the equilibrium of the cap with all piles under the load P
// at the cap origin, in load steps. kind 0 load case, 1 combination; work is the caller's (the plane
// solution stores the p-y print switch in it); PSP, USP, RSP and KDOF are the values given at a point
// (load cases only). Reads the run position RUNPOINT and the stiffness-estimation state EQSEST; sets
// status on a failure or a stop. A flexible cap (FLXCAP) goes to FCAPRUN instead.
// Writes (of its arguments and the shared blocks):
//   P            the load of the level last iterated; the load of the last converged level once the
//                results are reported
//   POUT, UOUT   the load and cap displacement of a stiffness-estimation point (EQSACT 1) only
//   RUNSTATE     RUNWARNBEAR, RUNWARNPULL, RUNWARNTORS cleared for every force evaluation, RUNWARNPRT 1
//                during it; RUNSOLVST cleared for every iteration and the final pass, SOLVER_SINGULAR,
//                SOLVER_WARNINGS; RUNPASS 2 or 1 for the passes of the piles, 0 on every way out
//   PYMODE       PYPRTMODE 0
//   SMOV         SMFACT, the load level: the soil movement grows with the load
//   EQSEST       EQSSTATE (-1 until a point completes, 0 once accepted) and EQSDCMP
//   RESCUR       the current results of piles 1..NPILES, cleared before the final results pass
//   ENVCTL       ENVKPRINT and ENVNPREV for the envelope reports; ENVSERIES carried on after a
//                total-load analysis that carried its whole load; the analyses the envelopes leave out
//                (NENVOUT, ENVOUT, ENVWHY): one that did not, one without results, a flexible cap's
//   through GRPRFDIR the multipliers PILEFAC and PILE.HEADYW; through FVEC and STIFF the times
//   RUNTPAR and RUNTPRT, in the final pass the piles' results and envelopes (RESCUR, ENVMIN, ENVMAX),
//   in the equivalent-stiffness pass EQSSOL; through CAPENV the cap envelopes (taken back out again
//   for an analysis that did not carry its whole load); and what ENVEWR,
//   EQSTIFWR and FLEXREC write.
// Units written: runtime (iteration trace, warnings), results, summary, summary collection and pile
// results (Table L, the factors, the passive resistance, Table M, partial-load, final-pass and
// equilibrium warnings; the runtime file also receives the last two), case status (one line per analysis point), iteration log, the axial warning scratch file
// (by the piles, read back after the stepping), the pile result scratch file (open during the passes),
// the equivalent stiffness file (its print matrix), and the host's progress record.
void GRPSOL(int kind, int& work, int& status, Vec6& POUT, Vec6& UOUT, Vec6& P, Vec6& PSP, Vec6& USP, Vec6& RSP,
            Flags6& KDOF);
// The plane twin: three degrees of freedom (force X, force Y, moment Z) in places 1 to 3.
void GRPSOL2D(int kind, int& work, int& status, Vec6& POUT, Vec6& UOUT, Vec6& P, Vec6& PSP, Vec6& USP, Vec6& RSP,
              Flags6& KDOF);

// The cap envelopes: the reported loads at the origin P and cap displacement u of an analysis enter the
// running minimum and maximum of the series (three-dimensional; the plane uses places 1 to 3).
void CAPENV(const Vec6& P, const Vec6& u);
void CAPENV2D(const Vec6& P, const Vec6& u);

// Group reduction factors of closely spaced piles (p-multipliers). Each pile's lateral soil resistance
// is reduced by the piles ahead of it, behind it and beside it, by their spacing in pile diameters and
// by whether it leads or trails them in the sense of movement S (+1 or -1).
//
// GRPRFY: movement along Y. Writes PILEFAC.PMUL of piles 1..NPILES and sets their YMUL to 1; a plane
// row's factor is the mean over its piles, laid out across the plane at the row's spacing.
void GRPRFY(double S);
// GRPRFZ: the same for movement along Z; writes PMULZ and sets YMULZ to 1.
void GRPRFZ(double S);
// The direction factors anew for a movement (or load) with components vY along Y and vZ along Z: the
// sense of each component (zero counts as positive) sets the factors of its direction. Y goes to PMUL and
// YMUL and is kept in PMULY and YMULY, Z to PMULZ and YMULZ. GRPRFDIR and the input echo's Table K both
// estimate the factors by it.
void directionFactors(double vY, double vZ);
// The sense in which the piles move through the soil when the soil moves and no load gives one: against
// the soil's net movement along Y and along Z (the area under each of its profiles over depth), so that
// a pile the moving soil meets first leads. Zero along an axis with no net movement, and along both
// without soil movement. Where no horizontal load of case 1 gives the sense, the input echo's factors
// take it from here.
std::array<double, 2> pilesThroughMovingSoil();

// The multipliers in effect for the current direction of cap movement: the Y and Z direction factors
// combined by the weights of the option KGRPRF (the cap displacement U for options 1 and 2, the given
// movement for options 3 and 4). P is the applied cap load, IT the iteration number, PT true when the
// case is a pure torque (whose direction is frozen after iteration 20). Options 1 and 3 recompute the
// direction factors first; 2 and 4 keep those of the input echo.
void GRPRFDIR(const Vec6& U, const Vec6& P, int IT, bool PT);
// The direction mix of the reduction factors for a movement with components aY along Y and aZ along Z
// (their signs do not matter; no movement at all weighs Y and Z equally): the Y and Z direction factors
// (PMULY, YMULY and PMULZ, YMULZ) weighted by the direction cosines of the movement and combined as the
// root of the sum of their squares, into PMUL and YMUL of piles 1..NPILES. A movement along Y keeps the
// Y factors, one along Z the Z factors. GRPRFDIR and the input echo's Table K both mix by it.
void mixDirectionFactors(double aY, double aZ);

// The pile diameter the reduction factors use for property set s: the diameter at the top of the
// set's first section (0 for a set that does not exist).
double groupPileDiameter(int s);

// Writes a warning (results file, then runtime file) for every pair of piles that stand at the same
// place in plan: their reduction factor is 0, which removes their lateral soil resistance entirely.
// The input echo calls it once when reduction factors are requested.
void warnCoincidentPiles();

// ---- Group force vector and stiffness, parallel over the piles -----------------------------------
// The force vector F of all piles on the cap at the origin, for the cap displacement U (piles 1 ..
// NPILES, in parallel with NTHRUSR's thread count). A pile that fails adds nothing; status takes the
// first failure in pile order (a status already set on entry makes every pile add nothing). The sum is
// formed in pile order after the loop, so it is the same for any thread count. Time: RUNTPAR.
// What one pile's analysis in a parallel pile loop ended with: its own status word and the fault it
// threw, if any.
struct PileOutcome {
    int status = 0;
    std::exception_ptr fault;
};
// Hands the first failure in pile order to the caller's status word (which keeps a code it already
// holds). A thrown fault is reported with its text on the calling thread, outside the parallel region.
void settlePileOutcomes(int& status, const std::vector<PileOutcome>& outcome);

void FVEC(Vec6& F, const Vec6& U, int& status);
// The group stiffness K at the cap origin for the cap displacement U: every pile's head stiffness
// (PILESTF with DU, IT, MODE) moved to the origin, TF K TD, summed in pile order whatever the status.
// Time: RUNTPAR while iterating, RUNTPRT in the result passes (RUNPASS not 0).
void STIFF(Mat6& K, const Vec6& U, const Vec6& DU, int IT, int MODE, int& status);
// The plane force vector: places 1 to 3 of F (force X, force Y, moment Z) are the forces that the cap
// puts on all piles for the cap displacement U (places 1 to 3: X, Y, rotation about Z), each pile's head
// forces moved to the origin and times PMULT; places 4 to 6 are 0. Each pile: AXIAL2D, NODE2D, LLPILE2D
// in its own axes. Failures, pile-order sums and status as FVEC. Time: RUNTPAR while iterating, RUNTPRT
// in the result passes.
void FVEC2D(Vec6& F, const Vec6& U, int& status);
// The plane stiffness of the piles at the cap displacement U, each pile by central differences of its
// forces on the cap over its own steps (steps[p - 1]: one per component of U's plane part), summed in
// pile order; the order of the six evaluations of a pile is -e1, -e2, -e3, +e1, +e2, +e3. K by columns.
void STIFF2D(Mat3& K, const Vec6& U, const std::vector<Vec3>& steps, int& status);
// The matrix from the axes of plane pile p (along the axis, across it, rotation) to the plane's at the
// cap origin (X, Y, rotation about Z), by columns; its transpose moves the cap displacement to the head.
Mat3 planePileMatrix(int p);

// ---- The embedded cap ------------------------------------------------------------------------------
// A cap embedded in the soil resists horizontal movement, by passive pressure on its face (CAPOPT 1, or
// CAPOPT 2 with KCAPSPR 0) or as an equivalent lateral spring (CAPOPT 2 with KCAPSPR 1). Forces are
// those of the cap's soil on the cap at the origin, in the sign of the group force vector (they oppose
// the movement); matrices their derivative with respect to the cap displacement.

// The passive pressure diagram on the cap's face: triangular from the mean ground surface down to the
// pile heads, or a trapezoid over the cap thickness when the ground stands above the cap top. groundMean
// is the ground surface measured down from the pile heads (negative: the heads are embedded), capLevel
// the soil reaction per length at the pile heads, thickness the cap thickness, headX the X of the pile
// heads (the cap's underside).
struct PassiveDiagram {
    double force = 0.0;     // resultant of the pressure (per unit of the cap reaction)
    double moment = 0.0;    // minus its first moment about X = 0
    double height = 0.0;    // height of the loaded face
    double top = 0.0;       // pressure at the top of the loaded face (0 for a triangle)
    double position = 0.0;  // X of the resultant (headX without pressure)
};
PassiveDiagram passiveDiagram(double groundMean, double capLevel, double thickness, double headX);
// The means over the piles of the ground surface below the heads and of the cap-level reaction that
// the piles' last analyses left, into PYMODE.CAPGMEAN and CAPPMEAN.
void capPassiveMeans();
// The passive resistance at the origin for the cap displacement U from those means: the diagram's
// resultant opposing the horizontal movement along its direction (U2 / d, U3 / d with d the movement),
// with its moment.
// Nothing without horizontal movement.
void capPassiveForce(Vec6& F, const Vec6& U);
// The passive resistance F at the cap displacement U: the piles analysed at U (FVEC, its forces unused)
// leave the cap-level values, then capPassiveMeans and capPassiveForce. Sets PYMODE.CAPHDISP to the
// horizontal movement first, at which the piles' user p-y curves read the cap-level reaction.
void CAPPASS(Vec6& F, const Vec6& U, int& status);
// Its derivative by central differences over twelve displaced states (PILESTF's steps from DU, IT, MODE).
void CAPPSTF(Mat6& K, const Vec6& U, const Vec6& DU, int IT, int MODE, int& status);

// The pseudo-pile of the equivalent lateral spring in slot NPILES + 1: property set CAPPSET of one
// section of the effective cap width over CAPSLEN in INCREMENTS increments, vertical, on the layers.
void capPseudoPile();
// The soil reactions R2, R3 (forces) and M3, M2 (moments about local axes 3 and 2) at the pseudo-pile's
// top for its top deflections Y0, Z0 and rotations RZ, RY, from the p-y springs of the layers at its
// nodes with the cap width, lumped over the nodes. listed writes the node listing "REACTIONS CAP" to the
// results file. A failing soil lookup sets status and leaves the outputs alone.
void CAPPYRES(double Y0, double RZ, double Z0, double RY, double& R2, double& R3, double& M3, double& M2,
              int& status, bool listed);
// The pseudo-pile's reaction FC at its top in global axes for the displacement UH of its top; lays out
// its nodes first (a cap below the deepest layer sets ST_NODE with the fatal message). FC is 0 on failure.
void CAPSPR1(Vec6& FC, const Vec6& UH, int& status, bool listed);
// The spring's reaction F at the origin for the cap displacement U (0 on failure, which sets status).
void capSpringForce(Vec6& F, const Vec6& U, int& status, bool listed);
// The same, listed: the group solution's evaluation.
void CAPSPRF(Vec6& F, const Vec6& U, int& status);
// The difference steps of the spring's stiffness, adjusted to the Newton increment DU: unchanged for
// MODE 1; after the second iteration the translation step H shrinks by 1e-4 when the translation
// increment is below 100 H and the rotation step HR by 0.01 likewise; before, H alone shrinks by 1e-4.
void STEPADJ(const Vec6& DU, double& H, double& HR, int MODE, int IT);
// The spring's stiffness by central differences over twelve displaced states; a failure there keeps
// to a status of its own.
void CAPSPRK(Mat6& K, const Vec6& U, const Vec6& DU, int IT, int MODE);

// ---- Branches of the group solution that other parts of the engine supply ------------------------
// The derivative K of the group force vector at the cap displacement U with the reduction factors
// following the movement: central differences over twelve displaced states, each with the multipliers
// of its own direction (GRPRFDIR with P, IT and PT) before its force vector (FVEC). The steps follow
// PILESTF's rule (DU the latest Newton increment, IT the iteration, MODE 1 for a case with displacements
// given at a point). All twelve run whatever status becomes. Writes through GRPRFDIR the multipliers
// PILEFAC (and PILE.HEADYW), which stay those of the last state, U less the rotation step about Z; through
// FVEC the time RUNTPAR.
void CAPJAC(Mat6& K, const Vec6& U, const Vec6& DU, const Vec6& P, int IT, int MODE, bool PT, int& status);
// The pile failures that fail a load step of the group solution, by the solver state the piles raised:
// no lateral closure (1), an axial solution that gave up (4), p-y curves shorter than the pile (5).
// Warnings to copy (3) never fail a step, and a singular stiffness (2) is the solution's own finding.
bool grpsolStepFails(int state);
// The warning text of a stepping given up after a step failed for reason (empty for a singular
// stiffness, whose warning is written where it is found; the iteration limit for any other reason).
std::string grpsolGiveUpText(int reason);
// The size against which the unbalance of a cap without load of its own is measured: the larger of
// headForces (the forces the piles carry at their heads, as the caller measures them) and the largest
// shear along any pile of the current results (times the piles its slot stands for). Piles loaded only
// along their length (soil movement, distributed loads) may carry no head force beyond round-off, while
// their shears show the forces at work; a pile riding with moving soil has shears of round-off too, and
// the load the moving soil puts along it (RESCUR.SOILPULL) stands for it.
double unloadedCapReference(double headForces);
// A warning of the group solutions: two blank lines, then the warning line, on one report unit.
void grpsolWarningLines(int unit, const std::string& text);
// Whether the cap stiffness K (n x n by columns: 6 in three dimensions, 3 in the plane) leaves the cap a
// motion it does not resist. K is scaled so that its translations and its rotations compare alike (each
// kind by the square root of its largest diagonal term), and it is singular when its elimination with full
// pivoting meets a pivot at or below share of the scaled diagonal (nearlySingular). A motion that no pile
// resists is singular in exact arithmetic, but the stiffness of the balanced piles leaves round-off there
// rather than an exact zero; solved as it stands, such a stiffness sends the cap arbitrarily far. The
// shares the solutions pass: CAP_SINGULAR_SHARE for a stiffness formed from the piles' linearisation,
// DIFFERENCE_SINGULAR_SHARE for one formed by central differences of the force vector.
bool capStiffnessSingular(std::span<const double> K, int n, double share);
// Whether the stiffness K (n x n by columns, as above) resists some turn of the cap by no more than share
// of what its stiffest translation resists over the group's lever arm (the farthest pile head from the
// origin, at least a pile diameter): a turn by r moves the heads by r times the lever, and where the
// piles resist it 1e10 times less than a translation of the same head movement, only a vanishing lever
// arm holds it (two rows of pinned battered piles 2e-6 ft apart, whose axes meet just below the cap:
// 1e-3 lb-in/rad against 6.6e6 lb/in over 24 in). The scaled test above compares rotations with
// rotations and does not see it; the cap turned by 141 rad and the case completed.
bool capTurnsFreely(std::span<const double> K, int n, double lever, double share);
// The stiffness of a load step's first iteration, never accepted, that only shapes its trial step: K (n x n
// by columns) made symmetric, each pair of off-diagonal terms their mean, but none for a pair that couples
// one way only: one term no more than a millionth of the other (round-off or difference error of nothing)
// while the other exceeds half the stiffness it couples (the root of the product of the pair's diagonal
// terms). The mean of such a pair invents the other way: a pile head leaning under moving soil passes a
// share of any change of its axial force to its sideways force (the lean times the stiff axial curve,
// near the pile's whole sideways stiffness relative to the soil), while its axial force does not follow
// its sideways movement; the mean made the cap's first trial step push the pile down by a share of its
// sideways step, tens of millimetres, past its axial capacity, and the stiffness there turned singular.
void symmetricTrialStiffness(std::span<double> K, int n);
// The linearised stiffness of the three-dimensional solution carries round-off of 1e-16 of its terms; a
// group whose stiffness is sound sits many orders above this share (a pile head's own coupling of sway and
// rocking leaves a half).
inline constexpr double CAP_SINGULAR_SHARE = 1e-12;
// The plane stiffness is the central difference of force vectors over steps of 1e-5 in (2.54e-7 m) and
// 1e-8 rad: the forces the piles carry are up to some 1e5 times what one step changes, so the difference
// terms carry round-off of some 1e-11 of the largest; a free motion of the cap leaves that much and no more.
inline constexpr double DIFFERENCE_SINGULAR_SHARE = 1e-10;
// What one force evaluation of the group iteration leaves besides its forces: the solver state the piles
// raised, their bearing, pull-out and torsion warning counts, their failure marks (PILEFAILS), and the
// records they wrote to the warning scratch file. take() reads them after the evaluation; putBack() makes them those of the last evaluation
// again (the scratch file rewritten), in place of what a later evaluation left.
struct EvaluationWarnings {
    int solverState = 0;
    int bear = 0, pull = 0, tors = 0;
    std::vector<int> failures;
    std::vector<std::string> records;
    void take();
    void putBack() const;
};
// The warning of a cap stiffness that cannot be inverted, on the results file and then the runtime file;
// raises the solver state to a singular stiffness. K is the cap stiffness as assembled (n x n by columns,
// n 6 or 3): the directions in which it has no stiffness at all are named on the runtime file, with their
// usual cause.
void grpsolWarnSingular(std::span<const double> K, int n);

// ---- The verdict on the final state of the rigid cap (three-dimensional and plane) ----------------
// The case status lines of a rigid cap's solution, three-dimensional and plane: its piles failed, its
// stiffness turned singular, no level converged, or its whole load carried.
inline constexpr const char* PILES_FAILED = "    6 NO CONVERGENCE ON PILES   ";
inline constexpr const char* CAP_SINGULAR = "    7 SINGULAR STIFFNESS MATRIX ";
inline constexpr const char* CAP_NO_STEP = "    3 NO CONVERGENCE ON PILE CAP";
inline constexpr const char* COMPLETED = "    1 ANALYSIS COMPLETED";
// Whether the cap's movement du over one load level (n 6, or 3 in the plane: X, Y, rotation) runs off:
// a turn beyond the run-off rotation, or a translation beyond the run-off share of the shortest pile's
// length. Such a level is a cap past its capacity, for the verdict on its state to fail.
bool capJumpRunsOff(std::span<const double> du, int n);
// The piles that failed in the force evaluation the solution judges, by how, and whether the cap ran off.
// A solution whose reported state has failed piles or has run off is not completed: its case status is
// the piles' failure, with these lines after it.
struct PileVerdict {
    std::vector<int> bearing, pullout, noClosure;
    std::vector<int> pastMphi;  // bent past the last point of a moment-curvature curve
    // A solution that fails: the piles on the flat end of their axial curves (or past an end whose load is
    // kept), in bearing and in pull-out. They carry their end load and resist no further movement.
    std::vector<int> endBearing, endPullout;
    bool ranOff = false;
    bool failed() const;
    // One line per kind of failure, naming the piles ("1-8, 10").
    std::vector<std::string> lines() const;
};
// Clears the piles' failure marks (PILEFAILS of piles 1..NPILES + 1) before an evaluation to be judged.
void clearPileFailures();
// The piles marked failed by the last judged evaluation.
PileVerdict failedPiles();
// After the final results pass: the failed piles of the reported state and whether it has run off (a cap
// turned by more than a quarter of a radian, or a pile head moved by more than a quarter of its pile's
// length). u is the cap displacement, n its size (6, or 3 in the plane: X, Y, rotation). A failed state
// is warned of on the results, summary and runtime files, with its lines, and the envelopes it enters
// say that they hold it.
PileVerdict judgeReportedState(std::span<const double> u, int n);
// The reported state of a flexible cap, whose slab analysis has evaluated every pile there: its failed
// piles warned of as a rigid cap's are (results, summary and runtime files), and the lines that name
// them (none when no pile failed). The plate's own envelope is not the rigid cap's and is left alone.
std::vector<std::string> judgePlateState();
// A solution that ends without results: the piles that failed at the last load tried, and those that
// stood there on the flat ends of their axial curves, warned of on the results and runtime files.
PileVerdict judgeFailedSolution();
// The piles that failed at the last load tried, beyond the converged state a solution reports. Where that
// state is reported after the try beyond a dip failed or after a failure at the last load tried
// (reportsFailedTrial), the piles that failed there (judgeFailedSolution). Else, where the stepping gave
// up short of the full load (shortOfLoad) with its piles still closing but no cap displacement balancing
// the level, the piles bent past the end of their moment-curvature curves at the last load tried (a hinge
// that the soil around it cannot hold: a mechanism), warned of as failed there: none when no pile was past
// its curve there (in any judged evaluation since the last converged level, named with the last such
// evaluation's farthest node). The case then fails with them, whatever its reported state.
PileVerdict judgeFailedTrial(bool reportsFailedTrial, bool shortOfLoad);
// Forgets which piles were bent past their curves in the tries of a level: at a solution's start and at
// each converged level.
void clearPastCurveTries();
// Whether a pile was bent past its curve in the tries since the last converged level: a cap stiffness
// that turned singular there is the hinge's doing, and the case fails with the piles named.
bool pastCurvesTried();
// The verdict's lines on the case status file, after the case's status line.
void caseStatusVerdict(const PileVerdict& v);
// Pile numbers as a list of runs: "1-8, 10, 12-16".
std::string pileRuns(const std::vector<int>& piles);
// Whether a solution whose last load tried failed (its piles, or its stiffness turned singular) keeps its
// last converged state as a partial solution and reports it: a total-load analysis (not a point of the
// cap flexibility nor of a stiffness estimation) that converged a level (level > 0) and failed beyond it
// rather than at its first step (noStep).
bool keepsConvergedState(bool noStep, double level);
// The case status of a reported state: the line that heads it and the lines under it, and for a state
// kept after a failure at the last load tried under that failure's line, the code the state itself
// earned (2 short of its load, 3 out of balance; 0 otherwise), which says why the envelopes leave it out.
struct ReportedEnd {
    std::string line;
    std::vector<std::string> lines;
    int stateCode = 0;
};
// outcome is the status line the reported state earned (1, 2 with its share, 3), verdict the reported
// state's; failedLine the status line (6 or 7) of a failure at the last load tried beyond the state (null
// when the stepping ended otherwise) and failedTrial the piles that failed there, of which those past
// their curves that the verdict names already are left out. Piles failed in the state, or past their
// curves beyond it, make outcome the piles' failure (6). A kept state ends its case with the failure's
// code (6 where its own piles failed), its share of the load (when it balances its load with sound piles)
// the first line under it, then the verdict's lines and the piles that failed beyond it. The status line
// and the lines under it are written on the case status file.
ReportedEnd reportedEnd(std::string& outcome, const PileVerdict& verdict, const char* failedLine,
                        PileVerdict& failedTrial);

// ---- Peaks of the piles' axial response (group/peakpass.cpp) --------------------------------------------
// The piles that stand at a peak of their axial curves where the cap, at its last converged displacement,
// meets them moving by its last step: a pile whose load is within a twentieth of the next peak ahead of
// it in the direction its head moves, by side (bearing, pull-out).
struct PeakPassage {
    std::vector<int> bearing, pullout;
    double peakLow = 0.0, peakHigh = 0.0;  // the sizes of their peak loads, the least and the largest
    // The multiple of the last step that carries every such pile whose curve regains its peak's load past
    // the point where it does (0 when none does); unregained: some pile's curve never regains it.
    double scale = 0.0;
    bool unregained = false;
    // Where the piles' summed response peaks below the load of the level tried: the share of the whole
    // load at which it does (below 0: the piles stand at peaks of their own curves).
    double groupLevel = -1.0;
    bool any() const;
};
// w0 and w1: each pile's axial head movement (pileAxialMovement) at the last converged displacement and
// one step further on.
PeakPassage pilesAtPeaks(const std::vector<double>& w0, const std::vector<double>& w1);
// The piles whose heads stand past a peak of their axial curves in a reported state, w holding each
// pile's axial head movement there: past the first peak from the origin on the side the head has moved
// (softening: where the curve falls on as the head moves on; else where it rises again beyond the dip);
// the sizes of those peaks' loads.
PeakPassage pilesPastPeaks(const std::vector<double>& w, bool softening);
// The group's axial resistance along a straight path of the cap: w0 and rate hold each pile's axial head
// movement at the start and its change per unit of the path, the piles' forces read from their head
// curves (held at the ends). The resistance at s is the work rate of the piles' axial forces along the
// path, sum of force(w0 + s rate) times rate: for vertical piles under a centric load, the load the cap
// carries in equilibrium where it stands. Empty (`known` false) when some pile's head force does not come
// from its curve (the axial force along the pile by the t-z method).
struct AxialPath {
    std::vector<double> w0, rate;
    bool known = false;
    double at(double s) const;
    // The distances along the path, between 0 and sEnd, where some pile's head passes a point of its
    // curve, with 0 and sEnd: the resistance is linear between two of them.
    std::vector<double> breaks(double sEnd) const;
    // The first distance in (0, sEnd] at which the resistance reaches target, after falling somewhere
    // before by more than a thousandth of the largest it had reached (a dip of the group's response);
    // a negative value when there is none.
    double regainAfterDip(double target, double sEnd) const;
    // The first distance in (0, 1) at which the resistance reaches its value at 1, when somewhere before
    // 1 it stood higher than at 1 by more than the share given (the path went over the group's peak and
    // came down its fall); a negative value when it did not.
    double riseBeforeFall(double share) const;
    // The farthest the path can go before some pile's head leaves its curve.
    double reach() const;
    // The distance in [0, sEnd] at which the resistance is largest.
    double highest(double sEnd) const;
};
AxialPath axialPath(const std::vector<double>& w0, const std::vector<double>& w1);
// Whether some pile's own force, read in the sense its head moves along the path, falls anywhere between
// the path's start and its end (s = 1). Where none does, every pile's share of the resistance rises all the
// way, and so does their sum: the path cannot have come down a fall of the group's response.
bool somePileFallsOnPath(const AxialPath& path);
// The piles whose resistance falls somewhere along the path between 0 and s (they passed a peak of their
// curves on it, or were softening past one), by side, with the sizes of their first peaks' loads.
PeakPassage pilesFallingOnPath(const AxialPath& path, double s);
// The piles on a path whose summed resistance, from the last converged level tlast, peaks and falls by
// more than a thousandth of its peak before it reaches the load of the level tried (level), where the
// last converged state stands within a twentieth of that peak: the steps stopped at the group's peak,
// which no state along the path passes. All piles whose heads move on the path are named, by side, with
// the share of the load at the peak (groupLevel); none when the path's resistance reaches the level, or
// rises on without a fall (the flat ends of curves).
PeakPassage groupAtPeak(const AxialPath& path, double tlast, double level, double sEnd);
// The lines that name them: passed, "PILES PASSED A PEAK OF THEIR AXIAL CURVE IN BEARING : 1-16 (PEAK
// 1018.24 KN AT 97.50 % OF THE TOTAL LOAD)", the load level where they passed it; else "PILES AT A PEAK OF
// THEIR AXIAL CURVE IN BEARING : 1 (PEAK 1018.24 KN)", where the steps gave up, or at the group's peak
// "PILES AT A PEAK OF THEIR SUMMED AXIAL RESPONSE IN BEARING : 1-4 (THE GROUP'S PEAK, AT 98.94 % OF THE
// TOTAL LOAD)". A level below 0 leaves the load level out of a passed peak's line (a step that passed it
// whole).
std::vector<std::string> peakLines(const PeakPassage& pass, bool passed, double level);
// The lines that name piles standing on the fall after a peak in a reported state: "PILES PAST A PEAK OF
// THEIR AXIAL CURVE, SOFTENING, IN PULL OUT : 5-8 (PEAK 3023.16 KN)".
std::vector<std::string> softeningLines(const PeakPassage& pass);
// A peak passed on the way, and the load level (share of the full load) at which the cap met it.
struct PassedPeak {
    PeakPassage piles;
    double level = 0.0;
};
// After a case's status line: the lines of the peaks passed, and of the one the load steps stopped at
// (when given), on the case status file, with a warning holding them on the results, summary and
// runtime files.
// Piles softening past a peak in the reported state (when given) are named between the two; the group's
// own peak where the steps stopped (when given) after the piles at peaks of their own curves.
void reportPeaks(const std::vector<PassedPeak>& passed, const PeakPassage* stoppedAt,
                 const PeakPassage* softening = nullptr, const PeakPassage* groupStop = nullptr);
// The runtime file's line for a step that starts beyond the dip after a peak.
void peakStartLine(int step);

// ---- Reports of the three-dimensional group solution ---------------------------------------------
// Multipliers in effect, to the results, summary and pile results files.
void grpsolFactorTable();
// Table L: its headings on the summary collection and results files (a case with values at a point puts
// its point tables after them); then the reported cap loads P and displacement u at the origin, to the
// summary collection, results, summary and pile results files; its the number of the last group iteration.
void grpsolTableLHeadings();
void grpsolTableL(const Vec6& P, const Vec6& u, int its);
// The warning of a converged state out of equilibrium, to the results and runtime files: the unbalanced
// load at the origin (the load plus the forces of the piles and the embedded cap on the cap; forces X,
// Y, Z, then moments) and its size as a share of the load, or, when ofLoad is false (a cap without load),
// of the forces the piles carry (unloadedCapReference).
void grpsolImbalanceWarning(const Vec6& unbalanced, double share, bool ofLoad);
// The embedded cap's passive resistance: the magnitudes of its Y and Z forces and their position.
void grpsolPassiveTable(double Hy, double Hz, double position);
// The Table M headings of the results and summary reports before the final results pass (the summary
// collection file takes its own once the case status is known, after the note of a case that did not
// complete).
void grpsolTableM();
// Iteration log: the complete stiffness K of iteration it, then the vectors of the iteration.
void grpsolLogStiffness(int it, const Mat6& K);
void grpsolLogVectors(const Vec6& du, const Vec6& R, const Vec6& dU, const Vec6& u, const Vec6& P, const Vec6& F);
// The equivalent stiffness print matrix K (by columns) on the equivalent stiffness scratch file.
void grpsolEqvMatrix(const Mat6& K);

}  // namespace kaldo
