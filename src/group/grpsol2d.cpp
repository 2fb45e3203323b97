// The plane group solution: equilibrium of the rigid cap with all piles of a plane model for one load
// case or combination, by load steps and Newton iteration on the cap displacement at the origin
// (vertical X, horizontal Y, rotation about Z).
//
// It follows the three-dimensional solution step for step (load levels, halving of a failed step, the
// shortening of a Newton step that leaves the cap further out of balance, the failure reasons and their
// case status lines, the partial-load result, the final results pass and the equilibrium check). What
// the plane does its own way: the stiffness is the central difference of six further force vectors, the
// 3 x 3 system is solved by its cofactors, and the convergence floors are fixed. An embedded cap's passive
// resistance (CAPOPT 1) is added to every force vector, so the stiffness holds its derivative as well.
#include <algorithm>
#include <cmath>
#include <string>

#include "capstiff/capstiff.h"
#include "group/balance.h"
#include "group/soilcross.h"
#include "group/capconverge.h"
#include "group/group.h"
#include "group/pathstep.h"
#include "group/peakstep.h"
#include "group/point.h"
#include "group/stepsearch.h"
#include "io/format.h"
#include "io/units.h"
#include "model/blocks.h"
#include "model/vectors.h"
#include "pile/pile.h"
#include "report/report.h"
#include "services/colwrite.h"
#include "services/host.h"
#include "services/linalg.h"
#include "services/status.h"
#include "services/ucv.h"
#include "services/unitno.h"
#include "services/warning.h"

namespace kaldo {
namespace {

using io::A;
using io::E;
using io::F;
using io::I;
using io::X;

io::Unit& U(int n) { return io::unit(n); }

const double NEAR_ONE = 1e-14;
const double FLOOR = static_cast<double>(1e-10f);  // increments this small have settled
const double SINGULAR = static_cast<double>(1e-14f);
const double GIVE_UP_LEVEL = static_cast<double>(1.1f);
const double ROT_STEP = static_cast<double>(1e-8f);
using group::EQUILIBRIUM_SHARE;


using V3 = std::array<double, 3>;
using M3 = std::array<double, 9>;  // by columns

double translationStep() { return CTLIN.UNITS == 2 ? static_cast<double>(2.54e-7f) : static_cast<double>(1e-5f); }

// The difference step of one component of the cap displacement: the step of its kind, but no longer
// than a hundredth of the component's movement, and at least a thousand-millionth of the step (1e-14
// in, the smallest deflection the p-y curves tell from zero, YMIN; 2.54e-16 m; 1e-17 rad); a component
// that has not moved at all (the first iteration, a sway that symmetry holds at zero) takes a millionth
// of the step, across the jump of an embedded cap's passive force at zero sway, whose difference over
// the least step would swamp the stiffness. The stiffness is then the slope of the forces where the cap
// is. A soil curve with a vertical tangent at zero deflection (cube-root soft clay, quarter-power stiff
// clay, at the ground surface) makes a pile's lateral head force rise like a root of its head's sideways
// movement (on quarter-power clay like its 0.44th power): the forces have a cusp wherever a pile's head
// stands sideways still, and their slope there is unbounded. A difference that reaches across such a
// cusp finds the forces far softer than they are where the cap is: a cap of vertical piles under a
// vertical load keeps a sway of round-off (1e-14 in), which a difference over 1e-5 in took as hundreds of
// times softer than it is, and the sway cycled about zero between 1e-10 and 1e-6 in with forces of 10
// to 100 lb (a load of 1,650 lb on eleven pinned piles stopped at half); seven pinned piles in
// quarter-power stiff clay balance 5.5 lb at a sway of 7e-15 in, below YMIN, where the curves are
// straight and a difference over a millionth of the step found them 180 times softer. Under a battered
// pile the cusp does not lie along the cap's own components: the pile's head stands sideways still
// where the cap's settlement and sway cancel across its batter. A tiny load on fixed battered piles in
// stiff clay balances within 1e-8 in of such a point, while the cap moves 3.5e-6 in; differences over
// a hundredth of the cap's own movement reached across the cusp, the stiffness came out lopsided (its
// coupling terms three times apart) with the wrong sign of the sway's step, and the cap cycled through
// residuals of up to a quarter of the load (one such case stopped at 58.75 %, another ended with no
// convergence on the cap). Each pile is therefore differenced over steps of its own (STIFF2D): the
// movement of a component is the least of its own movement and how far the component moves before the
// pile's head stands sideways still (pileMovements). One step for all piles would not do: a step small
// enough for the pile at its cusp is lost in the closure of a pile that moves a thousand times more
// (its forces known to a thousandth of its deflection), and the stiffness came out as noise. The
// embedded cap's piles read the cap's own horizontal movement and take the cap's passive force with
// them, so they are differenced together, each component over the least of its piles' movements. A
// component that moves by a hundred steps or more takes the step as before.
constexpr double STEP_SHARE_OF_MOVEMENT = 1e-2;
constexpr double SMALLEST_STEP_SHARE = 1e-9;
constexpr double STEP_SHARE_AT_REST = 1e-6;
double differenceStep(double step, double movement) {
    const double least = (movement != 0.0 ? SMALLEST_STEP_SHARE : STEP_SHARE_AT_REST) * step;
    return std::min(step, std::max(STEP_SHARE_OF_MOVEMENT * std::fabs(movement), least));
}

// The movement of each component of the cap displacement u for the difference steps of the pile whose
// matrix is A: the component's own size, and no more than |y / (dy/du_j)|, y the pile's sideways head
// movement in its own axes (the second row of the transpose of A times u) relative to the soil at the
// head, ys (0 in still soil): in moving soil the cusp stands where the head rides with the soil. A
// component that does not move the pile's head sideways keeps its own size.
V3 pileMovements(const Mat3& A, const V3& u, double ys) {
    V3 movement{std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])};
    const double y = std::fabs(A[3] * u[0] + A[4] * u[1] + A[5] * u[2] - ys);
    for (std::size_t j = 0; j < 3; ++j) {
        const double rate = std::fabs(A[3 + j]);
        if (rate > 0.0) movement[j] = std::min(movement[j], y / rate);
    }
    return movement;
}

// Whether the increment du that brought the cap to u carried some pile's head sideways through zero
// (relative to the soil at the head in moving soil), or back to less than a quarter of where it stood: on a soil curve with a vertical tangent at zero
// deflection the pile's forces have a cusp there, and what the stiffness told of them before the
// increment does not hold beyond it (the rule the piles' own iteration takes for a node, at the heads).
// A tiny load on plane rows of fixed battered pipes on stiff clay balances where the cap settles along
// the batter of one row, whose heads stand sideways still within 1e-13 in: an increment of 7e-13 in
// from an iterate 0.07 % off the load left the forces 2.3 % off.
bool reachesCusp(const V3& u, const V3& du) {
    for (int p = 1; p <= PILE.NPILES; ++p) {
        const Mat3 A = planePileMatrix(p);
        const double y = A[3] * u[0] + A[4] * u[1] + A[5] * u[2] - group::soilAtPlaneHead(p);
        const double dy = A[3] * du[0] + A[4] * du[1] + A[5] * du[2];
        const double before = y - dy;
        if (dy != 0.0 && (before * y <= 0.0 || 16.0 * y * y < before * before)) return true;
    }
    return false;
}

void norms(const V3& v, double& t, double& r) {
    t = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    r = std::fabs(v[2]);
}
void maxima(const V3& v, double& t, double& r) {
    t = std::max(std::fabs(v[0]), std::fabs(v[1]));
    r = std::fabs(v[2]);
}

void caseStatus(const std::string& text) { U(CASESTAT_UNIT).line() << text; }

