// Piles at peaks of their axial response, shared by the three-dimensional and the plane solutions. A
// generated load-settlement curve whose side friction peaks and softens rises to a first peak, dips, and
// rises again as the tip and the deeper layers take over; a load step past that first peak finds no
// state near the last one, however small the step, while the piles have states further on, beyond the
// dip. The solution passes the peak by starting the failed level's iteration beyond the dip, and tells
// which piles passed it and at what load.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "group/group.h"
#include "io/format.h"
#include "model/labels.h"
#include "model/piles.h"
#include "pile/pile.h"
#include "io/units.h"
#include "services/ucv.h"
#include "services/unitno.h"
#include "services/warning.h"

namespace kaldo {

namespace {

// A pile whose load is within this share of the peak ahead of it stands at that peak: the load steps
// that gave up came within a small step of the load at which the group met it.
constexpr double AT_PEAK_SHARE = 0.05;
// The start beyond the dip lies this share of the dip's width past the point where the load comes back.
constexpr double BEYOND_REGAIN = 0.05;
// The start beyond the dip lies at most this many last steps ahead: the last step before the steps gave
// up is the smallest one, some hundredth of the load, and a dip a few times wider than the rise to the
// peak lies some hundreds of such steps ahead.
constexpr double MAX_SCALE = 1e4;

std::string force(double f) {
    return io::fmtSignificant(UCVKIPDIV(f), 6, true) + " " + LABELS.LBLRFORCE.substr(LABELS.LBLRFORCE.find_first_not_of(' '));
}

}  // namespace

bool PeakPassage::any() const { return !bearing.empty() || !pullout.empty(); }

PeakPassage pilesAtPeaks(const std::vector<double>& w0, const std::vector<double>& w1) {
    PeakPassage pass;
    const int piles = std::min(static_cast<int>(std::min(w0.size(), w1.size())), PILE.NPILES);
    for (int p = 1; p <= piles; ++p) {
        const double a = w0[static_cast<std::size_t>(p - 1)];
        const double rate = w1[static_cast<std::size_t>(p - 1)] - a;
        if (!(std::abs(rate) > 0.0)) continue;
        const int side = rate > 0.0 ? 1 : -1;
        const AxialPeak peak = headCurvePeakAhead(axialHeadCurve(p), a, side);
        if (!peak.found || !(side * peak.forceHere >= (1.0 - AT_PEAK_SHARE) * side * peak.force)) continue;
        (side > 0 ? pass.bearing : pass.pullout).push_back(p);
        const double size = std::abs(peak.force);
        pass.peakLow = pass.bearing.size() + pass.pullout.size() == 1 ? size : std::min(pass.peakLow, size);
        pass.peakHigh = std::max(pass.peakHigh, size);
        if (!peak.regained) {
            pass.unregained = true;
            continue;
        }
        const double target = peak.regain + BEYOND_REGAIN * std::abs(peak.regain - peak.move) * side;
        const double scale = (target - a) / rate;
        // A pile that barely moves on the step cannot be carried past its dip by it.
        if (std::isfinite(scale) && scale <= MAX_SCALE) pass.scale = std::max(pass.scale, scale);
    }
    return pass;
}

PeakPassage pilesPastPeaks(const std::vector<double>& w) {
    PeakPassage pass;
    const int piles = std::min(static_cast<int>(w.size()), PILE.NPILES);
    for (int p = 1; p <= piles; ++p) {
        const double at = w[static_cast<std::size_t>(p - 1)];
        if (!(at != 0.0)) continue;
        const int side = at > 0.0 ? 1 : -1;
        const AxialPeak peak = headCurvePeakAhead(axialHeadCurve(p), 0.0, side);
        if (!peak.found || !(side * (at - peak.move) > 0.0)) continue;
        (side > 0 ? pass.bearing : pass.pullout).push_back(p);
        const double size = std::abs(peak.force);
        pass.peakLow = pass.bearing.size() + pass.pullout.size() == 1 ? size : std::min(pass.peakLow, size);
        pass.peakHigh = std::max(pass.peakHigh, size);
    }
    return pass;
}

std::vector<std::string> peakLines(const PeakPassage& pass, bool passed, double level) {
    std::vector<std::string> out;
    const std::string peaks = pass.peakHigh - pass.peakLow <= 1e-3 * pass.peakHigh
                                  ? "PEAK " + force(pass.peakHigh)
                                  : "PEAKS " + force(pass.peakLow) + " TO " + force(pass.peakHigh);
    const std::string share = io::fmtF(8, 2, 100.0 * level);
    const std::string at = passed && level >= 0.0 ? " AT " + share.substr(share.find_first_not_of(' ')) + " % OF THE TOTAL LOAD" : "";
    const char* lead = passed ? "PILES PASSED A PEAK OF THEIR AXIAL CURVE IN " : "PILES AT A PEAK OF THEIR AXIAL CURVE IN ";
    if (!pass.bearing.empty()) out.push_back(lead + std::string("BEARING : ") + pileRuns(pass.bearing) + " (" + peaks + at + ")");
    if (!pass.pullout.empty()) out.push_back(lead + std::string("PULL OUT : ") + pileRuns(pass.pullout) + " (" + peaks + at + ")");
    return out;
}

void peakStartLine(int step) {
    io::unit(RUNTIME_UNIT).line() << io::X{5} << "STEP " << io::I(5, step)
                                  << " STARTS BEYOND THE DIP AFTER A PEAK OF THE PILES' AXIAL CURVES";
}

void reportPeaks(const std::vector<PassedPeak>& passed, const PeakPassage* stoppedAt) {
    std::vector<std::string> lines;
    for (const PassedPeak& p : passed)
        for (const std::string& l : peakLines(p.piles, true, p.level)) lines.push_back(l);
    std::vector<std::string> stopped;
    if (stoppedAt != nullptr && stoppedAt->any()) stopped = peakLines(*stoppedAt, false, 0.0);
    for (const std::string& l : lines) io::unit(CASESTAT_UNIT).line() << io::X{6} << l;
    for (const std::string& l : stopped) io::unit(CASESTAT_UNIT).line() << io::X{6} << l;
    auto warn = [](const std::string& text, const std::vector<std::string>& named) {
        std::vector<std::string> record{"", "     ** WARNING **  " + text};
        for (const std::string& l : named) record.push_back(std::string(20, ' ') + l);
        record.push_back("");
        writeRecordTo({RESULTS_UNIT, SUMMARY_UNIT, RUNTIME_UNIT}, record);
    };
    if (!lines.empty())
        warn("PILES PASSED A PEAK OF THEIR AXIAL RESPONSE: THE LOAD WENT ON BEYOND THE DIP THAT FOLLOWS IT", lines);
    if (!stopped.empty())
        warn("THE LOAD STEPS STOPPED AT A PEAK OF THE PILES' AXIAL RESPONSE: NO STATE NEAR IT CARRIES MORE", stopped);
}

}  // namespace kaldo
