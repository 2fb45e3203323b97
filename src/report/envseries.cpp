// The analyses that an envelope series holds. An envelope is what a designer takes forward, so it holds
// only the states that carried their whole load: a reported analysis's cap record enters the envelopes
// as it is written, and its piles are stored for its own reports; once its case status line is known,
// one that carried its whole load takes its piles into the envelopes too, and one that did not (a
// partial load, a state out of balance, failed piles) has its cap record taken out again. Every analysis
// left out is named, with why, under the envelope's headings and in its case status lines.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/format.h"
#include "io/units.h"
#include "model/blocks.h"
#include "model/loadinput.h"
#include "model/piles.h"
#include "model/results.h"
#include "model/runpoint.h"
#include "pile/pile.h"
#include "report/report.h"
#include "services/unitno.h"

namespace kaldo {

namespace {

// The cap record of the envelopes before the analysis under way entered them (its piles enter only once
// it is known to stay, foldStoredResults).
struct Held {
    bool active = false;
    std::array<double, NCAPENV> capMin{}, capMax{};
};
Held held;

void release() { held.active = false; }

// Why an analysis left out is not in the envelope, as its heading names it.
const char* whyText(int why) {
    switch (why) {
        case ENV_OUT_SINGULAR: return "SINGULAR STIFFNESS MATRIX: NO RESULTS";
        case ENV_OUT_PARTIAL: return "PARTIAL LOAD: THE SOLUTION STOPPED SHORT OF THE TOTAL LOAD";
        case ENV_OUT_NO_CONVERGENCE: return "NO CONVERGENCE ON PILE CAP: THE PILE FORCES DO NOT BALANCE THE LOAD";
        case ENV_OUT_FAILED_PILES: return "FAILED PILES IN THE REPORTED STATE";
        case ENV_OUT_PLATE: return "SOLVED BY THE PLATE OF THE FLEXIBLE CAP: ITS RESULTS ARE IN THE SLAB LISTING";
        case ENV_OUT_EXPORTED: return "FLEXIBLE CAP: ONLY THE PLATE MODEL WAS EXPORTED";
        default: return "NOT CONVERGED: SEE ITS CASE STATUS";
    }
}

// The reason of a reported analysis's case status line (one that did not complete).
EnvelopeLeftOut reasonOf(int code) {
    switch (code) {
        case 2: return ENV_OUT_PARTIAL;
        case 3: return ENV_OUT_NO_CONVERGENCE;
        case 6: return ENV_OUT_FAILED_PILES;
        case 7: return ENV_OUT_SINGULAR;
        default: return ENV_OUT_NO_CONVERGENCE;
    }
}

// The envelopes of a series are read only to be written: a series whose envelope switch is off (the
// cases', or the combinations') takes nothing into them.
bool seriesEnvelopeWritten() { return RUNPOINT.CURCOMB > 0 ? OPTENV.ENVCB >= 1 : OPTENV.ENVLC >= 1; }

// The piles of an analysis that stays in its series enter the envelopes.
void enterStoredResults() {
    if (seriesEnvelopeWritten()) foldStoredResults();
}

}  // namespace

int caseStatusCode(const std::string& statusLine) { return std::atoi(statusLine.c_str()); }

bool carriedWholeLoad(const std::string& statusLine) { return caseStatusCode(statusLine) == 1; }

void envelopeLeaveOut(EnvelopeLeftOut why) {
    const int n = RUNPOINT.CURCASE;
    for (int k = 1; k <= ENVCTL.NENVOUT; ++k)
        if (ENVCTL.ENVOUT(k) == n) return;
    if (ENVCTL.NENVOUT >= MAXLC) return;
    ++ENVCTL.NENVOUT;
    ENVCTL.ENVOUT(ENVCTL.NENVOUT) = n;
    ENVCTL.ENVWHY(ENVCTL.NENVOUT) = why;
}

void envelopeHold() {
    startStoredResults();
    if (!seriesEnvelopeWritten()) {
        release();
        return;
    }
    for (int k = 1; k <= NCAPENV; ++k) {
        held.capMin[static_cast<std::size_t>(k - 1)] = ENVMIN.ENVCAP(k);
        held.capMax[static_cast<std::size_t>(k - 1)] = ENVMAX.ENVCAP(k);
    }
    held.active = true;
}

void reportedAnalysisEnds(const std::string& statusLine, const std::vector<std::string>& verdictLines,
                          bool collectionTableM, int stateCode) {
    if (!carriedWholeLoad(statusLine)) summaryIncomplete(statusLine, verdictLines, stateCode);
    if (collectionTableM) {
        io::Unit& coll = io::unit(SUMCOLL_UNIT);
        coll.endLine();
        coll.line() << io::X{5} << "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE";
    }
    // Only a total-load analysis belongs to the envelope series.
    if (RUNPOINT.PKIND != 0) {
        enterStoredResults();
        release();
        return;
    }
    if (carriedWholeLoad(statusLine)) {
        enterStoredResults();
        ++ENVCTL.ENVSERIES;
        release();
        return;
    }
    startStoredResults();
    if (held.active) {
        for (int k = 1; k <= NCAPENV; ++k) {
            ENVMIN.ENVCAP(k) = held.capMin[static_cast<std::size_t>(k - 1)];
            ENVMAX.ENVCAP(k) = held.capMax[static_cast<std::size_t>(k - 1)];
        }
    }
    release();
    envelopeLeaveOut(reasonOf(stateCode > 0 ? stateCode : caseStatusCode(statusLine)));
}

bool envelopeHoldsResults() { return ENVCTL.ENVSERIES > 1; }

bool envelopeSeriesAskedNone() {
    if (envelopeHoldsResults()) return false;
    for (int k = 1; k <= ENVCTL.NENVOUT; ++k)
        if (ENVCTL.ENVWHY(k) != ENV_OUT_EXPORTED) return false;
    return true;
}

std::vector<std::string> envelopeNotes(bool comb) {
    const std::string analyses = comb ? "LOAD COMB. : " : "LOAD CASE : ";
    std::vector<std::string> notes;
    for (int why = ENV_OUT_NO_RESULTS; why <= ENV_OUT_EXPORTED; ++why) {
        std::string list;
        for (int k = 1; k <= ENVCTL.NENVOUT; ++k)
            if (ENVCTL.ENVWHY(k) == why) list += (list.empty() ? "" : ", ") + std::to_string(ENVCTL.ENVOUT(k));
        if (!list.empty()) notes.push_back("WITHOUT " + analyses + list + " (" + whyText(why) + ")");
    }
    return notes;
}

}  // namespace kaldo