// The lever arm by which moments at the origin compare with forces: the farthest pile head, and at
// least the largest pile diameter.
double groupLever() {
    double lever = 0.0;
    for (int p = 1; p <= PILE.NPILES; ++p)
        lever = std::max({lever, std::hypot(PILE.HEADXW(p), PILE.HEADYW(p)), groupPileDiameter(PILE.PSETNO(p))});
    return lever;
}

double loadSize(const V3& v, double lever) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] / (lever * lever));
}

struct Progress {
    int kind;
    int step = 0;
    bool shortForm() const {
        const bool flex = CTLPAR.KMODE >= 1 && CTLPAR.KMODE <= 10;
        return !flex || RUNPOINT.NPOINT == 1 || RUNPOINT.IPOINT == RUNPOINT.NPOINT;
    }
    void iteration(double tcur, int it) const {
        const int n = kind == 1 ? LCBDEF.NCOMB : LCDEF.NLC;
        const std::string first = std::string(kind == 1 ? "- ANALYSIS FOR LOAD COMB " : "- ANALYSIS FOR LOAD CASE ") +
                                  io::fmtI(3, RUNPOINT.CURCASE) + "/" + io::fmtI(3, n) + " (" +
                                  io::fmtI(2, RUNTIME.RUNTHRPEAK) + "/" + io::fmtI(2, RUNTIME.RUNTHRMAX) + " proc.)";
        std::string second;
        if (shortForm())
            second = " STEP:" + io::fmtI(5, step) + " TCUR:" + io::fmtF(10, 4, tcur);
        else if (EQSEST.EQSACT == 1)
            second = " POINT:" + io::fmtI(3, RUNPOINT.IPOINT) + "/" + io::fmtI(3, RUNPOINT.ILOOP) +
                     " STEP:" + io::fmtI(5, step) + " TCUR:" + io::fmtF(9, 3, tcur);
        else
            second = " DOF:" + io::fmtI(3, RUNPOINT.IPOINT) + "/" + io::fmtI(3, RUNPOINT.ILOOP) +
                     " STEP:" + io::fmtI(5, step) + " TCUR:" + io::fmtF(10, 4, tcur);
        progressText({first, second + " ITERATION:" + io::fmtI(5, it), ""});
    }
};

void clearWarningCounts() {
    RUNSTATE.RUNWARNBEAR = 0;
    RUNSTATE.RUNWARNPULL = 0;
    RUNSTATE.RUNWARNTORS = 0;
    clearPileFailures();
}

// The bearing and pull-out warnings of the last force evaluation, then 3 lines per counted record
// copied from the warning scratch file. True when there was anything to copy.
bool copyWarnings() {
    const int bear = RUNSTATE.RUNWARNBEAR.load(), pull = RUNSTATE.RUNWARNPULL.load();
    struct Kind {
        int count;
        const char* text;
        const char* line2;
        const char* line3;
    };
    const Kind kinds[] = {
        {bear, "SOME PILES, MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
         "MAXIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE"},
        {pull, "SOME PILES, MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
         "MINIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE"},
    };
    bool any = false;
    for (const Kind& k : kinds) {
        if (k.count <= 0) continue;
        any = true;
        // Through the warning records: the warnings of a state not reported are set aside with them.
        writeRecordTo({RESULTS_UNIT}, {"", "     ** WARNING **  " + std::string(k.text), std::string(20, ' ') + k.line2,
                                       std::string(20, ' ') + k.line3});
        writeRecordTo({RUNTIME_UNIT}, {"", "     ** WARNING **  " + std::string(k.text)});
    }
    if (!any) return false;
    io::Unit& w = U(AXWARN_UNIT);
    if (w.open(namesPath(REC_AXWARN), io::Mode::Read)) {
        std::string line;
        for (const Kind& k : kinds) {
            for (int n = 0; n < 3 * k.count; ++n) {
                if (!w.nextLine(line)) break;
                writeRecordWhole({line});
            }
        }
        w.close();
    }
    return true;
}

// Clears the current results of the piles before the final results pass (a pile that fails there
// stores nothing and must not show an earlier case's values).
void clearCurrentResults() { clearPileTables(RESCUR.RESCURTOP, RESCUR.RESCURLLP, PILE.NPILES); }

// ---- Reports ------------------------------------------------------------------------------------

void row3(int unit, int blanks, int w, int d, const V3& v) {
    io::Unit& u = U(unit);
    WCOLBLNK(u, blanks);
    for (double x : v) WCOLREAL(u, w, d, x);
    WCOLEOL(u);
}

V3 kips(const V3& v) { return {UCVKIPDIV(v[0]), UCVKIPDIV(v[1]), UCVKIPDIV(v[2])}; }

// The cap load and displacement at the origin of the results and summary files.
void originTables(int unit, const V3& P, const V3& u) {
    io::Unit& o = U(unit);
    const UnitLabels& b = LABELS;
    o.blankLines(2);
    o.line() << X{5} << "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *";
    o.endLine();
    o.line() << X{13} << "VERT. LOAD," << A(4, b.LBLRFORCE4) << X{4} << "HORI. LOAD," << A(4, b.LBLRFORCE4) << X{4}
             << "MOMENT," << A(3, b.LBLRFORCE) << "-" << A(2, b.LBLLEN);
    row3(unit, 10, 18, 5, kips(P));
    o.blankLines(2);
    o.line() << X{5} << "* DISPLACEMENT OF GROUPED PILE " << "FOUNDATION AT ORIGIN *";
    o.endLine();
    o.line() << X{16} << "VERTICAL," << A(2, b.LBLLEN) << X{6} << "HORIZONTAL," << A(2, b.LBLLEN) << X{5} << "ROTATION,"
             << "RAD";
    row3(unit, 10, 18, 5, u);
}

// The heading of Table L on the results file; a case with values at a point puts its point tables after
// it.
void tableLHeading() {
    io::Unit& r = U(RESULTS_UNIT);
    r.blankLines(3);
    r.line() << X{5} << "* TABLE L *   COMPUTATION ON PILE CAP";
}

void tableL(const V3& P, const V3& u, int its) {
    io::Unit& r = U(RESULTS_UNIT);
    originTables(RESULTS_UNIT, P, u);
    r.blankLines(2);
    r.line() << X{10} << "NUMBER OF ITERATIONS = " << I(3, its);
    io::Unit& t = U(RUNTIME_UNIT);
    t.endLine();
    t.line() << X{10} << "NUMBER OF GLOBAL ITERATIONS = " << I(4, its);
    t.endLine();

    const UnitLabels& b = LABELS;
    io::Unit& sc = U(SUMCOLL_UNIT);
    sc.endLine();
    sc.line() << X{5} << "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *";
    sc.line() << X{8} << X{3} << "LOAD X," << A(3, b.LBLRFORCE) << X{2} << X{3} << "LOAD Y," << A(3, b.LBLRFORCE)
              << X{2} << X{1} << " MOM Z," << A(3, b.LBLRFORCE) << "-" << A(2, b.LBLLEN);
    row3(SUMCOLL_UNIT, 7, 15, 5, kips(P));
    sc.endLine();
    sc.line() << X{5} << "* DISPLACEMENT OF GROUPED PILE " << "FOUNDATION AT ORIGIN *";
    sc.line() << X{8} << X{4} << "DISP X," << A(2, b.LBLLEN) << X{2} << X{4} << "DISP Y," << A(2, b.LBLLEN) << X{2}
              << X{3} << " ROT Z," << "RAD";
    row3(SUMCOLL_UNIT, 7, 15, 5, u);
    if (EQSEST.EQSDOF >= 1 && EQSEST.EQSDOF <= 3) EQSEST.EQSDCMP = u[static_cast<std::size_t>(EQSEST.EQSDOF - 1)];

    io::Unit& s = U(SUMMARY_UNIT);
    s.blankLines(3);
    s.line() << X{5} << "* TABLE L *   COMPUTATION ON PILE CAP";
    originTables(SUMMARY_UNIT, P, u);

    io::Unit& p = U(PILERES_UNIT);
    p.line() << X{5} << "* TABLE L *   COMPUTATION ON PILE CAP";
    p.line() << "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *";
    for (double x : P) {
        WCOLREAL(p, 18, 8, x);
        WCOLBLNK(p, 5);
    }
    WCOLEOL(p);
    p.line() << "* DISPLACEMENT OF PILE CAP AT ORIGIN *";
    for (double x : u) {
        WCOLREAL(p, 18, 8, x);
        WCOLBLNK(p, 5);
    }
    WCOLEOL(p);
}

