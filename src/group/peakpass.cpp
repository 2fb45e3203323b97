// Piles at peaks of their axial response, shared by the three-dimensional and the plane solutions. A
// generated load-settlement curve whose side friction peaks and softens rises to a first peak, dips, and
// rises again as the tip and the deeper layers take over; a load step past that first peak finds no
// state near the last one, however small the step, while the piles have states further on, beyond the
// dip. The solution passes the peak by starting the failed level's iteration beyond the dip, and tells
// which piles passed it and at what load.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "group/group.h"
#include "io/format.h"
#include "model/labels.h"
#include "model/ctlpar.h"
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
// The group's resistance along the cap's path dips where it falls by more than this share of the largest
// it had reached.
constexpr double GROUP_DIP_SHARE = 1e-3;
// A pile's load falls past a peak where it drops by more than this share.
constexpr double PEAK_FALL_SHARE = 1e-3;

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

PeakPassage pilesPastPeaks(const std::vector<double>& w, bool softening) {
    PeakPassage pass;
    const int piles = std::min(static_cast<int>(w.size()), PILE.NPILES);
    for (int p = 1; p <= piles; ++p) {
        const double at = w[static_cast<std::size_t>(p - 1)];
        if (!(at != 0.0)) continue;
        const int side = at > 0.0 ? 1 : -1;
        const AxialPeak peak = headCurvePeakAhead(axialHeadCurve(p), 0.0, side);
        if (!peak.found || !(side * (at - peak.move) > 0.0)) continue;
        // Where the curve falls on as the head moves on, the head stands on a fall after the peak: its
        // resistance softens (short of the dip's bottom, or on a curve that never comes back); past the
        // dip's bottom it rises again.
        const HeadCurve c = axialHeadCurve(p);
        const double step = 1e-6 * std::abs(peak.move) + 1e-12;
        const bool onFall = side * (readHeadCurve(c, at + side * step, true).force - readHeadCurve(c, at, true).force) < 0.0;
        if (onFall != softening) continue;
        (side > 0 ? pass.bearing : pass.pullout).push_back(p);
        const double size = std::abs(peak.force);
        pass.peakLow = pass.bearing.size() + pass.pullout.size() == 1 ? size : std::min(pass.peakLow, size);
        pass.peakHigh = std::max(pass.peakHigh, size);
    }
    return pass;
}

AxialPath axialPath(const std::vector<double>& w0, const std::vector<double>& w1) {
    AxialPath path;
    const int piles = std::min(static_cast<int>(std::min(w0.size(), w1.size())), PILE.NPILES);
    for (int p = 1; p <= piles; ++p) {
        // A head force of the t-z method along the pile is not read from the head curve.
        if (CTLPAR.KAXVAR == 1 && PILE.LSCRV(p) <= 0) return path;
        const std::size_t i = static_cast<std::size_t>(p - 1);
        path.w0.push_back(w0[i]);
        path.rate.push_back(w1[i] - w0[i]);
    }
    path.known = piles > 0;
    return path;
}

bool somePileFallsOnPath(const AxialPath& path) {
    for (std::size_t i = 0; i < path.w0.size(); ++i) {
        const double rate = path.rate[i];
        if (rate == 0.0) continue;
        const int side = rate > 0.0 ? 1 : -1;
        const HeadCurve c = axialHeadCurve(static_cast<int>(i) + 1);
        const double a = path.w0[i], b = a + rate;
        // The force at the start, at each point of the curve the head passes, and at the end.
        double before = side * readHeadCurve(c, a, true).force;
        for (int k = side > 0 ? 1 : c.n; k >= 1 && k <= c.n; k += side) {
            if (!(side * (c.X(k) - a) > 0.0 && side * (b - c.X(k)) > 0.0)) continue;
            const double g = side * readHeadCurve(c, c.X(k), true).force;
            if (g < before) return true;
            before = g;
        }
        if (side * readHeadCurve(c, b, true).force < before) return true;
    }
    return false;
}

double AxialPath::at(double s) const {
    double work = 0.0;
    for (std::size_t i = 0; i < w0.size(); ++i) {
        if (rate[i] == 0.0) continue;
        const int p = static_cast<int>(i) + 1;
        const double f = readHeadCurve(axialHeadCurve(p), w0[i] + s * rate[i], true).force;
        work += PILE.PMULT(p) * PILE.AXFACT(p) * f * rate[i];
    }
    return work;
}

std::vector<double> AxialPath::breaks(double sEnd) const {
    std::vector<double> b{0.0, sEnd};
    for (std::size_t i = 0; i < w0.size(); ++i) {
        if (rate[i] == 0.0) continue;
        const HeadCurve c = axialHeadCurve(static_cast<int>(i) + 1);
        for (int k = 1; k <= c.n; ++k) {
            const double s = (c.X(k) - w0[i]) / rate[i];
            if (s > 0.0 && s < sEnd) b.push_back(s);
        }
    }
    std::sort(b.begin(), b.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    return b;
}

double AxialPath::reach() const {
    double far = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < w0.size(); ++i) {
        if (rate[i] == 0.0) continue;
        const HeadCurve c = axialHeadCurve(static_cast<int>(i) + 1);
        if (c.n < 2) return 0.0;
        const double end = rate[i] > 0.0 ? c.X(c.n) : c.X(1);
        far = std::min(far, std::max(0.0, (end - w0[i]) / rate[i]));
    }
    return far;
}

