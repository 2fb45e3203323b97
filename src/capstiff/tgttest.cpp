// The test of a target-deflection solution: its controlled displacement against the point's target.
// Only a solution that carried its whole load is tested: one that stopped short has its displacement
// under a smaller load than its factor's, and is set aside like a failed one. A target of zero has no
// relative error to measure; the solution is then kept, with a warning, rather than divided by zero.
// The share of its load that a solution reached is kept for the point's completion line and its flag.
#include <cmath>

#include "capstiff/capstiff.h"
#include "capstiff/eqstiff.h"
#include "io/format.h"
#include "io/units.h"
#include "model/blocks.h"
#include "services/unitno.h"
#include "services/warning.h"

namespace kaldo {

bool targetMissed(double computed, double reached, std::string& status) {
    EqsEst& e = EQSEST;
    e.EQSDCMP = computed;
    e.EQSSHORT = reached < 1.0 ? reached : 0.0;
    io::Unit& t = io::unit(RUNTIME_UNIT);
    const int state = e.EQSSTATE;
    if (state != EST_LAST && state != EST_TEST) {
        if (state == EST_LEVEL) e.EQSSTATE = EST_ACCEPTED;
        return false;
    }
    if (reached < 1.0) {
        t.endLine();
        t.line() << io::X{5} << "STIFFNESS ESTIMATION, " << " SOLUTION STOPPED AT " << io::F{8, 2, 100.0 * reached}
                 << " % OF ITS LOAD: NOT USED";
        t.flush();
        status = "    10 SOLUTION AT " + io::fmtF(8, 2, 100.0 * reached) + " % OF ITS LOAD, NOT USED";
        e.EQSSTATE = EST_FAILED;
        return true;
    }
    const bool zeroTarget = e.EQSDTGT == 0.0;
    const double err = zeroTarget ? 0.0 : std::fabs((e.EQSDCMP - e.EQSDTGT) / e.EQSDTGT);
    t.endLine();
    {
        io::LineOut l = t.line();
        l << io::X{5} << "STIFFNESS ESTIMATION, ";
        if (state == EST_LAST) l << " CLOSEST SOLUTION, ";
        l << " COMPUTED DEF.: " << io::PE{13, 5, e.EQSDCMP} << " TARGET DEF.: " << io::PE{13, 5, e.EQSDTGT};
        if (!zeroTarget) l << " ERROR(%): " << io::fmtFOrE(11, 4, 100.0 * err);
    }
    if (zeroTarget) {
        // No relative error can be measured against a target of zero: the solution is kept as it is.
        t.line() << io::X{5} << "** WARNING **  " << "TARGET DEFLECTION IS ZERO, ITS ERROR CANNOT BE MEASURED:"
                 << " THE SOLUTION IS KEPT";
        t.flush();
        if (state == EST_TEST) {
            e.EQSSTATE = EST_ACCEPTED;
            keepHeldWarnings();
        }
        return false;
    }
    if (state == EST_TEST) {
        if (err > e.EQSTOL / 100.0) {
            status = "    10 ANALYSIS COMPLETED";
            return true;
        }
        // The trial is the point's: what it met belongs to the point's results.
        e.EQSSTATE = EST_ACCEPTED;
        keepHeldWarnings();
    }
    return false;
}

std::string estimationCompletedLine() {
    const double reached = EQSEST.EQSSHORT;
    if (reached == 0.0) return "    1 ANALYSIS COMPLETED";
    return "    2 SOLUTION AT " + io::fmtF(8, 2, 100.0 * reached) + " % OF ITS LOAD";
}

std::string estimationFailureLine(const char* line, int state) {
    const std::string text(line);
    if (state != EST_TEST && state != EST_LAST) return text;
    // "    7 SINGULAR STIFFNESS MATRIX " becomes "    10 SINGULAR STIFFNESS MATRIX ".
    const std::size_t code = text.find_first_not_of(' ');
    const std::size_t words = code == std::string::npos ? std::string::npos : text.find(' ', code);
    return "    10" + (words == std::string::npos ? std::string(" ") : text.substr(words));
}

}  // namespace kaldo