// The multipliers of the plane rows, to the results, summary and pile results files.
void factorTable() {
    const bool given = CTLIN.KGRPRF == 3 || CTLIN.KGRPRF == 4;
    for (int unit : {RESULTS_UNIT, SUMMARY_UNIT}) {
        io::Unit& o = U(unit);
        o.endLine();
        o.line() << X{7} << "REDUCTION FACTORS FOR CLOSELY-SPACED PILE" << X{1} << "GROUPS";
        if (given) {
            o.line() << X{7} << "USING A PREDEFINED MOVEMENT" << X{7} << "                                 ";
        } else {
            o.line() << X{7} << "ESTIMATED USING MOVEMENT IN" << X{1} << "THE DIRECTION OF PILE CAP DISPLACEMENTS";
            o.line() << X{7} << "                                 ";
        }
        o.line() << X{7} << "     GROUP NO     P-FACTOR     Y-FACTOR        ";
        o.endLine();
    }
    U(PILERES_UNIT).line() << X{7} << "*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*";
    for (int i = 1; i <= PILE.NPILES; ++i) {
        for (int unit : {RESULTS_UNIT, SUMMARY_UNIT}) {
            io::Unit& o = U(unit);
            WCOLBLNK(o, 12);
            WCOLINT(o, 5, i);
            WCOLBLNK(o, 5);
            WCOLREAL(o, 12, 4, PILEFAC.PMUL(i));
            WCOLBLNK(o, 1);
            WCOLREAL(o, 12, 4, PILEFAC.YMUL(i));
            WCOLEOL(o);
        }
        io::Unit& o = U(PILERES_UNIT);
        WCOLINT(o, 10, i);
        WCOLBLNK(o, 4);
        WCOLREAL(o, 18, 8, PILEFAC.PMUL(i));
        WCOLBLNK(o, 4);
        WCOLREAL(o, 18, 8, PILEFAC.YMUL(i));
        WCOLEOL(o);
    }
}

void imbalanceWarning(const V3& unbalanced, double share, bool ofLoad) {
    const UnitLabels& b = LABELS;
    for (int unit : {RESULTS_UNIT, RUNTIME_UNIT}) {
        io::Unit& o = U(unit);
        o.endLine();
        o.line() << X{5} << "** WARNING **  " << "THE PILE FORCES DO NOT BALANCE THE LOAD ON THE CAP";
        o.part() << X{20} << "UNBALANCED FORCES  X, Y, " << A(3, b.LBLRFORCE) << X{3};
        WCOLREAL(o, 13, 5, UCVKIPDIV(unbalanced[0]));
        WCOLREAL(o, 13, 5, UCVKIPDIV(unbalanced[1]));
        WCOLEOL(o);
        o.part() << X{20} << "UNBALANCED MOMENT  Z,    " << A(3, b.LBLRFORCE) << "-" << A(2, b.LBLLEN);
        WCOLREAL(o, 13, 5, UCVKIPDIV(unbalanced[2]));
        WCOLEOL(o);
        o.line() << X{20} << "THE UNBALANCE IS " << F{8, 2, 100.0 * share}
                 << (ofLoad ? " % OF THE LOAD" : " % OF THE FORCES IN THE PILES");
        o.endLine();
    }
    U(RUNTIME_UNIT).flush();
}

// The embedded cap's passive resistance: its horizontal force Hs (signed as the cap's force on the soil)
// and the position xp of its resultant, to the results and summary files (unless KPRINT < 0) and the
// pile results file.
void passiveTable(double Hs, double xp) {
    const UnitLabels& b = LABELS;
    if (CTLPAR.KPRINT >= 0) {
        for (int unit : {RESULTS_UNIT, SUMMARY_UNIT}) {
            io::Unit& o = U(unit);
            o.blankLines(2);
            o.line() << X{5} << "* PASSIVE RESISTANCE IN PILE CAP *";
            o.endLine();
            o.line() << X{5} << X{9} << "HORI. LOAD," << A(3, b.LBLRFORCE) << X{6} << "POSITION," << A(3, b.LBLCOORDL)
                     << X{6} << "EQ. DIAM," << A(3, b.LBLCOORD);
            row3(unit, 10, 18, 5, {UCVKIPDIV(Hs), UCVD12(xp), UCVD12(CAPIN.CAPWZ)});
        }
    }
    io::Unit& p = U(PILERES_UNIT);
    p.line() << "* PASSIVE RESISTANCE IN PILE CAP *";
    WCOLREAL(p, 18, 8, Hs);
    WCOLBLNK(p, 5);
    WCOLREAL(p, 18, 8, xp);
    WCOLEOL(p);
}

void logStiffness(int it, const M3& K) {
    io::Unit& o = U(ITERLOG_UNIT);
    { o.free(); }
    { o.free() << it; }
    for (int i = 0; i < 3; ++i) {
        auto l = o.line();
        l << "SS  " << I(1, i + 1);
        for (int j = 0; j < 3; ++j) l << E{18, 10, K[static_cast<std::size_t>(i + 3 * j)]};
    }
}

void logVectors(const V3& du, const V3& R, const V3& dU, const V3& u, const V3& P, const V3& F) {
    io::Unit& o = U(ITERLOG_UNIT);
    const std::pair<const char*, const V3*> lines[] = {
        {"DDV  ", &du}, {"DFV  ", &R}, {"UDV  ", &dU}, {"DV   ", &u}, {"FV   ", &P}, {"RV   ", &F}};
    for (const auto& [label, v] : lines) {
        auto l = o.line();
        l << label;
        for (double x : *v) l << E{18, 10, x};
    }
}

enum class StepEnd { Converged, Failed, Abandoned };

// The movement of pile p's head along the pile for the plane cap displacement u (the first component of
// the head displacement in the pile's axes).
double planeAxialMovement(int p, const V3& u) {
    const Mat3 A = planePileMatrix(p);
    return A[0] * u[0] + A[1] * u[1] + A[2] * u[2];
}

// One solution of the plane cap on its piles.
class PlaneCapSolution {
public:
    PlaneCapSolution(int kind, int& status, const Vec6& P, const Vec6& PSP, const Vec6& USP, const Vec6& RSP,
                     const Flags6& KDOF)
        : status(status), pointCase(kind == 0 && givenAtPoint()), PSP(PSP), USP(USP), RSP(RSP), KDOF(KDOF),
          prog{kind} {
        for (std::size_t i = 0; i < 3; ++i) P0[i] = P[i];
    }