double AxialPath::highest(double sEnd) const {
    double best = 0.0, top = at(0.0);
    for (double s : breaks(sEnd))
        if (const double here = at(s); here > top) {
            top = here;
            best = s;
        }
    return best;
}

namespace {

// Where the resistance, linear from a (at sa) to b (at sb), reaches target.
double crossing(double sa, double a, double sb, double b, double target) {
    return b > a ? sa + (target - a) / (b - a) * (sb - sa) : sb;
}

}  // namespace

double AxialPath::regainAfterDip(double target, double sEnd) const {
    if (!known || !(sEnd > 0.0) || !std::isfinite(sEnd)) return -1.0;
    const std::vector<double> b = breaks(sEnd);
    double highest = at(0.0), last = highest;
    bool dipped = false;
    for (std::size_t k = 1; k < b.size(); ++k) {
        const double here = at(b[k]);
        if (dipped && here >= target) return crossing(b[k - 1], last, b[k], here, target);
        if (highest > 0.0 && here < (1.0 - GROUP_DIP_SHARE) * highest) dipped = true;
        highest = std::max(highest, here);
        last = here;
    }
    return -1.0;
}

double AxialPath::riseBeforeFall(double share) const {
    if (!known) return -1.0;
    const std::vector<double> b = breaks(1.0);
    const double end = at(1.0);
    double highest = -std::numeric_limits<double>::infinity();
    std::vector<double> values;
    for (double s : b) values.push_back(s < 1.0 ? at(s) : end);
    for (std::size_t k = 1; k + 1 < b.size(); ++k) highest = std::max(highest, values[k]);
    if (!(highest > end + share * std::abs(end))) return -1.0;
    if (values[0] >= end) return -1.0;
    for (std::size_t k = 1; k < b.size(); ++k)
        if (values[k] >= end) {
            const double s = crossing(b[k - 1], values[k - 1], b[k], values[k], end);
            return s < 1.0 ? s : -1.0;
        }
    return -1.0;
}

PeakPassage pilesFallingOnPath(const AxialPath& path, double s) {
    PeakPassage pass;
    for (std::size_t i = 0; i < path.w0.size(); ++i) {
        const double rate = path.rate[i];
        if (rate == 0.0) continue;
        const int p = static_cast<int>(i) + 1;
        const int side = rate > 0.0 ? 1 : -1;
        const HeadCurve c = axialHeadCurve(p);
        const double a = path.w0[i], b = a + s * rate;
        // The points of the curve the head passes, in the order it passes them, between its two ends.
        std::vector<double> at{a};
        for (int k = side > 0 ? 1 : c.n; k >= 1 && k <= c.n; k += side)
            if (side * (c.X(k) - a) > 0.0 && side * (b - c.X(k)) > 0.0) at.push_back(c.X(k));
        at.push_back(b);
        bool falls = false;
        double before = side * readHeadCurve(c, at.front(), true).force;
        for (std::size_t k = 1; k < at.size() && !falls; ++k) {
            const double g = side * readHeadCurve(c, at[k], true).force;
            falls = g < before - PEAK_FALL_SHARE * std::abs(before);
            before = g;
        }
        if (!falls) continue;
        (side > 0 ? pass.bearing : pass.pullout).push_back(p);
        const AxialPeak peak = headCurvePeakAhead(c, 0.0, side);
        if (!peak.found) continue;
        const double size = std::abs(peak.force);
        pass.peakLow = pass.peakHigh == 0.0 ? size : std::min(pass.peakLow, size);
        pass.peakHigh = std::max(pass.peakHigh, size);
    }
    return pass;
}

PeakPassage groupAtPeak(const AxialPath& path, double tlast, double level, double sEnd) {
    PeakPassage pass;
    if (!path.known || !(tlast > 0.0) || !(sEnd > 0.0) || !std::isfinite(sEnd)) return pass;
    const double start = path.at(0.0);
    if (!(start > 0.0)) return pass;
    const double s = path.highest(sEnd), top = path.at(s);
    // The steps stopped at the peak when they came within a small share of it, as for a pile's own peak.
    if (!(top < start * level / tlast) || !(start >= (1.0 - AT_PEAK_SHARE) * top)) return pass;
    // The resistance between breaks is linear: it falls past the peak where it does at some break.
    bool falls = false;
    for (double b : path.breaks(sEnd))
        falls = falls || (b > s && path.at(b) < (1.0 - GROUP_DIP_SHARE) * top);
    if (!falls) return pass;
    for (std::size_t i = 0; i < path.rate.size(); ++i)
        if (path.rate[i] != 0.0) (path.rate[i] > 0.0 ? pass.bearing : pass.pullout).push_back(static_cast<int>(i) + 1);
    // The load along the path is in proportion to the resistance it meets: the peak's share of the load.
    pass.groupLevel = tlast * top / start;
    return pass;
}

