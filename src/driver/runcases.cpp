// The analysis driver: every load case, then every combination. For each it writes the headings,
// honours the skip flag, copies the run parameters, assembles the loads at the cap origin and on the
// pile nodes, and solves the group once per analysis point: once for an ordinary case, per load
// increment of every degree of freedom and once for the total load in the cap-flexibility mode, per
// level (and per iteration towards a target deflection) and once for the total load in the stiffness
// estimation. Between cases it reports progress and times and polls the stop request.
#include <cmath>
#include <string>

#include "capstiff/capstiff.h"
#include "driver/curvefile.h"
#include "driver/driver.h"
#include "group/group.h"
#include "io/clock.h"
#include "io/units.h"
#include "loads/loads.h"
#include "model/blocks.h"
#include "model/vectors.h"
#include "pile/pile.h"
#include "report/report.h"
#include "services/host.h"
#include "services/status.h"
#include "services/timerep.h"
#include "services/unitno.h"
#include "services/warning.h"
#include "soil/lateral/lateral.h"

namespace kaldo {

namespace {

using io::F;
using io::G;
using io::I;
using io::X;

io::Unit& U(int n) { return io::unit(n); }

// The driver's own state for one case: the loads handed to the solver and what it hands back.
struct CaseState {
    int ndof = 6;
    bool plane = false;
    Vec6 base{};           // assembled load at the origin (plane: moment Z moved to place 3)
    Vec6 point{};          // load of the current solution
    SpecPoint given{};     // values given at a point, as handed to the solver
    Vec6 dispCopy{};       // copy of the given displacements, restored at every total-load point
    Flags6 kdofCopy{};
    Vec6 pout{}, uout{};  // loads at the origin and cap displacement of the last solution
    Mat6 stiffness{};
    int unit12open = 0;  // 1 while the second flexibility scratch file is open
    int work = 0;
    bool firstPair = false;  // the estimation's first solution carried its load and gave the first pair
};

// Solver layout of an assembled load: a plane run passes force X, force Y and moment Z in places 1 to 3.
void toSolverLayout(CaseState& cs, const Vec6& assembled) {
    cs.base = assembled;
    if (cs.plane) cs.base[2] = assembled[5];
}

// The load of load case c at the origin as the solver takes it: its concentrated loads, or the values
// given at a point, plus what the caller's step adds (the axial parts of the distributed loads lumped at
// the heads at a total-load point). The given displacements are kept for every later point.
void takeCaseLoad(CaseState& cs, const Vec6& load) {
    toSolverLayout(cs, load);
    if (cs.plane) {
        cs.given.disps[2] = cs.given.disps[5];
        cs.given.kdof[2] = cs.given.kdof[5];
    }
    cs.dispCopy = cs.given.disps;
    cs.kdofCopy = cs.given.kdof;
}

// The concentrated loads of load case c at the origin, or the values given at a point.
Vec6 caseLoad(CaseState& cs, int c) {
    Vec6 load{};
    EQLOADC(c, load);
    if (LCSD.SDFLAG(c) == 1) SPECDOF(c, load, cs.given);
    return load;
}

// Assembles the load of load case c at the origin. The distributed loads are assembled by the caller.
void assembleCase(CaseState& cs, int c) { takeCaseLoad(cs, caseLoad(cs, c)); }

// The total-load point of a case: the case's loads reassembled, with the distributed loads at the nodes
// and their axial parts lumped at the heads; the point's load and given displacements start from them.
void assembleTotalLoad(CaseState& cs, int c) {
    Vec6 load = caseLoad(cs, c);
    DLCASE(c);
    DLAXHEAD(load);
    takeCaseLoad(cs, load);
    cs.point = cs.base;
    cs.given.disps = cs.dispCopy;
    cs.given.kdof = cs.kdofCopy;
}

void closeUnit12(CaseState& cs) {
    if (cs.unit12open) U(FLEX2_UNIT).close();
    cs.unit12open = 0;
}

// One group solution of load case c (kind 0). The equivalent stiffness scratch file is opened anew
// before and closed after it. Returns false when the solution failed or the host asked to stop.
bool solveCase(CaseState& cs, int c, int& status) {
    io::Unit& eq = U(EQSTIFF_UNIT);
    openListedFile(EQSTIFF_UNIT, REC_EQSTIFF, io::Mode::Write);
    eq.line() << "LOAD CASE : " << I(5, c);
    status = ST_OK;
    if (cs.plane) {
        GRPSOL2D(0, cs.work, status, cs.pout, cs.uout, cs.point, cs.given.loads, cs.given.disps, cs.given.coords,
                 cs.given.kdof);
        U(RUNTIME_UNIT).flush();
    } else {
        GRPSOL(0, cs.work, status, cs.pout, cs.uout, cs.point, cs.given.loads, cs.given.disps, cs.given.coords,
               cs.given.kdof);
    }
    eq.close();
    if (status == ST_OK) return true;
    closeUnit12(cs);
    U(STIFFLOG_UNIT).close();
    return false;
}

void totalLoadLines(bool afterPoints) {
    if (afterPoints) {
        U(RUNTIME_UNIT).endLine();
        U(RUNTIME_UNIT).line() << X{5} << "ANALYSIS DUE TO TOTAL LOAD";
        U(RUNTIME_UNIT).flush();
    }
    for (int u : {RESULTS_UNIT, SUMMARY_UNIT}) {
        if (!afterPoints) break;
        U(u).endLine();
        U(u).line() << X{5} << "* ANALYSIS DUE TO TOTAL LOAD *";
        U(u).endLine();
    }
}

void caseStatusTotalLoad() { U(CASESTAT_UNIT).line() << X{6} << "ANALYSIS DUE TO TOTAL LOAD"; }

// Degree-of-freedom points of a cap-flexibility case: the load is zero but for component d, which
// steps through the case's levels times the total load's component d.
bool flexibilityPoint(CaseState& cs, int c, int d, int& status) {
    DLCLEAR();
    const int increments = LCCNT(c, 3);
    RUNPOINT.PKIND = 2;
    int skip = 0;
    FLEXDOFHD(RUNPOINT.PKIND, d, CTLIN.ANTYPE, increments, cs.ndof, cs.base, skip);
    if (skip == 1) return true;
    openListedFile(FLEX2_UNIT, REC_FLEX2, io::Mode::Write);
    cs.unit12open = 1;
    for (int i = 1; i <= increments; ++i) {
        RUNPOINT.ILOOP = i;
        cs.point.fill(0.0);
        cs.point[d - 1] = RUNPOINT.FSDC(i) * cs.base[d - 1];
        U(RUNTIME_UNIT).line() << X{5} << "DOF : " << I(5, d) << " POINT : " << I(5, i);
        U(RUNTIME_UNIT).flush();
        U(CASESTAT_UNIT).line() << X{6} << "DOF : " << I(5, d) << " POINT : " << I(5, i);
        if (!solveCase(cs, c, status)) return false;
    }
    // The table of the point; for a total-load point the table routine has nothing to do, so it is called
    // for the degree-of-freedom points only.
    FLEXTAB(RUNPOINT.PKIND, d, increments, CTLIN.ANTYPE, cs.ndof, cs.unit12open);
    return true;
}

// The load of a stiffness-estimation solution: the prepared load with every component, or only the
// controlled one, times factor f.
Vec6 scaled(const Vec6& load, double f, int single, int d) {
    Vec6 out = load;
    if (single == 0) {
        for (double& v : out) v *= f;
    } else if (d >= 1 && d <= 6) {
        out[d - 1] *= f;
    }
    return out;
}

// A load factor as the case status, runtime and iteration log lines show it: F12.5 for an ordinary
// factor, and in exponent form (1PE12.4) where F12.5 would print asterisks (1e5 and more, room kept for
// the sign) or keep fewer than three of its digits (below 0.01), so that every factor reads back.
std::string factorText(double f) {
    const double a = std::fabs(f);
    if (f == 0.0 || (a >= 0.01 && a < 1.0e5)) return io::fmtF(12, 5, f);
    return io::fmtE(12, 4, f, 1);
}

// A displacement of the controlled degree of freedom with its unit: the length label for a translation,
// radians for a rotation.
std::string displacementText(double v, bool plane) {
    const int d = EQSEST.EQSDOF;
    const bool rotation = plane ? d == 3 : d >= 4;
    const std::string& length = LABELS.LBLLEN;
    const std::size_t first = length.find_first_not_of(' ');
    const std::string unit = rotation ? std::string("RAD") : length.substr(first == std::string::npos ? 0 : first);
    return io::fmtE(12, 4, v, 1) + " " + unit;
}

// One solution of a stiffness-estimation point is announced: on the target basis its factor (relative
// to the point's level) and its load on the runtime file, and its factor on the iteration log; on every
// basis its factor on the case status file. The count is that of the point's solutions before it (the
// first point's starting solution counts 0, every later point starts from 1).
void solutionLines(const CaseState& cs, bool target) {
    const int count = EQSEST.EQSNH + EQSEST.EQSNX;
    const std::string factor = factorText(EQSEST.EQSFAC);
    if (target) {
        io::Unit& rt = U(RUNTIME_UNIT);
        rt.endLine();
        rt.line() << X{5} << "STIFFNESS ESTIMATION, " << "ITER : " << I(5, count) << " FACTOR : " << factor;
        rt.endLine();
        {
            io::LineOut line = rt.line();
            line << X{5} << "LOAD : ";
            // A plane load is X, Y and the moment about Z (the first three); the rest repeats it.
            const size_t n = cs.plane ? 3 : cs.point.size();
            for (size_t k = 0; k < n; ++k) line << G{13, 5, cs.point[k]};
        }
        rt.flush();
        U(ITERLOG_UNIT).line() << X{5} << "STIFFNESS ESTIMATION, " << "ITER : " << I(5, count) << " FACTOR : "
                               << factor;
        U(ITERLOG_UNIT).flush();
    }
    U(CASESTAT_UNIT).line() << X{6} << "STIFFNESS ESTIMATION, " << "ITER : " << I(5, count) << " FACTOR : " << factor;
}

// A warning of point g on the runtime and results files (two lines).
void pointWarning(int g, const std::string& first, const std::string& second) {
    for (int unit : {RUNTIME_UNIT, RESULTS_UNIT}) {
        U(unit).endLine();
        U(unit).line() << X{5} << "** WARNING **  " << "STIFFNESS ESTIMATION, POINT " << I(4, g) << ": " << first;
        U(unit).line() << X{5} << "               " << second;
    }
    U(RUNTIME_UNIT).flush();
}

// The solutions of a target-deflection point give no load factor that has not been tried: two of them
// at one displacement with nothing to halve between them, or a search closed in on a factor.
void noNewFactor(int g) {
    pointWarning(g, "THE SOLUTIONS GIVE NO NEW LOAD FACTOR (TWO SOLUTIONS GAVE THE SAME DISPLACEMENT,",
                 "OR THE SEARCH CLOSED IN ON ONE FACTOR): THE SEARCH FOR THE TARGET STOPS HERE");
}

// A point whose target was not reached within its tolerance says so on the runtime and results files
// and with its own case status line (code 8), which the host lists: the target, and the closest
// solution (the largest displacement reached, when the target lies beyond what the foundation
// carries) with its factor; b is that solution's pair, 0 when no solution carried its load.
void targetNotReached(int g, int b, bool plane) {
    const EqsEst& e = EQSEST;
    const std::string target = displacementText(e.EQSDTGT, plane);
    std::string first, second, status = "    8 TARGET " + target;
    if (b == 0) {
        first = "THE TARGET " + target + " IS NOT REACHED:";
        second = "NO SOLUTION CARRIED ITS LOAD, THE POINT HAS NO STIFFNESS MATRIX";
        status += " NOT REACHED, NO SOLUTION CARRIED ITS LOAD";
    } else {
        const std::string reached = displacementText(e.EQSHD(b), plane);
        const std::string factor = factorText(e.EQSHF(b));
        if (targetBeyondReach()) {
            first = "THE TARGET " + target + " LIES BEYOND WHAT THE FOUNDATION CARRIED:";
            second = "LARGEST DISPLACEMENT REACHED " + reached + " AT FACTOR " + factor +
                     ", LARGER FACTORS FAILED OR STOPPED SHORT";
            status += " BEYOND REACH, LARGEST DISPLACEMENT " + reached + " AT FACTOR " + factor;
        } else {
            const std::string error =
                e.EQSDTGT != 0.0 ? io::fmtF(10, 2, 100.0 * std::fabs((e.EQSHD(b) - e.EQSDTGT) / e.EQSDTGT)) : "";
            first = "THE TARGET " + target + " IS NOT REACHED WITHIN " + io::fmtF(6, 2, e.EQSTOL) + " %:";
            second = "THE CLOSEST SOLUTION " + reached + " AT FACTOR " + factor + " (ERROR" + error + " %) IS KEPT";
            status += " NOT REACHED, CLOSEST " + reached + " AT FACTOR " + factor + " (ERROR" + error + " %)";
        }
    }
    pointWarning(g, first, second);
    U(CASESTAT_UNIT).line() << status;
}

// A point of the series of load levels whose solution did not carry its whole level says so on the
// runtime and results files and with its own case status line (code 8), which the host lists. A
// solution whose load steps stopped short keeps the matrix of the load they reached (the LOAD line
// of its matrix), which is not the level's; a failed solution leaves the point without a matrix.
void levelNotReached(int g, double level, bool hasMatrix) {
    const std::string asked = factorText(level);
    std::string first = "THE LEVEL " + asked + " IS NOT REACHED:", second;
    std::string status = "    8 LEVEL " + asked + " NOT REACHED, ";
    if (hasMatrix) {
        const double reached = EQSEST.EQSSHORT;
        const std::string share = io::fmtF(8, 2, 100.0 * reached);
        const std::string factor = factorText(level * reached);
        first += " THE LOAD STEPS STOPPED AT" + share + " % OF ITS LOAD (FACTOR" + factor + ")";
        second = "THE STIFFNESS MATRIX BELOW IS THAT OF THE LOAD REACHED, NOT OF THE LEVEL";
        status += "SOLUTION AT" + share + " % OF ITS LOAD (FACTOR" + factor + "), MATRIX OF THAT LOAD";
    } else {
        first += " ITS SOLUTION FAILED";
        second = "THE POINT HAS NO STIFFNESS MATRIX";
        status += "THE SOLUTION FAILED, NO STIFFNESS MATRIX";
    }
    pointWarning(g, first, second);
    U(CASESTAT_UNIT).line() << status;
}

// The solution just made joins the point's record: its factor among those that failed or stopped short,
// or its pair (displacement, factor) in the history, the first pair of the case also kept for the later
// points.
void recordSolution(CaseState& cs) {
    EqsEst& e = EQSEST;
    if (e.EQSSTATE == EST_FAILED) {
        e.EQSXF(++e.EQSNX) = e.EQSFAC;
        return;
    }
    if (e.EQSNH == 0 && !cs.firstPair) {
        e.EQSD1 = e.EQSDCMP;
        e.EQSF1 = e.EQSFAC;
        cs.firstPair = true;
    }
    ++e.EQSNH;
    e.EQSHD(e.EQSNH) = e.EQSDCMP;
    e.EQSHF(e.EQSNH) = e.EQSFAC;
}

// The search of a target-deflection point: solutions at factors from TGTFACT, each tested against the
// target, until one lies within the tolerance or the allowed solutions are spent (or no new factor is
// left). A point not reached is solved once more at its closest solution for its stiffness matrix, and
// flagged. Returns false when the run must end; hasMatrix tells whether the point has its matrix.
bool targetSearch(CaseState& cs, int c, int g, int iterations, const Vec6& prepared, int d, int& status,
                  bool& hasMatrix) {
    EqsEst& e = EQSEST;
    hasMatrix = false;
    for (int k = 1; k <= iterations; ++k) {
        // The record keeps at most EQSHIST of either kind; the input allows no more solutions than that.
        if (e.EQSNH >= EQSHIST || e.EQSNX >= EQSHIST) break;
        RUNPOINT.ILOOP = k;
        if (e.EQSNH == 1 && e.EQSNX == 0) {
            e.EQSFAC = 1.0;
            e.EQSFLAT = 0;
        } else {
            TGTFACT();
        }
        if (e.EQSFLAT == 1) {
            noNewFactor(g);
            break;
        }
        cs.point = scaled(prepared, e.EQSFAC, e.EQSSINGLE, d);
        solutionLines(cs, true);
        e.EQSSTATE = EST_TEST;
        // A trial's warnings are the point's only when the point keeps that trial.
        WarningHold met;
        if (!solveCase(cs, c, status)) return false;
        if (e.EQSSTATE == EST_ACCEPTED) {
            hasMatrix = true;
            return true;
        }
        met.setAside(SEARCH_TRIAL);
        recordSolution(cs);
    }
    const int b = closestPair();
    if (b != 0) {
        RUNPOINT.ILOOP = RUNPOINT.ILOOP + 1;
        e.EQSFAC = e.EQSHF(b);
        cs.point = scaled(prepared, e.EQSFAC, e.EQSSINGLE, d);
        solutionLines(cs, true);
        e.EQSSTATE = EST_LAST;
        if (!solveCase(cs, c, status)) return false;
        hasMatrix = e.EQSSTATE != EST_FAILED;
    }
    targetNotReached(g, b, cs.plane);
    return true;
}

// One level point of a stiffness estimation: one solution on the total-load basis; on the
// target-deflection basis the search for the load factor that gives the target displacement.
bool stiffnessPoint(CaseState& cs, int c, int levels, int basis, int axial, int& status) {
    const int g = RUNPOINT.IPOINT;
    const Arr<double, 1, MAXFSD>& v = RUNPOINT.FSDC;
    if (g == 1) {
        EQSEST.EQSACT = 0;
        CAPSTFHDR(basis, CTLIN.ANTYPE);
        cs.firstPair = false;
    }
    EQSEST.EQSACT = 1;
    int iterations = 1;
    EQSEST.EQSTOL = 1.0;
    if (basis == 1) {
        iterations = static_cast<int>(v(levels + 10));
        EQSEST.EQSTOL = v(levels + 9);
    }
    // Every later point starts from the case's first pair, when its solution carried its load (on the
    // total-load basis the pair is not used, and the count only numbers the point's line).
    EQSEST.EQSNX = 0;
    EQSEST.EQSNH = 0;
    EQSEST.EQSSEEN = 0;
    EQSEST.EQSSIDE = 0;
    EQSEST.EQSKEEPF = 0.0;
    EQSEST.EQSKEEPW = 1.0;
    if (g > 1 && (basis != 1 || cs.firstPair)) {
        EQSEST.EQSNH = 1;
        EQSEST.EQSHD(1) = EQSEST.EQSD1;
        EQSEST.EQSHF(1) = EQSEST.EQSF1;
    }
    int d = static_cast<int>(v(levels + 2));
    if (cs.plane && d == 6) d = 3;
    EQSEST.EQSDOF = d;
    EQSEST.EQSSINGLE = basis == 0 ? 0 : static_cast<int>(v(levels + 12));
    const double f = v(g);
    // A plane run's rotation takes its target from the slot the input echo shows for it (the sixth).
    EQSEST.EQSDTGT = d > 0 ? v(levels + 2 + targetSlot(d, cs.plane)) * f : 0.0;
    EQSEST.EQSFAC = f;
    const Vec6 prepared = scaled(cs.base, f, EQSEST.EQSSINGLE, d);

    io::Unit& rt = U(RUNTIME_UNIT);
    rt.endLine();
    rt.line() << X{5} << "STIFFNESS ESTIMATION, " << "POINT : " << I(4, g) << "/" << I(4, RUNPOINT.NPOINT - 1)
              << " FACTOR : " << factorText(f);
    rt.flush();
    U(CASESTAT_UNIT).line() << X{6} << "STIFFNESS ESTIMATION, " << "POINT : " << I(4, g) << "/"
                            << I(4, RUNPOINT.NPOINT - 1) << " FACTOR : " << factorText(f);
    U(RESULTS_UNIT).endLine();
    U(RESULTS_UNIT).line() << X{4} << "   N:" << I(5, g) << "  FACTOR :" << io::fmtFOrE(10, 4, f);

    bool hasMatrix = false;
    if (basis == 1) {
        if (!targetSearch(cs, c, g, iterations, prepared, d, status, hasMatrix)) return false;
    } else {
        RUNPOINT.ILOOP = 1;
        cs.point = prepared;
        solutionLines(cs, false);
        EQSEST.EQSSTATE = EST_LEVEL;
        EQSEST.EQSSHORT = 0.0;
        if (!solveCase(cs, c, status)) return false;
        hasMatrix = EQSEST.EQSSTATE != EST_FAILED;
        if (!hasMatrix || EQSEST.EQSSHORT > 0.0) levelNotReached(g, f, hasMatrix);
    }

    // A point with its solution gives the equivalent stiffness matrix at the origin; one without a
    // marker line.
    if (!hasMatrix) {
        U(PILERES_UNIT).line() << X{4} << "   -1" << "   N:" << I(5, g) << "  FACTOR :" << io::fmtFOrE(10, 4, v(g));
        return true;
    }
    openListedFile(EQSTIFF_UNIT, REC_EQSTIFF, io::Mode::ReadCreate);
    EQSTIFRD();
    U(EQSTIFF_UNIT).close();
    U(CAPTRACE_UNIT).line() << X{5} << "POINT=" << I(5, g);
    CAPTSTF(status, axial, levels, g, v(g), cs.pout, cs.uout, cs.stiffness);
    return status == ST_OK;
}

// Only a stiffness-estimation point sets the estimation's state: every case and combination starts
// without one, so nothing of an earlier estimation reaches an ordinary analysis.
void clearEstimation() {
    EQSEST.EQSACT = 0;
    EQSEST.EQSSTATE = EST_ACCEPTED;
    EQSEST.EQSDOF = 0;
    EQSEST.EQSDTGT = 0.0;
    EQSEST.EQSFLAT = 0;
    EQSEST.EQSSHORT = 0.0;
}

// Progress at the start or the end of a case or combination.
void progress(const char* what, int n, int count, const char* when) {
    std::string line = std::string(what) + io::fmtI(3, n) + "/" + io::fmtI(3, count) + when;
    progressText({line, "", ""});
}

// A stop request between cases (ST_STOPPED), or a file of the run that could not be written (a full
// disk: ST_WRITEFAIL); the files the loop holds open are closed.
bool stopped(CaseState& cs, int& status, bool duringCases) {
    if (!writeFailureStops(status)) {
        if (!stopRequested()) return false;
        status = ST_STOPPED;
    }
    if (duringCases) U(STIFFLOG_UNIT).close();
    closeUnit12(cs);
    return true;
}

// Time of the case or combination that finished: the wall clock is read once for both uses.
void caseTime() {
    const double elapsed = io::wallClock() - RUNTIME.RUNT0;
    RUNTIME.RUNTCASE = elapsed - RUNTIME.RUNTMARK;
    TIMEREP2();
    RUNTIME.RUNTMARK = elapsed;
    RUNTIME.RUNTPAR = RUNTIME.RUNTSER = RUNTIME.RUNTPRT = 0.0;
}

void banner(const char* title) {
    U(SUMCOLL_UNIT).blankLines(2);
    U(SUMCOLL_UNIT).line() << X{17} << "*****" << X{5} << title << X{5} << "*****";
    for (int u : {RESULTS_UNIT, SUMMARY_UNIT}) {
        U(u).blankLines(4);
        U(u).line() << X{17} << "*****" << X{5} << title << X{5} << "*****";
    }
    for (int u : {PILERES_UNIT, CASESTAT_UNIT}) U(u).line() << title;
    ENVCTL.ENVSERIES = 1;
    ENVCTL.NENVOUT = 0;
    if (CTLIN.ANTYPE == 2)
        ENVRST2D();
    else
        ENVRESET();
}

void skipLines(const char* note) {
    for (int u : {RESULTS_UNIT, SUMMARY_UNIT, RUNTIME_UNIT}) U(u).line() << X{5} << note;
    U(CASESTAT_UNIT).line() << "       ANALYSIS TO NOT RUN   ";
    U(CASESTAT_UNIT).line() << "     9 ANALYSIS NOT PERFORMED";
}

// The heading of a load case or combination on the reports and the runtime file: its number, its name
// and, for a case, its load type (not on the runtime file). label is "LOAD CASE" or "LOAD COMB.",
// nameLabel "CASE NAME" or "COMB. NAME".
void analysisHeading(const char* label, const char* nameLabel, int n, const std::string& name,
                     const std::string* type) {
    for (int u : {RESULTS_UNIT, SUMMARY_UNIT, RUNTIME_UNIT}) {
        U(u).blankLines(3);
        U(u).line() << X{5} << label << " : " << I(5, n);
        U(u).line() << X{5} << nameLabel << " : " << io::A(80, name);
        if (type != nullptr && u != RUNTIME_UNIT) U(u).line() << X{5} << "LOAD TYPE : " << *type;
    }
    U(RUNTIME_UNIT).flush();
    for (int u : {PILERES_UNIT, CASESTAT_UNIT}) U(u).line() << label << " : " << I(5, n);
}

// The analysis points of load case c: its run parameters, the stiffness values of a flexibility or
// stiffness-estimation case, the loads at the origin and the distributed loads at the nodes (an
// ordinary case only). Returns the number of load levels of the case's stiffness values.
int prepareCasePoints(CaseState& cs, int c) {
    CTLPARCASE(c);
    const int nfsd = LCCNT(c, 3);
    RUNPOINT.NFSDC = nfsd;
    const int levels = nfsd <= 12 ? nfsd : nfsd - 12;
    // The case's stiffness values; in the short form (12 or fewer) the control values count as zero,
    // so no earlier case's values may remain in the slots after them.
    if (CTLPAR.KMODE <= 0) {
        RUNPOINT.NPOINT = 1;
    } else {
        for (int k = 1; k <= MAXFSD; ++k) RUNPOINT.FSDC(k) = k <= nfsd ? FSDDAT.FSDV(c, k) : 0.0;
        RUNPOINT.NPOINT = CTLPAR.KMODE <= 10 ? cs.ndof + 1 : levels + 1;
    }

    assembleCase(cs, c);
    if (CTLPAR.KMODE <= 0)
        DLCASE(c);
    else
        DLCLEAR();
    return levels;
}

// A cap-flexibility case announces itself and opens the first flexibility scratch file for its rows.
void startFlexibility() {
    for (int u : {RESULTS_UNIT, SUMMARY_UNIT}) {
        U(u).blankLines(2);
        U(u).line() << X{5} << "* PILE CAP FLEXIBILITY ESTIMATION *";
    }
    for (int u : {PILERES_UNIT, RUNTIME_UNIT}) U(u).line() << X{5} << "* PILE CAP FLEXIBILITY ESTIMATION *";
    U(RUNTIME_UNIT).flush();
    openListedFile(FLEX1_UNIT, REC_FLEX1, io::Mode::Write);
}

// Analysis point ip of a cap-flexibility case (or of an ordinary case, whose only point is the total
// load): a degree-of-freedom point, or the total load after the cap stiffness of the points.
bool flexibilityCasePoint(CaseState& cs, int c, int ip, int nfsd, int& status) {
    const bool total = ip == RUNPOINT.NPOINT;
    if (RUNPOINT.NPOINT > 1 && total) FLEXSTIF(LCOPT(c, 3), LCOPT(c, 4), nfsd, cs.ndof, 6, RUNPOINT.FSDC);
    if (!total) return flexibilityPoint(cs, c, ip, status);
    RUNPOINT.PKIND = 0;
    RUNPOINT.ILOOP = 1;
    assembleTotalLoad(cs, c);
    totalLoadLines(ip > 1);
    if (ip > 1) {
        U(ITERLOG_UNIT).line() << X{5} << "ANALYSIS DUE TO TOTAL LOAD";
        U(ITERLOG_UNIT).flush();
    }
    caseStatusTotalLoad();
    return solveCase(cs, c, status);
}

// Analysis point ip of a stiffness-estimation case: a load level or target deflection, or the total
// load after them.
bool estimationCasePoint(CaseState& cs, int c, int ip, int levels, int basis, int axial, int& status) {
    RUNPOINT.PKIND = 0;
    assembleTotalLoad(cs, c);
    if (ip != RUNPOINT.NPOINT) return stiffnessPoint(cs, c, levels, basis, axial, status);
    EQSEST.EQSACT = 0;
    RUNPOINT.ILOOP = 1;
    // The runtime file, the results and the summary are told once.
    totalLoadLines(true);
    caseStatusTotalLoad();
    return solveCase(cs, c, status);
}

// One load case: heading, its analysis points in order, the closing lines and its time. Returns false
// when the run must end (status set).
bool runCase(CaseState& cs, int c, int& status) {
    const int nlc = LCDEF.NLC;
    RUNPOINT.CURCASE = c;
    progress("- ANALYSIS FOR LOAD CASE ", c, nlc, " STARTED");
    if (stopped(cs, status, true)) return false;
    RUNPOINT.CURCOMB = 0;
    CTLPAR.KMODE = 0;
    clearEstimation();
    if (c == 1) banner("LOAD CASES RESULTS ");

    const std::string type = LOADTYPE(LCOPT(c, 1));
    analysisHeading("LOAD CASE", "CASE NAME", c, LCDEF.LCNAME(c), &type);
    if (LCCNT(c, 8) == 1) {
        skipLines("NOTE: LOAD CASE WILL NOT BE ANALYZED");
        return true;
    }

    U(SUMCOLL_UNIT).endLine();
    U(SUMCOLL_UNIT).line() << X{5} << "LOAD CASE : " << I(5, c);
    U(ITERLOG_UNIT).line() << "LOAD CASE : " << I(5, c);
    const int levels = prepareCasePoints(cs, c);
    if (RUNPOINT.NPOINT > 1 && CTLPAR.KMODE <= 10) startFlexibility();
    const int basis = static_cast<int>(RUNPOINT.FSDC(levels + 1));
    int axial = 0;
    if (CTLPAR.KMODE >= 11) {
        axial = RUNPOINT.FSDC(levels + 11) > 0.0 ? 1 : 0;
        U(CAPTRACE_UNIT).line() << X{5} << "LOAD CASE=" << I(5, c) << X{5} << "NPOINTS=" << I(5, RUNPOINT.NPOINT - 1);
    }

    for (int ip = 1; ip <= RUNPOINT.NPOINT; ++ip) {
        RUNPOINT.IPOINT = ip;
        const bool carried = CTLPAR.KMODE <= 10 ? flexibilityCasePoint(cs, c, ip, LCCNT(c, 3), status)
                                                : estimationCasePoint(cs, c, ip, levels, basis, axial, status);
        if (!carried) return false;
    }

    progress("- ANALYSIS FOR LOAD CASE ", c, nlc, " FINISHED");
    U(RUNTIME_UNIT).line() << "     ANALYSIS FOR LOAD CASE " << I(3, c) << "/" << I(3, nlc) << " FINISHED";
    U(RUNTIME_UNIT).endLine();
    U(RUNTIME_UNIT).flush();
    caseTime();
    return !stopped(cs, status, true);
}

// One load combination: always one analysis under its total load.
bool runCombination(CaseState& cs, int b, int& status) {
    const int ncomb = LCBDEF.NCOMB;
    RUNPOINT.CURCASE = b;
    RUNPOINT.CURCOMB = b;
    progress("- ANALYSIS FOR LOAD COMB. ", b, ncomb, " STARTED");
    if (stopped(cs, status, false)) return false;
    CTLPAR.KMODE = 0;
    clearEstimation();
    if (b == 1) banner("LOAD COMBINATIONS RESULTS ");
    analysisHeading("LOAD COMB.", "COMB. NAME", b, LCBDEF.LCBNAME(b), nullptr);
    if (LCBCNT(b, 6) == 1) {
        skipLines("NOTE: LOAD COMB WILL NOT BE ANALYZED");
        return true;
    }

    U(SUMCOLL_UNIT).endLine();
    U(SUMCOLL_UNIT).line() << X{5} << "LOAD COMB : " << I(5, b);
    CTLPARCOMB(b);
    RUNPOINT.NPOINT = 1;
    RUNPOINT.IPOINT = 1;
    RUNPOINT.ILOOP = 1;
    RUNPOINT.PKIND = 0;
    // Combinations never use values given at a point.
    cs.given = SpecPoint{};
    Vec6 load;
    EQLOADM(b, load);
    DLCOMB(b);
    DLAXHEAD(load);
    toSolverLayout(cs, load);
    cs.point = cs.base;
    caseStatusTotalLoad();
    status = ST_OK;
    if (cs.plane)
        GRPSOL2D(1, cs.work, status, cs.pout, cs.uout, cs.point, cs.given.loads, cs.given.disps, cs.given.coords,
                 cs.given.kdof);
    else
        GRPSOL(1, cs.work, status, cs.pout, cs.uout, cs.point, cs.given.loads, cs.given.disps, cs.given.coords,
               cs.given.kdof);
    if (status != ST_OK) return false;

    progress("- ANALYSIS FOR LOAD COMB. ", b, ncomb, " FINISHED");
    U(RUNTIME_UNIT).line() << "     ANALYSIS FOR LOAD COMB. " << I(3, b) << "/" << I(3, ncomb) << " FINISHED";
    U(RUNTIME_UNIT).endLine();
    U(RUNTIME_UNIT).flush();
    caseTime();
    return !stopped(cs, status, false);
}

void writeEnvelopes(int kind) {
    for (int env : {1, 2}) {
        if (CTLIN.ANTYPE == 2)
            ENVEWR2D(kind, env);
        else
            ENVEWR(kind, env);
    }
}

}  // namespace

void RUNCASES(int kpyop, int& status) {
    // Values every pile would otherwise write on its own thread (increment lengths, the layer sentinel)
    // are set once here, and the piles' store of their p-y constants is sized to the group.
    prepareNodeTables();
    prepareSpringConstants(PILE.NPILES + 1);
    prepareKeptDerivatives(PILE.NPILES + 1);
    CaseState cs;
    cs.plane = CTLIN.ANTYPE == 2;
    cs.ndof = cs.plane ? 3 : 6;

    U(RUNTIME_UNIT).blankLines(3);
    U(RUNTIME_UNIT).line() << X{5} << "COMPUTATION IS PROCEEDING......";
    for (int u : {RESULTS_UNIT, SUMMARY_UNIT}) {
        U(u).blankLines(4);
        U(u).line() << X{17} << "*****" << X{5} << "COMPUTATION RESULTS" << X{5} << "*****";
        U(u).blankLines(3);
        U(u).line() << X{5} << CTLIN.TITLE;
    }
    U(PILERES_UNIT).line() << "** COMPUTATION RESULTS **";
    U(PILERES_UNIT).line() << CTLIN.TITLE;
    U(CASESTAT_UNIT).line() << "COMPUTATION RESULTS";
    U(CASESTAT_UNIT).line() << CTLIN.TITLE;
    ENVCTL.ENVSERIES = 0;
    openListedFile(STIFFLOG_UNIT, REC_STIFFLOG, io::Mode::Write);

    for (int c = 1; c <= LCDEF.NLC; ++c)
        if (!runCase(cs, c, status)) return;
    U(STIFFLOG_UNIT).close();
    if (OPTENV.ENVLC >= 1) writeEnvelopes(1);

    for (int b = 1; b <= LCBDEF.NCOMB; ++b)
        if (!runCombination(cs, b, status)) return;
    if (OPTENV.ENVCB >= 1) {
        // Without combinations there is no combination envelope to write; printing the case envelope under
        // its title would be a wrong result.
        if (LCBDEF.NCOMB >= 1) {
            writeEnvelopes(2);
        } else {
            U(RUNTIME_UNIT).endLine();
            U(RUNTIME_UNIT).line() << X{5} << "NOTE: NO LOAD COMBINATIONS; THE COMBINATION ENVELOPES ARE NOT WRITTEN";
        }
    }

    CTLIN.KPYOP = kpyop;
    if (CTLIN.KPYOP != 0) {
        U(ECHO_UNIT).blankLines(5);
        U(ECHO_UNIT).line() << X{5} << "* TABLE N *   PRINTED P-Y CURVES";
        writeTableN(status);
    }
    if (CTLIN.KCRVOUT == 1) writeCurveDataFile(status);
    if (CTLIN.KPYOP == 1) CTLIN.KPYOP = 0;
    RUNSTATE.RUNPASS = PASS_ITERATING;
}

}  // namespace kaldo