    void startSolution() {
        U(RUNTIME_UNIT).endLine();
        U(RUNTIME_UNIT).line() << "     GLOBAL ITERATIONS";
        U(RUNTIME_UNIT).flush();
        RUNSTATE.RUNSOLVST = SOLVER_OK;
        clearPastCurveTries();
        PYMODE.PYPRTMODE = 0;
        SMOV.SMFACT = 1.0;
    }
    bool levelsRemain() const { return dtcur <= 1.0 && tcur <= 1.0; }
    void startStep() {
        ++prog.step;
        SMOV.SMFACT = tcur;
        U(RUNTIME_UNIT).line() << X{5} << "STEP " << I(5, prog.step) << ", TCUR " << F{10, 4, tcur} << ", DTCUR "
                               << F{10, 4, dtcur};
        U(RUNTIME_UNIT).flush();
        du.fill(0.0);
        dU.fill(0.0);
        bordered.startStep();
        reason = SOLVER_OK;
        it = 0;
        if (CTLIN.CAPOPT == 1) PYDRV.GSURFP.fill(0.0);
        // With a point held the cap's unknowns of the bordered system start where the cap does.
        if (path.startStep(u, ustart, tcur - tlast) && pointCase)
            for (std::size_t i = 0; i < 3; ++i) bordered.total[i] = u[i];
        peaks.startStep(u, dU, ustart, [this] { peakStartLine(prog.step); });
    }
    StepEnd iterateToEquilibrium();
    void advanceLevel() {
        clearPastCurveTries();
        peaks.converged(ustart, tlast);
        path.converged(ustart, tcur - tlast);
        ustart = u;
        bordered.stepConverged();
        tlast = tcur;
        tcur += dtcur;
        clamped = tcur > 1.0 && 1.0 - tlast > NEAR_ONE;
        if (clamped) tcur = 1.0;
        lastStepFailed = false;
    }
    // A level whose state lies on the fall of the group's axial response after its peak, where the rise
    // before the peak reaches the load, is tried again from the rise (group/peakstep.h).
    bool cameDownAFall() {
        if (pointCase || !peaks.cameDownAFall(ustart, u, planeAxialMovement)) return false;
        --prog.step;
        u = ustart;
        return true;
    }
    // A level that converged on another branch, past a fold of the load path in moving soil, is refused
    // (group/pathstep.h).
    bool leftThePath() { return path.leftThePath(ustart, u, tcur - tlast, tcur); }
    // A level that failed from where the load path heads in moving soil is tried once more at the same
    // step from the last converged displacement (group/pathstep.h).
    bool triedFromLastLevel() {
        if (!path.fallBack()) return false;
        --prog.step;
        u = ustart;
        bordered.stepFailed();
        return true;
    }
    void retryOrGiveUp();
    // A total-load analysis whose last load tried failed after converged levels keeps the last of them as
    // its partial solution, under the failure's status line.
    bool keepConvergedState(const char* line) {
        if (!keepsConvergedState(prog.step == 1 && lastStepFailed, tlast)) return false;
        failedLine = line;
        return true;
    }
    // A solution that reports its last converged state after the try beyond a dip failed, or after its
    // last load tried failed, names the piles that failed there, before the final results pass analyses
    // them at that state; one that gave up short of its load otherwise names the piles bent past
    // their moment-curvature curves at the last load tried.
    void nameFailedTrial() {
        failedTrial = judgeFailedTrial(peaks.passageFailed() || failedLine != nullptr, tlast < 1.0 - NEAR_ONE);
    }
    void endStepping() {
        if (copyWarnings()) RUNSTATE.RUNSOLVST = SOLVER_WARNINGS;
    }
    const char* failure() const {
        // A try from beyond a dip that fails after converged levels leaves the last of them as the solution.
        if (peaks.passageFailed() && tlast > 0.0) return nullptr;
        if (reason == SOLVER_NO_CLOSURE || reason == SOLVER_AXIAL_FAILURE) return PILES_FAILED;
        if (reason == SOLVER_SINGULAR) return pastCurvesTried() ? PILES_FAILED : CAP_SINGULAR;
        if (prog.step == 1 && lastStepFailed) return CAP_NO_STEP;
        return nullptr;
    }
    // A failed solution reports no results; a flexibility point is recorded as failed, whether or not
    // some levels converged first.
    void failCase(const char* line) {
        caseStatus(estimationPoint() ? estimationFailureLine(line, eqsState) : std::string(line));
        // The piles that failed at the last load tried; a point of a stiffness estimation is one trial of its
        // search, whose failures the estimation reports.
        const PileVerdict failedAt = estimationPoint() ? PileVerdict{} : judgeFailedSolution();
        if (!estimationPoint()) {
            caseStatusVerdict(failedAt);
            peaks.report();
        }
        // A total-load analysis ends its case here: the summary says so under the case's heading.
        if (!flexibilityPoint() && !estimationPoint()) summaryNoResults(line, tlast, failedAt.lines());
        if (flexibilityPoint()) FLEXREC(RUNPOINT.ILOOP, RUNPOINT.IPOINT, true, {}, {});
        if (estimationPoint()) EQSEST.EQSSTATE = EST_FAILED;
        RUNSTATE.RUNPASS = PASS_ITERATING;
    }
    bool flexibilityPoint() const { return RUNPOINT.PKIND == 2; }
    // A flexibility point keeps the displacement and the load of its last converged level.
    void recordFlexibilityPoint() {
        FLEXREC(RUNPOINT.ILOOP, RUNPOINT.IPOINT, false, {tlast * P0[0], tlast * P0[1], tlast * P0[2], 0, 0, 0},
                {u[0], u[1], u[2], 0, 0, 0});
        // A point that reached only part of its level says so, as an ordinary case does.
        caseStatus(tlast < 1.0 - NEAR_ONE
                       ? "    2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * tlast) + " % OF THE TOTAL LOAD"
                       : std::string(COMPLETED));
        RUNSTATE.RUNPASS = PASS_ITERATING;
    }
    // A stiffness-estimation point counts as failed until it is known to have completed; the state it
    // came with decides whether the equivalent-stiffness pass runs.
    bool estimationPoint() const { return EQSEST.EQSACT == 1; }
    void holdEstimationState() {
        eqsState = EQSEST.EQSSTATE;
        if (estimationPoint()) EQSEST.EQSSTATE = EST_FAILED;
    }
    bool estimationPass(Vec6& POUT, Vec6& UOUT);
    void reportLastLevel();
    void warnPartialLoad();
    void finalResultsPass();
    void checkEquilibrium();
    void closeCase();

private:
    static bool givenAtPoint() {
        return RUNPOINT.CURCASE >= 1 && RUNPOINT.CURCASE <= MAXLC && LCSD.SDFLAG(RUNPOINT.CURCASE) > 0;
    }
    bool startIteration();
    bool forces(V3& F, const V3& at, bool warnings);
    bool pilesFailed();
    StepEnd shortenIncrement();
    // The iterate's forces evaluated again at u, with a fresh solver state and warning counts.
    group::Evaluation evaluate();
    // The size of the load the forces Fg leave out of balance at the level's load Pw.
    double imbalance() const;
    enum class Confirmation { Balanced, Unbalanced, Failed, Abandoned };
    Confirmation confirm();
    bool stiffness();
    bool solveIncrement();
    bool solveBordered();
    bool singular();
    void applyIncrement();
    void holdToTheNearSideOfTheSoil(const V3& last);
    bool converged();
    void reportAtPoint();
    void equivalentStiffnessPass();