namespace {

// A line per side of the piles of pass: lead, the side, the piles, then what follows them.
std::vector<std::string> sideLines(const PeakPassage& pass, const char* lead, const std::string& after) {
    std::vector<std::string> out;
    if (!pass.bearing.empty()) out.push_back(lead + std::string("BEARING : ") + pileRuns(pass.bearing) + after);
    if (!pass.pullout.empty()) out.push_back(lead + std::string("PULL OUT : ") + pileRuns(pass.pullout) + after);
    return out;
}

// "PEAK 1018.24 KN", or "PEAKS 1000.00 KN TO 1018.24 KN" where the piles' peaks differ.
std::string peakLoads(const PeakPassage& pass) {
    return pass.peakHigh - pass.peakLow <= 1e-3 * pass.peakHigh
               ? "PEAK " + force(pass.peakHigh)
               : "PEAKS " + force(pass.peakLow) + " TO " + force(pass.peakHigh);
}

// A share of the total load, in per cent without leading blanks.
std::string percent(double share) {
    const std::string text = io::fmtF(8, 2, 100.0 * share);
    return text.substr(text.find_first_not_of(' '));
}

}  // namespace

std::vector<std::string> peakLines(const PeakPassage& pass, bool passed, double level) {
    if (pass.groupLevel >= 0.0)
        return sideLines(pass, "PILES AT A PEAK OF THEIR SUMMED AXIAL RESPONSE IN ",
                         " (THE GROUP'S PEAK, AT " + percent(pass.groupLevel) + " % OF THE TOTAL LOAD)");
    const std::string at = passed && level >= 0.0 ? " AT " + percent(level) + " % OF THE TOTAL LOAD" : "";
    const char* lead = passed ? "PILES PASSED A PEAK OF THEIR AXIAL CURVE IN " : "PILES AT A PEAK OF THEIR AXIAL CURVE IN ";
    return sideLines(pass, lead, " (" + peakLoads(pass) + at + ")");
}

std::vector<std::string> softeningLines(const PeakPassage& pass) {
    return sideLines(pass, "PILES PAST A PEAK OF THEIR AXIAL CURVE, SOFTENING, IN ", " (" + peakLoads(pass) + ")");
}

void peakStartLine(int step) {
    io::unit(RUNTIME_UNIT).line() << io::X{5} << "STEP " << io::I(5, step)
                                  << " STARTS BEYOND THE DIP AFTER A PEAK OF THE PILES' AXIAL CURVES";
}

void reportPeaks(const std::vector<PassedPeak>& passed, const PeakPassage* stoppedAt, const PeakPassage* softening,
                 const PeakPassage* groupStop) {
    std::vector<std::string> lines;
    for (const PassedPeak& p : passed)
        for (const std::string& l : peakLines(p.piles, true, p.level)) lines.push_back(l);
    std::vector<std::string> soft;
    if (softening != nullptr && softening->any()) soft = softeningLines(*softening);
    std::vector<std::string> stopped;
    if (stoppedAt != nullptr && stoppedAt->any()) stopped = peakLines(*stoppedAt, false, 0.0);
    if (groupStop != nullptr && groupStop->any())
        for (const std::string& l : peakLines(*groupStop, false, 0.0)) stopped.push_back(l);
    for (const std::string& l : lines) io::unit(CASESTAT_UNIT).line() << io::X{6} << l;
    for (const std::string& l : soft) io::unit(CASESTAT_UNIT).line() << io::X{6} << l;
    for (const std::string& l : stopped) io::unit(CASESTAT_UNIT).line() << io::X{6} << l;
    auto warn = [](const std::string& text, const std::vector<std::string>& named) {
        std::vector<std::string> record{"", "     ** WARNING **  " + text};
        for (const std::string& l : named) record.push_back(std::string(20, ' ') + l);
        record.push_back("");
        writeRecordTo({RESULTS_UNIT, SUMMARY_UNIT, RUNTIME_UNIT}, record);
    };
    if (!lines.empty())
        warn("PILES PASSED A PEAK OF THEIR AXIAL RESPONSE: THE LOAD WENT ON BEYOND THE DIP THAT FOLLOWS IT", lines);
    if (!soft.empty())
        warn("PILES STAND PAST A PEAK OF THEIR AXIAL RESPONSE: THEIR RESISTANCE FALLS AS THEY MOVE ON", soft);
    if (!stopped.empty())
        warn("THE LOAD STEPS STOPPED AT A PEAK OF THE PILES' AXIAL RESPONSE: NO STATE NEAR IT CARRIES MORE", stopped);
}

}  // namespace kaldo
