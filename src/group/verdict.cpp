// The verdict on the state of the rigid cap that a solution ends with, shared by the three-dimensional
// and the plane solutions: which piles have failed there (past the end of their axial curves, bent past
// the end of their moment-curvature curves, or without a lateral closure), and whether the cap has run
// off. A foundation past its capacity may still reach a
// state that balances its load (every pile at the end of its curves, the cap thrown far down and
// turned), and the convergence test cannot tell it from a result: this judgement can.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "group/group.h"
#include "io/format.h"
#include "io/units.h"
#include "model/sections.h"
#include "model/modelinput.h"
#include "report/report.h"
#include "model/piles.h"
#include "model/results.h"
#include "model/runblocks.h"
#include "model/runpoint.h"
#include "model/labels.h"
#include "services/ucv.h"
#include "services/unitno.h"

namespace kaldo {
namespace {

// A rigid cap turned by more than this (about 14 degrees) has overturned: no pile curve describes a
// head dragged through such a turn, and the small rotations the solution assumes no longer hold.
constexpr double RUN_OFF_ROTATION = 0.25;
// A pile head moved farther than this share of the pile's length has left the soil that its curves
// describe (they reach their ultimate resistance at a fraction of a diameter).
constexpr double RUN_OFF_LENGTH_SHARE = 0.25;

// Pile numbers as a list of runs: "1-8, 10, 12-16".
std::string pileList(const std::vector<int>& piles) {
    std::string text;
    for (std::size_t k = 0; k < piles.size();) {
        std::size_t end = k;
        while (end + 1 < piles.size() && piles[end + 1] == piles[end] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(piles[k]);
        if (end > k) text += "-" + std::to_string(piles[end]);
        k = end + 1;
    }
    return text;
}

// The length of pile p's property set (0 without one).
double pileLength(int p) {
    const int set = PILE.PSETNO(p);
    return set >= 1 && set <= MAXPROP ? PILESET.PLEN(set) : 0.0;
}

// Whether the reported state has run off: the cap turned past RUN_OFF_ROTATION, or a pile head (its
// global displacement in the current results) moved farther than RUN_OFF_LENGTH_SHARE of its length.
// In moving soil the head's movement is measured relative to the soil at the head: a pile carried
// along by the soil has not left the soil its curves describe.
bool ranOff(std::span<const double> u, int n) {
    const std::size_t first = n == 6 ? 3 : 2;
    for (std::size_t i = first; i < static_cast<std::size_t>(n); ++i)
        if (!(std::fabs(u[i]) <= RUN_OFF_ROTATION)) return true;
    const int moves = n == 6 ? 3 : 2;
    for (int p = 1; p <= PILE.NPILES; ++p) {
        double squared = 0.0;
        for (int r = 1; r <= moves; ++r) squared += RESCUR.RESCURTOP(p, r) * RESCUR.RESCURTOP(p, r);
        if (SMOV.NSMOV > 0) squared = std::min(squared, RESCUR.HEADREL(p) * RESCUR.HEADREL(p));
        const double length = pileLength(p);
        if (length > 0.0 && !(std::sqrt(squared) <= RUN_OFF_LENGTH_SHARE * length)) return true;
    }
    return false;
}

// Of the piles bent past their moment-curvature curves, the one farthest past: where along it (below
// its head, in the report's coordinate length) and its curvature as a multiple of the curve's last.
std::string farthestPastCurve(const std::vector<int>& piles) {
    int worst = piles.front();
    for (int p : piles)
        if (PILEFAILS.PASTMPHIRATIO(p) > PILEFAILS.PASTMPHIRATIO(worst)) worst = p;
    const auto trim = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        return t;
    };
    return "FAILED PILES, FARTHEST PAST THE CURVE : PILE " + std::to_string(worst) + " AT " +
           trim(io::fmtF(12, 2, UCVD12(PILEFAILS.PASTMPHIX(worst)))) + " " + trim(LABELS.LBLCOORD) +
           " BELOW THE HEAD, CURVATURE " + trim(io::fmtF(12, 2, PILEFAILS.PASTMPHIRATIO(worst))) +
           " TIMES THE CURVE'S LAST";
}

void warnFailedPiles(const PileVerdict& v, bool reported) {
    const char* text = reported ? "PILES HAVE FAILED IN THE REPORTED STATE: THE CASE IS NOT COMPLETED"
                                : "PILES HAVE FAILED AT THE LAST LOAD TRIED";
    std::vector<int> units{RESULTS_UNIT, RUNTIME_UNIT};
    if (reported) units.push_back(SUMMARY_UNIT);
    for (int unit : units) {
        io::Unit& w = io::unit(unit);
        w.blankLines(2);
        w.line() << io::X{5} << "** WARNING **  " << text;
        for (const std::string& line : v.lines()) w.line() << io::X{20} << line;
        w.endLine();
    }
    io::unit(RUNTIME_UNIT).flush();
}

// The piles bent past their curves in the tries since the last converged level that the verdict does not
// name yet, each with the farthest node of the last evaluation that found it past (a level that never
// converges may end on a trial within the curves, or on a cap stiffness that the hinge made singular).
void addPastCurveTries(PileVerdict& v) {
    for (int p = 1; p <= std::min(PILE.NPILES, MAXPILE); ++p) {
        if (PILEFAILS.PASTTRIED(p) == 0 || std::find(v.pastMphi.begin(), v.pastMphi.end(), p) != v.pastMphi.end())
            continue;
        v.pastMphi.push_back(p);
        PILEFAILS.PASTMPHIX(p) = PILEFAILS.PASTTRIEDX(p);
        PILEFAILS.PASTMPHIRATIO(p) = PILEFAILS.PASTTRIEDRATIO(p);
    }
    std::sort(v.pastMphi.begin(), v.pastMphi.end());
}

}  // namespace

bool capJumpRunsOff(std::span<const double> du, int n) {
    const int moves = n == 6 ? 3 : 2;
    for (int i = moves; i < n; ++i)
        if (!(std::fabs(du[static_cast<std::size_t>(i)]) <= RUN_OFF_ROTATION)) return true;
    double squared = 0.0;
    for (int i = 0; i < moves; ++i) squared += du[static_cast<std::size_t>(i)] * du[static_cast<std::size_t>(i)];
    double shortest = 0.0;
    for (int p = 1; p <= std::min(PILE.NPILES, MAXPILE); ++p)
        if (const double length = pileLength(p); length > 0.0 && (shortest == 0.0 || length < shortest)) shortest = length;
    return shortest > 0.0 && !(std::sqrt(squared) <= RUN_OFF_LENGTH_SHARE * shortest);
}

bool PileVerdict::failed() const {
    return ranOff || !bearing.empty() || !pullout.empty() || !noClosure.empty() || !pastMphi.empty() ||
           !endBearing.empty() || !endPullout.empty();
}

std::vector<std::string> PileVerdict::lines() const {
    std::vector<std::string> out;
    if (!bearing.empty()) out.push_back("FAILED PILES, PAST THE END OF THE AXIAL CURVE IN BEARING : " + pileList(bearing));
    if (!pullout.empty()) out.push_back("FAILED PILES, PAST THE END OF THE AXIAL CURVE IN PULL OUT : " + pileList(pullout));
    if (!noClosure.empty()) out.push_back("FAILED PILES, NO CLOSURE OF THE LATERAL ANALYSIS : " + pileList(noClosure));
    if (!pastMphi.empty()) {
        out.push_back("FAILED PILES, PAST THE END OF THE MOMENT-CURVATURE CURVE : " + pileList(pastMphi));
        out.push_back(farthestPastCurve(pastMphi));
    }
    if (!endBearing.empty())
        out.push_back("FAILED PILES, ON THE FLAT END OF THE AXIAL CURVE IN BEARING : " + pileList(endBearing));
    if (!endPullout.empty())
        out.push_back("FAILED PILES, ON THE FLAT END OF THE AXIAL CURVE IN PULL OUT : " + pileList(endPullout));
    if (ranOff) out.push_back("FAILED CAP, RUN OFF BEYOND ANY PILE CURVE");
    return out;
}

void clearPileFailures() {
    for (int p = 1; p <= std::min(PILE.NPILES + 1, MAXPILE + 1); ++p) PILEFAILS.PILEFAIL(p) = 0;
}

PileVerdict failedPiles() {
    PileVerdict v;
    for (int p = 1; p <= std::min(PILE.NPILES, MAXPILE); ++p) {
        const int marks = PILEFAILS.PILEFAIL(p);
        if (marks & PILE_FAILED_BEARING) v.bearing.push_back(p);
        if (marks & PILE_FAILED_PULLOUT) v.pullout.push_back(p);
        if (marks & PILE_FAILED_NO_CLOSURE) v.noClosure.push_back(p);
        if (marks & PILE_FAILED_PAST_MPHI) v.pastMphi.push_back(p);
    }
    return v;
}

PileVerdict judgeReportedState(std::span<const double> u, int n) {
    PileVerdict v = failedPiles();
    v.ranOff = ranOff(u, n);
    if (!v.failed()) return v;
    warnFailedPiles(v, true);
    return v;
}

std::vector<std::string> judgePlateState() {
    const PileVerdict v = failedPiles();
    if (!v.failed()) return {};
    warnFailedPiles(v, true);
    return v.lines();
}

PileVerdict judgeFailedTrial(bool reportsFailedTrial, bool shortOfLoad) {
    if (reportsFailedTrial) return judgeFailedSolution();
    PileVerdict v;
    if (!shortOfLoad) return v;
    addPastCurveTries(v);
    if (v.failed()) warnFailedPiles(v, false);
    return v;
}

PileVerdict judgeFailedSolution() {
    PileVerdict v = failedPiles();
    addPastCurveTries(v);
    // A pile past the end of its curve is named as such, not again as standing on its flat end.
    for (int p = 1; p <= std::min(PILE.NPILES, MAXPILE); ++p) {
        const int marks = PILEFAILS.PILEFAIL(p);
        if ((marks & PILE_AT_END_BEARING) && !(marks & PILE_FAILED_BEARING)) v.endBearing.push_back(p);
        if ((marks & PILE_AT_END_PULLOUT) && !(marks & PILE_FAILED_PULLOUT)) v.endPullout.push_back(p);
    }
    if (v.failed()) warnFailedPiles(v, false);
    return v;
}

void clearPastCurveTries() {
    for (int p = 1; p <= std::min(PILE.NPILES + 1, MAXPILE + 1); ++p) PILEFAILS.PASTTRIED(p) = 0;
}

bool pastCurvesTried() {
    for (int p = 1; p <= std::min(PILE.NPILES, MAXPILE); ++p)
        if (PILEFAILS.PASTTRIED(p) != 0) return true;
    return false;
}

std::string pileRuns(const std::vector<int>& piles) { return pileList(piles); }

bool keepsConvergedState(bool noStep, double level) {
    return !noStep && level > 0.0 && RUNPOINT.PKIND == 0 && EQSEST.EQSACT != 1;
}

ReportedEnd reportedEnd(std::string& outcome, const PileVerdict& verdict, const char* failedLine,
                        PileVerdict& failedTrial) {
    std::erase_if(failedTrial.pastMphi, [&verdict](int p) {
        return std::find(verdict.pastMphi.begin(), verdict.pastMphi.end(), p) != verdict.pastMphi.end();
    });
    if (verdict.failed() || !failedTrial.pastMphi.empty()) outcome = PILES_FAILED;
    ReportedEnd end{outcome, {}, 0};
    const int code = caseStatusCode(outcome);
    if (failedLine != nullptr) {
        // The share of the load the state carries stands under the failure's code, which hosts read.
        if (code == 2) {
            const std::size_t at = outcome.find("SOLUTION AT");
            end.lines.push_back(outcome.substr(at == std::string::npos ? 0 : at));
        }
        if (code != 6) {
            end.line = failedLine;
            end.stateCode = code;
        }
    }
    for (const std::string& l : verdict.lines()) end.lines.push_back(l);
    for (const std::string& l : failedTrial.lines()) end.lines.push_back(l);
    io::unit(CASESTAT_UNIT).line() << end.line;
    for (const std::string& line : end.lines) io::unit(CASESTAT_UNIT).line() << io::X{6} << line;
    return end;
}

void caseStatusVerdict(const PileVerdict& v) {
    for (const std::string& line : v.lines()) io::unit(CASESTAT_UNIT).line() << io::X{6} << line;
}

}  // namespace kaldo