    int& status;
    // A load case with values given at a point solves the bordered system. Its given loads grow with
    // the load level (PSPs at the current one); its given displacements hold in full at every level.
    const bool pointCase;
    const Vec6 PSP, USP, RSP;
    const Flags6 KDOF;
    Vec6 PSPs{};
    BorderedUnknowns<6> bordered;
    V3 P0{};
    Progress prog;
    V3 u{}, ustart{}, du{}, dU{}, Fg{}, Pw{}, R{};
    M3 K{};
    M3 Kprint{};  // the stiffness as assembled, for the equivalent stiffness print
    int eqsState = EST_ACCEPTED;
    double tcur = CTLPAR.FINC, dtcur = CTLPAR.FINC, tlast = 0.0;
    bool clamped = false, lastStepFailed = false;
    int it = 0;
    int reason = SOLVER_OK;
    double lastImbalance = 0.0;
    // Whether the convergence test took a kind of movement as settled only by an absolute size of its
    // increment (group/capconverge.h), the state the increment reaches then being checked (confirm).
    bool settledOnlyAbsolutely = false;
    // An evaluation set aside (its forces and the piles' warnings), to be put back in place of another.
    struct Kept {
        V3 forces{};
        EvaluationWarnings warnings;
        void take(const V3& F) {
            forces = F;
            warnings.take();
        }
        void putBack(V3& F) const {
            F = forces;
            warnings.putBack();
        }
    };
    // The forces at a state the convergence test accepted and its own balance did not (confirm).
    Kept confirmed;
    bool confirmedHeld = false;
    const double lever = groupLever();
    std::string outcome = COMPLETED;
    // The piles that failed at the last load tried, beyond the converged state the solution reports.
    PileVerdict failedTrial;
    // The status line of a failure at the last load tried beyond the converged state the solution
    // reports as its partial solution (null when the stepping ended otherwise).
    const char* failedLine = nullptr;
    // The embedded cap's passive resistance at the last iterate: its horizontal force and position.
    double capHs = 0.0, capPos = 0.0;
    // Peaks of the piles' axial response passed on the way (group/peakstep.h).
    group::PeakStepping<V3> peaks{CTLPAR.FINC};
    // The load path in moving soil: where each level starts (group/pathstep.h).
    group::PathStepping<V3> path;
};

// The embedded cap's passive resistance in the plane, from the cap-level values that the force evaluation
// at the displacement at has just left: the diagram's resultant H along the horizontal and its moment,
// in the sign of the plane force vector (the forces the cap puts on piles and soil), growing with the
// sense of the horizontal movement (a movement of exactly 0 counts as positive). Hs and xp receive the
// force and the resultant's position for the table.
V3 planePassiveForce(const V3& at, double& Hs, double& xp) {
    capPassiveMeans();
    const PassiveDiagram d = passiveDiagram(PYMODE.CAPGMEAN, PYMODE.CAPPMEAN, CAPIN.CAPTX, PILE.HEADXW(PILE.NPILES));
    const double s = at[1] < 0.0 ? -1.0 : 1.0;
    Hs = s * d.force;
    xp = d.position;
    return {0.0, s * d.force, -s * d.moment};
}

bool PlaneCapSolution::startIteration() {
    ++it;
    RUNSTATE.RUNSOLVST = SOLVER_OK;
    clearWarningCounts();
    prog.iteration(tcur, it);
    if (stopRequested()) {
        status = ST_STOPPED;
        return false;
    }
    return true;
}

// The forces that the cap puts on the piles at the displacement at; with warnings the piles' axial
// warnings of this evaluation go to the warning scratch file. False on a fault that ends the solution.
bool PlaneCapSolution::forces(V3& F, const V3& at, bool warnings) {
    const Vec6 U6{at[0], at[1], at[2], 0.0, 0.0, 0.0};
    Vec6 F6{};
    // The piles' user p-y curves read the cap-level reaction at the cap's own horizontal movement.
    const bool passive = CTLIN.CAPOPT == 1;
    if (passive) PYMODE.CAPHDISP = std::fabs(at[1]);
    if (warnings) {
        io::Unit& w = U(AXWARN_UNIT);
        w.open(namesPath(REC_AXWARN), io::Mode::Write);
        RUNSTATE.RUNWARNPRT = 1;
        FVEC2D(F6, U6, status);
        w.close();
        RUNSTATE.RUNWARNPRT = 0;
    } else {
        FVEC2D(F6, U6, status);
    }
    F = {F6[0], F6[1], F6[2]};
    if (status != ST_OK) return false;
    // The embedded cap's passive resistance is part of every force vector, so that the stiffness, the
    // shortening of a step and the equilibrium check all see it. The iterate's own evaluation (with
    // warnings) keeps it for the table.
    if (passive) {
        double Hs = 0.0, xp = 0.0;
        const V3 Q = planePassiveForce(at, Hs, xp);
        for (std::size_t i = 0; i < 3; ++i) F[i] += Q[i];
        if (warnings) {
            capHs = Hs;
            capPos = xp;
        }
    }
    return true;
}

bool PlaneCapSolution::pilesFailed() {
    if (!grpsolStepFails(RUNSTATE.RUNSOLVST.load())) return false;
    reason = RUNSTATE.RUNSOLVST.load();
    it = CTLPAR.MAXITG + 1;
    return true;
}

StepEnd PlaneCapSolution::iterateToEquilibrium() {
    confirmedHeld = false;
    for (;;) {
        if (!startIteration()) return StepEnd::Abandoned;
        if (confirmedHeld) {
            // The forces of the state the convergence test accepted and its balance did not: the iteration
            // goes on from them.
            confirmed.putBack(Fg);
            confirmedHeld = false;
        } else {
            if (!forces(Fg, u, true)) return StepEnd::Abandoned;
            if (pilesFailed()) return StepEnd::Failed;
        }
        for (std::size_t i = 0; i < 3; ++i) Pw[i] = tcur * P0[i];
        for (std::size_t i = 0; i < 6; ++i) PSPs[i] = tcur * PSP[i];
        const StepEnd s = shortenIncrement();
        if (s != StepEnd::Converged) return s;
        for (std::size_t i = 0; i < 3; ++i) R[i] = Pw[i] - Fg[i];
        if (!stiffness()) return status == ST_OK ? StepEnd::Failed : StepEnd::Abandoned;
        logStiffness(it, K);
        Kprint = K;
        if (it == 1) symmetricTrialStiffness(K, 3);
        const V3 last = du;
        if (!solveIncrement()) return StepEnd::Failed;
        holdToTheNearSideOfTheSoil(last);
        applyIncrement();
        if (converged()) {
            const Confirmation c = confirm();
            if (c == Confirmation::Balanced) return StepEnd::Converged;
            if (c == Confirmation::Abandoned) return StepEnd::Abandoned;
            if (c == Confirmation::Failed) return StepEnd::Failed;
        }
        // Past a fold of the load path the level has no balance near (group/pathstep.h).
        if (path.noBalanceNear(R, du)) return StepEnd::Failed;
        if (it > CTLPAR.MAXITG) return StepEnd::Failed;
    }
}

// The convergence test judges the increment and the balance of the iterate it started from. Where that
// iterate was more than a tenth of a per cent off, the increment carried a pile's head sideways through
// the cusp of its forces (reachesCusp), or the test took it as settled only by its absolute size
// (group::settledOnlyAbsolutely), the state it accepts is evaluated and held to its own balance
// (group/balance.h): on a soil curve with a vertical tangent at zero deflection the last increment can
// throw a sway past its balance. A state that does not balance goes on iterating from the forces found
// there, which the next iteration takes as its own (with their warnings). Where the iterate
// itself was within a tenth of a per cent of its load, it is the state reached: its forces were
// evaluated and balance, the increment from it passed the convergence test, and only the cusp (or the
// steepness of the forces over an increment that is small only outright) made the forces beyond it
// jump; the cap goes back to it, with its forces and warnings.
PlaneCapSolution::Confirmation PlaneCapSolution::confirm() {
    const double load = loadSize(Pw, lever);
    if (pointCase || !(lever > 0.0) || !group::balanceJudged(CTLPAR.TOLCAP)) return Confirmation::Balanced;
    const bool doubtless = group::settledWithoutDoubt(lastImbalance, load);
    if (doubtless && !reachesCusp(u, du) && !settledOnlyAbsolutely) return Confirmation::Balanced;
    Kept iterate;
    const double iterateHs = capHs, iteratePos = capPos;
    if (doubtless) iterate.take(Fg);
    const group::Evaluation e = evaluate();
    if (e == group::Evaluation::Abandoned) return Confirmation::Abandoned;
    if (e == group::Evaluation::Failed) return Confirmation::Failed;
    if (group::balancedIterate(imbalance(), load, CTLPAR.TOLCAP)) return Confirmation::Balanced;
    if (doubtless) {
        for (std::size_t i = 0; i < 3; ++i) {
            u[i] -= du[i];
            dU[i] -= du[i];
        }
        iterate.putBack(Fg);
        capHs = iterateHs;
        capPos = iteratePos;
        return Confirmation::Balanced;
    }
    confirmed.take(Fg);
    confirmedHeld = true;
    return Confirmation::Unbalanced;
}

