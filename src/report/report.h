// Result reports: the routines that other subsystems call.
#pragma once

#include <string>
#include <vector>

#include "model/arr.h"
#include "model/capacity.h"
#include "model/results.h"
#include "model/runpoint.h"

namespace kaldo {

// Clear the minimum and maximum envelopes of cap, pile-top and along-pile results (three-dimensional
// and plane).
void ENVRESET();
void ENVRST2D();
// Sets every along-pile value of piles 1..piles in a result table to zero; clearPileTables their
// pile-top rows too. The tables are large: the threads of a region clear a run of piles each.
void clearAlongPile(AlongPileTable& llp, int piles);
void clearPileTables(PileTopTable& top, AlongPileTable& llp, int piles);
// Write an envelope: kind 1 over the load cases, 2 over the combinations (0 the current analysis);
// env 1 minimum, 2 maximum.
void ENVEWR(int kind, int env);
void ENVEWR2D(int kind, int env);
// The envelope headings of the results, summary, pile results and case status files (both writers),
// naming the analyses the envelope leaves out; false when it holds no analysis (no tables follow).
bool envelopeHeadings(int kind, int env);
// The pile geometry records of pile p on the curve data file.
void PLOTPILE(int p, int& status);


// ---- Along-pile rows and column selection --------------------------------------------------------
// One flag per along-pile quantity (order of the result stores); a flag above 0 shows the column.
using ColFlags = Arr<int, 1, NCOLSEL>;
// One pile's along-pile values, (slot, quantity), node k (0 at the head .. n at the tip) at slot k + 4.
// c = n + 4 is the node count word the writers pass along with it; h the node spacing.

// The columns a table shows: e 0 the current solve (the case's or combination's own flags), 1 an
// envelope (the envelope option lists); lscrv a pile's load-settlement curve or, for the summary tables,
// +1 when every pile has a user curve and -1 otherwise.
void COLSEL(int e, int lscrv, int kaxvar, int antype, ColFlags& flags);
// The four heading lines of an along-pile table: selector 0 output results file (unit 16), 1 output
// summary file (18), 2 summary collection file (30).
void COLHDWR(const ColFlags& flags, int selector);
// The node lines of the output results file: the head, then every s-th node down to the tip.
void NODEWR(const ColFlags& flags, int c, int s, int antype, double h, const AlongPileRecord& t);
// The column-flag line and one line per node on the pile results file (unit 14), internal units.
void PILEROWS(int c, int lscrv, int kaxvar, int lcbcur, int antype, double h, const AlongPileRecord& t);
// Each quantity's minimum and maximum over the pile's nodes and the depths where they occur: lines 5
// to 8 of the pile's record on the pile result scratch file (unit 13).
void PILEXTR(int p, int c, int antype, double h, const AlongPileRecord& t);

// ---- Summary tables -----------------------------------------------------------------------------
// Running extremes of one summary table: per value its minimum and maximum and the piles they came from.
struct ExtremeSet {
    Arr<double, 1, NLLPQTY> vmin, vmax;
    Arr<int, 1, NLLPQTY> pmin, pmax;
};
// Folds the m values of pile k into the extremes (pile 1 starts them; ties keep the earlier pile).
void ENVVEC(int k, int m, const Arr<double, 1, NLLPQTY>& values, ExtremeSet& x);
// The whole summary of a three-dimensional writer call, read back from the pile result scratch file.
void SUMTABS(int e, int npiles, int lcbcur, int allPiles, int antype, const ColFlags& flags);
// One summary table: group g (1 global, 2 local pile-top values, 3 along-pile extremes), table t.
void SUMTAB(int g, int t, int npiles, const ColFlags& flags);
// The plane twins: the pile-top tables carry three displacements, or two forces, the moment and the
// stress; the along-pile extreme tables are SUMTAB's.
void PTSUM2D(int e, int npiles, int lcbcur, int allPiles, int antype, const ColFlags& flags);
void PTTAB2D(int g, int t, int npiles, const ColFlags& flags);
// Under the heading of a load case or combination whose solution ended without results, on the summary
// report and the summary collection file: that it did not converge, its case status line (statusLine,
// as written to the case status file), the lines naming its failed piles (verdictLines) and the share of
// the total load that its last converged load step reached (level, 0 when no step converged). The
// analysis is recorded as one that the envelopes of its series leave out.
void summaryNoResults(const std::string& statusLine, double level, const std::vector<std::string>& verdictLines = {});
// Under the cap table of a reported analysis that did not carry its whole load, on the summary
// collection file (the summary for all cases at the end of the summary report; the report itself
// already warns there): what its results are, its case status line and the lines naming its failed
// piles. A state kept after a failure at the last load tried (the last converged state, under that
// failure's status line) is described by the code it earned itself, stateCode when above 0: of the load
// reached (2) or out of balance (3), as a case status of that code is.
void summaryIncomplete(const std::string& statusLine, const std::vector<std::string>& verdictLines,
                       int stateCode = 0);

// ---- The analyses an envelope series holds ------------------------------------------------------
// The code of a case status line ("    2 SOLUTION AT ..." is 2), and whether it says the analysis
// carried its whole load (code 1, "ANALYSIS COMPLETED").
int caseStatusCode(const std::string& statusLine);
bool carriedWholeLoad(const std::string& statusLine);
// Records the analysis under way (RUNPOINT.CURCASE) as one the envelopes of its series leave out, once.
void envelopeLeaveOut(EnvelopeLeftOut why);
// Before a reported analysis enters the envelopes (its cap record, then the final results pass): keeps
// their cap record, so that it can be taken out again, and starts the note of what its piles store;
// only when the envelope of its series (the cases', or the combinations') is written, for nothing else
// reads them.
void envelopeHold();
// The end of a reported analysis, once its case status line (statusLine) and the lines naming its failed
// piles are written: an incomplete one gets its summary note (summaryIncomplete), then, with
// collectionTableM, the summary collection file its Table M heading; a total-load analysis that carried
// its whole load takes its piles' stored results into the envelopes (foldStoredResults) and carries the
// series on, any other has its cap record taken out of them again and is recorded as left out, with
// why: a kept state's stateCode (see summaryIncomplete), when above 0, says why in place of its status
// line's code.
void reportedAnalysisEnds(const std::string& statusLine, const std::vector<std::string>& verdictLines,
                          bool collectionTableM, int stateCode = 0);
// Whether any analysis of the series entered the envelopes.
bool envelopeHoldsResults();
// Whether the series asked for no analysis whose results the envelopes could hold: it had no load case
// (combination) to analyse, each was marked not to be analysed, or each only exported the model of a
// flexible cap. Such envelopes are empty by the input's choice, not for want of an answer.
bool envelopeSeriesAskedNone();
// The lines naming the analyses the envelopes leave out, one per reason: "WITHOUT LOAD CASE : 2, 4
// (...)" (LOAD COMB. with comb).
std::vector<std::string> envelopeNotes(bool comb);

}  // namespace kaldo
