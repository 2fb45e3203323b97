// Axial pile-head response: the axial force of a pile head for its axial movement, from the pile's
// load-settlement curve, or by the t-z method along the pile when the load case asks for the variation
// of axial force with depth. Movements beyond the ends of the curve are not errors: the force is set to
// zero (or held at the end's force) and a warning record goes to the axial warning scratch file, which
// the group solution copies into the reports after the solve.
//
// Runs inside the parallel pile loops: it writes only the caller's arguments, the atomic warning
// counters and whole warning records.
#include <algorithm>
#include <cmath>

#include "io/units.h"
#include "model/ctlpar.h"
#include "model/curves.h"
#include "model/files.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/runblocks.h"
#include "model/tzset.h"
#include "pile/pile.h"
#include "services/status.h"
#include "services/unitno.h"
#include "services/warning.h"
#include "soil/axial/axial.h"

namespace kaldo {

namespace {
// Forces within this share of an end point's force count as that end's load (a flat end).
constexpr double FLAT_END_SHARE = 1e-3;
}  // namespace

HeadCurve axialHeadCurve(int p) {
    HeadCurve c;
    const int k = PILE.LSCRV(p);
    const TzCrv& t = TZCRV;
    if (k > 0 && k <= MAXUSRCRV) {
        c.n = std::clamp(t.TZNPT(k), 0, MAXCRVPT);
        c.x = &t.TZW(k, 1);
        c.f = &t.TZF(k, 1);
        c.stride = decltype(t.TZW)::n1;
    } else if (k < 0 && -k <= MAXTZGEN) {
        const int g = -k;
        if (t.TZRNPT(g) > 0) {
            c.n = std::min(t.TZRNPT(g), MAXLSREADPT);
            c.x = &t.TZRW(g, 1);
            c.f = &t.TZRF(g, 1);
            c.sorted = true;
        } else {
            c.n = std::clamp(t.TZGNPT(g), 0, MAXCRVPT);
            c.x = &t.TZGW(g, 1);
            c.f = &t.TZGF(g, 1);
            c.stride = decltype(t.TZGW)::n1;
        }
    }
    return c;
}

CurveRead readHeadCurve(const HeadCurve& c, double v, bool keepEnd) {
    CurveRead r;
    if (c.n < 1) return r;
    auto x = [&](int k) { return c.X(k); };
    auto f = [&](int k) { return c.F(k); };
    // The first point from the second on at or past v (n + 1 when there is none).
    int k = 2;
    if (c.sorted) {
        int hi = c.n + 1;
        while (k < hi) {
            const int mid = k + (hi - k) / 2;
            if (x(mid) < v)
                k = mid + 1;
            else
                hi = mid;
        }
    } else {
        while (k <= c.n && x(k) < v) ++k;
    }
    if (k > c.n) {
        // Past the last point (a one-point curve has no segment and always lands here).
        r.reach = CurveReach::BeyondLast;
        r.end = x(c.n);
        r.force = keepEnd ? f(c.n) : 0.0;
        return r;
    }
    if (v < x(1)) {
        r.reach = CurveReach::BeforeFirst;
        r.end = x(1);
        r.force = keepEnd ? f(1) : 0.0;
        return r;
    }
    const double dx = x(k) - x(k - 1);
    if (v == x(k) || dx == 0.0)
        r.force = f(k);
    else
        r.force = f(k - 1) + (f(k) - f(k - 1)) * (v - x(k - 1)) / dx;
    return r;
}

int headCurveFlatEnd(const HeadCurve& c, double v) {
    if (c.n < 1 || v > c.X(c.n) || v < c.X(1)) return 0;
    auto near = [&](int k, int end) { return std::abs(c.F(k) - c.F(end)) <= FLAT_END_SHARE * std::abs(c.F(end)); };
    int last = c.n;
    while (last > 1 && near(last - 1, c.n)) --last;
    if (v >= c.X(last)) return 1;
    int first = 1;
    while (first < c.n && near(first + 1, 1)) ++first;
    return v <= c.X(first) ? -1 : 0;
}

void writeHeadWarning(const std::string& text, int pile, const std::string& moveLabel, double move, double end,
                      const std::string& forceLabel, double force) {
    const std::string head = "     ** WARNING **  " + text + "  PILE GROUP" + io::fmtI(5, pile);
    const std::string values = std::string(20, ' ') + moveLabel + io::fmtE(12, 4, move) + " > " +
                               io::fmtE(12, 4, end) + std::string(5, ' ') + forceLabel + io::fmtE(12, 4, force);
    writeRecordTo({AXWARN_UNIT}, {"", head, values});
}

bool copyPileWarnings() {
    const int bear = RUNSTATE.RUNWARNBEAR.load(), pull = RUNSTATE.RUNWARNPULL.load(),
              tors = RUNSTATE.RUNWARNTORS.load();
    const bool atMax = CTLIN.KAXLIM == 1;
    struct Kind {
        int count;
        const char* failText;
        const char* line2;
        const char* line3;
        const char* maxText;
    };
    const Kind kinds[] = {
        {bear, "SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
         "MAXIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE", " IN BEARING!"},
        {pull, "SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
         "MINIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE", " IN PULL OUT!"},
        {tors, "SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
         "THAN MAXIMUM/MINIMUM ROTATION DEFINED IN TORQUE-ROTATION CURVE", " IN TORSION!"},
    };
    // Through the warning records: the warnings of a state that is not reported are set aside with them.
    bool any = false;
    for (const Kind& k : kinds) {
        if (k.count <= 0) continue;
        any = true;
        writeRecordTo({RESULTS_UNIT}, {"", "     ** WARNING **  " + std::string(k.failText), std::string(20, ' ') + k.line2,
                                       std::string(20, ' ') + k.line3});
        writeRecordTo({RUNTIME_UNIT}, {"", "     ** WARNING **  " + (atMax ? std::string("SOME PILES REACHED MAXIMUM") + k.maxText
                                                                         : std::string(k.failText))});
    }
    if (!any) return false;
    io::Unit& w = io::unit(AXWARN_UNIT);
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

namespace {

// The warning texts of one analysis type: apparent failure and end force kept, in bearing and pull-out.
struct AxialTexts {
    const char* failBearing;
    const char* failPull;
    const char* maxBearing;
    const char* maxPull;
};
constexpr AxialTexts SPACE_TEXTS{"APPARENT FAILURE IN BEARING    ,", "APPARENT FAILURE IN PULL OUT    ",
                                 "REACHED MAXIMUM LOAD IN BEARING  ", "REACHED MAXIMUM LOAD IN PULLOUT  "};
constexpr AxialTexts PLANE_TEXTS{"APPARENT FAILURE IN BEARING     ", "APPARENT FAILURE IN PULL OUT    ",
                                 "MAXIMUM LOAD REACHED IN BEARING  ", "MAXIMUM LOAD REACHED IN PULLOUT  "};

// A head on a flat end of its curve, or past an end whose load is kept, is marked for the verdict of a
// solution that fails there.
void markHeadAtCurveEnd(int p, const HeadCurve& curve, double w, const CurveRead& r, bool keepEnd) {
    if (!headCurveFailuresMarked()) return;
    int side = 0;
    if (r.reach == CurveReach::Inside)
        side = headCurveFlatEnd(curve, w);
    else if (keepEnd)
        side = r.reach == CurveReach::BeyondLast ? 1 : -1;
    if (side != 0) markPileFailure(p, side > 0 ? PILE_AT_END_BEARING : PILE_AT_END_PULLOUT);
}

void axialHead(int p, double& force, double w, SlotArray& axdisp, SlotArray& axforce, int& status,
               const AxialTexts& texts) {
    force = 0.0;
    axdisp.fill(0.0);
    axforce.fill(0.0);
    if (w == 0.0) return;

    const bool keepEnd = CTLIN.KAXLIM == 1;
    const HeadCurve curve = axialHeadCurve(p);
    const CurveRead r = readHeadCurve(curve, w, keepEnd);
    force = r.force;
    markHeadAtCurveEnd(p, curve, w, r, keepEnd);
    if (r.reach != CurveReach::Inside) {
        const bool bearing = r.reach == CurveReach::BeyondLast;
        if (headCurveWarnings()) {
            const char* text = bearing ? (keepEnd ? texts.maxBearing : texts.failBearing)
                                       : (keepEnd ? texts.maxPull : texts.failPull);
            writeHeadWarning(text, p, "AX. DISP.=", w, r.end, "AX. FORCE=", force);
            ++(bearing ? RUNSTATE.RUNWARNBEAR : RUNSTATE.RUNWARNPULL);
        }
        // A pile that carries nothing beyond its curve has failed; one held at the curve's end load (the
        // keep-maximum option) carries its capacity, as the input asks.
        if (!keepEnd && headCurveFailuresMarked())
            markPileFailure(p, bearing ? PILE_FAILED_BEARING : PILE_FAILED_PULLOUT);
        // Without the keep-maximum option a pile beyond its curve carries nothing, along the pile too.
        if (!keepEnd) return;
    }

    // The axial force along the pile by the t-z method, for piles on generated curves only.
    if (CTLPAR.KAXVAR != 1 || PILE.LSCRV(p) > 0) return;
    const int M = PILE.PSETNO(p);
    TzSet set{};
    AxAeTab ae{};
    QwTip tip{};
    // The t-z routines get their own copy of the head movement; u stays the displacement that the
    // lateral solver and the result stores use.
    const double E = w;
    if (status == ST_OK) AXLTZPILE(p, M, E, status, set, ae);
    if (status == ST_OK) AXLQWTIP(p, M, E, status, set, tip);
    if (status == ST_OK) AXLSOLVE(p, M, E, status, curve.n, axdisp, axforce, set, ae, tip);
    // The solution's head force is the force at the head slot (which the solver fills with the head
    // node's value); it is returned before the axial load factor, which the caller applies.
    force = axforce(4);
    const double factor = PILE.AXFACT(p);
    for (int s = 1; s <= NODESLOTS; ++s) axforce(s) *= factor;
}

}  // namespace

namespace {
thread_local int quietHeadCurves = 0;
}  // namespace

bool headCurveWarnings() { return RUNSTATE.RUNWARNPRT == 1 && quietHeadCurves == 0; }
bool headCurveFailuresMarked() {
    return (RUNSTATE.RUNWARNPRT == 1 || RUNSTATE.RUNPASS == PASS_RESULTS) && quietHeadCurves == 0;
}
QuietHeadCurves::QuietHeadCurves() { ++quietHeadCurves; }
QuietHeadCurves::~QuietHeadCurves() { --quietHeadCurves; }

void AXIALRES(int p, double& force, const Vec6& u, SlotArray& axdisp, SlotArray& axforce, int& status) {
    axialHead(p, force, u[0], axdisp, axforce, status, SPACE_TEXTS);
}

void AXIAL2D(int p, double& force, const Vec3& u, SlotArray& axdisp, SlotArray& axforce, int& status) {
    axialHead(p, force, u[0], axdisp, axforce, status, PLANE_TEXTS);
}

}  // namespace kaldo