group::Evaluation PlaneCapSolution::evaluate() {
    RUNSTATE.RUNSOLVST = SOLVER_OK;
    clearWarningCounts();
    if (!forces(Fg, u, true)) return group::Evaluation::Abandoned;
    if (pilesFailed()) return group::Evaluation::Failed;
    return group::Evaluation::Done;
}

double PlaneCapSolution::imbalance() const {
    V3 r{};
    for (std::size_t i = 0; i < 3; ++i) r[i] = Pw[i] - Fg[i];
    return loadSize(r, lever);
}

// As in three dimensions: a Newton step that leaves the cap further out of balance than the last
// iteration is shortened (group/stepsearch.h).
StepEnd PlaneCapSolution::shortenIncrement() {
    auto measure = [this] { return imbalance(); };
    auto evaluateHere = [this] { return evaluate(); };
    // A point the search comes back to has its forces and warnings put back; the embedded cap's passive
    // resistance keeps the cap-level soil values of the piles' evaluation, and with it the piles are
    // evaluated there again.
    const bool putBack = CTLIN.CAPOPT != 1;
    Kept kept;
    auto keep = [&] {
        if (putBack) kept.take(Fg);
    };
    auto restore = [&] {
        if (!putBack) return evaluate();
        kept.putBack(Fg);
        return group::Evaluation::Done;
    };
    double size = imbalance();
    // A point held in place takes reactions that the imbalance of the loads does not see.
    if (it > 1 && lever > 0.0 && !pointCase) {
        const group::Evaluation e =
            group::shortenStep(u, du, dU, size, lastImbalance, measure, evaluateHere, keep, restore);
        if (e == group::Evaluation::Abandoned) return StepEnd::Abandoned;
        if (e == group::Evaluation::Failed) return StepEnd::Failed;
    }
    lastImbalance = size;
    return StepEnd::Converged;
}

// The stiffness at u by central differences, each pile over its own steps (differenceStep of
// pileMovements); with the embedded cap, of six force vectors about u, each component over the least
// step of its piles, in the order -e1, -e2, -e3, +e1, +e2, +e3, u returning exactly to its value after
// each. False when a pile failed (the step fails) or on a fault.
bool PlaneCapSolution::stiffness() {
    const double kind[3] = {translationStep(), translationStep(), ROT_STEP};
    auto steps = [&](const V3& movement) {
        return Vec3{differenceStep(kind[0], movement[0]), differenceStep(kind[1], movement[1]),
                    differenceStep(kind[2], movement[2])};
    };
    if (CTLIN.CAPOPT != 1) {
        std::vector<Vec3> own(static_cast<std::size_t>(std::max(PILE.NPILES, 0)));
        for (int p = 1; p <= PILE.NPILES; ++p)
            own[static_cast<std::size_t>(p - 1)] = steps(pileMovements(planePileMatrix(p), u, group::soilAtPlaneHead(p)));
        STIFF2D(K, Vec6{u[0], u[1], u[2], 0.0, 0.0, 0.0}, own, status);
        if (status != ST_OK) return false;
        if (grpsolStepFails(RUNSTATE.RUNSOLVST.load())) {
            pilesFailed();
            return false;
        }
        return true;
    }
    V3 movement{std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])};
    for (int p = 1; p <= PILE.NPILES; ++p) {
        const V3 m = pileMovements(planePileMatrix(p), u, group::soilAtPlaneHead(p));
        for (std::size_t j = 0; j < 3; ++j) movement[j] = std::min(movement[j], m[j]);
    }
    const Vec3 d = steps(movement);
    V3 minus[3]{}, plus[3]{};
    for (int sign : {-1, 1}) {
        for (std::size_t j = 0; j < 3; ++j) {
            V3 at = u;
            at[j] += sign * d[j];
            if (!forces(sign < 0 ? minus[j] : plus[j], at, false)) return false;
            if (grpsolStepFails(RUNSTATE.RUNSOLVST.load())) {
                pilesFailed();
                return false;
            }
        }
    }
    for (std::size_t j = 0; j < 3; ++j)
        for (std::size_t i = 0; i < 3; ++i) K[i + 3 * j] = (plus[j][i] - minus[j][i]) * 0.5 / d[j];
    return true;
}

// A singular system fails the step with its warning.
bool PlaneCapSolution::singular() {
    grpsolWarnSingular(Kprint, 3);
    reason = SOLVER_SINGULAR;
    return false;
}

// The increment of a case with values at a point: the bordered 6 x 6 system, whose first three
// unknowns are the cap's increment.
bool PlaneCapSolution::solveBordered() {
    if (it == 1) limitCoupling(K, 3);
    Mat6 A{};
    MIXSYS2D(A, K, RSP, KDOF);
    grpsol2dLogBordered(A);
    int flag = 0;
    GJINV3(A, 6, 6, flag);
    if (flag != 0) return singular();
    MIXRES2D(bordered.b, bordered.g, R, Fg, USP, u, RSP, KDOF);
    MATV6N(bordered.x, A, bordered.b, 1);
    for (std::size_t i = 0; i < 3; ++i) du[i] = bordered.x[i];
    return true;
}

// In moving soil an increment that would carry a pile head through the soil to beyond a quarter of
// where it stood, or that swings the heads back along the way the step's last increment carried them,
// is shortened (group/soilcross.h), and with a point held the whole bordered step with it.
void PlaneCapSolution::holdToTheNearSideOfTheSoil(const V3& last) {
    const double share = std::min(group::shareNotCrossingTheSoil(u, du), group::shareNotSwingingBack(last, du));
    if (!(share < 1.0)) return;
    for (double& d : du) d *= share;
    if (pointCase)
        for (double& x : bordered.x) x *= share;
}

void PlaneCapSolution::applyIncrement() {
    for (std::size_t i = 0; i < 3; ++i) {
        u[i] += du[i];
        dU[i] += du[i];
    }
    if (pointCase) {
        bordered.addIncrement();
        grpsol2dLogPointVectors(bordered.x, bordered.b, bordered.step, bordered.total, bordered.g);
    } else {
        logVectors(du, R, dU, u, Pw, Fg);
    }
}

// The increment by the cofactors of K. A determinant of at most 1e-14 is a singular stiffness, and so is
// one that leaves the cap a motion it does not resist, judged against the stiffness's own scale as in three
// dimensions: a row of pinned piles in one line lets the cap turn about the row, the vertical movement
// going with the turn, and the differences leave a determinant far above 1e-14 there.
bool PlaneCapSolution::solveIncrement() {
    if (pointCase) return solveBordered();
    if (capStiffnessSingular(K, 3, DIFFERENCE_SINGULAR_SHARE) || capTurnsFreely(K, 3, lever, DIFFERENCE_SINGULAR_SHARE))
        return singular();
    auto k = [&](int i, int j) { return K[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; };
    const double c11 = k(2, 2) * k(3, 3) - k(2, 3) * k(3, 2);
    const double c12 = k(2, 3) * k(3, 1) - k(2, 1) * k(3, 3);
    const double c13 = k(2, 1) * k(3, 2) - k(2, 2) * k(3, 1);
    const double det = k(1, 1) * c11 + k(1, 2) * c12 + k(1, 3) * c13;
    if (!(std::fabs(det) > SINGULAR)) return singular();
    // The inverse is the adjugate (the transposed cofactors) over the determinant.
    const double c21 = k(1, 3) * k(3, 2) - k(1, 2) * k(3, 3);
    const double c22 = k(1, 1) * k(3, 3) - k(1, 3) * k(3, 1);
    const double c23 = k(1, 2) * k(3, 1) - k(1, 1) * k(3, 2);
    const double c31 = k(1, 2) * k(2, 3) - k(1, 3) * k(2, 2);
    const double c32 = k(1, 3) * k(2, 1) - k(1, 1) * k(2, 3);
    const double c33 = k(1, 1) * k(2, 2) - k(1, 2) * k(2, 1);
    du[0] = (c11 * R[0] + c21 * R[1] + c31 * R[2]) / det;
    du[1] = (c12 * R[0] + c22 * R[1] + c32 * R[2]) / det;
    du[2] = (c13 * R[0] + c23 * R[1] + c33 * R[2]) / det;
    return true;
}

bool PlaneCapSolution::converged() {
    double incD, incR, totD, totR, maxD, maxR;
    norms(du, incD, incR);
    norms(dU, totD, totR);
    maxima(du, maxD, maxR);
    const double errD = totD != 0.0 ? incD / totD : incD;
    const double errR = totR != 0.0 ? incR / totR : incR;
    io::Unit& t = U(RUNTIME_UNIT);
    t.line() << X{5} << "ITERATION " << I(4, it);
    t.line() << X{5} << "          " << X{4} << "- ErrDsp " << E{13, 5, errD} << ", IncDsp " << E{13, 5, incD}
             << ", TotDsp " << E{13, 5, totD};
    t.line() << X{5} << "          " << X{4} << "- ErrRot " << E{13, 5, errR} << ", IncRot " << E{13, 5, incR}
             << ", TotRot " << E{13, 5, totR};
    const bool alt = CTLPAR.KALTTOL == 1;
    if (alt) t.line() << X{5} << "          " << X{4} << "- MaxDsp " << E{13, 5, maxD} << ", MaxRot " << E{13, 5, maxR};
    t.flush();
    if (it <= 1) return false;
    const group::KindsSettled cross =
        group::settledAgainstEachOther(CTLPAR.TOLCAP, incD, incR, totD, totR, lever);
    const bool resolved = group::settledAtPileResolution(
        it, incD, incR, lever, pileClosureTolerance(totD + totR * lever, CTLPAR.TOLPIL));
    const bool ownD = CTLPAR.TOLCAP >= errD || (alt && CTLPAR.TOLDEFA >= maxD) || cross.translations;
    const bool ownR = CTLPAR.TOLCAP >= errR || (alt && CTLPAR.TOLROTA >= maxR) || cross.rotations;
    const bool okD = ownD || FLOOR >= incD || FLOOR >= totD || resolved;
    const bool okR = ownR || FLOOR >= incR || FLOOR >= totR || resolved;
    settledOnlyAbsolutely = group::settledOnlyAbsolutely(ownD, ownR);
    // As in three dimensions, a state that has run off is never accepted.
    // Nor is an iterate out of balance (group/balance.h); a point held in place takes reactions that
    // the imbalance of the loads does not see.
    const bool judged = !pointCase && lever > 0.0;
    const double load = loadSize(Pw, lever);
    const bool ranOff = judged && group::ranOff(lastImbalance, load);
    const bool balanced = !judged || group::balancedIterate(lastImbalance, load, CTLPAR.TOLCAP);
    return okD && okR && !ranOff && balanced;
}

void PlaneCapSolution::retryOrGiveUp() {
    const bool fromBeyondDip = peaks.failed(!lastStepFailed, dtcur);
    const double failedLevel = tcur;
    dtcur = 0.5 * (clamped ? tcur - tlast : dtcur);
    clamped = false;
    u = ustart;
    bordered.stepFailed();
    if (fromBeyondDip || CTLPAR.FINCMIN > dtcur) {
        // Piles at a peak of their axial response may have states beyond the dip (as in three dimensions).
        if (!fromBeyondDip && !pointCase &&
            peaks.tryPassing(ustart, tlast, failedLevel, tcur, dtcur, planeAxialMovement)) {
            --prog.step;
            lastStepFailed = true;
            return;
        }
        // A level refused for a fold of the path is told as the fold where the case ends.
        const std::string text = path.foldsAt(tlast) ? std::string() : grpsolGiveUpText(reason);
        if (!text.empty()) {
            for (int unit : {RESULTS_UNIT, RUNTIME_UNIT}) grpsolWarningLines(unit, text);
            U(RUNTIME_UNIT).flush();
        }
        tcur = GIVE_UP_LEVEL;
    } else {
        --prog.step;
        tcur -= dtcur;
    }
    lastStepFailed = true;
}

// A stiffness-estimation point hands its converged load and displacement to the estimation and takes
// back its state. A point still under estimation ends here, with the equivalent-stiffness pass unless
// the test of its target deflection missed or a solution of the search stopped short of its load; true
// when the point ended.
bool PlaneCapSolution::estimationPass(Vec6& POUT, Vec6& UOUT) {
    POUT.fill(0.0);
    UOUT.fill(0.0);
    for (std::size_t i = 0; i < 3; ++i) {
        POUT[i] = tlast * P0[i];
        UOUT[i] = u[i];
    }
    EQSEST.EQSSTATE = eqsState;
    if (EQSEST.EQSSTATE <= EST_ACCEPTED) return false;
    const int d = EQSEST.EQSDOF;
    std::string line;
    if (targetMissed(d >= 1 && d <= 3 ? u[static_cast<std::size_t>(d - 1)] : 0.0, tlast < 1.0 - NEAR_ONE ? tlast : 1.0,
                     line)) {
        caseStatus(line);
        RUNSTATE.RUNPASS = PASS_ITERATING;
        return true;
    }
    equivalentStiffnessPass();
    return true;
}

// The cap's stiffness matrix heads the scratch file; the piles' secant stiffnesses at the converged
// displacement follow it.
void PlaneCapSolution::equivalentStiffnessPass() {
    io::Unit& q = U(EQSTIFF_UNIT);
    q.line() << X{5} << "* EQV. STIFFNESS MATRIX AT ORIGIN *";
    for (std::size_t i = 0; i < 3; ++i) {
        WCOLBLNK(q, 5);
        for (std::size_t j = 0; j < 3; ++j) WCOLREAL(q, 19, 5, Kprint[i + 3 * j]);
        WCOLEOL(q);
    }
    RUNSTATE.RUNPASS = PASS_STIFFNESS;
    RUNSTATE.RUNSOLVST = SOLVER_OK;
    io::Unit& s = U(PILESCR_UNIT);
    s.open(namesPath(REC_PILESCR), io::Mode::Write);
    forces(Fg, u, false);
    s.close();
    if (status != ST_OK) {
        RUNSTATE.RUNPASS = PASS_ITERATING;
        return;
    }
    ENVCTL.ENVKPRINT = CTLPAR.KPRINT;
    ENVCTL.ENVNPREV = CTLPAR.NPREVRY;
    RUNSTATE.RUNPASS = PASS_ITERATING;
    EQSTF2D();
    caseStatus(estimationCompletedLine());
}

void PlaneCapSolution::reportLastLevel() {
    if (CTLIN.KGRPRF > 0) factorTable();
    SMOV.SMFACT = tlast;
    for (std::size_t i = 0; i < 3; ++i) Pw[i] = tlast * P0[i];
    tableLHeading();
    if (pointCase) reportAtPoint();
    tableL(Pw, u, it);
    envelopeHold();
    CAPENV2D({Pw[0], Pw[1], Pw[2], 0, 0, 0}, {u[0], u[1], u[2], 0, 0, 0});
}

// The load of a case with values at a point is the force copy of the last converged level's last solve:
// what the piles carry, the reactions that hold the point included (the plane's force vector is the
// load itself). Moved to the point with the cap displacement, it makes the point tables; a given force
// stands in the load for its component.
void PlaneCapSolution::reportAtPoint() {
    for (std::size_t i = 0; i < 6; ++i) PSPs[i] = tlast * PSP[i];
    COPY3(std::span<const double, 3>(bordered.gConverged.data(), 3), Pw);
    V3 UP{}, PP{};
    int flag = 0;
    TRPT2D(u, Pw, RSP, UP, PP, PSPs, KDOF, flag);
    std::string M1, M2;
    DOFLBL2D(KDOF, M1, M2);
    if (flag == 1) grpsol2dPointTables(RSP, PP, UP, M1, M2);
}

void PlaneCapSolution::warnPartialLoad() {
    if (tlast >= 1.0 - NEAR_ONE) return;
    for (int unit : {RESULTS_UNIT, SUMMARY_UNIT}) {
        io::Unit& r = U(unit);
        r.endLine();
        r.line() << X{5} << "** WARNING **  " << "  KALDO COULD NOT GET SOLUTION FOR 100% OF THE LOAD";
        r.line() << X{5} << "               " << "  RESULTS ARE FOR " << F{8, 2, 100.0 * tlast} << "% OF THE TOTAL LOAD";
        r.endLine();
    }
    outcome = "    2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * tlast) + " % OF THE TOTAL LOAD";
}

// The piles' results and envelopes at the converged displacement; a pile may fail there for the first
// time, which fails the case with its warning.
void PlaneCapSolution::finalResultsPass() {
    RUNSTATE.RUNPASS = PASS_RESULTS;
    if (CTLIN.CAPOPT == 1) passiveTable(capHs, capPos);
    if (CTLPAR.KPRINT > 0) {
        for (int unit : {RESULTS_UNIT, SUMMARY_UNIT}) {
            U(unit).blankLines(3);
            U(unit).line() << X{5} << "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE";
        }
    }
    clearCurrentResults();
    RUNSTATE.RUNSOLVST = SOLVER_OK;
    clearPileFailures();
    io::Unit& s = U(PILESCR_UNIT);
    s.open(namesPath(REC_PILESCR), io::Mode::Write);
    forces(Fg, u, false);
    s.close();
    const int finalState = RUNSTATE.RUNSOLVST.load();
    if (!grpsolStepFails(finalState)) return;
    for (int unit : {RESULTS_UNIT, RUNTIME_UNIT}) {
        io::Unit& w = U(unit);
        w.blankLines(2);
        w.line() << X{5} << "** WARNING **  " << grpsolGiveUpText(finalState);
        w.line() << X{20} << "IN THE FINAL RESULTS PASS: THE PILE RESULTS ARE INCOMPLETE";
        w.endLine();
    }
    U(RUNTIME_UNIT).flush();
    outcome = PILES_FAILED;
}

// The forces the piles carry at the converged displacement against the load of the level: a warning above
// EQUILIBRIUM_SHARE, and no completion line beyond the share at which a state is no solution.
void PlaneCapSolution::checkEquilibrium() {
    if (status != ST_OK || outcome == PILES_FAILED || !(lever > 0.0) || pointCase) return;
    V3 unbalanced{};
    for (std::size_t i = 0; i < 3; ++i) unbalanced[i] = Pw[i] - Fg[i];
    double reference = loadSize(Pw, lever);
    const bool ofLoad = reference > 0.0;
    if (!ofLoad) {
        for (int p = 1; p <= PILE.NPILES; ++p)
            reference += loadSize({RESCUR.RESCURTOP(p, 4), RESCUR.RESCURTOP(p, 5), RESCUR.RESCURTOP(p, 6)}, lever);
        reference = unloadedCapReference(reference);
    }
    if (!(reference > 0.0)) return;
    const double share = loadSize(unbalanced, lever) / reference;
    if (!(share <= EQUILIBRIUM_SHARE)) imbalanceWarning(unbalanced, share, ofLoad);
    if (group::unbalanced(share)) outcome = CAP_NO_STEP;
}

void PlaneCapSolution::closeCase() {
    if (status != ST_OK) {
        RUNSTATE.RUNPASS = PASS_ITERATING;
        return;
    }
    // Piles that failed in the reported state, or a cap that ran off, take the completion from the case.
    const PileVerdict verdict = judgeReportedState(u, 3);
    const ReportedEnd end = reportedEnd(outcome, verdict, failedLine, failedTrial);
    peaks.reportAt(u, planeAxialMovement);
    path.reportFold();
    reportedAnalysisEnds(end.line, end.lines, false, end.stateCode);
    ENVCTL.ENVKPRINT = CTLPAR.KPRINT;
    ENVCTL.ENVNPREV = CTLPAR.NPREVRY;
    try {
        ENVEWR2D(0, 0);
    } catch (...) {
        RUNSTATE.RUNPASS = PASS_ITERATING;
        throw;
    }
    RUNSTATE.RUNPASS = PASS_ITERATING;
}

}  // namespace

void GRPSOL2D(int kind, int& work, int& status, Vec6& POUT, Vec6& UOUT, Vec6& P, Vec6& PSP, Vec6& USP,
              Vec6& RSP, Flags6& KDOF) {
    work = CTLIN.KPYOP;
    CTLIN.KPYOP = 0;
    RUNSTATE.RUNPASS = PASS_ITERATING;
    clearWarningCounts();
    RUNSTATE.RUNWARNPRT = 0;
    // Branches of the plane solution that this version does not have yet.

    PlaneCapSolution cap{kind, status, P, PSP, USP, RSP, KDOF};
    cap.startSolution();
    while (cap.levelsRemain()) {
        cap.startStep();
        // What a level met is the result's unless the level is retried with a smaller step.
        WarningHold met;
        const StepEnd end = cap.iterateToEquilibrium();
        if (end == StepEnd::Abandoned) {
            RUNSTATE.RUNPASS = PASS_ITERATING;
            return;
        }
        if (end == StepEnd::Converged && cap.cameDownAFall()) {
            met.setAside(RETRIED_STEP);
        } else if (end == StepEnd::Converged && !cap.leftThePath()) {
            cap.advanceLevel();
        } else if (cap.triedFromLastLevel()) {
            met.setAside(RETRIED_STEP);
        } else {
            cap.retryOrGiveUp();
            if (cap.levelsRemain()) met.setAside(RETRIED_STEP);
        }
    }
    cap.endStepping();
    cap.holdEstimationState();
    if (const char* line = cap.failure(); line != nullptr && !cap.keepConvergedState(line)) {
        cap.failCase(line);
        return;
    }
    if (cap.flexibilityPoint()) {
        cap.recordFlexibilityPoint();
        return;
    }
    if (cap.estimationPoint() && cap.estimationPass(POUT, UOUT)) return;
    cap.nameFailedTrial();
    cap.reportLastLevel();
    cap.warnPartialLoad();
    cap.finalResultsPass();
    cap.checkEquilibrium();
    cap.closeCase();
}

}  // namespace kaldo
